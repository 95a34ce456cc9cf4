/*
 * Lets the frame run its collision stage without a null check: the slot starts with a Run that
 * does nothing.
 */
#include "runner/instances/collision_events_service.h"
#include "platform/service_slot.h"

namespace {

class NoCollisionEvents final : public CollisionEventStage {
public:
    void Run() override {}
};

NoCollisionEvents g_noCollisionEvents;

}  // namespace

constinit ServiceSlot<CollisionEventStage> CollisionEvents{"CollisionEvents", g_noCollisionEvents};
const ServiceListing g_stageListed{CollisionEvents};
