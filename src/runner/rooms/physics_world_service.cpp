#include "runner/rooms/physics_world_service.h"

namespace {

class NoPhysicsWorlds final : public PhysicsWorldService {
public:
    CPhysicsWorld* Make(const CGameRoom&) override { return nullptr; }
    CPhysicsWorld* Copy(const CPhysicsWorld&) override { return nullptr; }
    void Delete(CPhysicsWorld*) override {}
    bool Update(CGameRoom&, bool) override { return false; }
};

NoPhysicsWorlds g_noWorlds;
PhysicsWorldService* g_worlds = &g_noWorlds;

}  // namespace

PhysicsWorldService& PhysicsWorlds() { return *g_worlds; }

void PhysicsWorlds_Install(PhysicsWorldService* service) { g_worlds = service != nullptr ? service : &g_noWorlds; }
