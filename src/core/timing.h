#pragma once
// The runner's microsecond clock and the frame sleep with its margin.
#include <cstdint>

// Starts the clock: Timing_GetTime counts from here.
void Timing_Init();
// Microseconds since Timing_Init.
int64_t Timing_GetTime();
// Waits `us` microseconds (capped at 3 s): a coarse wait that stops the sleep margin short of the
// target, then pumps window messages until the target time has passed.
void Timing_Sleep(int64_t us);

// What Timing_Sleep waits with. The installed one by default is the system sleep: the real clock
// and a plain wait, with no window to keep alive. The runner installs one that pumps its window's
// messages; tests install their own to check the plan without waiting.
class SleepService {
public:
    virtual ~SleepService() = default;
    virtual int64_t Now() = 0;                  // the clock, in microseconds
    virtual void CoarseWait(int64_t ms) = 0;    // a plain timed wait
    virtual void Pump() = 0;                    // one round of the window message pump
};
class SystemSleep : public SleepService {
public:
    int64_t Now() override;
    void CoarseWait(int64_t ms) override;
    void Pump() override {}
};
SleepService& Sleepers();
// Null puts back the system sleep.
void Sleepers_Install(SleepService* service);
