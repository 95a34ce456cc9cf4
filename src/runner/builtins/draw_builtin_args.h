#pragma once
// Argument reading for the drawing built-ins, called thousands of times a frame: a real within
// range is converted here, inline, exactly as the general getters convert it; every other value
// (other kinds, NaN, the infinities, reals past the float or int range) goes to the getters, which
// also report wrong kinds.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/argument_getters.h"
#include "core/value.h"
#include "core/value_convert.h"

inline float DrawArg_Float(const ScriptValue* args, int index)
{
    const ScriptValue& a = args[index];
    if (a.Is(ValueKind::Real) && std::fabs(a.real) <= static_cast<double>(FLT_MAX)) return static_cast<float>(a.real);
    return Arg_GetFloat(args, index);
}

inline int32_t DrawArg_Int32(const ScriptValue* args, int index)
{
    const ScriptValue& a = args[index];
    if (a.Is(ValueKind::Real) && std::isfinite(a.real)) return Real_TruncateToInt32(a.real);
    return Arg_GetInt32(args, index);
}
