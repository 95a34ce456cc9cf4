#pragma once
// The instruction handlers. Each takes (instruction word, stack pointer, operand words, context)
// and answers the new stack pointer; pc already points past the instruction when it runs.
#include <cstdint>

struct VMContext;

#define VM_HANDLER(name) uint8_t* name(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context)

// Pushes and pops (vm_push_pop.cpp).
VM_HANDLER(VM_Push);
VM_HANDLER(VM_DoPushLocal);
VM_HANDLER(VM_DoPushGlobal);
VM_HANDLER(VM_DoPushBuiltin);
VM_HANDLER(VM_Pop);
VM_HANDLER(VM_DoPopLocal);
VM_HANDLER(VM_DoPopNull);

// Arithmetic, logic and conversion (vm_arithmetic.cpp, vm_convert.cpp).
VM_HANDLER(VM_DoConv);
VM_HANDLER(VM_DoConvIntToVar);
VM_HANDLER(VM_DoMul);
VM_HANDLER(VM_DoDiv);
VM_HANDLER(VM_DoRem);
VM_HANDLER(VM_DoMod);
VM_HANDLER(VM_DoAdd);
VM_HANDLER(VM_DoSub);
VM_HANDLER(VM_DoAnd);
VM_HANDLER(VM_DoOr);
VM_HANDLER(VM_DoXor);
VM_HANDLER(VM_DoNeg);
VM_HANDLER(VM_DoNot);
VM_HANDLER(VM_DoShl);
VM_HANDLER(VM_DoShr);

// Comparison, calls and stack shuffles (vm_compare.cpp, vm_call.cpp, vm_dup.cpp).
VM_HANDLER(VM_DoSet);
VM_HANDLER(VM_DoCall);
VM_HANDLER(VM_DoCallScript);
VM_HANDLER(VM_CallBuiltin);
VM_HANDLER(VM_DoDup);

// With-blocks (vm_with.cpp).
VM_HANDLER(VM_PushEnv);
VM_HANDLER(VM_PopEnv);

// Control flow (vm_handlers.cpp).
VM_HANDLER(VM_DoPushShort);
VM_HANDLER(VM_DoBranch);
VM_HANDLER(VM_DoBranchTrue);
VM_HANDLER(VM_DoBranchFalse);
VM_HANDLER(VM_DoRet);
VM_HANDLER(VM_DoExit);
