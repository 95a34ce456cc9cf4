#pragma once
// Joints between the bodies of two instances, registered by id in one process-wide table. Ids
// start at 1 and are never reused. A joint goes with either of its bodies and with its world.
#include <box2d/box2d.h>

#include <cstdint>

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
};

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
// No records and the id counter back to 0 (program end, test fixtures).
void PhysicsJoints_Reset();
