#include "core/error_report.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/console.h"
#include "core/debugger_link_service.h"
#include "core/err_stream_console.h"
#include "core/runner_options.h"
#include "core/running_call.h"
#include "core/script_trace.h"
#include "core/window_mode_service.h"
#include "platform/error_dialog.h"
#include "platform/message_box.h"

namespace {

constexpr size_t kHeadlineBufferSize = 32768;   // the headline is cut at 32,767 characters
constexpr size_t kRuleLength = 92;
constexpr size_t kDialogSeparatorLength = 43;
constexpr const char* kTabAsBlanks = "       ";   // seven blanks

// The error-stream console cuts each output at its scratch size; long texts go in pieces so
// that nothing of the headline or the call stack is lost.
void AppendText(TErrStreamConsole& console, const char* text)
{
    constexpr size_t kPiece = TErrStreamConsole::kScratchSize - 1;
    size_t remaining = std::strlen(text);
    while (remaining > 0) {
        const size_t piece = remaining < kPiece ? remaining : kPiece;
        console.Output("%.*s", int(piece), text);
        text += piece;
        remaining -= piece;
    }
}

// The event number a "#line" name of an object event carries at its end ("..._Collision_152").
bool TrailingNumber(const std::string& name, int32_t& number)
{
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    if (start == name.size()) return false;
    int64_t value = 0;
    for (size_t i = start; i < name.size(); ++i) {
        value = value * 10 + (name[i] - '0');
        if (value > INT32_MAX) return false;
    }
    number = int32_t(value);
    return true;
}

// Room for a report's call stack: its rule and each frame's line, so that the console holding it
// seldom grows and never starts at the console's usual 100 KB.
int32_t CallStackCapacity()
{
    constexpr size_t kFrameLineExtra = sizeof "called from -  (line -2147483648)\n";
    size_t bytes = kRuleLength + 2;
    for (const ScriptTraceFrame* frame = RunningCall_Get().traceHead; frame && bytes < INT32_MAX / 2; frame = frame->previous)
        bytes += (frame->name ? std::strlen(frame->name) : 0) + kFrameLineExtra;
    return int32_t(bytes < INT32_MAX / 2 ? bytes : INT32_MAX / 2);
}

void BuildCallStack(TErrStreamConsole& stack)
{
    stack.Output("%s\n", std::string(kRuleLength, '-').c_str());
    for (const ScriptTraceFrame* frame = RunningCall_Get().traceHead; frame; frame = frame->previous) {
        const char* name = frame->name ? frame->name : "";
        if (frame->line < 0)
            stack.Output("called from - %s\n", name);
        else
            stack.Output("called from - %s (line %d)\n", name, int(frame->line));
    }
}

}  // namespace

ErrorFormData& Error_FormData() { return ErrorState_Get().errorForm; }

const std::string& Error_LastText() { return ErrorState_Get().lastErrorText; }

void Error_SetLastText(std::string text) { ErrorState_Get().lastErrorText = std::move(text); }

bool Error_Occurred() { return ErrorState_Get().errorOccurred; }

void Error_SetOccurred(bool occurred) { ErrorState_Get().errorOccurred = occurred; }

void Error_ReportRuntime(const char* message, bool fatal)
{
    // A report is made only to be shown and recorded; after an aborting error nothing is either.
    if (ErrorState_Get().endedByError) return;
    if (!message) message = "";
    const char* prefix = fatal ? "FATAL " : "";
    const ErrorContext& context = ErrorState_Get().context;

    int32_t actionNumber = context.actionNumber + 1;
    RunningCodePosition position;
    const bool codeRunning = ErrorHosts().RunningCode(position);
    if (codeRunning && position.hasPositionTable && position.entryName.rfind("ksl_Object_", 0) == 0)
        TrailingNumber(position.entryName, actionNumber);

    TErrStreamConsole callStack(CallStackCapacity());
    BuildCallStack(callStack);

    char headline[kHeadlineBufferSize];
    if (context.eventType == kErrorEventShaderCompile) {
        const char* stage = context.fragmentShader
                                ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
        std::snprintf(headline, sizeof headline, "%s%s\n\n\n%s\n", stage,
                      context.shaderName ? context.shaderName : "", message);
    } else if (context.eventType == kErrorEventTimelineMoment) {
        const std::string timeline = ErrorHosts().TimelineName(context.objectIndex);
        std::snprintf(headline, sizeof headline, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s",
                      prefix, int(actionNumber), int(context.eventNumber), timeline.c_str(), message);
    } else {
        const std::string event = ErrorHosts().EventName(context.eventType, context.eventNumber);
        const std::string object = ErrorHosts().ObjectName(context.objectIndex);
        std::snprintf(headline, sizeof headline, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s",
                      prefix, int(actionNumber), event.c_str(), object.c_str(), message);
    }

    const std::string hashRule(kRuleLength, '#');
    const size_t reportBytes = 2 * (kRuleLength + 1) + std::strlen(headline) + 1 + position.entryName.size() +
                               position.codeName.size() + position.lineText.size() + 32 + callStack.Length() + 1;
    TErrStreamConsole report(int32_t(reportBytes < INT32_MAX / 2 ? reportBytes : INT32_MAX / 2));
    report.Output("%s\n", hashRule.c_str());
    AppendText(report, headline);
    report.Output("\n");
    if (codeRunning) {
        if (position.hasPositionTable) {
            const std::string& entry = position.entryName.empty() ? position.codeName : position.entryName;
            report.Output(" at %s (line %d) - %s\n", entry.c_str(), int(position.line), position.lineText.c_str());
        } else {
            report.Output("at %s\n", position.codeName.c_str());
        }
    }
    report.Output("%s\n", hashRule.c_str());
    AppendText(report, callStack.Text());

    Error_Show(report.Text(), fatal);
}

void Error_Show(const char* text, bool abort)
{
    // The dialog may wait on the debugger, which may change locals, and the error may end the run.
    RunningCall_SettleLentArguments();
    if (ErrorState_Get().endedByError) return;
    if (!text) text = "";
    if (ErrorHosts().EveryErrorAborts()) abort = true;

    // The line is printed before the dialog waits for its answer: printed after it, a game ended
    // while it stands on the dialog (killed, or closed by the desktop) would lose the error's only
    // record in its log files.
    if (!DebuggerLinks().OwnsErrorOutput()) ReleaseConsole.Output("ERROR!!! :: %s\n", text);
    if (g_RunnerOptions.headless) {
        // No dialog in a headless run: what it would show goes to standard error.
        if (g_RunnerOptions.showErrorDialogs) Platform_PrintMessage("", text);
    } else {
        WindowModes().LeaveFullScreen();
        if (g_RunnerOptions.showErrorDialogs) {
            if (abort)
                Error_ShowBox(text, false);
            else
                abort = Error_ShowBox(text, true);
        }
    }

    ErrorHosts().ClearInput();
    ErrorState_Get().lastErrorText = text;
    ErrorState_Get().errorOccurred = true;

    if (abort) {
        ErrorState_Get().endedByError = true;
        ErrorHosts().SetPendingRoomChange(kRoomChangeAbort);
        ErrorHosts().PostQuit();
    }
}

std::string Error_FormatDialogText(const char* text)
{
    if (!text) text = "";
    const size_t length = std::strlen(text);
    const size_t limit = 2 * length + 255;   // the buffer of 2 * length + 256 bytes, less its terminator
    std::string out;
    out.reserve(limit);
    auto put = [&](std::string_view piece) {
        if (out.size() < limit) out.append(piece.substr(0, limit - out.size()));
    };

    put("\r\n");
    put(std::string(kDialogSeparatorLength, '_'));
    put("\r\n");
    for (size_t i = 0; i < length && out.size() < limit; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            put("\r\n");
            if (text[i + 1] == '\r' || text[i + 1] == '\n') ++i;
        } else if (c == '\t') {
            put(kTabAsBlanks);
        } else {
            put(std::string_view(&text[i], 1));
        }
    }
    return out;
}

bool Error_ShowBox(const char* text, bool canIgnore)
{
    WindowModes().LeaveFullScreen();
    const std::string laidOut = Error_FormatDialogText(text);
    ErrorState_Get().errorForm.text = laidOut.c_str();
    ErrorState_Get().errorForm.canIgnore = canIgnore;

    bool abort = false;
    if (DebuggerLinks().Connected())
        DebuggerLinks().ShowError(ErrorState_Get().errorForm.text);
    else if (!g_RunnerOptions.headless)
        abort = Platform_ShowErrorDialog(ErrorState_Get().errorForm.text, canIgnore);
    ErrorState_Get().errorForm.text = nullptr;   // the laid-out text ends here
    return abort;
}
