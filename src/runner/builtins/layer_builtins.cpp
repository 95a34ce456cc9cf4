// Layers as a whole, the target room, the forced drawing depth, elements in general and instances
// on layers; the family's shared steps and its registration.
#include "runner/builtins/layer_builtins.h"

#include <cstdio>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/current_builtin.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "runner/builtins/layer_builtin_support.h"
#include "runner/instances/instance_changes.h"
#include "core/game_state.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

// Resolves the room at each call, so a change of target takes effect with the next built-in. A
// target of -1 means the current room, and so does a stored number that no longer finds a room.
// The result can still be null, which callers have to handle.
CGameRoom* LayerBuiltin_Room()
{
    const int32_t target = LayerModel_State().targetRoom;
    if (target == -1) return Room_Current();
    CGameRoom* room = Room_Get(target);
    return room != nullptr ? room : Room_Current();
}

// The argument's kind picks the search: the string "5" is looked up as a name, the number 5 as an
// id. A null room gives a null layer, so callers may pass LayerBuiltin_Room() straight in and test
// only the layer. The index isn't checked against the argument count, so callers must test argc
// first.
CRoomLayer* LayerBuiltin_Layer(CGameRoom* room, const ScriptValue* args, int index)
{
    if (room == nullptr) return nullptr;
    if (args[index].Is(ValueKind::String)) return Layer_FindByName(room, Arg_GetString(args, index));
    return Layer_FindById(room, Arg_GetInt32(args, index));
}

CLayerElement* LayerBuiltin_Element(CGameRoom* room, const ScriptValue* args, int index, CRoomLayer** outLayer)
{
    // Returns before outLayer is written, so a caller that passes it must initialise its pointer.
    if (room == nullptr) return nullptr;
    return LayerElement_FindById(room, Arg_GetInt32(args, index), outLayer);
}

void LayerBuiltin_Error(const char* text) { Error_Show(text, false); }

// Takes the name from the running built-in because the shared property templates serve many rows
// and don't know which one called them.
void LayerBuiltin_WrongCount()
{
    char text[96];
    // snprintf cuts a message that is too long for the buffer instead of writing past its end.
    std::snprintf(text, sizeof text, "%s() - wrong number of arguments", CurrentBuiltin_Name());
    LayerBuiltin_Error(text);
}

// The text goes through "%s" so that a percent sign in it is printed and not read as a format.
void LayerBuiltin_Console(const char* text) { DebugConsole.Output("%s", text); }

// An unknown id is ignored without a message. Layers marked dynamic live only as long as they hold
// elements, while an ordinary layer stays when its last element goes.
void LayerBuiltin_DeleteElement(CGameRoom* room, const ScriptValue* args, int index)
{
    CRoomLayer* layer = nullptr;
    CLayerElement* element = LayerBuiltin_Element(room, args, index, &layer);
    if (element == nullptr) return;
    LayerElement_Delete(room, layer, element);
    // The count is tested after the deletion: a dynamic layer that held one element is now at 0
    // and is destroyed, one that held two stays.
    if (layer != nullptr && layer->dynamic && layer->elementCount == 0) Layer_Destroy(room, layer->id);
}

namespace {

// The ids as a new one-row array of reals.
void SetIdArray(ScriptValue& result, const std::vector<double>& ids)
{
    ScriptValue_SetRealArray(result, ids.data(), int32_t(ids.size()));
}

// Layers as a whole.

GS_BUILTIN_HANDLER(layer_get_id)
{
    // The failure answer is stored first, so every early return below leaves -1 behind. The other
    // handlers that start this way rely on the same order.
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("layer_get_id() - wrong number of arguments");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return;
    // Only a name is accepted here, and an unknown one answers -1 without a console line.
    if (CRoomLayer* layer = Layer_FindByName(room, Arg_GetString(args, 0))) result.SetReal(layer->id);
}

GS_BUILTIN_HANDLER(layer_exists)
{
    result.SetReal(0.0);
    if (argc != 1) return LayerBuiltin_Error("layer_exists() - wrong number of arguments");
    // No room and no such layer both end as a null layer, so both answer 0 and neither is
    // reported.
    if (LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0) != nullptr) result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(layer_get_name)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("layer_get_name() - takes a layer name or ID");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return;
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr) return LayerBuiltin_Console("layer_get_name() - can't find specified layer\n");
    // Replaces the -1 set above, so the result is a string on success and a number on failure.
    ScriptValue_SetString(result, layer->name.c_str());
}

GS_BUILTIN_HANDLER(layer_create)
{
    result.SetReal(-1.0);
    if (argc < 1) return LayerBuiltin_Error("layer_create() - must have at least 1 argument");
    const int32_t depth = Arg_GetInt32(args, 0);
    // The name is optional; null tells Layer_Create that none was given.
    const char* name = argc >= 2 ? Arg_GetString(args, 1) : nullptr;
    CRoomLayer* layer = Layer_Create(LayerBuiltin_Room(), depth, name);
    if (layer == nullptr) return LayerBuiltin_Error("layer_create() - can't create layer");
    result.SetReal(layer->id);
}

GS_BUILTIN_HANDLER(layer_destroy)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("layer_destroy() - wrong number of arguments");
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    // A missing room also lands here, since the lookup then gives null; past this line both room
    // and layer are valid.
    if (layer == nullptr) return LayerBuiltin_Console("layer_destroy() - layer not found in current room\n");
    Layer_Destroy(room, layer->id);
}

// Changes a layer's depth and carries the new value to the live instances on it. It isn't one of
// the LAYER_SETTER rows because a plain store would leave those instances at their old depth. The
// result is -1 on success too.
GS_BUILTIN_HANDLER(layer_depth)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error("layer_depth() - wrong number of parameters");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return;
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr) return LayerBuiltin_Console("layer_depth() - can't find specified layer\n");
    const int32_t depth = Arg_GetInt32(args, 1);
    // An unchanged depth stops here, so the instances aren't written or queued again.
    if (depth == layer->depth) return;
    Layer_SetDepth(room, layer, depth, false);
    for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next) {
        auto* held = LayerElement_As<CLayerInstanceElement>(element);
        // Elements of other kinds give null from the cast, and an instance element may have no
        // live instance attached; neither has a depth to update.
        if (held == nullptr || held->instance == nullptr) continue;
        held->instance->depth = float(depth);
        // Queued after the new depth is stored, once for each instance on the layer.
        InstanceChanges_QueueDepthChanged(held->instance);
    }
}

// Collects ids in list order and leaves out dynamic layers. With two ordinary layers and one
// dynamic layer, the array holds two ids; a room with only dynamic layers gives an empty list, not
// -1.
GS_BUILTIN_HANDLER(layer_get_all)
{
    result.SetReal(-1.0);
    if (argc != 0) return LayerBuiltin_Error("layer_get_all() - doesn't take any arguments");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return;
    std::vector<double> ids;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        if (!layer->dynamic) ids.push_back(layer->id);
    SetIdArray(result, ids);
}

GS_BUILTIN_HANDLER(layer_get_all_elements)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("layer_get_all_elements() - takes one argument");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return;
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr) return LayerBuiltin_Console("layer_get_all_elements() - can't find specified layer\n");
    std::vector<double> ids;
    // Elements of every kind are included, in the order of the layer's list; an empty layer gives
    // an empty list, while a missing one leaves -1.
    for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
        ids.push_back(element->id);
    SetIdArray(result, ids);
}

// Layer properties: (layer, value) sets, (layer) reads; only an existing layer changes or answers.
template <typename Field, Field CRoomLayer::*Member, typename Read>
void SetLayerField(ScriptValue& result, int32_t argc, const ScriptValue* args, Read read, const char* missing)
{
    // Nothing overwrites this on success, so a script can't tell from the result whether the set
    // worked.
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_WrongCount();
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    if (layer == nullptr) {
        if (missing != nullptr) LayerBuiltin_Console(missing);
        return;
    }
    // The value is read only once the layer is found, then converted to the field's own type.
    layer->*Member = Field(read(args, 1));
}

template <typename Field, Field CRoomLayer::*Member>
void GetLayerField(ScriptValue& result, int32_t argc, const ScriptValue* args, double fallback, const char* missing)
{
    // The fallback is the answer for a wrong count and for a missing layer alike, so each row
    // picks a value that suits its property.
    result.SetReal(fallback);
    if (argc != 1) return LayerBuiltin_WrongCount();
    const CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    if (layer == nullptr) {
        if (missing != nullptr) LayerBuiltin_Console(missing);
        return;
    }
    // A bool member becomes 1.0 or 0.0 through this conversion.
    result.SetReal(double(layer->*Member));
}

// The type must be exactly the member's declared type, since a pointer to a float member won't
// convert to a pointer to an int32_t member; a mismatch fails to compile. A null message makes a
// missing layer silent.
#define LAYER_SETTER(name, type, member, getter, missing)                                                   \
    GS_BUILTIN_HANDLER(name) { SetLayerField<type, &CRoomLayer::member>(result, argc, args, getter, missing); }
#define LAYER_GETTER(name, type, member, fallback, missing)                                                 \
    GS_BUILTIN_HANDLER(name) { GetLayerField<type, &CRoomLayer::member>(result, argc, args, fallback, missing); }

// Among the setters only layer_set_visible reports a missing layer. Getters for position and speed
// fall back to 0, those for depth, scripts and shader to -1, so a depth of -1 can be either a real
// depth or a missing layer.
LAYER_SETTER(layer_x, float, x, Arg_GetFloat, nullptr)
LAYER_SETTER(layer_y, float, y, Arg_GetFloat, nullptr)
LAYER_SETTER(layer_hspeed, float, hspeed, Arg_GetFloat, nullptr)
LAYER_SETTER(layer_vspeed, float, vspeed, Arg_GetFloat, nullptr)
LAYER_SETTER(layer_set_visible, bool, visible, Arg_GetBool,
             "layer_set_visible() - could not find specified layer in current room\n")
LAYER_SETTER(layer_script_begin, int32_t, beginScript, Arg_GetInt32, nullptr)
LAYER_SETTER(layer_script_end, int32_t, endScript, Arg_GetInt32, nullptr)
LAYER_SETTER(layer_shader, int32_t, shader, Arg_GetInt32, nullptr)
LAYER_GETTER(layer_get_x, float, x, 0.0, nullptr)
LAYER_GETTER(layer_get_y, float, y, 0.0, nullptr)
LAYER_GETTER(layer_get_hspeed, float, hspeed, 0.0, nullptr)
LAYER_GETTER(layer_get_vspeed, float, vspeed, 0.0, nullptr)
LAYER_GETTER(layer_get_visible, bool, visible, 0.0,
             "layer_get_visible() - could not find specified layer in current room\n")
LAYER_GETTER(layer_get_depth, int32_t, depth, -1.0, "layer_get_depth() - layer not found in current room\n")
LAYER_GETTER(layer_get_script_begin, int32_t, beginScript, -1.0, nullptr)
LAYER_GETTER(layer_get_script_end, int32_t, endScript, -1.0, nullptr)
LAYER_GETTER(layer_get_shader, int32_t, shader, -1.0, nullptr)

// The target room and the forced depth.

GS_BUILTIN_HANDLER(layer_set_target_room)
{
    // A call without arguments reads nothing and targets the current room.
    LayerModel_State().targetRoom = argc >= 1 ? Arg_GetInt32(args, 0) : -1;
}

// Gives the stored number as it is: -1 when no target is set, and not the id of the room that
// LayerBuiltin_Room would fall back to.
GS_BUILTIN_HANDLER(layer_get_target_room) { result.SetReal(LayerModel_State().targetRoom); }

GS_BUILTIN_HANDLER(layer_reset_target_room) { LayerModel_State().targetRoom = -1; }

// Stores the switch and the depth together and leaves each layer's own depth alone. After (false,
// 50) the forced check answers 0, yet layer_get_forced_depth answers 50.
GS_BUILTIN_HANDLER(layer_force_draw_depth)
{
    if (argc != 2) return LayerBuiltin_Error("layer_force_draw_depth() - takes two parameters");
    LayerModel_State().forceDepth = Arg_GetBool(args, 0);
    LayerModel_State().forcedDepth = Arg_GetInt32(args, 1);
}

GS_BUILTIN_HANDLER(layer_is_draw_depth_forced) { result.SetReal(LayerModel_State().forceDepth ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(layer_get_forced_depth) { result.SetReal(LayerModel_State().forcedDepth); }

// Elements in general.

GS_BUILTIN_HANDLER(layer_get_element_layer)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("layer_get_element_layer() - takes a single parameter");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return LayerBuiltin_Console("layer_get_element_layer() - room is invalid\n");
    CLayerElement* element = LayerBuiltin_Element(room, args, 0);
    if (element == nullptr) return LayerBuiltin_Console("layer_get_element_layer() - can't find specified element\n");
    // An element can be found and still have no layer link, so the link is tested before its id is
    // read.
    if (element->layer == nullptr)
        return LayerBuiltin_Console("layer_get_element_layer() - element is not on a valid layer\n");
    result.SetReal(element->layer->id);
}

GS_BUILTIN_HANDLER(layer_get_element_type)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("layer_get_element_type() - takes a single parameter");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return LayerBuiltin_Console("layer_get_element_type() - room is invalid\n");
    CLayerElement* element = LayerBuiltin_Element(room, args, 0);
    if (element == nullptr) return LayerBuiltin_Console("layer_get_element_type() - can't find specified element\n");
    // The kind is returned as its bare number; -1 is left for the failures above.
    result.SetReal(element->kind);
}

GS_BUILTIN_HANDLER(layer_element_move)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error("layer_element_move() - takes two parameters");
    CGameRoom* room = LayerBuiltin_Room();
    if (room == nullptr) return LayerBuiltin_Console("layer_element_move() - room is invalid\n");
    CLayerElement* element = LayerBuiltin_Element(room, args, 0);
    if (element == nullptr) return LayerBuiltin_Console("layer_element_move() - can't find specified element\n");
    // The target is looked up by id only, unlike the layer argument of most rows here, and in the
    // same room as the element. Both must be found before anything moves, so a bad target leaves
    // the element where it was.
    CRoomLayer* target = Layer_FindById(room, Arg_GetInt32(args, 1));
    if (target == nullptr) return LayerBuiltin_Console("layer_element_move() - can't find target layer\n");
    LayerElement_Move(room, element, target);
}

// Instances on layers.

GS_BUILTIN_HANDLER(layer_add_instance)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error("layer_add_instance() - wrong number of arguments");
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    // Also catches a missing room, because the layer is then null.
    if (layer == nullptr)
        return LayerBuiltin_Error("layer_add_instance() - could not find specified layer in current room");
    const int32_t id = Arg_GetInt32(args, 1);
    // Only the current room is handled through live instances, so the id must belong to one, and
    // the move is left to Layer_MoveInstance. For another target room the code below records just
    // the id in a new element, without checking that such an instance exists.
    if (room == Room_Current()) {
        CInstance* instance = Instance_FindById(id);
        if (instance == nullptr) return LayerBuiltin_Error("layer_add_instance() - could not find specified instance");
        Layer_MoveInstance(room, layer, instance);
        return;
    }
    // The id is taken off the layer that holds it before the new element is added, so it isn't
    // listed on two layers of the room. If layer 3 holds it and layer 7 is asked for, it leaves 3
    // first; -1 means no layer held it.
    const int32_t holder = Layer_FindHoldingInstance(room, id);
    if (holder != -1) Layer_RemoveInstanceId(room, Layer_FindById(room, holder), id);
    // The element comes from the pool and needs both numbers before it is linked: instanceId says
    // which instance it stands for, while id is a fresh number that identifies the element itself.
    auto* element = LayerPool_Take<CLayerInstanceElement>();
    element->instanceId = id;
    element->id = LayerModel_TakeElementId();
    Layer_AddElement(room, layer, element);
}

GS_BUILTIN_HANDLER(layer_remove_instance)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error("layer_remove_instance() - wrong number of arguments");
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr)
        return LayerBuiltin_Error("layer_remove_instance() - could not find specified layer in current room");
    CInstance* instance = Instance_FindById(Arg_GetInt32(args, 1));
    if (instance == nullptr) return LayerBuiltin_Error("layer_remove_instance() - could not find specified instance");
    // The instance must be on a layer, and on the layer named by the caller, before anything is
    // removed; each refusal gets its own console line. A script naming layer 4 for an instance on
    // layer 6 changes nothing.
    if (!instance->onLayer) return LayerBuiltin_Console("layer_remove_instance() - instance not on any layer\n");
    if (instance->layerId != layer->id)
        return LayerBuiltin_Console("layer_remove_instance() - instance not on specified layer\n");
    Layer_RemoveInstance(Room_Current(), layer, instance);
}

GS_BUILTIN_HANDLER(layer_has_instance)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error("layer_has_instance() - wrong number of arguments");
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    if (layer == nullptr)
        return LayerBuiltin_Console("layer_has_instance() - could not find specified layer in current room\n");
    CInstance* instance = Instance_FindById(Arg_GetInt32(args, 1));
    if (instance == nullptr) return LayerBuiltin_Console("layer_has_instance() - could not find specified instance\n");
    // Membership is read from the instance's own fields, so the layer's element list isn't walked.
    // Both tests must hold: a matching layerId doesn't count while onLayer is false.
    if (instance->onLayer && instance->layerId == layer->id) result.SetReal(1.0);
}

// Pairs each script name with the Builtin_ function that GS_BUILTIN_HANDLER defines for it, plus
// an argument count. The handlers still test argc themselves, and some take fewer than the row
// states: layer_create accepts a depth alone and layer_set_target_room accepts nothing. A new
// handler can't be reached by name until it has a row here.
constexpr BuiltinRow kLayerRows[] = {
    {"layer_get_id", Builtin_layer_get_id, 1},
    {"layer_get_depth", Builtin_layer_get_depth, 1},
    {"layer_create", Builtin_layer_create, 2},
    {"layer_destroy", Builtin_layer_destroy, 1},
    {"layer_add_instance", Builtin_layer_add_instance, 2},
    {"layer_remove_instance", Builtin_layer_remove_instance, 2},
    {"layer_has_instance", Builtin_layer_has_instance, 2},
    {"layer_set_visible", Builtin_layer_set_visible, 2},
    {"layer_get_visible", Builtin_layer_get_visible, 1},
    {"layer_exists", Builtin_layer_exists, 1},
    {"layer_x", Builtin_layer_x, 2},
    {"layer_y", Builtin_layer_y, 2},
    {"layer_get_x", Builtin_layer_get_x, 1},
    {"layer_get_y", Builtin_layer_get_y, 1},
    {"layer_hspeed", Builtin_layer_hspeed, 2},
    {"layer_vspeed", Builtin_layer_vspeed, 2},
    {"layer_get_hspeed", Builtin_layer_get_hspeed, 1},
    {"layer_get_vspeed", Builtin_layer_get_vspeed, 1},
    {"layer_script_begin", Builtin_layer_script_begin, 2},
    {"layer_script_end", Builtin_layer_script_end, 2},
    {"layer_shader", Builtin_layer_shader, 2},
    {"layer_get_script_begin", Builtin_layer_get_script_begin, 1},
    {"layer_get_script_end", Builtin_layer_get_script_end, 1},
    {"layer_get_shader", Builtin_layer_get_shader, 1},
    {"layer_set_target_room", Builtin_layer_set_target_room, 1},
    {"layer_get_target_room", Builtin_layer_get_target_room, 0},
    {"layer_reset_target_room", Builtin_layer_reset_target_room, 0},
    {"layer_get_all", Builtin_layer_get_all, 0},
    {"layer_get_all_elements", Builtin_layer_get_all_elements, 1},
    {"layer_get_name", Builtin_layer_get_name, 1},
    {"layer_depth", Builtin_layer_depth, 2},
    {"layer_get_element_layer", Builtin_layer_get_element_layer, 1},
    {"layer_get_element_type", Builtin_layer_get_element_type, 1},
    {"layer_element_move", Builtin_layer_element_move, 2},
    {"layer_force_draw_depth", Builtin_layer_force_draw_depth, 2},
    {"layer_is_draw_depth_forced", Builtin_layer_is_draw_depth_forced, 0},
    {"layer_get_forced_depth", Builtin_layer_get_forced_depth, 0},
};

}  // namespace

void LayerBuiltins_RegisterLayerRows() { Code_Function_RegisterRows(kLayerRows); }

// Registers the whole family in one call, with the layer rows first, then the element rows and the
// tile map rows.
void Layer_RegisterBuiltins()
{
    LayerBuiltins_RegisterLayerRows();
    LayerBuiltins_RegisterElementRows();
    LayerBuiltins_RegisterTilemapRows();
}
