/*
 * Applies arithmetic to script values by letting the kind of the left side choose both the
 * conversion of the right side and the kind of the result. Nearly every path meets in
 * CompoundAssign: AddAssign runs it on the value itself, Binary on a copy of the left operand, and
 * NumberOnLeft on a fresh real. Value plus number goes through AddNumber instead, which has its
 * own rules for strings and unsupported kinds, and the post-steps go through PostStep. The integer
 * branches share ApplyInteger, so they wrap instead of overflowing.
 */
#include "core/value_operators.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/runtime_error.h"
#include "core/value_convert.h"
#include "core/value_memory.h"
#include "core/value_string.h"
#include "core/value_text.h"

void ScriptValue_OperatorTypeError(const char* operatorText, const ScriptValue& left, const ScriptValue& right)
{
    // Both builders stay alive until VM_Error has been called, because the arguments point into
    // their text.
    TextBuilder leftText;
    TextBuilder rightText;
    leftText.AppendValue(left);
    rightText.AppendValue(right);
    VM_Error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", operatorText, leftText.Text(),
             static_cast<int>(left.Kind()), rightText.Text(), static_cast<int>(right.Kind()));
}

namespace {

enum class Op { Add, Sub, Mul, Div };

// Binary operators report the compound spelling too, since they run through CompoundAssign: a
// failed a - b is reported as "-=".
const char* OperatorText(Op op)
{
    switch (op) {
    case Op::Add: return "+=";
    case Op::Sub: return "-=";
    case Op::Mul: return "*=";
    case Op::Div: return "/=";
    }
    return "";
}

// The operand's conversions read an array operand through a copy of its own, so that the operand
// itself is never changed (the copy takes any private copy or element creation).
template <typename Convert>
auto ConvertOperand(const ScriptValue& operand, Convert convert)
{
    if (!operand.Is(ValueKind::Array))
        return convert(const_cast<ScriptValue*>(&operand));  // non-array conversions only read
    // The conversion gets a writable pointer and may alter the array value it reads, so it works
    // on this retained copy. The result is a plain number, which stays valid after the copy is
    // released.
    ScriptValue copy = operand.RetainedCopy();
    const auto result = convert(&copy);
    copy.Release();
    return result;
}

double ApplyReal(Op op, double a, double b)
{
    switch (op) {
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Mul: return a * b;
    case Op::Div: return a / b;
    }
    return a;
}

// Wrapping integer arithmetic; a division by zero leaves the target as it was.
template <typename Signed, typename Unsigned>
Signed ApplyInteger(Op op, Signed a, Signed b)
{
    // Signed overflow is undefined in C++, so the sum, difference and product are computed
    // unsigned and cast back: INT32_MAX + 1 becomes INT32_MIN.
    switch (op) {
    case Op::Add: return static_cast<Signed>(static_cast<Unsigned>(a) + static_cast<Unsigned>(b));
    case Op::Sub: return static_cast<Signed>(static_cast<Unsigned>(a) - static_cast<Unsigned>(b));
    case Op::Mul: return static_cast<Signed>(static_cast<Unsigned>(a) * static_cast<Unsigned>(b));
    case Op::Div:
        if (b == 0)
            return a;
        // The lowest value divided by -1 has no signed result and can trap on the processor.
        // Negating in unsigned arithmetic wraps instead: INT32_MIN / -1 stays INT32_MIN.
        if (b == -1)
            return static_cast<Signed>(Unsigned{0} - static_cast<Unsigned>(a));
        return a / b;
    }
    return a;
}

void ConcatenateInto(ScriptValue& target, const ScriptValue& operand)
{
    // Either pointer may be null, which counts as length 0 and skips the memcpy below.
    const char* leftText = ScriptValue_GetText(target);
    const char* rightText = ScriptValue_GetText(operand);
    const size_t leftLength = leftText != nullptr ? strlen(leftText) : 0;
    const size_t rightLength = rightText != nullptr ? strlen(rightText) : 0;
    // The joined text is built in a new buffer before the target is touched, so a string can be
    // added to itself. For "ab" and "c" this takes 2 + 1 + 1 = 4 bytes. The buffer is handed to
    // the counted string, so it is not freed here.
    char* joined = static_cast<char*>(Code_Main_Alloc(leftLength + rightLength + 1));
    if (leftLength > 0)
        memcpy(joined, leftText, leftLength);
    if (rightLength > 0)
        memcpy(joined + leftLength, rightText, rightLength);
    joined[leftLength + rightLength] = '\0';
    ScriptValue_SetAdoptedString(target, CountedString::Adopt(joined, static_cast<int32_t>(leftLength + rightLength)));
}

// target op= operand, decided by the target's kind; a type error leaves the target unchanged.
void CompoundAssign(ScriptValue& target, const ScriptValue& operand, Op op)
{
    switch (target.Kind()) {
    case ValueKind::Real:
    // Bool shares the real payload, so true arithmetic happens on it: a Bool holding 1 plus 1
    // holds 2 and is still a Bool.
    case ValueKind::Bool: {
        const double b = ConvertOperand(operand, ScriptValue_ToReal);
        target.real = ApplyReal(op, target.real, b);
        return;
    }
    case ValueKind::Int32: {
        // The operand becomes an integer before the operation, so no fraction of it reaches the
        // result, even in a multiplication or division.
        const int32_t b = ConvertOperand(operand, ScriptValue_ToInt32);
        target.i32 = ApplyInteger<int32_t, uint32_t>(op, target.i32, b);
        return;
    }
    case ValueKind::Int64: {
        const int64_t b = ConvertOperand(operand, ScriptValue_ToInt64);
        target.i64 = ApplyInteger<int64_t, uint64_t>(op, target.i64, b);
        return;
    }
    case ValueKind::String:
        // A string grows by the operand's text; an operand without text (a number, undefined, a
        // string without record) adds nothing.
        if (op == Op::Add) {
            ConcatenateInto(target, operand);
            return;
        }
        break;
    default:
        break;
    }
    // Reached by a string target with any operator but Add, and by every kind without a case
    // above. An integer division by zero does not come here; it silently keeps the target.
    ScriptValue_OperatorTypeError(OperatorText(op), target, operand);
}

// result := left op right, through copies of both operands.
ScriptValue& Binary(ScriptValue& result, const ScriptValue& left, const ScriptValue& right, Op op)
{
    // Working on copies leaves both operands as they were and delays writing the result until they
    // have been read. Only the operand copy is released; what the target copy holds passes on to
    // the result.
    ScriptValue target = left.RetainedCopy();
    ScriptValue operand = right.RetainedCopy();
    CompoundAssign(target, operand, op);
    operand.Release();
    result = target;
    result.ClaimArrayIfUnowned();
    return result;
}

// The target is a new real, so CompoundAssign always takes its real branch: no type error and no
// string joining can occur. A real owns nothing, so there is nothing to release or claim, and
// ConvertOperand already shields an array on the right.
ScriptValue& NumberOnLeft(ScriptValue& result, double left, const ScriptValue& right, Op op)
{
    ScriptValue target = ScriptValue::MakeReal(left);
    CompoundAssign(target, right, op);
    result = target;
    return result;
}

// Differs from Binary for kinds that are neither number nor string: they come back as a copy of
// the left value, where Binary would raise a type error.
ScriptValue& AddNumber(ScriptValue& result, const ScriptValue& left, double right)
{
    ScriptValue sum = left.RetainedCopy();
    switch (sum.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        sum.real += right;
        break;
    case ValueKind::Int32:
        // The number is converted to the integer type first, so the sum keeps the value's kind and
        // wraps at its limits.
        sum.i32 = ApplyInteger<int32_t, uint32_t>(Op::Add, sum.i32, Real_TruncateToInt32(right));
        break;
    case ValueKind::Int64:
        sum.i64 = ApplyInteger<int64_t, uint64_t>(Op::Add, sum.i64, Real_TruncateToInt64(right));
        break;
    case ValueKind::String:
        VM_Error("unable to add a number to string");
        break;
    default:
        break;
    }
    result = sum;
    result.ClaimArrayIfUnowned();
    return result;
}

}  // namespace

// Works in place without copying the target. Adding a value to itself is fine, as the operand is
// read before the target is written: an Int32 of 3 becomes 6.
ScriptValue& ScriptValue::AddAssign(const ScriptValue& operand)
{
    CompoundAssign(*this, operand, Op::Add);
    return *this;
}

namespace {

ScriptValue& PostStep(ScriptValue& value, ScriptValue& result, int step)
{
    // The old value must be saved before the step, since it is what the expression yields. This
    // happens even for a kind that then raises the type error.
    result.InitCopy(value);
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        value.real += step;
        break;
    case ValueKind::Int32:
        // A step past the limit wraps: INT32_MAX stepped by 1 becomes INT32_MIN.
        value.i32 = ApplyInteger<int32_t, uint32_t>(Op::Add, value.i32, step);
        break;
    case ValueKind::Int64:
        value.i64 = ApplyInteger<int64_t, uint64_t>(Op::Add, value.i64, step);
        break;
    default:
        ScriptValue_OperatorTypeError(step > 0 ? "++" : "--", value, value);
        break;
    }
    return result;
}

}  // namespace

ScriptValue& ScriptValue::PostIncrement(ScriptValue& result) { return PostStep(*this, result, 1); }
ScriptValue& ScriptValue::PostDecrement(ScriptValue& result) { return PostStep(*this, result, -1); }

// Only this one of the four accepts a string on the left, and then it joins texts; the other three
// raise the type error.
ScriptValue& ScriptValue_Add_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right)
{
    return Binary(result, left, right, Op::Add);
}
ScriptValue& ScriptValue_Sub_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right)
{
    return Binary(result, left, right, Op::Sub);
}
ScriptValue& ScriptValue_Mul_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right)
{
    return Binary(result, left, right, Op::Mul);
}
ScriptValue& ScriptValue_Div_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right)
{
    return Binary(result, left, right, Op::Div);
}

// An int32 or a float converts to double exactly, so the three number forms can share AddNumber
// without losing precision.
ScriptValue& ScriptValue_Add_VI(ScriptValue& result, const ScriptValue& left, int32_t right)
{
    return AddNumber(result, left, right);
}
ScriptValue& ScriptValue_Add_VF(ScriptValue& result, const ScriptValue& left, float right)
{
    return AddNumber(result, left, right);
}
ScriptValue& ScriptValue_Add_VD(ScriptValue& result, const ScriptValue& left, double right)
{
    return AddNumber(result, left, right);
}
// Subtraction, multiplication and division wrap the number in a real and use Binary, so an Int32
// on the left still gives an Int32, and a string there raises the type error.
ScriptValue& ScriptValue_Sub_VI(ScriptValue& result, const ScriptValue& left, int32_t right)
{
    return Binary(result, left, ScriptValue::MakeReal(right), Op::Sub);
}
ScriptValue& ScriptValue_Sub_VF(ScriptValue& result, const ScriptValue& left, float right)
{
    return Binary(result, left, ScriptValue::MakeReal(right), Op::Sub);
}
ScriptValue& ScriptValue_Sub_VD(ScriptValue& result, const ScriptValue& left, double right)
{
    return Binary(result, left, ScriptValue::MakeReal(right), Op::Sub);
}
ScriptValue& ScriptValue_Mul_VI(ScriptValue& result, const ScriptValue& left, int32_t right)
{
    return Binary(result, left, ScriptValue::MakeReal(right), Op::Mul);
}
ScriptValue& ScriptValue_Mul_VD(ScriptValue& result, const ScriptValue& left, double right)
{
    return Binary(result, left, ScriptValue::MakeReal(right), Op::Mul);
}
ScriptValue& ScriptValue_Div_VD(ScriptValue& result, const ScriptValue& left, double right)
{
    return Binary(result, left, ScriptValue::MakeReal(right), Op::Div);
}

ScriptValue& ScriptValue_Add_IV(ScriptValue& result, int32_t left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Add);
}
ScriptValue& ScriptValue_Add_FV(ScriptValue& result, float left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Add);
}
ScriptValue& ScriptValue_Add_DV(ScriptValue& result, double left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Add);
}
ScriptValue& ScriptValue_Sub_IV(ScriptValue& result, int32_t left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Sub);
}
ScriptValue& ScriptValue_Sub_DV(ScriptValue& result, double left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Sub);
}
ScriptValue& ScriptValue_Mul_IV(ScriptValue& result, int32_t left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Mul);
}
ScriptValue& ScriptValue_Mul_DV(ScriptValue& result, double left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Mul);
}
// The division is done in reals, so a right value of 0 gives an infinity, or NaN for 0 / 0, and
// does not return the left number as integer division would.
ScriptValue& ScriptValue_Div_DV(ScriptValue& result, double left, const ScriptValue& right)
{
    return NumberOnLeft(result, left, right, Op::Div);
}
