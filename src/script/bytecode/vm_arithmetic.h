#pragma once
// What the binary arithmetic and bitwise instructions leave on the stack.
#include <cstdint>

// The element type of the result of a binary instruction (add to shr) whose right operand has type
// `rightType` and left operand `leftType` (both 0-6): a variable when either is one, else the type
// of what the operation computes for those types. An operation that fails (the types are not
// supported, or a division by zero) leaves a zero of this same type, so the stack's shape never
// depends on the values.
uint32_t VM_BinaryResultType(uint32_t opcode, uint32_t rightType, uint32_t leftType);
