/*
 * Keeps two waiting lists of instances in the shared InstancesState, one for a changed object and
 * one for a changed depth, and works both off in a single pass. Queueing ignores an instance that
 * is already listed, so a pass handles it once per list however often it changed.
 * InstanceChanges_Apply must see only live pointers, so an instance has to be forgotten here
 * before its memory goes.
 */
#include "runner/instances/instance_changes.h"

#include <algorithm>
#include <vector>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/instances_state.h"

namespace {

void AddOnce(std::vector<CInstance*>& list, CInstance* instance)
{
    if (std::find(list.begin(), list.end(), instance) == list.end())
        list.push_back(instance);
}

bool Holds(const std::vector<CInstance*>& list, const CInstance* instance)
{
    return std::find(list.begin(), list.end(), instance) != list.end();
}

}  // namespace

void InstanceChanges_QueueObjectChanged(CInstance* instance) { AddOnce(InstancesState_Get().objectChanged, instance); }

void InstanceChanges_QueueDepthChanged(CInstance* instance) { AddOnce(InstancesState_Get().depthChanged, instance); }

void InstanceChanges_Forget(CInstance* instance)
{
    InstancesState& state = InstancesState_Get();
    std::erase(state.objectChanged, instance);
    std::erase(state.depthChanged, instance);
}

bool InstanceChanges_HoldsObjectChanged(const CInstance* instance)
{
    return Holds(InstancesState_Get().objectChanged, instance);
}

bool InstanceChanges_HoldsDepthChanged(const CInstance* instance)
{
    return Holds(InstancesState_Get().depthChanged, instance);
}

void InstanceChanges_ForEachObjectChanged(void (*visit)(void* context, CInstance* instance), void* context)
{
    for (CInstance* instance : InstancesState_Get().objectChanged)
        visit(context, instance);
}

void InstanceChanges_Apply(CGameRoom* room)
{
    // The object list goes first, so instances stand in their new objects' lists before the depth
    // pass begins.
    InstancesState& state = InstancesState_Get();
    // Re-filing runs no game code, so the list cannot grow while it is walked.
    for (CInstance* instance : state.objectChanged)
        Instance_Resort(*instance);
    state.objectChanged.clear();
    // Without a room or an active list the re-sorting is skipped, but the depth list is still
    // emptied below.
    if (InstanceList* active = room != nullptr ? RoomInstances().ActiveList(room) : nullptr) {
        for (CInstance* instance : state.depthChanged)
            if (!instance->deactivated)
                active->Remove(instance);
        // Insertion starts only after every removal, so no instance is placed by comparison with
        // one still standing at its old depth.
        for (CInstance* instance : state.depthChanged)
            if (!instance->deactivated)
                active->InsertByDepth(instance);
    }
    state.depthChanged.clear();
}
