#include "physics/physics_joint.h"

#include <map>
#include <memory>

#include "physics/physics_process.h"
#include "physics/physics_world.h"

namespace {

JointTable& Joints() { return PhysicsJointsPass.Get(); }

}  // namespace

CPhysicsJoint* PhysicsJoint_Create(CPhysicsWorld& world, const b2JointDef& def, int32_t kind)
{
    b2Joint* joint = world.Engine().CreateJoint(&def);
    if (joint == nullptr) return nullptr;
    const int32_t id = ++PhysicsProcess_Get().lastJointId;
    auto record = std::make_unique<CPhysicsJoint>(CPhysicsJoint{&world, joint, id, kind});
    CPhysicsJoint* made = record.get();
    Joints().byId.emplace(id, std::move(record));
    return made;
}

CPhysicsJoint* PhysicsJoint_Find(int32_t id)
{
    auto found = Joints().byId.find(id);
    return found != Joints().byId.end() ? found->second.get() : nullptr;
}

CPhysicsJoint* PhysicsJoint_FindByEngineJoint(const b2Joint* joint)
{
    for (auto& [id, record] : Joints().byId)
        if (record->joint == joint) return record.get();
    return nullptr;
}

namespace {

// Gear joints hold the joints they couple: they go first, so none outlives its joints (a gear left
// over a destroyed joint reads freed memory at the world's next step).
void DeleteGearsOf(CPhysicsWorld& world, const b2Joint* coupled)
{
    b2Joint* joint = world.Engine().GetJointList();
    while (joint != nullptr) {
        b2Joint* next = joint->GetNext();
        if (joint->GetType() == e_gearJoint) {
            auto* gear = static_cast<b2GearJoint*>(joint);
            if (gear->GetJoint1() == coupled || gear->GetJoint2() == coupled) {
                if (CPhysicsJoint* record = PhysicsJoint_FindByEngineJoint(joint)) {
                    // Deleting it may delete others of the list: start the walk again.
                    PhysicsJoint_Delete(world, record->id);
                    next = world.Engine().GetJointList();
                }
            }
        }
        joint = next;
    }
}

}  // namespace

bool PhysicsJoint_Delete(CPhysicsWorld& world, int32_t id)
{
    auto found = Joints().byId.find(id);
    if (found == Joints().byId.end()) return false;
    b2Joint* joint = found->second->joint;
    if (joint->GetType() != e_gearJoint) {
        DeleteGearsOf(world, joint);
        found = Joints().byId.find(id);
    }
    Joints().byId.erase(found);
    world.Engine().DestroyJoint(joint);
    return true;
}

// Deleting one joint can take gear joints along, so each walk starts again from the list's head.
void PhysicsJoint_DeleteAttached(CPhysicsWorld& world, b2Body& body)
{
    while (b2JointEdge* edge = body.GetJointList()) {
        if (CPhysicsJoint* record = PhysicsJoint_FindByEngineJoint(edge->joint))
            PhysicsJoint_Delete(world, record->id);
        else
            world.Engine().DestroyJoint(edge->joint);
    }
}

void PhysicsJoint_DeleteAll(CPhysicsWorld& world)
{
    while (b2Joint* joint = world.Engine().GetJointList()) {
        if (CPhysicsJoint* record = PhysicsJoint_FindByEngineJoint(joint))
            PhysicsJoint_Delete(world, record->id);
        else
            world.Engine().DestroyJoint(joint);
    }
}

void PhysicsJoint_ForgetWorld(const CPhysicsWorld& world)
{
    for (auto it = Joints().byId.begin(); it != Joints().byId.end();) {
        if (it->second->world == &world)
            it = Joints().byId.erase(it);
        else
            ++it;
    }
}
