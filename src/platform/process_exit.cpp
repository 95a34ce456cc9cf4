#include "platform/process_exit.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kMaxFlushes = 8;
void (*g_flushes[kMaxFlushes])() = {};
int g_flushCount = 0;
volatile sig_atomic_t g_terminationRequested = 0;

void NoteTermination(int) { g_terminationRequested = 1; }
}  // namespace

void Platform_AddExitFlush(void (*flush)())
{
    for (int i = 0; i < g_flushCount; ++i)
        if (g_flushes[i] == flush) return;
    if (flush && g_flushCount < kMaxFlushes) g_flushes[g_flushCount++] = flush;
}

void Platform_ExitProcess(int code)
{
    for (int i = 0; i < g_flushCount; ++i) g_flushes[i]();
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
}

bool Platform_TakeTerminationRequest()
{
    if (!g_terminationRequested) return false;
    g_terminationRequested = 0;
    return true;
}
