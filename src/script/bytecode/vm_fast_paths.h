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
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_stack.h"

// The answer of a comparison of kind `kind` (typed kinds) from the difference of its operands.
inline bool VM_CompareAnswer(uint32_t kind, double d, double epsilon)
{
    if (std::isnan(d))
        return false;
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

// The object-model comparisons run as their typed counterparts: this runner has no script-object
// runtime, and its games do not use the object model.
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

// add, sub and mul (`word`'s opcode and types): the real result replaces both operands.
inline bool VM_RealArithmeticFastPath(uint32_t word, uint8_t*& sp)
{
    const uint32_t opcode = VM_Opcode(word);
    if (VM_SecondType(word) != VMType::Variable || (opcode != VMOp::Add && opcode != VMOp::Sub && opcode != VMOp::Mul))
        return false;
    double right;
    int32_t rightSize;
    if (!VM_RealRightOperand(VM_FirstType(word), sp, right, rightSize))
        return false;
    uint8_t* const left = sp + rightSize;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        return false;
    const double l = VM_Load<double>(left);
    const double value = opcode == VMOp::Add ? l + right : opcode == VMOp::Sub ? l - right : l * right;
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
    const bool answer = kind != VMCompare::ObjectIn && VM_CompareAnswer(kind, VM_Load<double>(left) - right, MathEpsilon);
    sp = VM_PushRaw<int32_t>(left + 16, answer ? 1 : 0);
    return true;
}
