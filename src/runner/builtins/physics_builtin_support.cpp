/*
 * Finds the physics world of the current room and turns a script's target number into calls of a
 * visitor, for the physics handlers to share. Room and world are read from the game state on each
 * call, so a change of room takes effect at once.
 */
#include "runner/builtins/physics_builtin_support.h"

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"

namespace {

constexpr int32_t kAllInstances = -3;
constexpr int32_t kFirstInstanceId = 100000;

}  // namespace

CPhysicsWorld* PhysicsBuiltin_World()
{
    CGameRoom* room = GameState_Get().currentRoom;
    return room != nullptr ? room->physicsWorld : nullptr;
}

void PhysicsBuiltin_Report(const char* message)
{
    Error_ReportRuntime(message, false);
}

bool PhysicsBuiltin_VisitTarget(int32_t target, const std::function<void(CInstance&)>& visit)
{
    if (target >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(target);
        // This is the only false return; an object or room without live instances still counts as
        // found.
        if (instance == nullptr) return false;
        visit(*instance);
        return true;
    }
    if (target == kAllInstances) {
        CGameRoom* room = GameState_Get().currentRoom;
        CInstance* next = nullptr;
        for (CInstance* instance = room != nullptr ? room->activeInstances.first : nullptr; instance; instance = next) {
            // The successor is read before the visit, so the walk does not depend on this
            // instance's link afterwards.
            next = instance->next;
            if (instance->IsLive()) visit(*instance);
        }
        return true;
    }
    const CGameObject* object = Object_Get(target);
    if (object == nullptr) return true;
    const ObjectInstanceList::Node* next = nullptr;
    for (const ObjectInstanceList::Node* node = object->AllInstances().First(); node && node->instance; node = next) {
        next = node->next;
        if (node->instance->IsLive()) visit(*node->instance);
    }
    return true;
}
