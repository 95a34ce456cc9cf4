/*
 * Measures time from the moment of Timing_Init, and sleeps with one coarse wait followed by finer
 * ones, pumping between them until the deadline.
 */
#include "core/timing.h"

#include "core/core_process.h"
#include "platform/service_slot.h"

#include "core/clock.h"
#include "core/runner_options.h"
#include "platform/clock.h"

namespace {

SystemSleep g_systemSleep;

}  // namespace

constinit ServiceSlot<SleepService> Sleepers{"Sleepers", g_systemSleep, ServiceFallback::TheService};
const ServiceListing g_sleepListed{Sleepers};

void Timing_Init() { CoreProcess_Get().clockStart = Platform_MonotonicMicros(); }

int64_t Timing_SystemMicros() { return Platform_MonotonicMicros() - CoreProcess_Get().clockStart; }

void SystemSleep::CoarseWait(int64_t ms) { Platform_WaitMillis(ms); }

void SystemSleep::WaitForMessages(int64_t us) { Platform_WaitMicros(us); }

void Timing_Sleep(int64_t us)
{
    if (us <= 0) return;
    if (us > 3000000) us = 3000000;
    const int64_t start = Clock().Now();
    // The coarse wait stops short by the margin, as waking late cannot be undone: 16000 us with a
    // margin of 2 ms waits 14 ms.
    const int64_t ms = (us - int64_t(g_RunnerOptions.sleepMarginMs) * 1000) / 1000;
    if (ms > 0) Sleepers().CoarseWait(ms);
    for (;;) {
        Sleepers().Pump();
        const int64_t t = Clock().Now();
        // A clock that went backwards ends the sleep, which could otherwise last far too long.
        if (t >= start + us || t < start) break;
        const int64_t left = start + us - t;
        // Within kTimingFinePumpMicros of the end the loop only pumps and reads the clock.
        if (left > kTimingFinePumpMicros) Sleepers().WaitForMessages(left - kTimingFinePumpMicros);
    }
}
