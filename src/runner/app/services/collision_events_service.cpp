#include "runner/app/services/collision_events_service.h"

namespace {

class NoCollisionEvents final : public CollisionEventStage {
public:
    void Run() override {}
};

NoCollisionEvents g_noCollisionEvents;
CollisionEventStage* g_stage = &g_noCollisionEvents;

}  // namespace

CollisionEventStage& CollisionEvents() { return *g_stage; }

void CollisionEvents_Install(CollisionEventStage* stage) { g_stage = stage != nullptr ? stage : &g_noCollisionEvents; }
