/*
 * Script handlers that read their arguments by slot and pass them to the Command_ functions, which
 * do the actual work on the room. The creating handlers end in ReturnCreated, which picks between
 * an object value and an id. Copying is carried out here, in Command_CopyInstance, because the new
 * instance must keep its own id while taking over another's state.
 */
#include "runner/builtins/instance_builtins.h"

#include "core/argument_getters.h"
#include "core/instance.h"
#include "core/core_settings.h"
#include "core/value.h"
#include "core/game_state.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/instances/instance_changes.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/instance_queries.h"
#include "runner/rooms/room.h"

namespace {

// As a target argument the same -1 means self, so a script has to test for it before passing the
// result on.
constexpr int32_t kNoInstance = -1;

void ReturnCreated(ScriptValue& result, CInstance* instance)
{
    // The -1 belongs to the real form; in object mode a null instance goes to SetObject as it is.
    if (CoreSettings_Get().objectModelMode)
        result.SetObject(instance);
    else
        result.SetReal(instance != nullptr ? instance->id : kNoInstance);
}

}  // namespace

int32_t instance_create_typed(float x, float y, int32_t object)
{
    CInstance* instance = Command_CreateInstance(object, x, y);
    return instance != nullptr ? instance->id : kNoInstance;
}

void instance_destroy_typed(CInstance* instance) { Command_DestroyInstance(instance); }

CInstance* Command_CopyInstance(CInstance& self, bool performCreate)
{
    CGameRoom* room = Room_Current();
    if (room == nullptr)
        return nullptr;
    CInstance* copy = room->CreateInstance(self.x, self.y, self.objectIndex);
    // Set aside before the state copy and written back after it, so a copy created as 100005 from
    // instance 100001 is still 100005.
    const int32_t id = copy->id;
    Instance_Copy(*copy, self, true);
    copy->id = id;
    // Queued after the state copy, when the depth to sort by is already self's.
    InstanceChanges_QueueDepthChanged(copy);
    // Runs last, so the event sees the copied state and the final id; the copy is both self and
    // other.
    if (performCreate)
        Event_Perform(copy, copy, EventType::Create, 0);
    return copy;
}

GS_BUILTIN_HANDLER(instance_create)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    ReturnCreated(result, Command_CreateInstance(Arg_GetInt32(args, 2), x, y));
}

GS_BUILTIN_HANDLER(instance_create_depth)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // The depth passes through an int32, so a whole number reaches the command; beyond 2^24 the
    // float rounds it, 16777217 becoming 16777216.
    const auto depth = static_cast<float>(Arg_GetInt32(args, 2));
    ReturnCreated(result, Command_CreateInstanceDepth(Arg_GetInt32(args, 3), x, y, depth));
}

GS_BUILTIN_HANDLER(instance_create_layer)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    const int32_t object = Arg_GetInt32(args, 3);
    // The kind of the value decides, not its content: the string "3" is looked up as a layer name,
    // the number 3 as a layer id.
    CInstance* instance = args[2].Is(ValueKind::String)
                              ? Command_CreateInstanceLayerName(object, x, y, Arg_GetString(args, 2))
                              : Command_CreateInstanceLayer(object, x, y, Arg_GetInt32(args, 2));
    ReturnCreated(result, instance);
}

GS_BUILTIN_HANDLER(instance_copy)
{
    const bool performCreate = Arg_GetBool(args, 0);
    CInstance* copy = self != nullptr ? Command_CopyInstance(*self, performCreate) : nullptr;
    // A real even in object mode, and -1 too when there is no self to copy.
    result.SetReal(copy != nullptr ? copy->id : kNoInstance);
}

GS_BUILTIN_HANDLER(instance_change)
{
    const int32_t object = Arg_GetInt32(args, 0);
    const bool performEvents = Arg_GetBool(args, 1);
    Command_ChangeInstance(self, object, performEvents);
}

GS_BUILTIN_HANDLER(instance_destroy)
{
    Command_DestroyInstance(self);
}

GS_BUILTIN_HANDLER(instance_sprite)
{
    Command_SetSprite(self, Arg_GetInt32(args, 0));
}

GS_BUILTIN_HANDLER(position_destroy)
{
    // Read into a local first because C++ leaves the evaluation order of call arguments open; this
    // way slot 0 is read before slot 1.
    const float x = Arg_GetFloat(args, 0);
    Command_PositionDestroy(x, Arg_GetFloat(args, 1));
}

GS_BUILTIN_HANDLER(position_change)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    const int32_t object = Arg_GetInt32(args, 2);
    Command_PositionChange(x, y, object, Arg_GetBool(args, 3));
}
