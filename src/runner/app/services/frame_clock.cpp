#include "runner/app/services/frame_clock.h"

#include "core/timing.h"

namespace {

class SystemClock final : public FrameClock {
public:
    int64_t Now() override { return Timing_GetTime(); }
    void Sleep(int64_t us) override { Timing_Sleep(us); }
};

SystemClock g_systemClock;
FrameClock* g_clock = &g_systemClock;

}  // namespace

FrameClock& Clock() { return *g_clock; }

void Clock_Install(FrameClock* clock) { g_clock = clock != nullptr ? clock : &g_systemClock; }
