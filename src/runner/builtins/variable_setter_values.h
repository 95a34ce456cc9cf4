#pragma once
// The conversions of the instance rows beside those all rows share (variable_conversions.h):
// instance fields are 32-bit floats, so many setters round the real to a float first, and some
// take that float on to its nearest integer.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "core/value_convert.h"
#include "runner/builtins/variable_conversions.h"

// ScriptValue_ToInt32 of a setter's value (which may create element [0][0] of an array in place,
// as SetterValue_ToReal may).
inline int32_t SetterValue_ToInt32(const ScriptValue* value)
{
    return ScriptValue_ToInt32(const_cast<ScriptValue*>(value));
}

// The nearest 32-bit float; past the largest float the result is infinite, as the conversion
// instruction gives it (written out, because such a conversion is undefined in C++).
inline float Real_ToFloat(double v)
{
    constexpr double kFirstInfinite = static_cast<double>(FLT_MAX) + 0x1p103;  // FLT_MAX + half an ulp
    if (v >= kFirstInfinite)
        return HUGE_VALF;
    if (v <= -kFirstInfinite)
        return -HUGE_VALF;
    return static_cast<float>(v);
}

// A real taken through a 32-bit float to that float's nearest integer (alarms, flags, indices).
inline int32_t Real_ToInt32NearestThroughFloat(double v)
{
    return Real_ToInt32Nearest(static_cast<double>(Real_ToFloat(v)));
}
