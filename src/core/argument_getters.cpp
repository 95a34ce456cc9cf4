/*
 * Reads one script argument as a C++ value by switching on its kind. The integer getters and
 * Arg_GetReal also accept texts and objects, which take a second path through ScriptNumber; the
 * bool, float and pointer getters refuse them. A refused kind is reported through VM_Error, and
 * the fallback value is returned if that call comes back. No getter is told how many arguments
 * there are, so the caller must make sure the index lies inside the array.
 */
#include "core/argument_getters.h"

#include <cfloat>
#include <cmath>

#include "core/current_builtin.h"
#include "core/runtime_error.h"
#include "core/value_convert.h"
#include "core/value_number_text.h"
#include "core/object_runtime.h"
#include "core/value_string.h"

namespace {

void WrongKind(const char* expecting, int index, const ScriptValue& argument)
{
    VM_Error("%s argument %d incorrect type (%d) expecting a %s", CurrentBuiltin_Name(), index + 1,
             static_cast<int>(argument.Kind()), expecting);
}

// The object runtime's number reading of a string or an object argument.
double ScriptNumber(const ScriptValue& argument)
{
    // The parser asks the object runtime which characters are white space, so texts follow that
    // runtime's rule here too.
    if (argument.Is(ValueKind::String))
        return Number_ParseScriptText(ScriptValue_GetText(argument),
                                      [](uint32_t codePoint) { return ObjectRuntime().IsWhiteSpace(codePoint); });
    return argument.object == nullptr ? 0.0 : ObjectRuntime().ToNumber(argument);  // null reads as 0
}

bool IsTextOrObject(const ScriptValue& argument)
{
    return argument.Is(ValueKind::String) || argument.Is(ValueKind::Object);
}

// Applied before truncating or narrowing, so that NaN and the infinities become 0 whatever the
// conversion would make of them.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

bool Arg_IsNumber(const ScriptValue& argument)
{
    const uint32_t kind = argument.Kind();
    return kind == ValueKind::Real || kind == ValueKind::Int32 || kind == ValueKind::Int64 || kind == ValueKind::Bool;
}

int32_t Arg_GetNumberOrPointer(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
        return Real_TruncateToInt32(a.real);
    case ValueKind::Pointer:
        // The step through uintptr_t allows the cut to 32 bits; pointers that differ only in their
        // upper half give the same number.
        return static_cast<int32_t>(reinterpret_cast<uintptr_t>(a.pointer));
    case ValueKind::Int32:
        return a.i32;
    case ValueKind::Int64:
        return static_cast<int32_t>(a.i64);
    default:
        WrongKind("Number or Pointer", index, a);
        return -1;
    }
}

bool Arg_GetBool(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
        // Exactly 0.5 is false, and so is every negative real.
        return a.real > 0.5;
    case ValueKind::Int32:
        return a.i32 > 0;
    case ValueKind::Int64:
        return a.i64 > 0;
    case ValueKind::Bool:
        // A bool keeps its value in the real field, and here anything but zero counts: -1 is true
        // as a bool but false as a real.
        return a.real != 0.0;
    default:
        WrongKind("Number (QMGB)", index, a);
        return false;
    }
}

int32_t Arg_GetInt32(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return Real_TruncateToInt32(FiniteOrZero(a.real));
    case ValueKind::Int32:
        return a.i32;
    case ValueKind::Int64:
        // Only the low half survives: 0x100000005 gives 5.
        return static_cast<int32_t>(a.i64);
    default:
        if (IsTextOrObject(a))
            return Real_TruncateToInt32(FiniteOrZero(ScriptNumber(a)));
        WrongKind("Number (QMGI32)", index, a);
        return 0;
    }
}

uint32_t Arg_GetUInt32(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        // Goes through 64 bits because the upper half of the unsigned range does not fit an int32:
        // 4294967295.0 gives 0xFFFFFFFF. A negative real wraps, so -1.0 gives the same.
        return static_cast<uint32_t>(Real_TruncateToInt64(FiniteOrZero(a.real)));
    case ValueKind::Int32:
        return static_cast<uint32_t>(a.i32);
    case ValueKind::Int64:
        return static_cast<uint32_t>(a.i64);
    default:
        if (IsTextOrObject(a))
            return static_cast<uint32_t>(Real_TruncateToInt64(FiniteOrZero(ScriptNumber(a))));
        WrongKind("Number (QMGU32)", index, a);
        return 0;
    }
}

int64_t Arg_GetInt64(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return Real_TruncateToInt64(FiniteOrZero(a.real));
    case ValueKind::Int32:
        return a.i32;
    case ValueKind::Int64:
        // Returned without a detour through double, which would lose digits beyond 2^53.
        return a.i64;
    default:
        if (IsTextOrObject(a))
            return Real_TruncateToInt64(FiniteOrZero(ScriptNumber(a)));
        VM_Error("%s argument %d incorrect type expecting a Number", CurrentBuiltin_Name(), index + 1);
        return 0;
    }
}

double Arg_GetReal(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return a.real;
    case ValueKind::Int32:
        return a.i32;
    case ValueKind::Int64:
        // Exact up to 2^53; 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(a.i64);
    default:
        if (IsTextOrObject(a))
            return ScriptNumber(a);
        WrongKind("Number (QMGR)", index, a);
        return 0.0;
    }
}

namespace {

// Rounds to the nearest float as the conversion instruction does, reaching infinity past the
// largest float (written out: a double beyond the float range is undefined behaviour in C++).
float NearestFloat(double v)
{
    // Half an ulp above FLT_MAX is 2^103, as floats there lie 2^104 apart. A tie at exactly this
    // bound rounds to infinity, hence >= below; 3.5e38 lies past it.
    constexpr double kFirstInfinite = static_cast<double>(FLT_MAX) + 0x1p103;  // FLT_MAX + half an ulp
    if (v >= kFirstInfinite)
        return HUGE_VALF;
    if (v <= -kFirstInfinite)
        return -HUGE_VALF;
    return static_cast<float>(v);
}

}  // namespace

float Arg_GetFloat(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    switch (a.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        // The order matters: an infinite argument becomes 0 first, while a finite one too large
        // for a float, such as 1e39, still becomes infinity.
        return NearestFloat(FiniteOrZero(a.real));
    case ValueKind::Int32:
        return static_cast<float>(a.i32);
    case ValueKind::Int64:
        return static_cast<float>(a.i64);
    default:
        WrongKind("Number (QMGF)", index, a);
        return 0.0f;
    }
}

const char* Arg_GetString(const ScriptValue* arguments, int index)
{
    const ScriptValue& a = arguments[index];
    if (a.Is(ValueKind::String))
        return ScriptValue_GetText(a);
    if (a.Is(ValueKind::Object))
        return nullptr;
    // Null follows here as well as for an object, so a caller has to test the pointer in both
    // cases.
    WrongKind("String (QMGS)", index, a);
    return nullptr;
}
