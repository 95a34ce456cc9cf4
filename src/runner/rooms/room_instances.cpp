// The live instances of a playing room: making them, the removal pass that deletes the ones
// destroyed during a stage, and moving instances between the active and deactivated lists.
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "runner/instances/activation_changes.h"
#include "runner/instances/instance_changes.h"
#include "runner/objects/game_object.h"
#include "runner/app/game_options.h"
#include "runner/instances/instance_commands.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_lifecycle.h"

namespace {

// Past this many destructions since the last pass the collision tree is rebuilt whole instead of
// losing its entries one by one.
constexpr int32_t kTreeRebuildThreshold = 250;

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

void CGameRoom::RemoveDestroyedInstances()
{
    const bool rebuildTree =
        g_GameOptions.Has(kOptionCollisionTree) && Command_DestroyedCount() > kTreeRebuildThreshold;
    if (rebuildTree)
        CollisionTree().DeleteTree();

    CInstance* next = nullptr;
    for (CInstance* instance = activeInstances.first; instance != nullptr; instance = next) {
        next = instance->next;
        if (!instance->markedForDestruction)
            continue;
        InstanceChanges_Forget(instance);
        // Unlinked from the list it was found in: its deactivated flag may already be set for an
        // activation change that has not been applied yet.
        activeInstances.Remove(instance);
        DestroyInstance(instance);
    }

    if (rebuildTree)
        CollisionTree().RebuildTree();
    Command_ResetDestroyedCount();
}

void CGameRoom::ApplyActivation()
{
    CInstance* next = nullptr;
    for (CInstance* instance = deactivatedInstances.first; instance != nullptr; instance = next) {
        next = instance->next;
        if (instance->deactivated)
            continue;
        deactivatedInstances.Remove(instance);
        activeInstances.InsertByDepth(instance);
        if (instance->object != nullptr)
            instance->object->AddInstance(instance);
    }
    for (CInstance* instance = activeInstances.first; instance != nullptr; instance = next) {
        next = instance->next;
        if (!instance->deactivated)
            continue;
        activeInstances.Remove(instance);
        deactivatedInstances.Append(instance);
        if (instance->object != nullptr)
            instance->object->RemoveInstance(instance);
    }
    ActivationChanged_Clear();
}
