#pragma once
// Script-level runtime errors. Normally fatal: the report with the script call stack is shown and the
// process ends (exit code 1, through ProcessExits()), or, for a game launched by another game with "-exit", the game ends at the
// next room change and VM_Error returns. While errors are caught (the debugger evaluating a watch)
// an error only sets the pending flag.
#include <cstddef>

#include "core/pass_slot.h"

// Messages are formatted into this many bytes, terminator included.
constexpr size_t kRuntimeErrorMessageSize = 1024;

void VM_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The report and the end of a formatted message, as VM_Error does it outside caught mode, ending
// the process with exitCode (the interpreter's errors end it with -1).
void VM_RaiseFormatted(const char* message, int exitCode);

// The runtime errors' state: whether errors are caught, and whether one is pending.
struct RuntimeErrorState {
    bool errorsCaught = false;
    bool errorPending = false;
};
extern constinit PassSlot<RuntimeErrorState> RuntimeErrorPass;
bool VM_ErrorsCaught();
void VM_SetErrorsCaught(bool caught);
bool VM_ErrorPending();
void VM_SetErrorPending(bool pending);
// Errors not caught and none pending.
void RuntimeError_ResetState();
