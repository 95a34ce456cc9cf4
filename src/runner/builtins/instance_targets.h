#pragma once
// What the game-library built-ins share about a target argument: the special values, which
// instances count as live, object membership, and the walk over the instances a target names.
#include <cstdint>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/game_state.h"
#include "runner/objects/game_object.h"
#include "runner/instances/instance_queries.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"

// kTargetAll (-3) and kFirstInstanceId come with the queries (runner/instance_queries.h).
constexpr int32_t kTargetSelf = -1;
constexpr int32_t kTargetOther = -2;
constexpr int32_t kTargetNoone = -4;

// Neither destroyed nor deactivated (false for null).
inline bool Instance_IsLive(const CInstance* instance)
{
    return instance != nullptr && instance->IsLive();
}

// The instance is of the object or of one of its descendants.
inline bool Instance_IsOfObject(const CInstance* instance, int32_t objectIndex)
{
    return instance->objectIndex == objectIndex ||
           (instance->object != nullptr && instance->object->IsDescendantOf(objectIndex));
}

// Visits the instances a target names: -1 self, -2 other (each when given), -3 every instance of
// the current room's active list in list order, an id of 100000 or more that instance when it
// exists and is live, any other value the instances on that object's list of all its instances
// (descendants' included). The visitor must not change the list being walked.
template <typename Visit>
void ForEachTargetInstance(CInstance* self, CInstance* other, int32_t target, Visit&& visit)
{
    if (target == kTargetSelf || target == kTargetOther) {
        if (CInstance* instance = target == kTargetSelf ? self : other)
            visit(*instance);
        return;
    }
    if (target == kTargetAll) {
        CGameRoom* room = Room_Current();
        for (CInstance* instance = room != nullptr ? room->activeInstances.first : nullptr; instance != nullptr;
             instance = instance->next)
            visit(*instance);
        return;
    }
    if (target >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(target);
        if (Instance_IsLive(instance))
            visit(*instance);
        return;
    }
    const CGameObject* object = Object_Get(target);
    if (object == nullptr)
        return;
    for (const ObjectInstanceList::Node* node = object->AllInstances().First(); node != nullptr; node = node->next)
        visit(*node->instance);
}
