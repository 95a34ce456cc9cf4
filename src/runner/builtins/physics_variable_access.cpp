/*
 * Provides the PhysicsAccess slot through which the phy_ rows reach a physics body, and the
 * fallback that fills it until a physics layer is installed. The rows ask the slot for a body
 * first and give up on null, so with the fallback in place they fail without touching their out
 * values.
 */
#include "runner/builtins/physics_variable_access.h"
#include "platform/service_slot.h"

namespace {

// No instance has a body, so nothing below Body() is ever asked; the answers are those of an empty
// world.
class NoPhysics final : public PhysicsVariableAccess {
public:
    CPhysicsObject* Body(CInstance&) override { return nullptr; }
    // False comes with the scale left unwritten, so a caller may divide by it only after a true
    // answer.
    bool WorldScale(float&) override { return false; }
    float Angle(CPhysicsObject&) override { return 0.0f; }
    void Position(CPhysicsObject&, float& x, float& y) override { x = y = 0.0f; }
    void SetTransform(CPhysicsObject&, float, float, float) override {}
    bool IsAwake(CPhysicsObject&) override { return false; }
    void SetAwake(CPhysicsObject&, bool) override {}
    int32_t BodyType(CPhysicsObject&) override { return PhysicsBodyType::Static; }
    float AngularVelocity(CPhysicsObject&) override { return 0.0f; }
    void SetAngularVelocity(CPhysicsObject&, float) override {}
    float AngularDamping(CPhysicsObject&) override { return 0.0f; }
    void SetAngularDamping(CPhysicsObject&, float) override {}
    float LinearDamping(CPhysicsObject&) override { return 0.0f; }
    void SetLinearDamping(CPhysicsObject&, float) override {}
    bool IsBullet(CPhysicsObject&) override { return false; }
    void SetBullet(CPhysicsObject&, bool) override {}
    bool IsFixedRotation(CPhysicsObject&) override { return false; }
    void SetFixedRotation(CPhysicsObject&, bool) override {}
    bool IsActive(CPhysicsObject&) override { return false; }
    void SetActive(CPhysicsObject&, bool) override {}
    float Mass(CPhysicsObject&) override { return 0.0f; }
    float Inertia(CPhysicsObject&) override { return 0.0f; }
    void WorldCenter(CPhysicsObject&, float& x, float& y) override { x = y = 0.0f; }
    void LinearVelocity(CPhysicsObject&, float& x, float& y) override { x = y = 0.0f; }
    void SetPosition(CPhysicsObject&, float, float) override {}
    void SetLinearVelocity(CPhysicsObject&, float, float) override {}
    void PreviousPosition(CPhysicsObject&, float& x, float& y) override { x = y = 0.0f; }
    int32_t CollisionPointCount(CInstance&) override { return 0; }
    bool CollisionPoint(CInstance&, int32_t, float&, float&) override { return false; }
    bool CollisionNormal(CInstance&, int32_t, float&, float&) override { return false; }
};

// The slot is bound to this object when it is constructed, so the object needs static storage: its
// address is then a constant, as constinit requires, and it lasts for the whole run.
NoPhysics g_noPhysics;

}  // namespace

// With constinit the build fails if this ever needs code at start-up, so static initialisers in
// other source files can use the slot in whatever order they run.
constinit ServiceSlot<PhysicsVariableAccess> PhysicsAccess{"PhysicsAccess", g_noPhysics};
const ServiceListing g_accessListed{PhysicsAccess};
