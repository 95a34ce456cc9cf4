#pragma once
// The interpreter's error routine. Outside caught mode it reports like VM_Error and ends the
// process with exit code -1 (or, for a game started by another game with "-exit", ends the game
// at the next room change and returns). In caught mode (the debugger evaluating a watch) it stops
// the context's instruction stream (pc to the end of the code, depth 0), keeps the message as the
// pending error text and sets the error-pending flag.
#include "core/runtime_error.h"

struct CountedString;
struct VMContext;

void VM_ErrorInContext(VMContext* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The text of the last error caught in caught mode (null before the first); callers that read the
// pending flag hand it to the error report.
CountedString* VM_PendingErrorText();
void VM_SetPendingErrorText(const char* text);

// A run that left a caught error pending has it reported as a non-fatal runtime error with the
// pending text, and the flag cleared; nothing happens when none is pending.
void VM_ReportPendingError();
