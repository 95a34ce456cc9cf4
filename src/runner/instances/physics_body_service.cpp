/*
 * Gives PhysicsBodies a fallback whose calls do nothing, so instances can attach and destroy
 * bodies without checking for a physics module.
 */
#include "runner/instances/physics_body_service.h"
#include "platform/service_slot.h"

namespace {

class NoPhysicsBodies final : public PhysicsBodyService {
public:
    void Attach(CInstance&, CGameRoom*) override {}
    void Destroy(CInstance&, CGameRoom*) override {}
};

NoPhysicsBodies g_none;

}  // namespace

constinit ServiceSlot<PhysicsBodyService> PhysicsBodies{"PhysicsBodies", g_none};
const ServiceListing g_installedListed{PhysicsBodies};
