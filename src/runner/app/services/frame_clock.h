#pragma once
// The clock the frame tick paces by and the pause of the waiting built-ins: the runner's
// microsecond clock and its frame sleep. Tests install a clock of their own to run frames without
// waiting.
#include <cstdint>

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Microseconds since the clock started.
    virtual int64_t Now() = 0;
    // Waits `us` microseconds, keeping the window's messages pumped.
    virtual void Sleep(int64_t us) = 0;
};

// The installed clock, or the runner's own.
FrameClock& Clock();
// Null puts back the runner's own clock.
void Clock_Install(FrameClock* clock);
