/*
 * Gives the profiler slot a fallback whose sections do nothing, so Begin and End can be called
 * before a profiler is installed.
 */
#include "script/profiler_service.h"
#include "platform/service_slot.h"

namespace {

class NeverRecording final : public ProfilerService {
public:
    void Begin(int32_t, int32_t) override {}
    void End() override {}
};

NeverRecording g_neverRecording;

}  // namespace

constinit ServiceSlot<ProfilerService> Profiler{"Profiler", g_neverRecording};
const ServiceListing g_serviceListed{Profiler};
