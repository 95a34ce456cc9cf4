#pragma once
// Float to int32 as the processor's conversion does it: a NaN or a value outside the int32 range
// gives INT32_MIN. Inline: bounding boxes convert every coordinate of every instance each frame.
#include <cmath>
#include <cstdint>

namespace float_to_int_detail {

constexpr float kInt32Limit = 2147483648.0f;   // 2^31

inline int32_t ToInt32(float whole)
{
    const bool inRange = whole >= -kInt32Limit && whole < kInt32Limit;   // false for NaN
    return inRange ? static_cast<int32_t>(whole) : INT32_MIN;
}

}  // namespace float_to_int_detail

// Ties to even.
inline int32_t Float_ToInt32Nearest(float value) { return float_to_int_detail::ToInt32(std::nearbyint(value)); }

// Toward zero.
inline int32_t Float_ToInt32Trunc(float value) { return float_to_int_detail::ToInt32(std::trunc(value)); }

inline int32_t Float_ToInt32Floor(float value) { return float_to_int_detail::ToInt32(std::floor(value)); }
