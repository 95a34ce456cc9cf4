#include "runner/rooms/physics_world_service.h"
#include "platform/service_slot.h"

namespace {

class NoPhysicsWorlds final : public PhysicsWorldService {
public:
    CPhysicsWorld* Make(const CGameRoom&) override { return nullptr; }
    CPhysicsWorld* Copy(const CPhysicsWorld&) override { return nullptr; }
    void Delete(CPhysicsWorld*) override {}
    bool Update(CGameRoom&, bool) override { return false; }
};

NoPhysicsWorlds g_noWorlds;
constinit ServiceSlot<PhysicsWorldService> g_worlds{"PhysicsWorlds", g_noWorlds};
const ServiceListing g_worldsListed{g_worlds};

}  // namespace

PhysicsWorldService& PhysicsWorlds() { return g_worlds.Get(); }

void PhysicsWorlds_Install(PhysicsWorldService* service) { g_worlds.Install(service); }
