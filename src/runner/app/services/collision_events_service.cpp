#include "runner/app/services/collision_events_service.h"
#include "platform/service_slot.h"

namespace {

class NoCollisionEvents final : public CollisionEventStage {
public:
    void Run() override {}
};

NoCollisionEvents g_noCollisionEvents;
constinit ServiceSlot<CollisionEventStage> g_stage{"CollisionEvents", g_noCollisionEvents};
const ServiceListing g_stageListed{g_stage};

}  // namespace

CollisionEventStage& CollisionEvents() { return g_stage.Get(); }

void CollisionEvents_Install(CollisionEventStage* stage) { g_stage.Install(stage); }
