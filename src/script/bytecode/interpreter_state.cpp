#include "script/bytecode/interpreter_state.h"

#include "core/counted_string.h"
#include "core/memory_manager.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_string_handles.h"

InterpreterState g_Interpreter;

InterpreterBudget g_InterpreterBudget;

void InterpreterState_Reset()
{
    CountedString_SafeRelease(g_Interpreter.pendingErrorText);
    for (int32_t i = 0; i < g_Interpreter.spareStackCount; ++i) MemFree(g_Interpreter.spareStacks[i]);
    g_Interpreter = InterpreterState{};
    VM_FreeConstantStrings();
    VMString_ResetState();
}
