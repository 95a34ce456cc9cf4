/*
 * Compares script values in the manner of JavaScript's ===, == and <. Loose equality converts one
 * operand at a time and calls itself until both kinds match or no rule applies; the ordering test
 * turns both operands into primitives, then compares two texts or two numbers. The answer goes to
 * an out parameter apart from the result code, and a code other than Done means a conversion did
 * not complete. Converted values sit in scoped temporaries that are released on every return path.
 */
#include "script/object/operators.h"

#include <cmath>
#include <cstring>

#include "core/runtime_error.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/strings.h"

namespace {

// Gives "" for a null text, so strcmp and strlen below never receive a null pointer.
const char* TextOf(const ScriptValue& value)
{
    const char* text = ScriptValue_GetText(value);
    return text ? text : "";
}

// Owns the temporaries a comparison makes.
struct Temporary {
    ScriptValue value = ScriptValue::MakeUnset();
    ~Temporary() { value.Release(); }
};

}  // namespace

// Converts nothing, so it has no result code: real 1 and the string "1" differ by kind alone.
// Strings compare by content, objects by identity.
bool JS_StrictEquals(const ScriptValue& x, const ScriptValue& y)
{
    if (x.Kind() != y.Kind())
        return false;
    switch (x.Kind()) {
    case ValueKind::Undefined:
    case ValueKind::Null: return true;
    case ValueKind::Real: return !std::isnan(x.real) && !std::isnan(y.real) && x.real == y.real;
    case ValueKind::Bool: return x.real == y.real;
    case ValueKind::String: return std::strcmp(TextOf(x), TextOf(y)) == 0;
    case ValueKind::Object: return x.object == y.object;
    // A kind without a case here is unequal even to itself.
    default: return false;
    }
}

// Each conversion step recurses with the converted operand. For true == "1", the bool becomes 1,
// then the string becomes 1, and the third call compares two reals and sets payload to 1.
int32_t JS_Equals(double& payload, const ScriptValue& x, const ScriptValue& y)
{
    // Set before any conversion, so payload also reads 0 when a code other than Done is returned.
    payload = 0.0;
    if (x.Kind() == y.Kind()) {
        switch (x.Kind()) {
        case ValueKind::Real: payload = (!std::isnan(x.real) && x.real == y.real) ? 1.0 : 0.0; break;
        case ValueKind::Undefined:
        case ValueKind::Null: payload = 1.0; break;
        case ValueKind::String: payload = std::strcmp(TextOf(x), TextOf(y)) == 0 ? 1.0 : 0.0; break;
        case ValueKind::Object: payload = x.object == y.object ? 1.0 : 0.0; break;
        case ValueKind::Bool: payload = x.real == y.real ? 1.0 : 0.0; break;
        default: break;
        }
        return JSResult::Done;
    }
    // Must outlive the recursive calls below, which receive its value by reference; each level of
    // the recursion has its own.
    Temporary converted;
    // Only Failed raises a TypeError here; any other code that is not Done goes back to the caller
    // without a new throw.
    auto toNumber = [&](const ScriptValue& side, bool right, bool& ok) -> int32_t {
        const int32_t code = JS_ToNumber(converted.value, side);
        ok = code == JSResult::Done;
        if (code == JSResult::Failed)
            JS_ThrowTypeError(right ? "Failed to convert right-hand-side of == to a number."
                                    : "Failed to convert left-hand-side of == to a number.");
        return code;
    };
    auto toPrimitive = [&](const ScriptValue& side, bool right, bool& ok) -> int32_t {
        const int32_t code = F_JS_ToPrimitive(converted.value, side, ValueKind::Real);
        ok = code == JSResult::Done;
        if (code == JSResult::Failed)
            JS_ThrowTypeError(right ? "Failed to convert right-hand-side of == to a primitive."
                                    : "Failed to convert left-hand-side of == to a primitive.");
        return code;
    };
    bool ok = false;
    int32_t code;
    const bool xNumber = x.Is(ValueKind::Real);
    const bool yNumber = y.Is(ValueKind::Real);
    if (xNumber && y.Is(ValueKind::String)) {
        if ((code = toNumber(y, true, ok)) != JSResult::Done) return code;
        return JS_Equals(payload, x, converted.value);
    }
    if (x.Is(ValueKind::String) && yNumber) {
        if ((code = toNumber(x, false, ok)) != JSResult::Done) return code;
        return JS_Equals(payload, converted.value, y);
    }
    // Bools become numbers before the null and object rules are tried. For null == false, the
    // right side becomes 0, null against 0 fits no rule, and the answer is 0.
    if (x.Is(ValueKind::Bool)) {
        if ((code = toNumber(x, false, ok)) != JSResult::Done) return code;
        return JS_Equals(payload, converted.value, y);
    }
    if (y.Is(ValueKind::Bool)) {
        if ((code = toNumber(y, true, ok)) != JSResult::Done) return code;
        return JS_Equals(payload, x, converted.value);
    }
    if ((x.Is(ValueKind::Undefined) && y.Is(ValueKind::Null)) || (x.Is(ValueKind::Null) && y.Is(ValueKind::Undefined))) {
        payload = 1.0;
        return JSResult::Done;
    }
    if ((xNumber || x.Is(ValueKind::String)) && y.Is(ValueKind::Object)) {
        if ((code = toPrimitive(y, true, ok)) != JSResult::Done) return code;
        return JS_Equals(payload, x, converted.value);
    }
    if (x.Is(ValueKind::Object) && (yNumber || y.Is(ValueKind::String))) {
        if ((code = toPrimitive(x, false, ok)) != JSResult::Done) return code;
        return JS_Equals(payload, converted.value, y);
    }
    // Pairs that no rule covers, such as undefined against a number, end here unequal with payload
    // still 0.
    return JSResult::Done;
}

int32_t JS_LessThan(ScriptValue& result, const ScriptValue& x, const ScriptValue& y, bool leftFirst)
{
    // The old result is given up before x and y are read, so result must not be the same value as
    // either operand.
    result.Release();
    result = ScriptValue::MakeReal(0.0);
    Temporary px, py;
    // Both arrays follow the same flag, so each operand lands in its own temporary whatever the
    // order. With leftFirst false, y is converted first, yet still into py.
    const ScriptValue* order[2] = {leftFirst ? &x : &y, leftFirst ? &y : &x};
    ScriptValue* targets[2] = {leftFirst ? &px.value : &py.value, leftFirst ? &py.value : &px.value};
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t code = F_JS_ToPrimitive(*targets[i], *order[i], ValueKind::Real);
        if (code == JSResult::Pending)
            return code;
        if (code == JSResult::Failed) {
            JS_ThrowTypeError("Comparison failed to convert left argument to primitive value.");
            return code;
        }
    }
    // Text order applies only when both primitives are strings: "10" < "9" is true because '1'
    // sorts before '9', while 10 < "9" compares numbers and is false.
    if (px.value.Is(ValueKind::String) && py.value.Is(ValueKind::String)) {
        const char* a = TextOf(px.value);
        const char* b = TextOf(py.value);
        const size_t la = std::strlen(a);
        const size_t lb = std::strlen(b);
        // When y's text is a prefix of x's, or equal to it, x is not less: "abc" < "ab" gives 0.
        // The next test covers the reverse, where the shorter x comes first.
        if (lb <= la && std::strncmp(a, b, lb) == 0)
            return JSResult::Done;
        if (la <= lb && std::strncmp(a, b, la) == 0) {
            result.real = 1.0;
            return JSResult::Done;
        }
        // Neither text is a prefix of the other from here on, so the first differing code point
        // decides.
        UTF8Cursor ca(a), cb(b);
        for (;;) {
            const uint32_t u = ca.Next();
            const uint32_t v = cb.Next();
            if (u == 0 || v == 0) {
                VM_Error("I don't think we should get here...");
                result.real = 1.0;
                return JSResult::Done;
            }
            if (u != v) {
                result.real = u < v ? 1.0 : 0.0;
                return JSResult::Done;
            }
        }
    }
    Temporary nx, ny;
    // Starting from real 0 gives the reads of .real below a defined number even if a conversion
    // writes nothing.
    nx.value = ScriptValue::MakeReal(0.0);
    ny.value = ScriptValue::MakeReal(0.0);
    JS_ToNumber(nx.value, px.value);
    JS_ToNumber(ny.value, py.value);
    const double a = nx.value.real;
    const double b = ny.value.real;
    if (std::isnan(a) || std::isnan(b)) {
        result = ScriptValue::MakeUndefined();
        return JSResult::Done;
    }
    result.real = a < b ? 1.0 : 0.0;
    return JSResult::Done;
}
