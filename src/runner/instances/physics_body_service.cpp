#include "runner/instances/physics_body_service.h"

namespace {

class NoPhysicsBodies final : public PhysicsBodyService {
public:
    void Attach(CInstance&, CGameRoom*) override {}
    void Destroy(CInstance&, CGameRoom*) override {}
};

NoPhysicsBodies g_none;
PhysicsBodyService* g_installed = &g_none;

}  // namespace

PhysicsBodyService& PhysicsBodies() { return *g_installed; }

void PhysicsBodies_Install(PhysicsBodyService* service) { g_installed = service != nullptr ? service : &g_none; }
