#pragma once
// The four value conversions compiled code calls to get plain numbers from script values, and the
// truncations of reals that they share with the argument getters and the value hash.
#include <cstdint>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/value.h"

// Truncation toward zero as the x86 conversion instructions do it: a real outside the target's
// range, or NaN, gives the most negative value of the target width. On x86-64 the instruction
// itself answers, with no test of the range (array indices are truncated on every access).
inline int32_t Real_TruncateToInt32(double v)
{
#if defined(__x86_64__)
    return _mm_cvttsd_si32(_mm_set_sd(v));
#else
    if (v > -2147483649.0 && v < 2147483648.0)
        return static_cast<int32_t>(v);
    return INT32_MIN;
#endif
}
inline int64_t Real_TruncateToInt64(double v)
{
    if (v >= -9223372036854775808.0 && v < 9223372036854775808.0)
        return static_cast<int64_t>(v);
    return INT64_MIN;
}

// An array value converts through element [0][0] (created as real 0 when missing; a shared array
// the value does not own is copied first). Unset and unsuitable kinds raise "... argument is unset"
// or "... argument incorrect type %d" and give 0. A real, the commonest, is read inline.
double ScriptValue_ToRealOfAnyKind(ScriptValue* value);
inline double ScriptValue_ToReal(ScriptValue* value)
{
    return value->Kind() == ValueKind::Real ? value->real : ScriptValue_ToRealOfAnyKind(value);
}
// Numbers and texts give their low 32 bits; a pointer value gives the whole pointer.
uintptr_t ScriptValue_ToPointer(ScriptValue* value);
int64_t ScriptValue_ToInt64(ScriptValue* value);
int32_t ScriptValue_ToInt32(ScriptValue* value);
