/*
 * Supplies the stand-by service for games without a physics module: it makes and copies no world,
 * and its Update answers false, so the frame runs its own motion and collision stages.
 */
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

}  // namespace

constinit ServiceSlot<PhysicsWorldService> PhysicsWorlds{"PhysicsWorlds", g_noWorlds};
const ServiceListing g_worldsListed{PhysicsWorlds};
