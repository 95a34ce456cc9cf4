#pragma once
// The object-changed and depth-changed lists: instances whose object (instance_change) or depth
// changed during the current stage. The change itself takes effect at once; after the stage the
// frame applies the lists (InstanceChanges_Apply), which re-files the instances in their objects'
// lists and re-sorts them in the room's active list, then empties them. An instance is held at
// most once in each list, and an instance that is deleted leaves both lists first.
//
// Until the lists are applied, an instance changed into an object is missing from that object's
// lists, so instance_number and the with-iterators look at the object-changed list as well.
class CInstance;
class CGameRoom;

void InstanceChanges_QueueObjectChanged(CInstance* instance);
void InstanceChanges_QueueDepthChanged(CInstance* instance);
// Drops the instance from both lists (it is about to be deleted).
void InstanceChanges_Forget(CInstance* instance);
bool InstanceChanges_HoldsObjectChanged(const CInstance* instance);
bool InstanceChanges_HoldsDepthChanged(const CInstance* instance);
// Visits the object-changed list in the order the instances were added.
void InstanceChanges_ForEachObjectChanged(void (*visit)(void* context, CInstance* instance), void* context);
// Re-files every object-changed instance (Instance_Resort), then takes every depth-changed
// instance that is not deactivated out of the room's active list and inserts it again by depth;
// both lists end empty. A null room only empties the depth-changed list.
void InstanceChanges_Apply(CGameRoom* room);
