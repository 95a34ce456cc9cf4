/*
 * Supplies the native handlers behind the script-side Number, Boolean and Math objects, and the
 * setup functions that publish them as globals. A wrapped value lives in the wrapper's
 * "[[PrimitiveValue]]" entry, which the object makers store and the prototype methods read back.
 * Math handlers convert their arguments to double through one shared helper and write a real.
 * JS_InitNumber and JS_InitBoolean put their prototypes into the shared runtime state, where the
 * object makers look them up, so they belong before the first wrapper that should inherit from
 * them. A handler that itself raises an error returns without writing its result.
 */
#include "script/object/lib/number_boolean_math.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/crt_random.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

constexpr const char* kNoMessage = "NoMessage";
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The "[[PrimitiveValue]]" of this as a real, or false when there is none.
bool PrimitiveOf(CInstance* self, double& value)
{
    // When the entry is missing, the caller's variable keeps what it held; JS_Number_ToString
    // relies on that for its default of 0.
    const ScriptValue* primitive = JSLib_OwnNamed(JSLib_This(self), "[[PrimitiveValue]]");
    if (!primitive)
        return false;
    value = primitive->real;
    return true;
}

void SetNumberText(ScriptValue& result, double value)
{
    char text[64];
    JS_NumberText(value, text);
    JSLib_SetText(result, text);
}

// printf's form of a real, as long as it comes.
std::string Formatted(const char* format, int32_t digits, double value)
{
    // The first call writes nothing and returns the length without the terminator; a negative
    // length, meaning an error, becomes an empty string. The second call may write size + 1 bytes
    // because the string's own terminator sits there. The format must take one int through ".*"
    // and then one double: "%.*f" with 2 and 3.14159 measures 4 and gives "3.14".
    const int size = std::snprintf(nullptr, 0, format, digits, value);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, digits, value);
    return text;
}

void NumberToLocaleString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    double value = 0;
    if (!JSLib_ClassIs(JSLib_This(self), "Number") || !PrimitiveOf(self, value)) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    // No locale is consulted: the text is the one toString gives without a radix.
    SetNumberText(result, value);
}

void NumberValueOf(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    double value = 0;
    if (!JSLib_ClassIs(JSLib_This(self), "Number") || !PrimitiveOf(self, value)) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    result.SetReal(value);
}

void ToFixed(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    double value = 0;
    // Just the stored primitive is required here; the class of this is not tested, unlike in
    // toString and valueOf.
    if (!PrimitiveOf(self, value)) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    // A call without arguments means 0 digits. The range test accepts 0 to 20 and runs on the
    // double, so the later cast to int32_t cannot overflow.
    const double digits = count > 0 ? JS_ToInteger(arguments[0]) : 0;
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    // NaN is answered by hand because printf would spell it in its own way, such as "nan". The
    // digits were checked first, so a bad digit count raises even for NaN.
    if (std::isnan(value)) {
        JSLib_SetText(result, "NaN");
        return;
    }
    // From 1e21 upward, positive infinity included, the ordinary number text replaces the fixed
    // form.
    if (value >= 1e21) {
        SetNumberText(result, value);
        return;
    }
    // printf rounds the exact binary value: 1.005 with 2 digits gives "1.00", since the stored
    // double lies just below 1.005.
    JSLib_SetText(result, Formatted("%.*f", static_cast<int32_t>(digits), value).c_str());
}

void ToExponential(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    double value = 0;
    if (!PrimitiveOf(self, value)) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    // Five fraction digits apply when the argument is missing or undefined.
    double digits = 5;
    if (count > 0 && !arguments[0].Is(ValueKind::Undefined)) {
        digits = JS_ToInteger(arguments[0]);
        if (digits < 0 || digits > 20) {
            JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
            return;
        }
    }
    if (std::isnan(value)) {
        JSLib_SetText(result, "NaN");
        return;
    }
    // The exponent has the C form, with a sign and at least two digits: 12345 with 2 digits gives
    // "1.23e+04".
    JSLib_SetText(result, Formatted("%.*e", static_cast<int32_t>(digits), value).c_str());
}

void ToPrecision(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    double value = 0;
    if (!PrimitiveOf(self, value)) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    // This test stands before the precision is read, so NaN gives "NaN" whatever the argument
    // holds, and no RangeError can follow.
    if (std::isnan(value)) {
        JSLib_SetText(result, "NaN");
        return;
    }
    if (count == 0 || arguments[0].Is(ValueKind::Undefined)) {
        SetNumberText(result, value);
        return;
    }
    const double precision = JS_ToInteger(arguments[0]);
    if (precision < 1 || precision > 20) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    // "%g" drops trailing zeros, so a short text without a point is formatted again with the
    // missing places. For 5 with precision 3 the first text is "5"; 3 exceeds its length 1, and
    // "%.2f" then gives "5.00". A text that already has a point, such as "1.25", stays as it is.
    const auto p = static_cast<int32_t>(precision);
    std::string text = Formatted("%.*g", p, value);
    if (p > static_cast<int32_t>(text.size()) && text.find('.') == std::string::npos)
        text = Formatted("%.*f", p - static_cast<int32_t>(text.size()), value);
    JSLib_SetText(result, text.c_str());
}

void BooleanCall(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // Called as a plain function, Boolean yields a primitive bool and no wrapper. The count test
    // comes first so that arguments[0] is not read when nothing was passed.
    result.SetBool(count > 0 && JS_ToBoolean(arguments[0]));
}

void BooleanConstruct(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    result.SetObject(JS_Boolean_NewObject(count > 0 && JS_ToBoolean(arguments[0])));
}

void BooleanToString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    if (!JSLib_ClassIs(JSLib_This(self), "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    double value = 0;
    // A Boolean object that lacks its primitive still gets a text instead of an error.
    JSLib_SetText(result, !PrimitiveOf(self, value) ? "unknown-bool" : (value != 0 ? "true" : "false"));
}

void BooleanValueOf(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    if (!JSLib_ClassIs(JSLib_This(self), "Boolean")) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    // Without a primitive nothing is written, and the result stays as the caller prepared it.
    const ScriptValue* primitive = JSLib_OwnNamed(JSLib_This(self), "[[PrimitiveValue]]");
    if (primitive)
        result.SetBool(primitive->i64 != 0);
}

// The real of argument i for Math; false after raising TypeError "NoMessage" on a failed
// conversion (a raised one goes on with the value it produced).
bool MathArgument(int32_t count, ScriptValue* arguments, int32_t i, double& value)
{
    // NaN is the starting value, so a conversion that raises without storing a number hands NaN to
    // the caller.
    ScriptValue number = ScriptValue::MakeReal(JS_NaN());
    if (JS_ToNumber(number, JSLib_Arg(count, arguments, i)) == JSResult::Failed) {
        JS_ThrowTypeError(kNoMessage);
        return false;
    }
    value = number.real;
    return true;
}

// The math function is a template argument, so each instance is a handler of its own with the
// common signature and can stand directly in the table of JS_InitMath. Arguments after the first
// are ignored.
template <double (*F)(double)>
void MathUnary(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count < 1) {
        result.SetReal(JS_NaN());
        return;
    }
    double x = 0;
    if (MathArgument(count, arguments, 0, x))
        result.SetReal(F(x));
}

// These wrappers give each math function one plain double(double) form; the std names are
// overloaded.
double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Cos(double x) { return std::cos(x); }
double Sin(double x) { return std::sin(x); }
double Tan(double x) { return std::tan(x); }
double Exp(double x) { return std::exp(x); }
double Log(double x) { return std::log(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Ceil(double x) { return std::ceil(x); }
double Floor(double x) { return std::floor(x); }
// To a signed 32-bit integer by the processor's default rounding (ties to even); NaN and values
// outside the range give the integer indefinite, -2147483648.
double Round(double x)
{
    // Rounding comes before the range test: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 ties to the even 2147483648 and fails it. Among small values 2.5 gives 2 and
    // 3.5 gives 4.
    const double nearest = std::nearbyint(x);
    if (std::isnan(nearest) || nearest < -2147483648.0 || nearest > 2147483647.0)
        return -2147483648.0;
    const double answer = nearest;
    // An integer has no negative zero, so -0.4, which rounds to -0.0, must come back as 0.0.
    return answer == 0 ? 0.0 : answer;
}

void Atan2(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count < 2) {
        result.SetReal(JS_NaN());
        return;
    }
    // The first argument is y and the second x, as in std::atan2. A failed first conversion raises
    // and keeps the second from running.
    double y = 0;
    double x = 0;
    if (MathArgument(count, arguments, 0, y) && MathArgument(count, arguments, 1, x))
        result.SetReal(std::atan2(y, x));
}

void Extreme(ScriptValue& result, int32_t count, ScriptValue* arguments, bool largest)
{
    // Starting from the opposite infinity lets the first ordinary number win. It is also the
    // answer for an empty call: -Infinity for max, Infinity for min.
    double running = largest ? -kInfinity : kInfinity;
    for (int32_t i = 0; i < count; ++i) {
        double x = 0;
        if (!MathArgument(count, arguments, i, x))
            return;
        // Once NaN is reached it stays, but the loop goes on because the remaining arguments must
        // still be converted, with their side effects and errors.
        if (std::isnan(running))
            continue;
        // Comparisons with NaN are false, so it needs its own test. For max(1, NaN, 3) the running
        // value goes 1, NaN, and the 3 is passed over.
        if (std::isnan(x) || (largest ? x > running : x < running))
            running = x;
    }
    result.SetReal(running);
}

void Max(ScriptValue& r, CInstance*, CInstance*, int32_t c, ScriptValue* a) { Extreme(r, c, a, true); }
void Min(ScriptValue& r, CInstance*, CInstance*, int32_t c, ScriptValue* a) { Extreme(r, c, a, false); }

void Random(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    result.SetReal(CrtRandom_Next() / 32767.0);
}

// The finite test keeps out infinity, which equals its own truncation. fmod keeps the sign of its
// first operand, so without fabs -3 would leave -1 and not count as odd.
bool IsOddInteger(double y) { return std::isfinite(y) && std::trunc(y) == y && std::fmod(std::fabs(y), 2.0) == 1.0; }

double Pow(double x, double y)
{
    // The special cases are settled before std::pow because the library differs from the script
    // rules: it gives 1 for 1 to the power NaN and for 1 or -1 to an infinite power, where script
    // code expects NaN.
    if (std::isnan(y))
        return JS_NaN();
    // Testing y for zero before x for NaN makes NaN to the power 0 equal 1.
    if (y == 0)
        return 1;
    if (std::isnan(x))
        return JS_NaN();
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1)
            return JS_NaN();
        // A base larger than 1 in size grows without limit and a smaller one shrinks to 0; a
        // negative infinite exponent swaps the two. So 0.5 to the power -Infinity is Infinity.
        if (ax > 1)
            return y > 0 ? kInfinity : 0.0;
        return y > 0 ? 0.0 : kInfinity;
    }
    // The exponent is finite from here on. A negative infinite base keeps its sign for odd
    // integers only: the power 3 gives -Infinity, 2 gives Infinity and -3 gives -0.
    if (std::isinf(x)) {
        if (x > 0)
            return y > 0 ? kInfinity : 0.0;
        if (y > 0)
            return IsOddInteger(y) ? -kInfinity : kInfinity;
        return IsOddInteger(y) ? -0.0 : 0.0;
    }
    // Both zeros compare equal to 0, so the sign bit tells them apart: 0 to the power -1 is
    // Infinity, while -0 to the power -1 is -Infinity.
    if (x == 0) {
        if (!std::signbit(x))
            return y > 0 ? 0.0 : kInfinity;
        if (y > 0)
            return IsOddInteger(y) ? -0.0 : 0.0;
        return IsOddInteger(y) ? -kInfinity : kInfinity;
    }
    // A negative base with a fractional exponent has no real result, as with -8 to the power 0.5.
    if (x < 0 && std::trunc(y) != y)
        return JS_NaN();
    return std::pow(x, y);
}

}  // namespace

void JS_Math_Pow(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count < 2) {
        result.SetReal(JS_NaN());
        return;
    }
    double x = 0;
    double y = 0;
    if (MathArgument(count, arguments, 0, x) && MathArgument(count, arguments, 1, y)) {
        // Whatever NaN the calculation yields is replaced by the runtime's own JS_NaN value.
        const double answer = Pow(x, y);
        result.SetReal(std::isnan(answer) ? JS_NaN() : answer);
    }
}

void JS_RadixText(double value, int32_t radix, char* out, int32_t capacity)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    // The value must be finite, since the digit loop would not end on infinity, and the radix must
    // lie in 2 to 36 to stay inside kDigits. Sign, whole part and fraction are handled apart:
    // 255.5 in radix 16 gives "ff" from 255 and ".8" from 0.5 * 16.
    double whole = std::floor(std::fabs(value));
    double fraction = std::fabs(value) - whole;
    std::string integer;
    // Digits come out lowest first and are inserted at the front. The body runs at least once, so
    // 0 gives "0" and 0.5 in radix 2 gives "0.1".
    do {
        const double digit = std::fmod(whole, radix);
        integer.insert(integer.begin(), kDigits[static_cast<int32_t>(digit)]);
        whole = std::floor(whole / radix);
    } while (whole > 0);
    if (value < 0)
        text += '-';
    text += integer;
    if (fraction != 0) {
        text += '.';
        // A fraction that never ends in this radix stops after 52 digits.
        for (int32_t i = 0; fraction != 0 && i < 52; ++i) {
            // Each step moves the next digit in front of the point and takes it off. The last
            // digit is cut, not rounded: 0.5 in radix 3 repeats 1.5 and 0.5 and ends after 52
            // ones.
            fraction *= radix;
            const double digit = std::floor(fraction);
            text += kDigits[static_cast<int32_t>(digit)];
            fraction -= digit;
        }
    }
    // A text longer than the buffer is cut to fit, with the terminator kept, so capacity must be
    // at least 1.
    std::snprintf(out, static_cast<size_t>(capacity), "%s", text.c_str());
}

void JS_Number_ToString(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (!JSLib_ClassIs(JSLib_This(self), "Number")) {
        JS_ThrowTypeError("Cannot use Number.prototype.toString on an object which is not of type Number.");
        return;
    }
    double value = 0;
    PrimitiveOf(self, value);
    double radix = 10;
    // The radix is read when exactly one argument is passed; otherwise it stays 10.
    if (count == 1 && !arguments[0].Is(ValueKind::Undefined)) {
        radix = JS_ToInteger(arguments[0]);
        if (radix != 10 && (radix < 2 || radix > 36)) {
            JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
            return;
        }
    }
    if (radix != 10 && std::isnan(value)) {
        JSLib_SetText(result, "NaN");
        return;
    }
    // Infinities fall through to the ordinary number text, because JS_RadixText accepts finite
    // values only.
    if (radix != 10 && std::isfinite(value)) {
        // Radix 2 needs the most room: at most 1024 whole digits, 52 fraction digits, a sign, a
        // point and the terminator, 1079 bytes in all.
        char text[1280];
        JS_RadixText(value, static_cast<int32_t>(radix), text, sizeof text);
        JSLib_SetText(result, text);
        return;
    }
    SetNumberText(result, value);
}

QMObjectBase* JS_Number_NewObject(double value)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyString("[[Class]]", "Number", 0);
    // Before JS_InitNumber has stored the prototype, the link is simply not set here.
    if (JSRuntime_Get().numberPrototype)
        object->SetPropertyObject("[[Prototype]]", JSRuntime_Get().numberPrototype, 0);
    object->SetPropertyBool("[[Extensible]]", true, 0);
    object->SetPropertyReal("[[PrimitiveValue]]", value, 0);
    return object;
}

QMObjectBase* JS_Boolean_NewObject(bool value)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    if (JSRuntime_Get().booleanPrototype)
        object->SetPropertyObject("[[Prototype]]", JSRuntime_Get().booleanPrototype, 0);
    object->SetPropertyString("[[Class]]", "Boolean", 0);
    object->SetPropertyBool("[[Extensible]]", true, 0);
    object->SetPropertyReal("[[PrimitiveValue]]", value ? 1 : 0, 0);
    // Slot 0 of the wrapper receives a second object whose "constructor" leads back to the
    // wrapper, so the two refer to each other.
    QMObjectBase* holder = JS_NewBareObject();
    holder->SetPropertyObject("constructor", object, 6);
    if (JSRuntime_Get().objectPrototype)
        holder->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    ScriptValue* slot = object->GetSlot(0);
    slot->SetObject(holder);
    // The flags are written after the value, so they hold whatever SetObject does to them.
    slot->flags = 6;
    return object;
}

void JS_Number_Call(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count == 0) {
        result.SetReal(0);
        return;
    }
    ScriptValue number = ScriptValue::MakeReal(0);
    // Three outcomes are possible: Failed raises here, Done stores the number, and for another
    // code the result is left alone and nothing further is raised.
    const int32_t code = JS_ToNumber(number, arguments[0]);
    if (code == JSResult::Failed)
        JS_ThrowTypeError("Could not convert to a number");
    if (code == JSResult::Done)
        result.SetReal(number.real);
}

void JS_Number_Construct(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    ScriptValue number = ScriptValue::MakeReal(0);
    if (count > 0)
        JS_ToNumber(number, arguments[0]);
    // A wrapper comes back in each case; without an argument, or when the conversion leaves
    // something other than a Real, it holds 0.
    result.SetObject(JS_Number_NewObject(number.Is(ValueKind::Real) ? number.real : 0));
}

void JS_InitMath()
{
    QMObjectBase* math = JS_NewOrdinaryObject();
    math->SetPropertyString("[[Class]]", "Math", 0);
    const struct {
        const char* name;
        double value;
    } constants[] = {{"E", 2.718281828459045},      {"LN10", 2.302585092994046}, {"LN2", 0.6931471805599453},
                     {"LOG2E", 1.4426950408889634}, {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
                     {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951}};
    for (const auto& constant : constants) math->SetPropertyReal(constant.name, constant.value, 0);
    // The one-argument functions share MathUnary; atan2, max, min, pow and random handle their
    // argument counts themselves.
    const struct {
        const char* name;
        BuiltinHandler handler;
    } functions[] = {{"abs", MathUnary<Abs>},   {"acos", MathUnary<Acos>}, {"asin", MathUnary<Asin>},
                     {"atan", MathUnary<Atan>}, {"atan2", Atan2},          {"ceil", MathUnary<Ceil>},
                     {"cos", MathUnary<Cos>},   {"exp", MathUnary<Exp>},   {"floor", MathUnary<Floor>},
                     {"log", MathUnary<Log>},   {"max", Max},              {"min", Min},
                     {"pow", JS_Math_Pow},      {"random", Random},        {"round", MathUnary<Round>},
                     {"sin", MathUnary<Sin>},   {"sqrt", MathUnary<Sqrt>}, {"tan", MathUnary<Tan>}};
    for (const auto& function : functions) JSLib_AddMethod(math, function.name, function.handler, 0, 0);
    // Publishing comes last, so scripts find the object complete.
    JSLib_SetGlobal("Math", math);
}

void JS_InitBoolean()
{
    // JS_InitObject sets the objectPrototype passed here, so it has to run first.
    QMObjectBase* prototype = JSLib_NewPrototype("Boolean", JSRuntime_Get().objectPrototype);
    prototype->SetPropertyBool("[[PrimitiveValue]]", false, 0);
    JSRuntime_Get().booleanPrototype = prototype;
    JSLib_AddMethod(prototype, "toString", BooleanToString, 0, 0);
    JSLib_AddMethod(prototype, "valueOf", BooleanValueOf, 0, 0);
    QMObjectBase* constructor = JSLib_NewConstructor(BooleanCall, BooleanConstruct, 0, prototype, 6, 0);
    JSLib_SetGlobal("Boolean", constructor);
}

void JS_InitNumber()
{
    QMObjectBase* prototype = JSLib_NewPrototype("Number", JSRuntime_Get().objectPrototype);
    // The prototype carries a primitive of its own, so methods called directly on Number.prototype
    // find 0.
    prototype->SetPropertyReal("[[PrimitiveValue]]", 0, 0);
    JSRuntime_Get().numberPrototype = prototype;
    const struct {
        const char* name;
        BuiltinHandler handler;
        int32_t length;
    } methods[] = {{"toString", JS_Number_ToString, 0}, {"toLocaleString", NumberToLocaleString, 0},
                   {"valueOf", NumberValueOf, 0},       {"toFixed", ToFixed, 1},
                   {"toExponential", ToExponential, 1}, {"toPrecision", ToPrecision, 1}};
    for (const auto& method : methods) JSLib_AddMethod(prototype, method.name, method.handler, method.length, 6);
    QMObjectBase* constructor = JSLib_NewConstructor(JS_Number_Call, JS_Number_Construct, 0, prototype, 6, 0);
    constructor->SetPropertyReal("MAX_VALUE", std::numeric_limits<double>::max(), 0);
    // The smallest positive double is the subnormal denorm_min; numeric_limits min() would give
    // the smallest normal one.
    constructor->SetPropertyReal("MIN_VALUE", std::numeric_limits<double>::denorm_min(), 0);
    constructor->SetPropertyReal("NaN", JS_NaN(), 0);
    constructor->SetPropertyReal("NEGATIVE_INFINITY", -kInfinity, 0);
    constructor->SetPropertyReal("POSITIVE_INFINITY", kInfinity, 0);
    if (JSRuntime_Get().objectPrototype)
        constructor->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    JSLib_SetGlobal("Number", constructor);
}
