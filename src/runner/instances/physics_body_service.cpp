#include "runner/instances/physics_body_service.h"
#include "platform/service_slot.h"

namespace {

class NoPhysicsBodies final : public PhysicsBodyService {
public:
    void Attach(CInstance&, CGameRoom*) override {}
    void Destroy(CInstance&, CGameRoom*) override {}
};

NoPhysicsBodies g_none;
constinit ServiceSlot<PhysicsBodyService> g_installed{"PhysicsBodies", g_none};
const ServiceListing g_installedListed{g_installed};

}  // namespace

PhysicsBodyService& PhysicsBodies() { return g_installed.Get(); }

void PhysicsBodies_Install(PhysicsBodyService* service) { g_installed.Install(service); }
