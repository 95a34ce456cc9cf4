#pragma once
// The real-number shapes of arithmetic and comparison (a real variable with a real variable or an
// int element), shared by the instruction handlers and the dispatch loop: the same results as the
// general paths, without classifying the operands. Each answers false, having touched nothing,
// for any other shape.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/value.h"
#include "core/value_compare.h"
#include "core/value_convert.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_object_arithmetic.h"
#include "script/bytecode/vm_stack.h"

// Per comparison kind below 8, bit c answers a difference of class c (see VM_CompareAnswer).
inline constexpr uint8_t kVMCompareClassMasks[8] = {0, 0b0010, 0b1010, 0b1000, 0b0110, 0b1100, 0b0100, 0};

// A comparison's answer from the difference of its operands, written out for each kind: one compare
// of the difference with a bound (two for equal and not equal), false for a NaN difference or
// epsilon. It answers as VM_CompareAnswer's classes do for every kind and epsilon; a branch on it
// waits on that compare alone, not on the class and its mask.
inline bool VM_RealCompareAnswer(uint32_t kind, double d, double epsilon)
{
    switch (kind) {
    case VMCompare::Less: return d < -epsilon;
    case VMCompare::LessEqual: return d <= epsilon;
    case VMCompare::Equal: return d >= -epsilon && d <= epsilon;
    case VMCompare::NotEqual: return d < -epsilon || d > epsilon;
    case VMCompare::GreaterEqual: return d >= -epsilon;
    case VMCompare::Greater: return d > epsilon;
    default: return false;
    }
}

// The answer of a comparison of kind `kind` (typed kinds) from the difference of its operands:
// below -epsilon is less, above epsilon greater, between them equal, and NaN answers false. With
// epsilon not negative the difference falls in one class, (d <= epsilon) + 2 * (d >= -epsilon):
// 0 NaN, 1 less, 2 greater, 3 equal; bit c of a kind's mask is its answer in class c.
inline bool VM_CompareAnswer(uint32_t kind, double d, double epsilon)
{
    const auto& kClassMasks = kVMCompareClassMasks;
    if (epsilon < 0 || kind >= 8) [[unlikely]]
        return VM_RealCompareAnswer(kind, d, epsilon);
    const uint32_t cls = static_cast<uint32_t>(d <= epsilon) + 2u * static_cast<uint32_t>(d >= -epsilon);
    return (kClassMasks[kind] >> cls) & 1u;
}

// The typed kind a comparison kind answers as. The object model's kinds never run as typed ones
// (DoSet hands them to the object-model comparison and the loop to DoSet); each has its typed
// counterpart here only so that every kind number has an answer.
inline uint32_t VM_TypedCompareKind(uint32_t kind)
{
    switch (kind) {
    case VMCompare::ObjectLess: return VMCompare::Less;
    case VMCompare::ObjectGreater: return VMCompare::Greater;
    case VMCompare::ObjectLessEqual: return VMCompare::LessEqual;
    case VMCompare::ObjectGreaterEqual: return VMCompare::GreaterEqual;
    case VMCompare::ObjectEquals:
    case VMCompare::ObjectStrictEquals: return VMCompare::Equal;
    case VMCompare::ObjectNotEquals:
    case VMCompare::ObjectStrictNotEquals: return VMCompare::NotEqual;
    default: return kind;
    }
}

// The right operand of a real shape (the top element): a real variable or an int element.
inline bool VM_RealRightOperand(uint32_t rightType, const uint8_t* sp, double& right, int32_t& rightSize)
{
    if (rightType == VMType::Variable) {
        if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
            return false;
        right = VM_Load<double>(sp);
        rightSize = 16;
        return true;
    }
    if (rightType == VMType::Int) {
        right = VM_Load<int32_t>(sp);
        rightSize = 4;
        return true;
    }
    return false;
}

// fmod of two reals. Whole numbers below 2^53 (what game code mostly takes the remainder of) give
// the same value through an integer remainder, which costs a fraction of the library's fmod; the
// sign of a zero remainder is the dividend's, as fmod gives it.
inline double VM_RealRemainder(double a, double b)
{
    // Within 32 bits (the usual counters and sizes) the division is a 32-bit one, several times
    // quicker than a 64-bit one on some processors; |a| < 2^31 keeps INT32_MIN % -1 out.
    constexpr double kInt32 = 2147483648.0;   // 2^31
    if (std::fabs(a) < kInt32 && std::fabs(b) < kInt32) {
        const auto ia = static_cast<int32_t>(a);
        const auto ib = static_cast<int32_t>(b);
        if (static_cast<double>(ia) == a && static_cast<double>(ib) == b && ib != 0) {
            // A remainder that is not zero has a's sign already; a zero takes it too, with no branch.
            return std::copysign(static_cast<double>(ia % ib), a);
        }
    }
    constexpr double kExact = 9007199254740992.0;   // 2^53
    if (std::fabs(a) < kExact && std::fabs(b) < kExact) {
        const auto ia = static_cast<int64_t>(a);
        const auto ib = static_cast<int64_t>(b);
        if (static_cast<double>(ia) == a && static_cast<double>(ib) == b && ib != 0) {
            return std::copysign(static_cast<double>(ia % ib), a);
        }
    }
    return std::fmod(a, b);
}

// The opcodes a real left operand takes inline with a real or int right one.
inline bool VM_IsRealArithmeticOpcode(uint32_t opcode)
{
    return opcode == VMOp::Add || opcode == VMOp::Sub || opcode == VMOp::Mul || opcode == VMOp::Div ||
           opcode == VMOp::Rem || opcode == VMOp::Mod;
}

// add, sub, mul, div (/), rem (div) and mod of a real left operand and a right one that reads as a
// real (a real, or an int that converts exactly): the general path's value. False, with `out`
// untouched, where the general path reports a divisor of zero, and for any other opcode.
inline bool VM_RealBinary(uint32_t opcode, double left, double right, double& out)
{
    switch (opcode) {
    case VMOp::Add: out = left + right; return true;
    case VMOp::Sub: out = left - right; return true;
    case VMOp::Mul: out = left * right; return true;
    case VMOp::Div: out = left / right; return true;
    case VMOp::Rem: {
        const int64_t divisor = Real_TruncateToInt64(right);
        if (divisor == 0)
            return false;
        const int64_t dividend = Real_TruncateToInt64(left);
        // The most negative dividend over -1 wraps to itself, as the general path's division does.
        const int64_t quotient =
            divisor == -1 ? static_cast<int64_t>(uint64_t(0) - static_cast<uint64_t>(dividend)) : dividend / divisor;
        out = static_cast<double>(quotient);
        return true;
    }
    case VMOp::Mod:
        if (std::fabs(right) < 1e-10)
            return false;
        out = VM_RealRemainder(left, right);
        return true;
    default: return false;
    }
}

// add, sub, mul, div, rem and mod (`word`'s opcode and types) of a real variable and a real
// variable, an int or a double: the real result replaces both operands.
inline bool VM_RealArithmeticFastPath(uint32_t word, uint8_t*& sp)
{
    if (VM_SecondType(word) != VMType::Variable)
        return false;
    // The object model divides without a check of the divisor: its own path takes those.
    const uint32_t opcode = VM_Opcode(word);
    if (opcode != VMOp::Add && opcode != VMOp::Sub && opcode != VMOp::Mul && VM_IsObjectModeWord(word))
        return false;
    double right;
    int32_t rightSize;
    if (VM_FirstType(word) == VMType::Double) {
        right = VM_Load<double>(sp);
        rightSize = 8;
    } else if (!VM_RealRightOperand(VM_FirstType(word), sp, right, rightSize)) {
        return false;
    }
    uint8_t* const left = sp + rightSize;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        return false;
    double value;
    if (!VM_RealBinary(opcode, VM_Load<double>(left), right, value))
        return false;
    VM_Store(left, ScriptValue::MakeReal(value));
    sp = left;
    return true;
}

// set: the 4-byte bool answer replaces both operands.
inline bool VM_RealCompareFastPath(uint32_t word, uint8_t*& sp)
{
    if (VM_SecondType(word) != VMType::Variable)
        return false;
    double right;
    int32_t rightSize;
    if (!VM_RealRightOperand(VM_FirstType(word), sp, right, rightSize))
        return false;
    uint8_t* const left = sp + rightSize;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        return false;
    const uint32_t kind = VM_TypedCompareKind(VM_CompareKind(word));
    const bool answer = kind != VMCompare::ObjectIn && VM_CompareAnswer(kind, VM_Load<double>(left) - right, CoreSettings_Get().mathEpsilon);
    sp = VM_PushRaw<int32_t>(left + 16, answer ? 1 : 0);
    return true;
}
