/*
 * Converts script values between kinds in the manner of JavaScript: to boolean, number, integer,
 * text, object and primitive. Simple kinds are settled in a switch; number and text conversions of
 * an object go through F_JS_ToPrimitive to JS_Object_DefaultValue, which calls the object's
 * valueOf or toString, and the primitive that comes back is converted in a second pass. Functions
 * that answer a JSResult hand on the Pending or Failed of such a call without setting result, so a
 * caller should test the code before reading it.
 */
#include "script/object/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "script/object/functions.h"
#include "script/object/internal_names.h"
#include "script/object/lib/number_boolean_math.h"
#include "script/object/lib/string_builtins.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"
#include "script/object/strings.h"

namespace {

// Kinds other than the two integers are read from the real field, where a Bool is kept too, so
// callers must rule out strings and objects first. A 64-bit integer beyond 2^53 can lose its low
// bits.
double NumberOf(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Int32: return static_cast<double>(value.i32);
    case ValueKind::Int64: return static_cast<double>(value.i64);
    default: return value.real;
    }
}

// The number arrives by value, so result may be the very value it was read from.
void SetReal(ScriptValue& result, double value)
{
    result.Release();
    result = ScriptValue::MakeReal(value);
}

// The wrapper object of a primitive, made as the Number, String and Boolean constructors make them.
void Wrap(ScriptValue& result, const ScriptValue& primitive)
{
    QMObjectBase* object;
    if (primitive.Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(primitive);
        object = JS_String_NewObject(text ? text : "");
    } else if (primitive.Is(ValueKind::Bool)) {
        object = JS_Boolean_NewObject(primitive.real != 0.0);
    } else {
        object = JS_Number_NewObject(NumberOf(primitive));
    }
    // Released only once the wrapper is made, so result and primitive may be the same value.
    result.Release();
    result.SetObject(object);
}

int32_t ToObject(ScriptValue& result, const ScriptValue& value, bool forCall)
{
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64:
        // A call on a 64-bit integer is refused and ends in the error below, while the plain
        // conversion wraps it as a Number.
        if (forCall && value.Is(ValueKind::Int64))
            break;
        Wrap(result, value);
        return JSResult::Done;
    case ValueKind::String:
        Wrap(result, value);
        return JSResult::Done;
    case ValueKind::Bool:
        Wrap(result, value);
        return JSResult::Done;
    case ValueKind::Object:
        result.Release();
        result.SetObject(value.object);
        return JSResult::Done;
    // Fails without raising an error; only the returned code tells the caller.
    case ValueKind::Undefined:
    case ValueKind::Null:
        return JSResult::Failed;
    default:
        break;
    }
    if (forCall)
        VM_Error("Calling ToObject on an unhandled type %d", static_cast<int>(value.Kind()));
    else
        VM_Error("unhandled type (%d) for F_JS_ToObject", static_cast<int>(value.Kind()));
    return JSResult::Failed;
}

}  // namespace

double JS_NaN()
{
    // Sign bit clear and all other bits set, so the NaNs made here share one bit pattern.
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool JS_IsNonFinite(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Drops the 52 fraction bits and masks off the sign. An exponent field of all ones belongs
    // only to infinities and NaN; 1.0 gives 0x3FF.
    return ((bits >> 52) & 0x7FF) == 0x7FF;
}

bool JS_ToBoolean(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64: {
        const double n = NumberOf(value);
        // NaN compares unequal to 0, so without the second test it would count as true.
        return n != 0.0 && !std::isnan(n);
    }
    case ValueKind::String: {
        const char* text = ScriptValue_GetText(value);
        // Only empty text is false; "0" and "false" are both true.
        return text && *text;
    }
    // True whatever the object holds, even a Boolean wrapper of false.
    case ValueKind::Object: return true;
    case ValueKind::Bool: return value.real != 0.0;
    case ValueKind::Undefined:
    case ValueKind::Null: return false;
    default:
        VM_Error("unhandled type (%d) for JS_ToBoolean", static_cast<int>(value.Kind()));
        return false;
    }
}

int32_t JS_ToNumber(ScriptValue& result, const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
    case ValueKind::Int32:
    case ValueKind::Int64:
        SetReal(result, NumberOf(value));
        return JSResult::Done;
    case ValueKind::Null:
        SetReal(result, 0.0);
        return JSResult::Done;
    case ValueKind::Undefined:
        SetReal(result, JS_NaN());
        return JSResult::Done;
    case ValueKind::String: {
        const char* text = ScriptValue_GetText(value);
        const double n = text ? Number_ParseScriptText(text, JS_IsWhiteSpace) : 0.0;
        // A NaN from the parser is replaced by the one JS_NaN makes.
        SetReal(result, std::isnan(n) ? JS_NaN() : n);
        return JSResult::Done;
    }
    case ValueKind::Object: {
        ScriptValue primitive = ScriptValue::MakeUnset();
        // The Real hint asks for valueOf before toString. A Done answer is a primitive, so the
        // call below goes only one level deeper.
        const int32_t code = F_JS_ToPrimitive(primitive, value, ValueKind::Real);
        if (code == JSResult::Done)
            JS_ToNumber(result, primitive);
        primitive.Release();
        return code;
    }
    default:
        return JSResult::Done;
    }
}

double JS_ToInteger(const ScriptValue& value)
{
    // Starts at 0 because JS_ToNumber can leave its result unset, as when an object has no
    // primitive value. The code is not looked at here, so such a value converts to 0.
    ScriptValue number = ScriptValue::MakeReal(0.0);
    JS_ToNumber(number, value);
    const double x = number.real;
    if (std::isnan(x))
        return 0.0;
    // Infinities and zero go back as they are, so minus zero keeps its sign.
    if (std::isinf(x) || x == 0.0)
        return x;
    // Rounds toward zero: -2.7 becomes 2.7, then 2, then -2, where a plain floor would give -3.
    return x < 0 ? -std::floor(-x) : std::floor(x);
}

// Wraps modulo 2^32: -1 becomes 4294967295, and 4294967297.5 becomes 1. When an object's
// conversion fails, result is left alone.
int32_t JS_ToUint32(ScriptValue& result, const ScriptValue& value)
{
    ScriptValue number = ScriptValue::MakeReal(0.0);
    const int32_t code = JS_ToNumber(number, value);
    if (code != JSResult::Done)
        return code;
    const double x = number.real;
    if (std::isnan(x) || std::isinf(x) || x == 0.0) {
        SetReal(result, 0.0);
        return JSResult::Done;
    }
    // Truncation to 64 bits, then the low 32 bits (past the 64-bit range the truncation gives the
    // most negative 64-bit integer, whose low 32 bits are 0).
    SetReal(result, static_cast<double>(static_cast<uint32_t>(Real_TruncateToInt64(x))));
    return JSResult::Done;
}

int32_t JS_ToInt32(ScriptValue& result, const ScriptValue& value)
{
    ScriptValue number = ScriptValue::MakeReal(0.0);
    const int32_t code = JS_ToNumber(number, value);
    if (code != JSResult::Done)
        return code;
    const double x = number.real;
    if (std::isnan(x) || std::isinf(x)) {
        SetReal(result, 0.0);
        return JSResult::Done;
    }
    const double integral = x < 0 ? -std::floor(-x) : std::floor(x);
    // Takes the low 32 bits first and then reads them as signed: 2147483648 becomes -2147483648,
    // and 4294967295 becomes -1.
    const auto u = static_cast<uint32_t>(Real_TruncateToInt64(integral));
    SetReal(result, static_cast<double>(static_cast<int32_t>(u)));
    return JSResult::Done;
}

// Writes the number as text into out and answers its length without the terminator. The size of
// out is not checked: the longest text is a sign and 37 digits, 39 bytes with the terminator.
int32_t JS_NumberText(double value, char* out)
{
    if (std::isnan(value))
        return static_cast<int32_t>(std::strlen(std::strcpy(out, "NaN")));
    if (std::isinf(value))
        return static_cast<int32_t>(std::strlen(std::strcpy(out, value > 0 ? "Infinity" : "-Infinity")));
    // Minus zero compares equal as well, so it is written without a sign.
    if (value == 0.0)
        return static_cast<int32_t>(std::strlen(std::strcpy(out, "0")));
    // Shortest round-trip digits and the decimal exponent, from the scientific form d.ddde±x.
    char scientific[64];
    // One byte is held back because to_chars writes no terminator. The sign is dropped here and
    // written separately below.
    const auto written = std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value), std::chars_format::scientific);
    *written.ptr = '\0';
    char digits[32];
    int32_t k = 0;
    const char* c = scientific;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            digits[k++] = *c;
    // 123.45 has the scientific form 1.2345e+02, so the digits are 12345, k is 5 and n is 3.
    const int32_t n = std::atoi(c + 1) + 1;   // the value is 0.d1...dk x 10^n
    char* at = out;
    if (value < 0)
        *at++ = '-';
    // Very small and very large values take the exponent form. 1e-7 has n = -6 and is written
    // 1e-7, while 1e-6 has n = -5 and is written 0.000001. The upper bound moves with the digit
    // count: 1e21 (k = 1, n = 22) becomes 1e+21, but 1.23e22 (k = 3, n = 23) is written out in
    // full.
    if (n < -5 || n > k + 20) {
        *at++ = digits[0];
        if (k > 1) {
            *at++ = '.';
            for (int32_t i = 1; i < k; ++i) *at++ = digits[i];
        }
        *at++ = 'e';
        *at++ = n - 1 < 0 ? '-' : '+';
        // The sign is already written, so only the size of the exponent follows, without leading
        // zeros.
        const auto exponent = std::to_chars(at, at + 8, n - 1 < 0 ? 1 - n : n - 1);
        at = exponent.ptr;
    } else if (n > 0) {
        // Covers both the digits and the places before the point. 1200 has k = 2 and n = 4, so two
        // zeros are added and no point; 123.45 gets its point at i = 3.
        for (int32_t i = 0; i < k || i < n; ++i) {
            if (i == n)
                *at++ = '.';
            *at++ = i < k ? digits[i] : '0';
        }
    } else {
        *at++ = '0';
        *at++ = '.';
        // 0.00123 has n = -2, so two zeros follow the point before the digits 123.
        for (int32_t i = 0; i < -n; ++i) *at++ = '0';
        for (int32_t i = 0; i < k; ++i) *at++ = digits[i];
    }
    *at = '\0';
    return static_cast<int32_t>(at - out);
}

int32_t JS_ToString(ScriptValue& result, const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64: {
        // Large enough for the longest text JS_NumberText writes.
        char text[64];
        JS_NumberText(NumberOf(value), text);
        ScriptValue_SetString(result, text);
        return JSResult::Done;
    }
    case ValueKind::String:
        result.Assign(value);
        return JSResult::Done;
    case ValueKind::Undefined: ScriptValue_SetString(result, "undefined"); return JSResult::Done;
    case ValueKind::Null: ScriptValue_SetString(result, "null"); return JSResult::Done;
    case ValueKind::Bool: ScriptValue_SetString(result, value.real != 0.0 ? "true" : "false"); return JSResult::Done;
    case ValueKind::Object: {
        ScriptValue primitive = ScriptValue::MakeUnset();
        // The String hint asks for toString before valueOf. The answer may still be a number or
        // another primitive, which the call below turns into text.
        const int32_t code = F_JS_ToPrimitive(primitive, value, ValueKind::String);
        if (code == JSResult::Done)
            JS_ToString(result, primitive);
        primitive.Release();
        return code;
    }
    default:
        ScriptValue_SetString(result, "[[unknown]]");
        return JSResult::Done;
    }
}

int32_t F_JS_ToObject(ScriptValue& result, const ScriptValue& value) { return ToObject(result, value, false); }

int32_t JS_ToObjectForCall(ScriptValue& result, const ScriptValue& value) { return ToObject(result, value, true); }

// Makes no wrappers: a primitive fails and leaves result as it was, with a console message for
// numbers, booleans and strings and silently for undefined and null.
int32_t JS_ToObjectNoWrap(ScriptValue& result, const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Object:
        result.Release();
        result.SetObject(value.object);
        return JSResult::Done;
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Bool:
        DebugConsole.Output("should be converting this to a Boolean or Number but they don't exist yet\n");
        return JSResult::Failed;
    case ValueKind::String:
        DebugConsole.Output("should be converting this to a String but they don't exist yet\n");
        return JSResult::Failed;
    case ValueKind::Undefined:
    case ValueKind::Null:
        return JSResult::Failed;
    default:
        VM_Error("unhandled type for F_JS_ToObject");
        return JSResult::Failed;
    }
}

// An unset value is not a primitive, so F_JS_ToPrimitive reports an error for it.
bool JS_IsPrimitive(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::String:
    case ValueKind::Undefined:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Null:
    case ValueKind::Bool: return true;
    default: return false;
    }
}

int32_t F_JS_ToPrimitive(ScriptValue& result, const ScriptValue& value, int32_t hint)
{
    if (JS_IsPrimitive(value)) {
        result.Assign(value);
        return JSResult::Done;
    }
    // An object value with a null pointer falls through to the error.
    if (value.Is(ValueKind::Object) && value.object)
        return JS_Object_DefaultValue(value.object, result, hint);
    VM_Error("unhandled type for F_JS_ToPrimitive");
    return JSResult::Failed;
}

int32_t JS_Object_DefaultValue(QMObjectBase* object, ScriptValue& result, int32_t hint)
{
    bool stringFirst = hint == static_cast<int32_t>(ValueKind::String);
    const bool numberHint = hint == static_cast<int32_t>(ValueKind::Real) || hint == static_cast<int32_t>(ValueKind::Int32) ||
                            hint == static_cast<int32_t>(ValueKind::Int64);
    // Without a string or number hint, a Date asks for toString first and other classes for
    // valueOf.
    if (!stringFirst && !numberHint)
        stringFirst = std::strcmp(JS_ClassOf(object), "Date") == 0;
    const char* const order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    // Moves on to the second name when the first is not callable or its answer is not a primitive.
    for (const char* name : order) {
        ScriptValue method = ScriptValue::MakeUnset();
        JS_Get(object, method, name);
        if (JS_IsCallable(method)) {
            ScriptValue answer = ScriptValue::MakeUndefined();
            const int32_t code = JS_Call(object, answer, method.object, 0, nullptr);
            method.Release();
            // Ends the search at once: the second method is not called, and result keeps what it
            // held.
            if (code == JSResult::Pending) {
                answer.Release();
                return JSResult::Pending;
            }
            if (JS_IsPrimitive(answer)) {
                result.Release();
                // Result takes over what answer holds, so answer is not released on this path.
                result = answer;
                return JSResult::Done;
            }
            answer.Release();
        } else {
            method.Release();
        }
    }
    // Neither method gave a primitive; no error is raised here, so the caller has to act on the
    // code.
    return JSResult::Failed;
}

bool JS_ObjectIsCallable(const QMObjectBase* object)
{
    // Either entry is enough, one for script functions or one for native ones. A null object, or
    // one without variables, is not callable.
    return object && object->m_variables &&
           (object->m_variables->FindByName(InternalName::CallScript) || object->m_variables->FindByName(InternalName::CallCpp));
}

bool JS_IsCallable(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Object: return JS_ObjectIsCallable(value.object);
    case ValueKind::Real:
    case ValueKind::String:
    case ValueKind::Undefined:
    case ValueKind::Unset:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Null:
    case ValueKind::Bool: return false;
    default:
        VM_Error("unhandled type for JS_IsCallable");
        return false;
    }
}
