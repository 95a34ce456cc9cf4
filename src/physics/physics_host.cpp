/*
 * Gives the physics layer a host to call before the runner installs one: a fallback that answers
 * with null, zero, -1 or false, and does nothing for events, wired in as the slot's default.
 */
#include "physics/physics_host.h"

namespace {

class NoRooms final : public PhysicsHost {
public:
    CPhysicsWorld* CurrentWorld() override { return nullptr; }
    CInstance* FirstActiveInstance() override { return nullptr; }
    int32_t CollisionPairCount() override { return 0; }
    // Both indices are written even here, so a caller never reads them unset.
    void CollisionPair(int32_t, int32_t& first, int32_t& second) override { first = second = -1; }
    bool ObjectExists(int32_t) override { return false; }
    int32_t ObjectParent(int32_t) override { return -1; }
    const char* ObjectName(int32_t) override { return "<undefined>"; }
    void PerformCollision(CInstance&, CInstance&) override {}
    void AdvancePath(CInstance&) override {}
    void SetAngle(CInstance&, float) override {}
    void MarkMoved(CInstance&) override {}
};

NoRooms g_noRooms;

}  // namespace

constinit ServiceSlot<PhysicsHost> Physics_Host{"PhysicsHost", g_noRooms};
const ServiceListing g_hostListed{Physics_Host};
