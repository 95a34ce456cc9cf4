/*
 * Turns a script error into a pending flag, an end of the game at the next room change, or an exit
 * of the process. VM_Error handles the caught case and formats the message; VM_RaiseFormatted
 * reports it and picks the ending. The flags live in the RuntimeErrorPass slot.
 */
#include "core/runtime_error.h"

#include <cstdarg>
#include <cstdio>

#include "core/error_report.h"
#include "core/process_exit_service.h"
#include "core/runner_options.h"

namespace {

RuntimeErrorState& State() { return RuntimeErrorPass.Get(); }

// A message cut at the buffer's end must not end in half a UTF-8 character.
void DropPartialCharacter(char* text, size_t length)
{
    // Walks back over continuation bytes (10xxxxxx) so that text[end - 1] is the last character's
    // lead byte.
    size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end == 0) return;
    const unsigned char lead = static_cast<unsigned char>(text[end - 1]);
    if (lead < 0x80) return;
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // With E2 82 at the end, the lead needs 3 bytes and 2 are there, so the text is ended at E2.
    if (length - (end - 1) < needed) text[end - 1] = '\0';
}

}  // namespace

bool VM_ErrorsCaught() { return State().errorsCaught; }
void VM_SetErrorsCaught(bool caught) { State().errorsCaught = caught; }
bool VM_ErrorPending() { return State().errorPending; }
void VM_SetErrorPending(bool pending) { State().errorPending = pending; }
void RuntimeError_ResetState() { State() = RuntimeErrorState{}; }

void VM_Error(const char* format, ...)
{
    if (State().errorsCaught) {
        // The flag stays set until VM_SetErrorPending or RuntimeError_ResetState clears it.
        State().errorPending = true;
        return;
    }

    char message[kRuntimeErrorMessageSize] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        // The result is the full length before cutting: 1024 or more means that only 1023 bytes
        // were kept.
        const int written = std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
        if (written < 0)
            message[0] = '\0';
        else if (size_t(written) >= sizeof message)
            DropPartialCharacter(message, sizeof message - 1);
    }

    VM_RaiseFormatted(message, 1);
}

void VM_RaiseFormatted(const char* message, int exitCode)
{
    Error_ReportRuntime(message, true);

    // A game started by another game that it returns to ends at the next room change instead.
    if (g_RunnerOptions.launchedByPlayer && g_RunnerOptions.exitGamePath) {
        ErrorHosts().SetPendingRoomChange(kRoomChangeEndGame);
        return;
    }
    ProcessExits().Exit(exitCode);
}
