#include "platform/process_exit.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kMaxFlushes = 8;
void (*g_flushes[kMaxFlushes])() = {};
int g_flushCount = 0;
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
