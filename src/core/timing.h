#pragma once
// The runner's microsecond clock and the frame sleep with its margin.
#include <cstdint>

#include "platform/service_slot.h"

// Starts the clock: Timing_SystemMicros counts from here.
void Timing_Init();
// Microseconds since Timing_Init by the system's monotonic clock. Only the system clock reads it;
// every area reads the installed clock (core/clock.h).
int64_t Timing_SystemMicros();
// Waits `us` microseconds (capped at 3 s): a coarse wait that stops the sleep margin short of the
// target, then pumps window messages until the target time has passed. Between pumps it waits for
// a message, but never into the last kTimingFinePumpMicros: a wait runs past its end by the system's
// wake-up latency, which, paid every frame, would slow the game's clock.
void Timing_Sleep(int64_t us);
constexpr int64_t kTimingFinePumpMicros = 1000;

// What Timing_Sleep waits with; it reads the time from the installed clock (core/clock.h). The
// installed one by default is the system sleep: a plain wait, with no window to keep alive. The
// runner installs one that pumps its window's messages; tests install their own, with a clock of
// their own, to check the plan without waiting.
class SleepService {
public:
    virtual ~SleepService() = default;
    virtual void CoarseWait(int64_t ms) = 0;    // a plain timed wait
    virtual void Pump() = 0;                    // one round of the window message pump
    // Waits until a window message arrives or `us` microseconds have passed, whichever is first,
    // so the fine wait between pumps does not spin.
    virtual void WaitForMessages(int64_t us) = 0;
};
class SystemSleep : public SleepService {
public:
    void CoarseWait(int64_t ms) override;
    void Pump() override {}
    void WaitForMessages(int64_t us) override;
};
// Installing null puts back the system sleep.
extern constinit ServiceSlot<SleepService> Sleepers;
