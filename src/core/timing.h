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

// What Timing_Sleep waits with; tests replace it to check the plan without waiting.
struct SleepHooks {
    int64_t (*now)();                 // the clock, in microseconds
    void (*coarseWait)(int64_t ms);   // a plain timed wait
    void (*pump)();                   // one round of the window message pump
};
void Timing_SetSleepHooks(const SleepHooks& hooks);
void Timing_ResetSleepHooks();
// The message pump the fine wait calls; the runner installs its own at start-up.
void Timing_SetMessagePump(void (*pump)());
