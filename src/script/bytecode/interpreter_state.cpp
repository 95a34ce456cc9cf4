#include "script/bytecode/interpreter_state.h"

#include "core/counted_string.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_string_handles.h"

InterpreterState g_Interpreter;

void InterpreterState_Reset()
{
    CountedString_SafeRelease(g_Interpreter.pendingErrorText);
    g_Interpreter = InterpreterState{};
    VM_FreeConstantStrings();
    VMString_ResetState();
}
