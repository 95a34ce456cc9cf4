#pragma once
// The one clock every area reads: the runner's microsecond clock, the wall clock of the date
// built-ins and the frame sleep. Tests install a clock of their own to run frames without waiting,
// to step network and debugger timeouts, or to fix the date.
#include <cstdint>

#include "platform/service_slot.h"

class ClockService {
public:
    virtual ~ClockService() = default;
    // Microseconds since the clock started (Timing_Init).
    virtual int64_t Now() = 0;
    // Waits `us` microseconds, keeping the window's messages pumped.
    virtual void Sleep(int64_t us) = 0;
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t WallSeconds() = 0;
};

// The system's clock: the monotonic clock from Timing_Init, Timing_Sleep and the real-time clock.
// Test clocks derive from it to replace one reading and keep the others.
class SystemClock : public ClockService {
public:
    int64_t Now() override;
    void Sleep(int64_t us) override;
    int64_t WallSeconds() override;
};

// The installed clock, or the system's.
// Installing null puts back the system's clock.
extern constinit ServiceSlot<ClockService> Clock;
