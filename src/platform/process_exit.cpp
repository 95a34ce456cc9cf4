#include "platform/process_exit.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/endable_box.h"
#include "platform/platform_process.h"

namespace {
volatile sig_atomic_t g_terminationRequested = 0;

void NoteTermination(int)
{
    g_terminationRequested = 1;
    EndableBox_EndOnTermination();
}
}  // namespace

void Platform_AddExitFlush(void (*flush)())
{
    ExitFlushes& exit = PlatformProcess_Get().exitFlushes;
    for (int i = 0; i < exit.count; ++i)
        if (exit.flushes[i] == flush) return;
    if (flush && exit.count < kMaxExitFlushes) exit.flushes[exit.count++] = flush;
}

void Platform_ExitProcess(int code)
{
    const ExitFlushes& exit = PlatformProcess_Get().exitFlushes;
    for (int i = 0; i < exit.count; ++i) exit.flushes[i]();
    std::fflush(nullptr);
    _exit(code);
}

void Platform_CatchTermination()
{
    struct sigaction action = {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    // SIGINT too: left at its default, SDL's video start takes it for a quit event of its own, which
    // a modal box (waiting on its process) never reads. A run started with SIGINT ignored (in the
    // background of a shell) keeps ignoring it.
    struct sigaction interrupt = {};
    if (sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
        sigaction(SIGINT, &action, nullptr);
}

bool Platform_IsTerminationHandler(void (*handler)(int)) { return handler == NoteTermination; }

bool Platform_TerminationAsked() { return g_terminationRequested != 0; }

bool Platform_TakeTerminationRequest()
{
    if (!g_terminationRequested) return false;
    g_terminationRequested = 0;
    return true;
}
