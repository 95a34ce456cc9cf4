#pragma once
// Joints between the bodies of two instances, registered by id in the pass's table
// (physics/physics_pass.h). Ids start at 1 and are never reused in the process. A joint goes with either of its bodies and with its world.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>

#include "core/pass_slot.h"

class CPhysicsWorld;

namespace PhysicsJointKind {
constexpr int32_t Revolute = 1;
constexpr int32_t Prismatic = 2;
constexpr int32_t Distance = 3;
constexpr int32_t Pulley = 4;
constexpr int32_t Gear = 6;
constexpr int32_t Wheel = 7;
constexpr int32_t Weld = 8;
constexpr int32_t Friction = 9;
constexpr int32_t Rope = 10;   // a distance joint that only limits the maximum length
}  // namespace PhysicsJointKind

struct CPhysicsJoint {
    CPhysicsWorld* world;
    b2Joint* joint;
    int32_t id;
    int32_t kind;
    // The spring of distance, wheel and weld joints as scripts give it: the library keeps
    // stiffness and damping, which follow from these and the bodies' masses.
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
    // A rope's longest length (metres) as scripts give it, also 0 or below.
    float ropeLength = 0.0f;
};

struct JointTable {
    std::map<int32_t, std::unique_ptr<CPhysicsJoint>> byId;
};
extern constinit PassSlot<JointTable> PhysicsJointsPass;

CPhysicsJoint* PhysicsJoint_Create(CPhysicsWorld& world, const b2JointDef& def, int32_t kind);
CPhysicsJoint* PhysicsJoint_Find(int32_t id);
CPhysicsJoint* PhysicsJoint_FindByEngineJoint(const b2Joint* joint);
bool PhysicsJoint_Delete(CPhysicsWorld& world, int32_t id);
// Deletes the records (and joints) attached to the body.
void PhysicsJoint_DeleteAttached(CPhysicsWorld& world, b2Body& body);
// Deletes every joint of the world through its record.
void PhysicsJoint_DeleteAll(CPhysicsWorld& world);
// Forgets the records of a world that goes without deleting its joints one by one.
void PhysicsJoint_ForgetWorld(const CPhysicsWorld& world);

class CPhysicsObject;

// The creators: each wakes both bodies, builds the library definition (pixels become metres with
// the world's scale) and registers the joint. The new id, or -1 when the bodies or values are ones
// the library cannot join (one body twice, an undefined number, a zero axis, a ratio of zero).
int32_t PhysicsJoint_CreateDistance(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float ax, float ay,
                                    float bx, float by, bool collide);
int32_t PhysicsJoint_CreateRope(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float ax, float ay,
                                float bx, float by, float maxLength, bool collide);
int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                    float lowerAngle, float upperAngle, bool enableLimit, float maxMotorTorque,
                                    float motorSpeed, bool enableMotor, bool collide);
int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                     float axisX, float axisY, float lower, float upper, bool enableLimit,
                                     float maxMotorForce, float motorSpeed, bool enableMotor, bool collide);
int32_t PhysicsJoint_CreatePulley(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float groundAx,
                                  float groundAy, float groundBx, float groundBy, float localAx, float localAy,
                                  float localBx, float localBy, float ratio, bool collide);
int32_t PhysicsJoint_CreateWheel(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                 float axisX, float axisY, bool enableMotor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide);
int32_t PhysicsJoint_CreateWeld(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                float referenceAngle, float frequency, float dampingRatio, bool collide);
int32_t PhysicsJoint_CreateFriction(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, float x, float y,
                                    float maxForce, float maxTorque, bool collide);
// -1 unless both joints are revolute or prismatic.
int32_t PhysicsJoint_CreateGear(CPhysicsWorld& world, CPhysicsObject& a, CPhysicsObject& b, CPhysicsJoint& first,
                                CPhysicsJoint& second, float ratio);

// A distance joint without a spring frequency holds its length rigidly; with one it springs towards
// it with the stiffness and damping the frequency and ratio give for its bodies.
void PhysicsJoint_ApplyDistanceSpring(CPhysicsJoint& record);

// A rope's longest length (metres), kept as given, also at the library's linear slop or below.
void PhysicsJoint_SetRopeLength(CPhysicsJoint& record, float metres);

// Motor switch of revolute, prismatic and wheel joints (waking both bodies); others are left alone.
void PhysicsJoint_EnableMotor(CPhysicsJoint& joint, bool on);
// The numbered joint values; a code the joint's kind lacks reads 0 and ignores a write.
double PhysicsJoint_GetValue(const CPhysicsJoint& joint, uint32_t code);
void PhysicsJoint_SetValue(CPhysicsJoint& joint, uint32_t code, float value);
