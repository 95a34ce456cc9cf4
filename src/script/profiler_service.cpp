#include "script/profiler_service.h"

bool g_ProfilerActive = false;

namespace {

class NeverRecording final : public ProfilerService {
public:
    void Begin(int32_t, int32_t) override {}
    void End() override {}
};

NeverRecording g_neverRecording;
ProfilerService* g_service = &g_neverRecording;

}  // namespace

ProfilerService& Profiler() { return *g_service; }

void Profiler_Install(ProfilerService* service) { g_service = service ? service : &g_neverRecording; }
