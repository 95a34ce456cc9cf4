#pragma once
// Script-level runtime errors. Normally fatal: the report with the script call stack is shown and the
// process ends (exit code 1), or, for a game launched by another game with "-exit", the game ends at the
// next room change and VM_Error returns. While errors are caught (the debugger evaluating a watch)
// an error only sets the pending flag.

void VM_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool VM_ErrorsCaught();
void VM_SetErrorsCaught(bool caught);
bool VM_ErrorPending();
void VM_SetErrorPending(bool pending);
