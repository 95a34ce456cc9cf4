// The live instances of a playing room: making them, the removal pass that deletes the ones
// destroyed during a stage, and moving instances between the active and deactivated lists.
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_queue.h"
#include "runner/instances/activation_changes.h"
#include "runner/instances/instance_changes.h"
#include "runner/objects/game_object.h"
#include "runner/load/game_options.h"
#include "runner/instances/instance_commands.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_lifecycle.h"

namespace {

// Past this many destructions since the last pass the collision tree is rebuilt whole instead of
// losing its entries one by one.
constexpr int32_t kTreeRebuildThreshold = 250;

// The passes' gathered instances.
std::vector<CInstance*>& PassScratch()
{
    std::vector<CInstance*>& scratch = RoomsState_Get().passScratch;
    scratch.clear();
    return scratch;
}

// A queue's pass reads the queue instead of walking the list unless a walk was asked for, the
// list's order cannot be told from its instances, or the queue holds so much of the list that
// the walk costs no more.
bool QueueServes(InstanceQueue queue, const InstanceList& list)
{
    return !InstanceQueue_WalkRequested(queue) && list.OrderKnown() &&
           InstanceQueue_Entries(queue).size() < size_t(list.count) / 4 + 16;
}

// The queued instances marked for destruction that are linked in the list, in its order; false
// (nothing taken) when the list must be walked instead.
bool TakeQueued(InstanceQueue queue, const InstanceList& list, std::vector<CInstance*>& out)
{
    if (!QueueServes(queue, list))
        return false;
    for (CInstance* instance : InstanceQueue_Entries(queue))
        if (instance != nullptr && instance->roomList == &list && instance->markedForDestruction)
            out.push_back(instance);
    list.SortInListOrder(out);
    return true;
}

// The switched instances linked in the list whose flag now says the other list, in its order.
void TakeSwitched(const InstanceList& list, bool deactivated, std::vector<CInstance*>& out)
{
    out.clear();
    for (CInstance* instance : InstanceQueue_Entries(InstanceQueue::Switched))
        if (instance != nullptr && instance->roomList == &list && instance->deactivated == deactivated)
            out.push_back(instance);
    list.SortInListOrder(out);
}

}  // namespace

void CGameRoom::EnterInstance(CInstance* instance)
{
    Instance_AttachPhysics(*instance, this);
    activeInstances.InsertByDepth(instance);
    InstanceIdMap.Insert(instance->id, instance);
    RoomLayers().PlaceInstance(*this, instance);
    CollisionTree().AddInstance(instance);
}

CInstance* CGameRoom::CreateInstance(float x, float y, int32_t objectIndex)
{
    CInstance* instance = Instance_Create(x, y, Room_NewInstanceId(), objectIndex, true);
    EnterInstance(instance);
    return instance;
}

CInstance* CGameRoom::CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex)
{
    CInstance* instance = Instance_Create(x, y, Room_NewInstanceId(), objectIndex, true);
    instance->depth = depth;
    EnterInstance(instance);
    return instance;
}

CInstance* CGameRoom::CreateInstanceOnLayer(float x, float y, int32_t layerId, float depth, int32_t objectIndex)
{
    CInstance* instance = Instance_Create(x, y, Room_NewInstanceId(), objectIndex, true);
    instance->depth = depth;
    instance->layerId = layerId;
    EnterInstance(instance);
    return instance;
}

void CGameRoom::RemoveDestroyedInstances()
{
    const bool rebuildTree =
        GameOptions_Get().Has(kOptionCollisionTree) && Command_DestroyedCount() > kTreeRebuildThreshold;
    if (rebuildTree)
        CollisionTree().DeleteTree();

    std::vector<CInstance*>& marked = PassScratch();
    if (TakeQueued(InstanceQueue::Destroyed, activeInstances, marked)) {
        for (CInstance* instance : marked)
            RemoveDestroyed(instance);
    } else {
        CInstance* next = nullptr;
        for (CInstance* instance = activeInstances.first; instance != nullptr; instance = next) {
            next = instance->next;
            if (instance->markedForDestruction)
                RemoveDestroyed(instance);
        }
        InstanceQueue_WalkDone(InstanceQueue::Destroyed);
    }
    // Those still held are marked in a deactivated list (or in no room's list): a later pass takes
    // them once they are back among the active instances.
    InstanceQueue_Keep(
        InstanceQueue::Destroyed,
        [](const CInstance* instance, const void*) -> bool { return instance->markedForDestruction; }, nullptr);

    if (rebuildTree)
        CollisionTree().RebuildTree();
    Command_ResetDestroyedCount();
}

void CGameRoom::RemoveDestroyed(CInstance* instance)
{
    InstanceChanges_Forget(instance);
    // Unlinked from the list it was found in: its deactivated flag may already be set for an
    // activation change that has not been applied yet.
    activeInstances.Remove(instance);
    DestroyInstance(instance);
}

void CGameRoom::ApplyActivation()
{
    std::vector<CInstance*>& moved = PassScratch();
    const bool queued = !InstanceQueue_WalkRequested(InstanceQueue::Switched) && activeInstances.OrderKnown() &&
                        deactivatedInstances.OrderKnown();
    // The deactivated list first, in its order: the instances activated since go back by depth.
    if (queued) {
        TakeSwitched(deactivatedInstances, false, moved);
        for (CInstance* instance : moved)
            Activate(instance);
    } else {
        CInstance* next = nullptr;
        for (CInstance* instance = deactivatedInstances.first; instance != nullptr; instance = next) {
            next = instance->next;
            if (!instance->deactivated)
                Activate(instance);
        }
    }
    // Then the active list, in its order: the instances deactivated since go to the end of the
    // deactivated list.
    if (queued && activeInstances.OrderKnown()) {
        TakeSwitched(activeInstances, true, moved);
        for (CInstance* instance : moved)
            Deactivate(instance);
    } else {
        CInstance* next = nullptr;
        for (CInstance* instance = activeInstances.first; instance != nullptr; instance = next) {
            next = instance->next;
            if (instance->deactivated)
                Deactivate(instance);
        }
    }
    // Switched instances outside this room's lists (another room's, or not entered yet) wait for
    // the pass that finds them in its lists.
    InstanceQueue_Keep(
        InstanceQueue::Switched,
        [](const CInstance* instance, const void* room) {
            const CGameRoom* self = static_cast<const CGameRoom*>(room);
            return instance->roomList != &self->activeInstances && instance->roomList != &self->deactivatedInstances;
        },
        this);
    InstanceQueue_WalkDone(InstanceQueue::Switched);
    ActivationChanged_Clear();
}

void CGameRoom::Activate(CInstance* instance)
{
    deactivatedInstances.Remove(instance);
    activeInstances.InsertByDepth(instance);
    if (instance->object != nullptr)
        instance->object->AddInstance(instance);
}

void CGameRoom::Deactivate(CInstance* instance)
{
    activeInstances.Remove(instance);
    deactivatedInstances.Append(instance);
    if (instance->object != nullptr)
        instance->object->RemoveInstance(instance);
}
