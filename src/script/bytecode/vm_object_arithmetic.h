#pragma once
// The object mode of the arithmetic, logic and conversion instructions (selected by bits 8-11 of
// the word): operands converted by the object model's rules (ToPrimitive, ToNumber, ToInt32,
// ToUint32, ToString, ToBoolean), results pushed as 16-byte reals (a string for add with a string
// side, a 4-byte int for the boolean forms of not and conv). An unset operand or a failed
// conversion is a script exception; the instruction then leaves no result.
#include <cstdint>

struct VMContext;

// Whether the word selects the object mode of its instruction (add, sub, mul, div, mod, and, or,
// xor, shl, shr, neg, not, conv); rem never does.
bool VM_IsObjectModeWord(uint32_t word);
// The type of the element an object-mode instruction leaves (the code check's view).
uint32_t VM_ObjectModeResultType(uint32_t word);

uint8_t* VM_ObjectBinary(uint32_t word, uint8_t* sp, VMContext* context);
// neg, not and conv.
uint8_t* VM_ObjectUnary(uint32_t word, uint8_t* sp, VMContext* context);
