/*
 * Ends a pass for the interpreter by giving its pooled blocks back to the memory manager and
 * emptying the string tables.
 */
#include "script/bytecode/interpreter_state.h"

#include "core/counted_string.h"
#include "core/memory_manager.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_string_handles.h"

void InterpreterState_Release()
{
    InterpreterState& interpreter = Interpreter_Get();
    CountedString_SafeRelease(interpreter.pendingErrorText);
    for (int32_t i = 0; i < interpreter.spareStackCount; ++i) MemFree(interpreter.spareStacks[i]);
    // With the count at zero, a second release does not free the same blocks again.
    interpreter.spareStackCount = 0;
    for (int32_t i = 0; i < interpreter.spareWithRecordCount; ++i) MemFree(interpreter.spareWithRecords[i]);
    interpreter.spareWithRecordCount = 0;
    VM_FreeConstantStrings();
    VMString_FreeAll();
}
