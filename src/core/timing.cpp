#include "core/timing.h"

#include "core/runner_options.h"
#include "platform/clock.h"

namespace {

int64_t g_clockStart = 0;
void (*g_messagePump)() = nullptr;

int64_t SystemNow() { return Timing_GetTime(); }
void SystemPump()
{
    if (g_messagePump) g_messagePump();
}

SleepHooks g_hooks{SystemNow, Platform_WaitMillis, SystemPump};

}  // namespace

void Timing_Init() { g_clockStart = Platform_MonotonicMicros(); }

int64_t Timing_GetTime() { return Platform_MonotonicMicros() - g_clockStart; }

void Timing_SetSleepHooks(const SleepHooks& hooks) { g_hooks = hooks; }

void Timing_ResetSleepHooks() { g_hooks = SleepHooks{SystemNow, Platform_WaitMillis, SystemPump}; }

void Timing_SetMessagePump(void (*pump)()) { g_messagePump = pump; }

void Timing_Sleep(int64_t us)
{
    if (us <= 0) return;
    if (us > 3000000) us = 3000000;
    const int64_t start = g_hooks.now();
    const int64_t ms = (us - int64_t(g_RunnerOptions.sleepMarginMs) * 1000) / 1000;
    if (ms > 0) g_hooks.coarseWait(ms);
    for (;;) {
        g_hooks.pump();
        const int64_t t = g_hooks.now();
        if (t >= start + us || t < start) break;
    }
}
