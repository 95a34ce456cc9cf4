/*
 * Rounds a float to a whole float first and range-checks that result before the cast, because
 * casting an out-of-range float is undefined in C++.
 */
#include "core/float_to_int.h"

#include <cmath>

namespace {

constexpr float kInt32Limit = 2147483648.0f;   // 2^31

bool InInt32Range(float value)
{
    // The upper bound is exclusive: -2^31 fits an int32, 2^31 does not.
    return value >= -kInt32Limit && value < kInt32Limit;   // false for NaN
}

}  // namespace

int32_t Float_ToInt32Nearest(float value)
{
    const float rounded = std::nearbyint(value);
    return InInt32Range(rounded) ? static_cast<int32_t>(rounded) : INT32_MIN;
}

int32_t Float_ToInt32Trunc(float value)
{
    const float truncated = std::trunc(value);
    return InInt32Range(truncated) ? static_cast<int32_t>(truncated) : INT32_MIN;
}

int32_t Float_ToInt32Floor(float value)
{
    // Floor takes -2.5 to -3, where truncation gives -2.
    const float floored = std::floor(value);
    return InInt32Range(floored) ? static_cast<int32_t>(floored) : INT32_MIN;
}
