#pragma once
// What the phy_ rows of the built-in variable table read and write of an instance's physics body
// and of the current room's physics world. The physics layer installs itself here; without it no
// body can be reached and every phy_ row fails as it does for an instance without physics.
//
// Quantities are the body's own: metres, radians, seconds. The body operations mirror those of a
// Box2D body of the same name; the rows do the conversion to room units.
#include <cstdint>

#include "platform/service_slot.h"

class CInstance;
class CPhysicsObject;

namespace PhysicsBodyType {
constexpr int32_t Static = 0;
constexpr int32_t Kinematic = 1;
constexpr int32_t Dynamic = 2;
}  // namespace PhysicsBodyType

class PhysicsVariableAccess {
public:
    virtual ~PhysicsVariableAccess() = default;

    // The instance's physics body, or null when it has none.
    virtual CPhysicsObject* Body(CInstance& instance) = 0;
    // The pixel-to-metre scale of the current room's physics world; false when it has none.
    virtual bool WorldScale(float& metresPerPixel) = 0;

    virtual float Angle(CPhysicsObject& body) = 0;
    virtual void Position(CPhysicsObject& body, float& x, float& y) = 0;
    virtual void SetTransform(CPhysicsObject& body, float x, float y, float angle) = 0;
    virtual bool IsAwake(CPhysicsObject& body) = 0;
    virtual void SetAwake(CPhysicsObject& body, bool awake) = 0;
    virtual int32_t BodyType(CPhysicsObject& body) = 0;
    virtual float AngularVelocity(CPhysicsObject& body) = 0;
    // A static body ignores it; a positive square wakes the body before it is stored.
    virtual void SetAngularVelocity(CPhysicsObject& body, float radiansPerSecond) = 0;
    virtual float AngularDamping(CPhysicsObject& body) = 0;
    virtual void SetAngularDamping(CPhysicsObject& body, float damping) = 0;
    virtual float LinearDamping(CPhysicsObject& body) = 0;
    virtual void SetLinearDamping(CPhysicsObject& body, float damping) = 0;
    virtual bool IsBullet(CPhysicsObject& body) = 0;
    // Writes the flag only; the body is not woken.
    virtual void SetBullet(CPhysicsObject& body, bool bullet) = 0;
    virtual bool IsFixedRotation(CPhysicsObject& body) = 0;
    virtual void SetFixedRotation(CPhysicsObject& body, bool fixed) = 0;
    virtual bool IsActive(CPhysicsObject& body) = 0;
    virtual void SetActive(CPhysicsObject& body, bool active) = 0;
    virtual float Mass(CPhysicsObject& body) = 0;
    // Rotational inertia about the body's origin (about the centre of mass + mass x the squared
    // length of the local centre).
    virtual float Inertia(CPhysicsObject& body) = 0;
    virtual void WorldCenter(CPhysicsObject& body, float& x, float& y) = 0;
    virtual void LinearVelocity(CPhysicsObject& body, float& x, float& y) = 0;

    // The physics object's own operations: moves the body keeping its angle and wakes it; sets
    // the velocity (a static body given a velocity that is not zero becomes kinematic first) and
    // wakes it.
    virtual void SetPosition(CPhysicsObject& body, float x, float y) = 0;
    virtual void SetLinearVelocity(CPhysicsObject& body, float x, float y) = 0;
    // The position the physics object kept from before the last step.
    virtual void PreviousPosition(CPhysicsObject& body, float& x, float& y) = 0;

    // The contact being handled by the collision event that is running: the number of its contact
    // points over its manifolds when the instance is one of its two bodies, else 0.
    virtual int32_t CollisionPointCount(CInstance& instance) = 0;
    // Its n-th contact point in room pixels, or the normal of the manifold holding it; false when
    // the instance is not part of the contact or n names no point.
    virtual bool CollisionPoint(CInstance& instance, int32_t n, float& x, float& y) = 0;
    virtual bool CollisionNormal(CInstance& instance, int32_t n, float& x, float& y) = 0;
};

// The installed physics layer, or the one through which no body is reached.
// Installing null puts back the one through which no body is reached.
extern constinit ServiceSlot<PhysicsVariableAccess> PhysicsAccess;
