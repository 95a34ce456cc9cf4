#include "core/console.h"

#include <cstdio>

#include "core/debugger_link_service.h"
#include "core/runner_options.h"
#include "platform/log_append.h"

TDebugConsole DebugConsole;
TReleaseConsole ReleaseConsole;


void TConsole::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}

void TConsole::OutputV(const char* format, va_list args)
{
    if (!format) return;
    if (!g_RunnerOptions.headless) {
        va_list copy;
        va_copy(copy, args);
        std::vfprintf(stdout, format, copy);
        va_end(copy);
    }

    char text[kLineBufferSize];
    if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';

    DebuggerLinks().ConsoleLine(text);

    AppendToLogFile(text);
    std::fflush(stdout);
}

// The file is opened and closed on every line so that a crash loses nothing already written. The
// line goes straight to the file: a buffered stream would cost a status call and two allocations more
// per line, for the hundreds of lines the start prints.
void TConsole::AppendToLogFile(const char* text)
{
    const RunnerOptions& options = g_RunnerOptions;
    if (WritesDebugLog()) {
        if (options.debugOutputLog && !options.debugOutputLogFile.empty())
            File_AppendLogText(options.debugOutputLogFile, text);
    } else if (options.outputLog && !options.outputLogFile.empty()) {
        File_AppendLogText(options.outputLogFile, text);
    }
}
