/*
 * Builds the library's joints for scripts and registers each under a new id. Each creator follows
 * one path: refuse unusable bodies or values, wake both bodies, fill a definition in metres, then
 * hand it to Register, which passes it to PhysicsJoint_Create and returns the record's id or -1.
 * The checks come before the waking, so a refused call leaves both bodies as they were. Distance
 * and rope joints get a second pass over the finished joint, which sets their length limits; the
 * same two functions serve later changes of their values.
 */
#include <algorithm>
#include <cfloat>

#include "physics/physics_assert.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"

namespace {

// A joint axis the library can make a unit vector of.
bool AxisUsable(float x, float y)
{
    if (x != 0.0f || y != 0.0f) return true;
    Physics_ReportAssertion("axis.LengthSquared() > 0.0f");
    return false;
}

// Both bodies exist in this world and are two bodies: the library joins nothing else (and asserts
// on a body joined to itself or a world in the middle of its step).
bool Joinable(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b)
{
    // These refusals are silent, unlike the two below. The null test also lets the creators use
    // Body() unchecked once this has passed.
    if (a.Body() == nullptr || b.Body() == nullptr || a.World() != &world || b.World() != &world) return false;
    if (a.Body() == b.Body()) {
        Physics_ReportAssertion("def->bodyA != def->bodyB");
        return false;
    }
    // CreateJoint gives no joint while the world is locked, as it is inside a contact callback, so
    // the call is refused before any body is woken.
    if (world.Engine().IsLocked()) {
        Physics_ReportAssertion("IsLocked() == false");
        return false;
    }
    return true;
}

// The scale is metres per pixel: at 0.1, the room point (50, 20) becomes (5, 2).
b2Vec2 Metres(CPhysicsWorld& world, float x, float y) { return b2Vec2(x * world.scale, y * world.scale); }

// Creating a joint does not wake its bodies, and the solver passes over a sleeping pair, so a new
// joint would otherwise do nothing until something else woke one of them.
void Wake(CPhysicsObject& a, CPhysicsObject& b)
{
    a.SetAwake(true);
    b.SetAwake(true);
}

// The frequency and damping ratio are only kept in the record, for reading back and for working
// the spring out again; a spring in the definition must be set by the caller.
int32_t Register(CPhysicsWorld& world, b2JointDef& def, int32_t kind, float frequency = 0.0f, float ratio = 0.0f)
{
    def.userData.pointer = 0;
    CPhysicsJoint* record = PhysicsJoint_Create(world, def, kind);
    if (record == nullptr) return -1;
    record->frequency = frequency;
    record->dampingRatio = ratio;
    return record->id;
}

// The library keeps a distance joint's lengths at its linear slop or above and, once the shortest
// length reaches the longest, holds the joint rigid; a rope only limits the longest distance, to
// what it is given.
struct RopeFields : b2DistanceJoint {
    // The fields are protected in b2DistanceJoint. Naming them through a derived class gives
    // member pointers of the base, so they work on a plain b2DistanceJoint and no RopeFields
    // object is needed.
    static float& MinLength(b2DistanceJoint& joint) { return joint.*(&RopeFields::m_minLength); }
    static float& MaxLength(b2DistanceJoint& joint) { return joint.*(&RopeFields::m_maxLength); }
};

// Below any length, so that the rope never pushes its bodies apart.
constexpr float kRopeNoShortestLength = -1.0e30f;

}  // namespace

// Expects a rope's record, since the cast is unchecked. Given -2 metres, the record keeps -2 for
// reading back while the joint gets a longest length of 0.
void PhysicsJoint_SetRopeLength(CPhysicsJoint& record, float metres)
{
    auto* joint = static_cast<b2DistanceJoint*>(record.joint);
    record.ropeLength = metres;
    // Written past SetMinLength, which would raise it to the linear slop; with a longest length of
    // 0 the rope could then turn rigid.
    RopeFields::MinLength(*joint) = kRopeNoShortestLength;
    // The library's position step moves the bodies by the whole excess at once: past a longest
    // length below 0 it would throw them through each other. They are pulled together instead.
    RopeFields::MaxLength(*joint) = std::max(metres, 0.0f);
}

// Run when the joint is made and again after a change of its length, frequency or damping ratio,
// since the limits and the spring follow from these.
void PhysicsJoint_ApplyDistanceSpring(CPhysicsJoint& record)
{
    auto* joint = static_cast<b2DistanceJoint*>(record.joint);
    float stiffness = 0.0f;
    float damping = 0.0f;
    if (record.frequency > 0.0f) {
        // The masses are read now and not followed later. Two bodies of 2 kg have a reduced mass
        // of 1, so frequency 1 and ratio 0.5 give a stiffness near 39.5 and a damping near 6.28.
        b2LinearStiffness(stiffness, damping, record.frequency, record.dampingRatio, joint->GetBodyA(),
                          joint->GetBodyB());
        // The limits are opened wide because the library uses no spring when the shortest and
        // longest lengths are equal.
        joint->SetMinLength(0.0f);
        joint->SetMaxLength(FLT_MAX);
    } else {
        const float length = joint->GetLength();
        // SetMinLength cuts its value to the current longest length, so that is lifted first.
        // Going from 2 to 5 metres without this would leave a range of 2 to 5 instead of exactly
        // 5.
        joint->SetMaxLength(FLT_MAX);
        joint->SetMinLength(length);
        joint->SetMaxLength(length);
    }
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

int32_t PhysicsJoint_CreateDistance(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float ax, float ay,
                                    float bx, float by, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({ax, ay}, "anchorA") || !Physics_CheckFinite({bx, by}, "anchorB"))
        return -1;
    Wake(a, b);
    b2DistanceJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, ax, ay), Metres(world, bx, by));
    def.collideConnected = collide;
    const int32_t id = Register(world, def, PhysicsJointKind::Distance);
    // A refused joint has id -1, which no record bears since ids start at 1, so the spring step is
    // skipped.
    if (CPhysicsJoint* record = PhysicsJoint_Find(id)) PhysicsJoint_ApplyDistanceSpring(*record);
    return id;
}

int32_t PhysicsJoint_CreateRope(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float ax, float ay,
                                float bx, float by, float maxLength, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({ax, ay}, "anchorA") || !Physics_CheckFinite({bx, by}, "anchorB") ||
        !Physics_CheckFinite({maxLength}, "maxLength"))
        return -1;
    Wake(a, b);
    b2DistanceJointDef def;
    def.bodyA = a.Body();
    def.bodyB = b.Body();
    def.localAnchorA = a.Body()->GetLocalPoint(Metres(world, ax, ay));
    def.localAnchorB = b.Body()->GetLocalPoint(Metres(world, bx, by));
    def.maxLength = maxLength * world.scale;
    def.minLength = 0.0f;
    def.length = def.maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = collide;
    const int32_t id = Register(world, def, PhysicsJointKind::Rope);
    // The length is already in metres here. The library's constructor has raised the limits to its
    // slop, and this call replaces them with a rope's, so it must follow Register.
    if (CPhysicsJoint* record = PhysicsJoint_Find(id)) PhysicsJoint_SetRopeLength(*record, def.maxLength);
    return id;
}

int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                    float lowerAngle, float upperAngle, bool enableLimit, float maxMotorTorque,
                                    float motorSpeed, bool enableMotor, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({x, y}, "anchor") ||
        !Physics_CheckFinite({lowerAngle, upperAngle, maxMotorTorque, motorSpeed}, "def"))
        return -1;
    Wake(a, b);
    b2RevoluteJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, x, y));
    // The angles go in unconverted, so they are expected in radians, unlike the degrees that
    // PhysicsJoint_SetValue takes.
    def.lowerAngle = lowerAngle;
    def.upperAngle = upperAngle;
    def.enableLimit = enableLimit;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    def.enableMotor = enableMotor;
    def.collideConnected = collide;
    return Register(world, def, PhysicsJointKind::Revolute);
}

int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                     float axisX, float axisY, float lower, float upper, bool enableLimit,
                                     float maxMotorForce, float motorSpeed, bool enableMotor, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({x, y}, "anchor") || !Physics_CheckFinite({axisX, axisY}, "axis") ||
        !Physics_CheckFinite({lower, upper, maxMotorForce, motorSpeed}, "def") || !AxisUsable(axisX, axisY))
        return -1;
    // The library's constructor asserts on limits in the wrong order (in metres, as it gets them).
    if (!(lower * world.scale <= upper * world.scale)) {
        // Tested even when enableLimit is false. With limits 50 and 20 at scale 0.1, 5 is above 2
        // and the joint is refused.
        Physics_ReportAssertion("m_lowerTranslation <= m_upperTranslation");
        return -1;
    }
    Wake(a, b);
    b2PrismaticJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, x, y), b2Vec2(axisX, axisY));
    def.lowerTranslation = lower * world.scale;
    def.upperTranslation = upper * world.scale;
    def.enableLimit = enableLimit;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    def.enableMotor = enableMotor;
    def.collideConnected = collide;
    return Register(world, def, PhysicsJointKind::Prismatic);
}

int32_t PhysicsJoint_CreatePulley(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float groundAx,
                                  float groundAy, float groundBx, float groundBy, float localAx, float localAy,
                                  float localBx, float localBy, float ratio, bool collide)
{
    if (!Joinable(world, a, b) ||
        !Physics_CheckFinite({groundAx, groundAy, groundBx, groundBy}, "groundAnchor") ||
        !Physics_CheckFinite({localAx, localAy, localBx, localBy}, "anchor") || !Physics_CheckFinite({ratio}, "ratio"))
        return -1;
    // The library needs a ratio above zero.
    if (!(ratio > b2_epsilon)) {
        Physics_ReportAssertion("ratio > b2_epsilon");
        return -1;
    }
    Wake(a, b);
    // Initialize wants world anchors and derives the local ones and both lengths from them, so the
    // body-space points are carried into the world first.
    const b2Vec2 anchorA = a.Body()->GetWorldPoint(b2Vec2(localAx, localAy));
    const b2Vec2 anchorB = b.Body()->GetWorldPoint(b2Vec2(localBx, localBy));
    b2PulleyJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, groundAx, groundAy), Metres(world, groundBx, groundBy), anchorA,
                   anchorB, ratio);
    def.collideConnected = collide;
    return Register(world, def, PhysicsJointKind::Pulley);
}

int32_t PhysicsJoint_CreateWheel(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                 float axisX, float axisY, bool enableMotor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({x, y}, "anchor") || !Physics_CheckFinite({axisX, axisY}, "axis") ||
        !Physics_CheckFinite({maxMotorTorque, motorSpeed, frequency, dampingRatio}, "def") || !AxisUsable(axisX, axisY))
        return -1;
    Wake(a, b);
    b2WheelJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, x, y), b2Vec2(axisX, axisY));
    def.enableMotor = enableMotor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    // At a frequency of 0 or below the definition keeps its zero stiffness, and the wheel slides
    // along its axis with no spring.
    if (frequency > 0.0f) b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, a.Body(), b.Body());
    def.collideConnected = collide;
    return Register(world, def, PhysicsJointKind::Wheel, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateWeld(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                float referenceAngle, float frequency, float dampingRatio, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({x, y}, "anchor") ||
        !Physics_CheckFinite({referenceAngle, frequency, dampingRatio}, "def"))
        return -1;
    Wake(a, b);
    b2WeldJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, x, y));
    // This must follow Initialize, which sets the reference angle from the bodies' present angles.
    // The sign is turned as well: 90 becomes about -1.571 radians.
    def.referenceAngle = Physics_DegreesToRadians(-static_cast<double>(referenceAngle));
    if (frequency > 0.0f) b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, a.Body(), b.Body());
    def.collideConnected = collide;
    return Register(world, def, PhysicsJointKind::Weld, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateFriction(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                    float maxForce, float maxTorque, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_CheckFinite({x, y}, "anchor") ||
        !Physics_CheckFinite({maxForce, maxTorque}, "def"))
        return -1;
    Wake(a, b);
    b2FrictionJointDef def;
    def.Initialize(a.Body(), b.Body(), Metres(world, x, y));
    // The library refuses negative maxima: they become 0.
    if (maxForce < 0.0f) Physics_ReportAssertion("b2IsValid(force) && force >= 0.0f");
    if (maxTorque < 0.0f) Physics_ReportAssertion("b2IsValid(torque) && torque >= 0.0f");
    // The joint is made even so: a force of -5 is reported and becomes 0.
    def.maxForce = maxForce > 0.0f ? maxForce : 0.0f;
    def.maxTorque = maxTorque > 0.0f ? maxTorque : 0.0f;
    def.collideConnected = collide;
    return Register(world, def, PhysicsJointKind::Friction);
}

int32_t PhysicsJoint_CreateGear(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, CPhysicsJoint& first,
                                CPhysicsJoint& second, float ratio)
{
    auto geared = [](const CPhysicsJoint& joint) {
        return joint.kind == PhysicsJointKind::Revolute || joint.kind == PhysicsJointKind::Prismatic;
    };
    // Refused before the library sees it: no assertion to report, in debug mode either.
    if (!geared(first) || !geared(second)) return -1;
    // The gear must couple two different joints of this very world. It will hold pointers to both,
    // which is why PhysicsJoint_Delete removes gears before a joint they couple.
    if (!Joinable(world, a, b) || !Physics_CheckFinite({ratio}, "ratio") || first.world != &world || second.world != &world ||
        first.joint == second.joint)
        return -1;
    Wake(a, b);
    b2GearJointDef def;
    def.bodyA = a.Body();
    def.bodyB = b.Body();
    def.joint1 = first.joint;
    def.joint2 = second.joint;
    def.ratio = ratio;
    def.collideConnected = false;
    return Register(world, def, PhysicsJointKind::Gear);
}
