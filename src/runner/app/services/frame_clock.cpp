#include "runner/app/services/frame_clock.h"
#include "platform/service_slot.h"

#include "core/timing.h"

namespace {

class SystemClock final : public FrameClock {
public:
    int64_t Now() override { return Timing_GetTime(); }
    void Sleep(int64_t us) override { Timing_Sleep(us); }
};

SystemClock g_systemClock;
constinit ServiceSlot<FrameClock> g_clock{"Clock", g_systemClock, ServiceFallback::TheService};
const ServiceListing g_clockListed{g_clock};

}  // namespace

FrameClock& Clock() { return g_clock.Get(); }

void Clock_Install(FrameClock* clock) { g_clock.Install(clock); }
