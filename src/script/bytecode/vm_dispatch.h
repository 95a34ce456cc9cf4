#pragma once
// The dispatch loop: runs a context's decoded instructions until the entry after the last one,
// jumping from instruction to instruction (computed goto) instead of calling through a table. The
// most frequent shapes (pushes of constants, locals and arguments, stores to locals, real
// arithmetic and comparison, branches) run inline; any other instruction, and any of those whose
// operands are not of the usual kind, runs through its handler, which also reports every error.
// Both give the same results, stack and messages.
#include <cstdint>

#include "script/vm_buffer.h"

struct VMContext;

namespace VMForm {
constexpr uint8_t End = 0;           // the entry after the last instruction
constexpr uint8_t Handler = 1;       // run through its handler
constexpr uint8_t PushShort = 2;     // push.i: the immediate
constexpr uint8_t PushWord = 3;      // push of an int, float or bool constant
constexpr uint8_t PushDouble = 4;    // push of a double or int64 constant
constexpr uint8_t PushLocal = 5;     // push.l.v; detail: the slot
constexpr uint8_t PushArgument = 6;  // push.b.v of argument0 to argument15; detail: the number
constexpr uint8_t PopLocal = 7;      // pop.v.v local without an index; detail: the slot
constexpr uint8_t Arithmetic = 8;    // add, sub, mul of a variable and a variable or an int
constexpr uint8_t Compare = 9;       // set of a variable and a variable or an int
constexpr uint8_t Branch = 10;       // b; detail: the target instruction
constexpr uint8_t BranchTrue = 11;   // bt
constexpr uint8_t BranchFalse = 12;  // bf
}  // namespace VMForm

// Gives each decoded instruction of a prepared buffer its form and detail (after its handlers and
// instruction index are in place).
void VM_SelectForms(VMBuffer& buffer);

// Runs from the context's next instruction to the entry after the last one (a return into the
// caller's code goes on there). Answers the stack pointer; the context's mark and pc are those of
// the last instruction run, as after running each through its handler.
uint8_t* VM_RunInstructions(VMContext* context, uint8_t* sp);
