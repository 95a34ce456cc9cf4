/*
 * Formats an interpreter error into a local buffer, then raises it or, in caught mode, leaves its
 * text and a flag for a later report.
 */
#include "script/bytecode/vm_error.h"

#include <cstdarg>
#include <cstdio>

#include "core/counted_string.h"
#include "core/error_report.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"

CountedString* VM_PendingErrorText() { return Interpreter_Get().pendingErrorText; }

void VM_SetPendingErrorText(const char* text)
{
    // The old text is released first, so the argument must not point into it.
    CountedString_SafeRelease(Interpreter_Get().pendingErrorText);
    Interpreter_Get().pendingErrorText = text ? new CountedString(text) : nullptr;
}

void VM_ReportPendingError()
{
    if (!VM_ErrorPending()) return;
    const CountedString* text = VM_PendingErrorText();
    Error_ReportRuntime(text != nullptr && text->text != nullptr ? text->text : "", false);
    // The text itself stays until the next one replaces it.
    VM_SetErrorPending(false);
}

void VM_ErrorInContext(VMContext* context, const char* format, ...)
{
    char message[kRuntimeErrorMessageSize] = "";
    va_list args;
    va_start(args, format);
    // A longer message is cut to fit, terminator included.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    if (VM_ErrorsCaught()) {
        // With a null context no run is stopped, yet the error still becomes pending.
        if (context)
            VM_StopRun(context);
        VM_SetPendingErrorText(message);
        VM_SetErrorPending(true);
        return;
    }
    VM_RaiseFormatted(message, -1);
}
