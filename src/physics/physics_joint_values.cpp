// The numbered values of a joint that scripts read and write: anchors, reactions, motors, limits,
// lengths and springs, in room pixels where they are lengths.
#include "physics/physics_assert.h"
#include "physics/physics_host.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"

namespace {

namespace Code {
// Scripts pass these numbers, so each one must keep its meaning. One code can serve several kinds:
// Length1 is a distance joint's rest length and a pulley's first length.
constexpr uint32_t AnchorAX = 0, AnchorAY = 1, AnchorBX = 2, AnchorBY = 3;
constexpr uint32_t ReactionForceX = 4, ReactionForceY = 5, ReactionTorque = 6;
constexpr uint32_t MotorSpeed = 7, Angle = 8, MotorTorque = 9, MaxMotorTorque = 10;
constexpr uint32_t Translation = 11, Speed = 12, MotorForce = 13, MaxMotorForce = 14;
constexpr uint32_t Length1 = 15, Length2 = 16, DampingRatio = 17, Frequency = 18;
constexpr uint32_t LowerAngle = 19, UpperAngle = 20, LimitEnabled = 21, RopeMaxLength = 22;
constexpr uint32_t FrictionMaxTorque = 23, FrictionMaxForce = 24;
}  // namespace Code

// The scale of the current room's world, else the joint's own.
float Scale(const CPhysicsJoint& joint)
{
    // With scales of 0.1 in the current room and 0.05 in the joint's world, 2 metres read as 20
    // pixels, not 40.
    const CPhysicsWorld* current = Physics_Host().CurrentWorld();
    return current != nullptr ? current->scale : joint.world->scale;
}

float InverseStepOfCurrentWorld(const CPhysicsJoint& joint)
{
    // The update speed serves as steps per second. The library keeps impulses and multiplies them
    // by it: an impulse of 0.5 at 60 steps a second reads as a force of 30.
    const CPhysicsWorld* current = Physics_Host().CurrentWorld();
    return static_cast<float>(current != nullptr ? current->updateSpeed : joint.world->updateSpeed);
}

double Pixels(float metres, const CPhysicsJoint& joint)
{
    return PhysicsF(static_cast<double>(metres) / Scale(joint));
}

template <typename T>
T* As(const CPhysicsJoint& joint)
{
    // Unchecked, so the caller must have tested the kind first; a rope is a b2DistanceJoint as
    // well.
    return static_cast<T*>(joint.joint);
}

void WakeBodies(const CPhysicsJoint& joint)
{
    // The solver passes over sleeping bodies, so without this a motor change could have no effect
    // on a resting pair.
    Physics_WakeBody(joint.joint->GetBodyA());
    Physics_WakeBody(joint.joint->GetBodyB());
}

// Spring of a wheel or weld joint from the frequency and ratio the record keeps.
void ApplySpring(CPhysicsJoint& joint)
{
    b2Body* a = joint.joint->GetBodyA();
    b2Body* b = joint.joint->GetBodyB();
    float stiffness = 0.0f;
    float damping = 0.0f;
    if (joint.kind == PhysicsJointKind::Distance) {
        // A distance joint goes its own way because its length limits must open or close along
        // with the spring.
        PhysicsJoint_ApplyDistanceSpring(joint);
        return;
    }
    if (joint.kind == PhysicsJointKind::Wheel) {
        // A frequency of 0 or below leaves both numbers 0, which switches off a spring set
        // earlier.
        if (joint.frequency > 0.0f) b2LinearStiffness(stiffness, damping, joint.frequency, joint.dampingRatio, a, b);
        As<b2WheelJoint>(joint)->SetStiffness(stiffness);
        As<b2WheelJoint>(joint)->SetDamping(damping);
    } else if (joint.kind == PhysicsJointKind::Weld) {
        // Angular stiffness comes from the bodies' inertia, not from their masses as for the
        // wheel, because a weld's spring acts on the angle.
        if (joint.frequency > 0.0f) b2AngularStiffness(stiffness, damping, joint.frequency, joint.dampingRatio, a, b);
        As<b2WeldJoint>(joint)->SetStiffness(stiffness);
        As<b2WeldJoint>(joint)->SetDamping(damping);
    }
}

// The library's length setter keeps a rest length of at least its linear slop; a script's rest
// length is kept as written, also at 0 or below.
struct DistanceJointFields : b2DistanceJoint {
    static float& Length(b2DistanceJoint& joint) { return joint.*(&DistanceJointFields::m_length); }
};

// Ropes are left out although their library type is the same as a distance joint's:
// PhysicsJoint_ApplyDistanceSpring would overwrite the limits that PhysicsJoint_SetRopeLength
// wrote.
bool HasSpring(int32_t kind)
{
    return kind == PhysicsJointKind::Distance || kind == PhysicsJointKind::Wheel || kind == PhysicsJointKind::Weld;
}

}  // namespace

void PhysicsJoint_EnableMotor(CPhysicsJoint& joint, bool on)
{
    switch (joint.kind) {
    // Each case wakes the bodies itself, so a call on a joint without a motor does not disturb
    // bodies at rest.
    case PhysicsJointKind::Revolute: WakeBodies(joint); As<b2RevoluteJoint>(joint)->EnableMotor(on); break;
    case PhysicsJointKind::Prismatic: WakeBodies(joint); As<b2PrismaticJoint>(joint)->EnableMotor(on); break;
    case PhysicsJointKind::Wheel: WakeBodies(joint); As<b2WheelJoint>(joint)->EnableMotor(on); break;
    default: break;
    }
}

double PhysicsJoint_GetValue(const CPhysicsJoint& joint, uint32_t code)
{
    const int32_t kind = joint.kind;
    b2Joint* j = joint.joint;
    // Motor torque and motor force use the rate of the joint's own world, while the reactions
    // below use the current room's; the two can differ when the joint belongs to another world.
    const float ownInverseStep = static_cast<float>(joint.world->updateSpeed);
    switch (code) {
    case Code::AnchorAX: return Pixels(j->GetAnchorA().x, joint);
    case Code::AnchorAY: return Pixels(j->GetAnchorA().y, joint);
    case Code::AnchorBX: return Pixels(j->GetAnchorB().x, joint);
    case Code::AnchorBY: return Pixels(j->GetAnchorB().y, joint);
    case Code::ReactionForceX: return j->GetReactionForce(InverseStepOfCurrentWorld(joint)).x;
    case Code::ReactionForceY: return j->GetReactionForce(InverseStepOfCurrentWorld(joint)).y;
    case Code::ReactionTorque: return j->GetReactionTorque(InverseStepOfCurrentWorld(joint));
    case Code::MotorSpeed:
        if (kind == PhysicsJointKind::Revolute) return As<b2RevoluteJoint>(joint)->GetMotorSpeed();
        if (kind == PhysicsJointKind::Prismatic) return As<b2PrismaticJoint>(joint)->GetMotorSpeed();
        if (kind == PhysicsJointKind::Wheel) return As<b2WheelJoint>(joint)->GetMotorSpeed();
        return 0.0;
    case Code::Angle:
        // Both angles come back in radians, as the library holds them; the limits further down are
        // turned into degrees.
        if (kind == PhysicsJointKind::Revolute) return As<b2RevoluteJoint>(joint)->GetJointAngle();
        if (kind == PhysicsJointKind::Weld) return As<b2WeldJoint>(joint)->GetReferenceAngle();
        return 0.0;
    case Code::MotorTorque:
        if (kind == PhysicsJointKind::Revolute) return As<b2RevoluteJoint>(joint)->GetMotorTorque(ownInverseStep);
        if (kind == PhysicsJointKind::Wheel) return As<b2WheelJoint>(joint)->GetMotorTorque(ownInverseStep);
        return 0.0;
    case Code::MaxMotorTorque:
        if (kind == PhysicsJointKind::Revolute) return As<b2RevoluteJoint>(joint)->GetMaxMotorTorque();
        if (kind == PhysicsJointKind::Wheel) return As<b2WheelJoint>(joint)->GetMaxMotorTorque();
        return 0.0;
    case Code::Translation:
        if (kind == PhysicsJointKind::Prismatic) return Pixels(As<b2PrismaticJoint>(joint)->GetJointTranslation(), joint);
        if (kind == PhysicsJointKind::Wheel) return Pixels(As<b2WheelJoint>(joint)->GetJointTranslation(), joint);
        return 0.0;
    case Code::Speed:
        if (kind == PhysicsJointKind::Prismatic) return As<b2PrismaticJoint>(joint)->GetJointSpeed();
        if (kind == PhysicsJointKind::Wheel) return As<b2WheelJoint>(joint)->GetJointLinearSpeed();
        return 0.0;
    case Code::MotorForce:
        return kind == PhysicsJointKind::Prismatic ? As<b2PrismaticJoint>(joint)->GetMotorForce(ownInverseStep) : 0.0;
    case Code::MaxMotorForce:
        return kind == PhysicsJointKind::Prismatic ? As<b2PrismaticJoint>(joint)->GetMaxMotorForce() : 0.0;
    case Code::Length1:
        // This is the rest length, not the distance between the anchors at this moment. A pulley
        // likewise gives the lengths stored when it was made.
        if (kind == PhysicsJointKind::Distance) return Pixels(As<b2DistanceJoint>(joint)->GetLength(), joint);
        if (kind == PhysicsJointKind::Pulley) return Pixels(As<b2PulleyJoint>(joint)->GetLengthA(), joint);
        return 0.0;
    case Code::Length2:
        return kind == PhysicsJointKind::Pulley ? Pixels(As<b2PulleyJoint>(joint)->GetLengthB(), joint) : 0.0;
    // Read from the record because the library holds only stiffness and damping. Both numbers
    // return as written, even a frequency below 0, which makes no spring.
    case Code::DampingRatio: return HasSpring(kind) ? joint.dampingRatio : 0.0;
    case Code::Frequency: return HasSpring(kind) ? joint.frequency : 0.0;
    case Code::LowerAngle:
        return kind == PhysicsJointKind::Revolute ? Physics_RadiansToDegrees(As<b2RevoluteJoint>(joint)->GetLowerLimit())
                                                  : 0.0;
    case Code::UpperAngle:
        return kind == PhysicsJointKind::Revolute ? Physics_RadiansToDegrees(As<b2RevoluteJoint>(joint)->GetUpperLimit())
                                                  : 0.0;
    case Code::LimitEnabled:
        // The && binds before the ?:, so other kinds read 0 and the cast is not reached for them.
        return kind == PhysicsJointKind::Revolute && As<b2RevoluteJoint>(joint)->IsLimitEnabled() ? 1.0 : 0.0;
    case Code::RopeMaxLength:
        // The record's value is used because the joint's own limit is kept at 0 or above: a length
        // written as -20 pixels reads back as -20 at the same scale.
        return kind == PhysicsJointKind::Rope ? Pixels(joint.ropeLength, joint) : 0.0;
    case Code::FrictionMaxTorque:
        return kind == PhysicsJointKind::Friction ? As<b2FrictionJoint>(joint)->GetMaxTorque() : 0.0;
    case Code::FrictionMaxForce:
        return kind == PhysicsJointKind::Friction ? As<b2FrictionJoint>(joint)->GetMaxForce() : 0.0;
    default: return 0.0;
    }
}

void PhysicsJoint_SetValue(CPhysicsJoint& joint, uint32_t code, float value)
{
    // The library's setters take no undefined numbers.
    if (!Physics_CheckFinite({value}, "value")) return;
    const int32_t kind = joint.kind;
    switch (code) {
    case Code::MotorSpeed:
        if (kind != PhysicsJointKind::Revolute && kind != PhysicsJointKind::Prismatic && kind != PhysicsJointKind::Wheel)
            return;
        WakeBodies(joint);
        if (kind == PhysicsJointKind::Revolute) As<b2RevoluteJoint>(joint)->SetMotorSpeed(value);
        if (kind == PhysicsJointKind::Prismatic) As<b2PrismaticJoint>(joint)->SetMotorSpeed(value);
        if (kind == PhysicsJointKind::Wheel) As<b2WheelJoint>(joint)->SetMotorSpeed(value);
        return;
    case Code::MaxMotorTorque:
        if (kind == PhysicsJointKind::Revolute) As<b2RevoluteJoint>(joint)->SetMaxMotorTorque(value);
        if (kind == PhysicsJointKind::Wheel) As<b2WheelJoint>(joint)->SetMaxMotorTorque(value);
        return;
    case Code::MaxMotorForce:
        if (kind == PhysicsJointKind::Prismatic) As<b2PrismaticJoint>(joint)->SetMaxMotorForce(value);
        return;
    case Code::Length1:
        if (kind == PhysicsJointKind::Distance) {
            // At scale 0.1, 50 pixels become 5 metres. A rigid joint is held by its limits too, so
            // the call that follows must move them to the new length.
            DistanceJointFields::Length(*As<b2DistanceJoint>(joint)) =
                PhysicsF(static_cast<double>(value) * Scale(joint));
            PhysicsJoint_ApplyDistanceSpring(joint);
        }
        return;
    case Code::DampingRatio:
    case Code::Frequency:
        if (!HasSpring(kind)) return;
        (code == Code::Frequency ? joint.frequency : joint.dampingRatio) = value;
        // Stiffness and damping are both worked out again from the pair kept in the record. A
        // ratio written while the frequency is 0 is stored and takes effect once a frequency is
        // set.
        ApplySpring(joint);
        return;
    case Code::LowerAngle:
    case Code::UpperAngle: {
        if (kind != PhysicsJointKind::Revolute) return;
        auto* revolute = As<b2RevoluteJoint>(joint);
        const float radians = Physics_DegreesToRadians(value);
        // The limit not named by the code is read back from the joint, as SetLimits takes both.
        const float lower = code == Code::LowerAngle ? radians : revolute->GetLowerLimit();
        const float upper = code == Code::UpperAngle ? radians : revolute->GetUpperLimit();
        // The library refuses a lower limit above the upper one.
        if (!(lower <= upper)) {
            // Nothing changes on refusal, so the order of two writes matters: to move limits of 0
            // and 30 to 45 and 90, the upper one must be written first, as 45 would lie above 30.
            Physics_ReportAssertion("lower <= upper");
            return;
        }
        revolute->SetLimits(lower, upper);
        return;
    }
    case Code::LimitEnabled:
        // A value of 1 switches the limit on; 0.5 and below switch it off.
        if (kind == PhysicsJointKind::Revolute) As<b2RevoluteJoint>(joint)->EnableLimit(value > 0.5f);
        return;
    case Code::RopeMaxLength:
        if (kind == PhysicsJointKind::Rope) PhysicsJoint_SetRopeLength(joint, value * Scale(joint));
        return;
    case Code::FrictionMaxTorque:
        if (kind != PhysicsJointKind::Friction) return;
        // A negative value leaves the old maximum in place, whereas PhysicsJoint_CreateFriction
        // turns it into 0.
        if (value < 0.0f)
            Physics_ReportAssertion("b2IsValid(torque) && torque >= 0.0f");
        else
            As<b2FrictionJoint>(joint)->SetMaxTorque(value);
        return;
    case Code::FrictionMaxForce:
        if (kind != PhysicsJointKind::Friction) return;
        if (value < 0.0f)
            Physics_ReportAssertion("b2IsValid(force) && force >= 0.0f");
        else
            As<b2FrictionJoint>(joint)->SetMaxForce(value);
        return;
    // Values that are only read, such as anchors, reactions and the joint's present speed, end up
    // here and are left alone.
    default: return;
    }
}
