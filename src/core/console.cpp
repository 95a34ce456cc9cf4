#include "core/console.h"

#include <cstdio>

#include "core/debugger_link_service.h"
#include "core/runner_options.h"

TConsole DebugConsole(true);
TConsole ReleaseConsole(false);

namespace {

// The file is opened and closed on every line so that a crash loses nothing already written.
void AppendToLogFile(const std::string& fileName, const char* text)
{
    FILE* file = std::fopen(fileName.c_str(), "a+");
    if (!file) return;
    std::fputs(text, file);
    std::fclose(file);
}

}  // namespace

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

    const RunnerOptions& options = g_RunnerOptions;
    if (m_debugOutput) {
        if (options.debugOutputLog && !options.debugOutputLogFile.empty())
            AppendToLogFile(options.debugOutputLogFile, text);
    } else if (options.outputLog && !options.outputLogFile.empty()) {
        AppendToLogFile(options.outputLogFile, text);
    }
    std::fflush(stdout);
}
