/*
 * Carries out the game's commands to create, change and destroy instances and runs the events that
 * belong to them. Creation checks the object, has the room or layer service build the instance,
 * and runs the create event last, when its position and motion are set. Destruction only marks the
 * instance and counts it in the shared InstancesState, so pointers to it stay valid until a later
 * removal. Events run game code in the middle of a command, which is why the order of flags and
 * events matters here.
 */
#include "runner/instances/instance_commands.h"

#include <cstdio>

#include "core/console.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_layer_service.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/instance_motion.h"
#include "core/game_state.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/instances/instances_state.h"
#include "runner/instances/room_making_service.h"
#include "runner/instances/sprite_service.h"

namespace {

// A non-fatal runtime error: the fixed text followed by the number.
void ReportMissing(const char* text, int32_t number)
{
    char message[128];
    std::snprintf(message, sizeof message, "%s%d", text, number);
    Error_ReportRuntime(message, false);
}

CInstance* FinishCreation(CInstance* instance)
{
    Event_Perform(instance, instance, EventType::Create, 0);
    // Set only after the event returns, so code run by the create event still sees the flag as it
    // was before.
    instance->createEventPerformed = true;
    return instance;
}

// A new instance of an existing object in the current room, its create event not run yet.
CInstance* NewInstance(int32_t object, float x, float y)
{
    // The object is checked before the room, so a wrong index is reported even when no room plays.
    if (!Object_Exists(object)) {
        ReportMissing("Creating instance for non-existing object: ", object);
        return nullptr;
    }
    CGameRoom* room = Room_Current();
    return room != nullptr ? RoomMaking().CreateInstance(*room, x, y, object) : nullptr;
}

}  // namespace

CInstance* Command_CreateInstance(int32_t object, float x, float y)
{
    CInstance* instance = NewInstance(object, x, y);
    return instance != nullptr ? FinishCreation(instance) : nullptr;
}

CInstance* Command_CreateMovingInstance(int32_t object, float x, float y, float speed, float direction)
{
    // Building and finishing are separate steps so that the motion can be set between them, before
    // any event code runs.
    CInstance* instance = NewInstance(object, x, y);
    if (instance == nullptr) return nullptr;
    Instance_SetSpeed(*instance, speed);
    Instance_SetDirection(*instance, direction);
    return FinishCreation(instance);
}

CInstance* Command_CreateInstanceDepth(int32_t object, float x, float y, float depth)
{
    if (!Object_Exists(object)) {
        ReportMissing("Creating instance for non-existing object: ", object);
        return nullptr;
    }
    CGameRoom* room = Room_Current();
    return room != nullptr ? FinishCreation(RoomMaking().CreateInstanceAtDepth(*room, x, y, depth, object)) : nullptr;
}

namespace {

// The object check first, then the layer found by `find` in the current room.
template <typename FindLayer>
CInstance* CreateOnLayer(int32_t object, float x, float y, FindLayer find)
{
    if (!Object_Exists(object)) {
        ReportMissing("Creating instance for non-existing object: ", object);
        return nullptr;
    }
    CGameRoom* room = Room_Current();
    // The finder is called only with a room; having no room ends in the same console message as
    // having no such layer.
    CRoomLayer* layer = room != nullptr ? find(*room) : nullptr;
    if (layer == nullptr) {
        DebugConsole.Output("Specified layer does not exist\n");
        return nullptr;
    }
    CInstance* instance = InstanceLayers().CreateOnLayer(*room, x, y, layer, object);
    return instance != nullptr ? FinishCreation(instance) : nullptr;
}

}  // namespace

CInstance* Command_CreateInstanceLayer(int32_t object, float x, float y, int32_t layerId)
{
    return CreateOnLayer(object, x, y, [layerId](CGameRoom& room) {
        return InstanceLayers().FindById(room, layerId);
    });
}

CInstance* Command_CreateInstanceLayerName(int32_t object, float x, float y, const char* layerName)
{
    return CreateOnLayer(object, x, y, [layerName](CGameRoom& room) {
        // A null name counts as a layer that does not exist and never reaches the layer service.
        return layerName ? InstanceLayers().FindByName(room, layerName) : nullptr;
    });
}

void Command_DestroyInstance(CInstance* instance)
{
    if (instance == nullptr || instance->destroyEventPerformed)
        return;
    // Set before the event, so a destroy command issued from inside the destroy event returns at
    // once instead of running the event again without end.
    instance->destroyEventPerformed = true;
    Event_Perform(instance, instance, EventType::Destroy, 0);
    // The mark comes after the event, so during its own destroy event the instance can still be
    // found by collision tests. The early return above keeps the count at one per instance.
    instance->markedForDestruction = true;
    ++InstancesState_Get().destroyedCount;
}

void Command_ChangeInstance(CInstance* instance, int32_t object, bool performEvents)
{
    if (!Object_Exists(object)) {
        ReportMissing("Asking to change into non-existing object: ", object);
        return;
    }
    if (instance == nullptr || instance->objectIndex == object)
        return;
    // destroyEventPerformed is not set here, because the instance lives on: a later
    // Command_DestroyInstance still runs the destroy event, then for the new object.
    if (performEvents && !instance->destroyEventPerformed)
        Event_Perform(instance, instance, EventType::Destroy, 0);
    // The change stands between the two events, so the first runs for the old object and the
    // second for the new one.
    Instance_ChangeObject(*instance, object);
    if (performEvents)
        Event_Perform(instance, instance, EventType::Create, 0);
}

void Command_SetSprite(CInstance* instance, int32_t sprite)
{
    InstanceSpriteInfo info;
    // The sprite is checked before the instance, so a missing sprite is reported even when the
    // instance is null.
    if (!Sprites().Find(sprite, info)) {
        ReportMissing("Setting instance to non-existing sprite: ", sprite);
        return;
    }
    if (instance != nullptr)
        Instance_SetSprite(*instance, sprite);
}

int32_t Command_DestroyedCount() { return InstancesState_Get().destroyedCount; }

void Command_ResetDestroyedCount() { InstancesState_Get().destroyedCount = 0; }
