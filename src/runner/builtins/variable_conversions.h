#pragma once
// The conversions every built-in variable getter and setter shares: the setter's value as a real,
// the nearest integer (ties to even) of the processor's default conversion, flags set from a real,
// and the element number an indexed row takes from the packed array index.
#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "core/value_convert.h"

// A setter's value as a real. The conversion may create element [0][0] of an array value in
// place, as every conversion of an array does, so the caller's value is passed on as it is.
inline double SetterValue_ToReal(const ScriptValue* value)
{
    return ScriptValue_ToReal(const_cast<ScriptValue*>(value));
}

// The nearest integer, halves to the even neighbour; NaN and values outside the 32-bit range give
// INT32_MIN, as the processor's conversion does.
inline int32_t Real_ToInt32Nearest(double value)
{
    const double rounded = std::nearbyint(value);
    if (rounded >= -2147483648.0 && rounded <= 2147483647.0)
        return static_cast<int32_t>(rounded);
    return INT32_MIN;
}

// A flag "set when at least 1": the nearest integer of the value is above 0.5.
inline uint8_t Real_ToFlag(double value) { return Real_ToInt32Nearest(value) > 0 ? 1 : 0; }

// The element an indexed row of `count` elements works on: any index outside 0 to count - 1
// (NoArrayIndex included) counts as 0.
inline int32_t BuiltinIndex_Element(int32_t packedIndex, int32_t count)
{
    return (packedIndex >= 0 && packedIndex < count) ? packedIndex : 0;
}
