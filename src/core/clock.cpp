#include "core/clock.h"

#include "core/timing.h"
#include "platform/clock.h"
#include "platform/service_slot.h"

namespace {

SystemClock g_systemClock;
constinit ServiceSlot<ClockService> g_clock{"Clock", g_systemClock, ServiceFallback::TheService};
const ServiceListing g_clockListed{g_clock};

}  // namespace

int64_t SystemClock::Now() { return Timing_SystemMicros(); }

void SystemClock::Sleep(int64_t us) { Timing_Sleep(us); }

int64_t SystemClock::WallSeconds() { return Platform_WallClockSeconds(); }

ClockService& Clock() { return g_clock.Get(); }

void Clock_Install(ClockService* clock) { g_clock.Install(clock); }
