#include "runner/app/services/frame_stages_service.h"

namespace {

class NoStages final : public FrameStagesService {
public:
    void ApplyQueuedLoad() override {}
    void UpdateLayers() override {}
    void CollisionEvents() override {}
};

NoStages g_noStages;
FrameStagesService* g_stages = &g_noStages;

}  // namespace

FrameStagesService& FrameStages() { return *g_stages; }

void FrameStages_Install(FrameStagesService* service) { g_stages = service != nullptr ? service : &g_noStages; }
