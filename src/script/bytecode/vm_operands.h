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

// Filled by VM_ReadOperand, which writes only the fields that the operand's class uses (the others
// are not read): the operand is decoded on every arithmetic instruction.
struct VMOperand {
    int32_t cls;
    bool isVariable;
    uint32_t kind;        // a variable's kind
    int32_t size;         // bytes on the stack
    double real;          // Real and Float classes
    float f;              // Float class
    int32_t i32;          // Int32 and Bool classes
    int64_t i64;          // Int64 class
    CountedString* str;   // String class; not counted: the element or variable owns it
    ScriptValue value;    // a variable operand as it lay on the stack
    uint32_t handle;      // a string element's handle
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
