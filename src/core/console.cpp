#include "core/console.h"

#include <cstdio>

#include "core/runner_options.h"

TConsole DebugConsole(true);
TConsole ReleaseConsole(false);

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
    char text[4096];
    vsnprintf(text, sizeof text, format, args);
    if (!g_RunnerOptions.headless) fputs(text, stdout);
    fflush(stdout);
}
