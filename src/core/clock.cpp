#include "core/clock.h"

#include "core/timing.h"
#include "platform/clock.h"
#include "platform/service_slot.h"

namespace {

SystemClock g_systemClock;

}  // namespace

constinit ServiceSlot<ClockService> Clock{"Clock", g_systemClock, ServiceFallback::TheService};
const ServiceListing g_clockListed{Clock};

int64_t SystemClock::Now() { return Timing_SystemMicros(); }

void SystemClock::Sleep(int64_t us) { Timing_Sleep(us); }

int64_t SystemClock::WallSeconds() { return Platform_WallClockSeconds(); }
