#pragma once
// Typed operands of the arithmetic, logic and comparison instructions: an element of the VM stack
// (or a variable on it) classified as real, float, int32, int64, bool or string.
#include <cstdint>

#include "core/value.h"

struct CountedString;
struct VMContext;

namespace VMClass {
constexpr int32_t Real = 0;
constexpr int32_t Float = 1;
constexpr int32_t Int32 = 2;
constexpr int32_t Int64 = 3;
constexpr int32_t Bool = 4;
constexpr int32_t String = 6;
constexpr int32_t Undefined = 15;   // comparisons only
constexpr int32_t Invalid = -1;
}  // namespace VMClass

struct VMOperand {
    int32_t cls = VMClass::Invalid;
    bool isVariable = false;
    uint32_t kind = 0;        // a variable's kind
    int32_t size = 0;         // bytes on the stack
    double real = 0;
    float f = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    CountedString* str = nullptr;   // not counted: the operand's element or variable owns it
    ScriptValue value{};            // a variable operand as it lay on the stack
    uint32_t handle = 0;            // a string element's handle
};

// Reads the element of `type` at `at`. A variable is classified by its kind (real and bool as real);
// any other variable kind, and the types above string, give VMClass::Invalid.
void VM_ReadOperand(uint32_t type, const uint8_t* at, VMOperand& operand);
// Gives back what the operand owns (a string element's handle, a variable's content).
void VM_ReleaseOperand(VMOperand& operand);

// The operand as a real / truncated to 64 or 32 bits (reals toward zero).
double VM_OperandReal(const VMOperand& operand);
int64_t VM_OperandInt64(const VMOperand& operand);
int32_t VM_OperandInt32(const VMOperand& operand);
