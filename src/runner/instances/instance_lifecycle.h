#pragma once
// Making and deleting instances and changing their object: the record (core/instance.h) together
// with what the runner keeps in step with it: the objects' instance lists, the stage's change
// lists, the physics body and the collision tree.
#include <cstdint>

class CGameRoom;
class CInstance;

// A new instance at (x, y) of object `objectIndex` (-1 becomes 0) with the object's settings,
// stamped with the event pass; in the object's instance lists when `addToLists`. The caller files
// it in InstanceIdMap and the room.
CInstance* Instance_Create(float x, float y, int32_t id, int32_t objectIndex, bool addToLists);
// Takes the instance out of its object's lists (and those of an object it changed from and was not
// re-filed since), the change lists and the collision tree, destroys its physics body and deletes
// it. Nothing for null. The room's and the id map's lists are the caller's.
void Instance_Delete(CInstance* instance);
// What Instance_Delete does short of deleting: the instance, kept whole (id, object, variables),
// belongs to no room any more, for a persistent instance carried from one room to the next.
void Instance_Suspend(CInstance& instance, CGameRoom* room);
// Files a suspended instance into `room`: its object's lists, the collision tree and a physics body
// made again when its object uses physics. The room's and the id map's lists are the caller's.
void Instance_Resume(CInstance& instance, CGameRoom* room);

// Leaves the old object's lists; when the object exists, takes its mask, depth, flags and sprite
// and joins its lists when `addToLists`.
void Instance_SetObject(CInstance& instance, int32_t objectIndex, bool addToLists);
// The instance-change command: the new object's settings and physics body now, the re-filing at
// the end of the stage (Instance_Resort) through the change lists.
void Instance_ChangeObject(CInstance& instance, int32_t objectIndex);
// Leaves the lists of the object it changed from, joins its object's lists and, when active,
// moves to its depth in the current room's list.
void Instance_Resort(CInstance& instance);

// Makes the instance's physics body when its object uses physics and its sprite exists.
void Instance_AttachPhysics(CInstance& instance, CGameRoom* room);
// Destroys the body there is and makes a new one when the object uses physics.
void Instance_RebuildPhysics(CInstance& instance, CGameRoom* room);

// The instance-copy command's back end: the target leaves its object's lists, takes the source's
// record (core CopyFrom) and joins the new object's lists when `addToLists`. The caller restores
// the target's id afterwards.
void Instance_Copy(CInstance& target, CInstance& source, bool addToLists);
