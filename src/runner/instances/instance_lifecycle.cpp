/*
 * Brings instances into the game's structures, moves them between objects and takes them out
 * again. An instance can be held by its object's lists, the change lists, the collision tree, a
 * physics body and the room's active list, and the code here keeps the first four in step. A
 * change of object takes effect on the instance at once, while the list work waits in
 * previousObject and the change lists until Instance_Resort. Deleting goes through
 * Instance_Suspend first, so that none of those four keeps a pointer to freed memory.
 */
#include "runner/instances/instance_lifecycle.h"

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/core_settings.h"
#include "core/room_instances.h"
#include "runner/load/object_model_service.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_changes.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/physics_body_service.h"
#include "runner/instances/sprite_service.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "core/game_state.h"

namespace {

void LeaveObjectLists(CInstance& instance)
{
    if (instance.object)
        instance.object->RemoveInstance(&instance);
}

void JoinObjectLists(CInstance& instance)
{
    if (instance.object)
        instance.object->AddInstance(&instance);
}

// Takes mask, depth, flags and sprite from an object definition.
void TakeObjectSettings(CInstance& instance, const CGameObject& object)
{
    // The mask is written without its setter; Instance_SetSprite at the end marks the box dirty
    // for mask and sprite together.
    instance.maskIndex = object.maskIndex;
    instance.depth = static_cast<float>(object.depth);
    instance.solid = (object.flags & ObjectFlag::Solid) != 0;
    instance.visible = (object.flags & ObjectFlag::Visible) != 0;
    instance.persistent = (object.flags & ObjectFlag::Persistent) != 0;
    Instance_SetSprite(instance, object.spriteIndex);
}

bool UsesPhysics(int32_t objectIndex)
{
    const CGameObject* object = Object_Get(objectIndex);
    return object != nullptr && object->physicsEnabled != 0;
}

void DestroyPhysicsBody(CInstance& instance, CGameRoom* room)
{
    PhysicsBodies().Destroy(instance, room);
    // The callers decide by this pointer whether there is a body, so it must not outlive the body.
    instance.physicsBody = nullptr;
}

}  // namespace

CInstance* Instance_Create(float x, float y, int32_t id, int32_t objectIndex, bool addToLists)
{
    auto* instance = new CInstance(x, y, id, objectIndex);
    // Stamped before the object is set, so the stamp is in place when the instance joins its
    // object's lists.
    instance->creationStamp = static_cast<int64_t>(EventPass_Counter());
    Instance_SetObject(*instance, objectIndex, addToLists);
    if (CoreSettings_Get().objectModelMode)
        ObjectModel().AddBuiltinAccessors(*instance);
    return instance;
}

// Undoes what Instance_Resume sets up but keeps the instance and its object, so that it can come
// back.
void Instance_Suspend(CInstance& instance, CGameRoom* room)
{
    LeaveObjectLists(instance);
    // Changed into another object during this stage and not re-filed yet: it is still in the lists
    // of the object it left.
    if (instance.previousObject)
        instance.previousObject->RemoveInstance(&instance);
    instance.previousObject = nullptr;
    if (instance.physicsBody)
        DestroyPhysicsBody(instance, room);
    // Left in the change lists, the instance would be filed into its object's lists again by the
    // next InstanceChanges_Apply, or be reached there after its deletion.
    InstanceChanges_Forget(&instance);
    CollisionTree().RemoveInstance(&instance);
}

void Instance_Resume(CInstance& instance, CGameRoom* room)
{
    JoinObjectLists(instance);
    // The body is made anew, since Instance_Suspend destroyed the old one.
    Instance_RebuildPhysics(instance, room);
    CollisionTree().AddInstance(&instance);
}

void Instance_Delete(CInstance* instance)
{
    if (instance == nullptr)
        return;
    // This must come before the object pointer is cleared, because leaving the object's lists goes
    // through that pointer.
    Instance_Suspend(*instance, Room_Current());
    instance->object = nullptr;
    delete instance;
}

void Instance_SetObject(CInstance& instance, int32_t objectIndex, bool addToLists)
{
    if (instance.object) {
        LeaveObjectLists(instance);
        instance.object = nullptr;
    }
    // An index of -1 is stored as 0, but the lookup below still uses the index as given.
    instance.objectIndex = objectIndex == -1 ? 0 : objectIndex;
    CGameObject* object = Object_Get(objectIndex);
    // Without such an object the instance is left with a null object, in no object list, and its
    // other settings stay untouched.
    if (object == nullptr)
        return;
    instance.object = object;
    // The object pointer must be set by now, as JoinObjectLists does nothing without it.
    if (addToLists)
        JoinObjectLists(instance);
    TakeObjectSettings(instance, *object);
    Instance_MarkBoxDirty(instance);
}

void Instance_ChangeObject(CInstance& instance, int32_t objectIndex)
{
    InstanceChanges_QueueObjectChanged(&instance);
    instance.objectIndex = objectIndex;
    // Only the first object left is remembered, because its lists still hold the instance. Going
    // from A to B to C within one stage keeps A here; Instance_Resort then removes the instance
    // from A and adds it to C, and B never lists it.
    if (!instance.previousObject)
        instance.previousObject = instance.object;

    CGameObject* object = Object_Get(objectIndex);
    if (object == nullptr)
        return;
    instance.object = object;
    TakeObjectSettings(instance, *object);
    // The new object's depth has just been written, so the instance's place in the active list may
    // no longer fit.
    InstanceChanges_QueueDepthChanged(&instance);

    CGameRoom* room = Room_Current();
    // The body belongs to the former object and goes even if the new one uses no physics.
    // Attaching follows the settings above because it reads the new object index and sprite.
    if (instance.physicsBody)
        DestroyPhysicsBody(instance, room);
    if (object->physicsEnabled != 0)
        Instance_AttachPhysics(instance, room);
    Instance_MarkBoxDirty(instance);
}

void Instance_Resort(CInstance& instance)
{
    // previousObject is cleared once used, so the next change can record its own starting object.
    if (instance.previousObject) {
        instance.previousObject->RemoveInstance(&instance);
        instance.previousObject = nullptr;
    }
    JoinObjectLists(instance);
    // A deactivated instance is filed under its object but must not enter the active list.
    if (instance.deactivated)
        return;
    if (InstanceList* active = RoomInstances_CurrentList()) {
        active->Remove(&instance);
        active->InsertByDepth(&instance);
    }
}

void Instance_AttachPhysics(CInstance& instance, CGameRoom* room)
{
    InstanceSpriteInfo sprite;
    // Both the object's physics setting and an existing sprite are needed; otherwise the instance
    // simply gets no body.
    if (!UsesPhysics(instance.objectIndex) || !Sprites().Find(instance.spriteIndex, sprite))
        return;
    PhysicsBodies().Attach(instance, room);
}

void Instance_RebuildPhysics(CInstance& instance, CGameRoom* room)
{
    if (instance.physicsBody)
        DestroyPhysicsBody(instance, room);
    if (UsesPhysics(instance.objectIndex))
        Instance_AttachPhysics(instance, room);
}

void Instance_Copy(CInstance& target, CInstance& source, bool addToLists)
{
    if (&source == &target)
        return;
    // The target leaves its lists before the copy, while its object pointer still names the object
    // that holds it.
    LeaveObjectLists(target);
    target.CopyFrom(source);
    // The copy does not go through Instance_MarkBoxDirty, so the collision tree has to be told
    // here.
    if (target.bboxDirty)
        CollisionTree().MarkDirty(&target);
    // Without addToLists the target ends up in no object list, even if it was in one before.
    if (addToLists)
        JoinObjectLists(target);
}
