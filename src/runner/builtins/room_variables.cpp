// The built-in variables of the current room: its index and the room order, its instances, its
// settings, and the arrays of its eight background slots and eight views. Every row works on the
// current room; the instance a row is applied to plays no part. Between rooms there is no current
// room: reads then give 0 (or the empty caption, or noone for instance_id) and writes change
// nothing.
#include "core/builtin_variables.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"
#include "runner/builtins/global_variable_rows.h"
#include "runner/builtins/variable_conversions.h"
#include "runner/builtins/variable_setter_values.h"
#include "runner/rooms/background_service.h"
#include "runner/load/frame_timer.h"
#include "runner/load/game_header.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/room_commands.h"
#include "runner/rooms/rooms_state.h"
#include "runner/load/load_state.h"

namespace {

// What instance_id reads when its index names no active instance.
constexpr int32_t kNoOne = -4;

// Looked up on each access instead of being kept, so no row holds on to a room that has since been
// left.
CGameRoom* CurrentRoom() { return GameState_Get().currentRoom; }

// How a real goes into a room field: 8-bit fields are flags set when at least 1, integers take
// the nearest integer, floats the value as a 32-bit float.
void StoreReal(uint8_t& field, double value) { field = Real_ToFlag(value); }
// The type of the field picks the overload, so changing a field's type in the room, background or
// view structure also changes how its variable rounds. Writing 2.6 to an integer field stores 3,
// to a float field about 2.6. A field of another type does not compile, since these references
// bind only to an exact match.
void StoreReal(int32_t& field, double value) { field = Real_ToInt32Nearest(value); }
void StoreReal(float& field, double value) { field = Real_ToFloat(value); }

// The packed index is turned into an element number by BuiltinIndex_Element, which must stay below
// the count it is given because the array access has no check of its own. The pointer leads into
// the current room itself, so writes through it take effect directly, and it must not be kept past
// the access.
RoomBackground* BackgroundSlot(int32_t packedIndex)
{
    CGameRoom* room = CurrentRoom();
    return room != nullptr ? &room->backgrounds[BuiltinIndex_Element(packedIndex, kRoomBackgroundCount)] : nullptr;
}

RoomView* View(int32_t packedIndex)
{
    CGameRoom* room = CurrentRoom();
    return room != nullptr ? &room->views[BuiltinIndex_Element(packedIndex, kRoomViewCount)] : nullptr;
}

// --- Room index and order ---

bool GetRoom(CInstance*, int32_t, ScriptValue* out)
{
    // Comes from the rooms state and not from the room pointer, so it needs no null test.
    out->SetReal(RoomsState_Get().currentRoomIndex);
    return true;
}

bool SetRoom(CInstance*, int32_t, const ScriptValue* value)
{
    // Asks for a room change in the same way as room_goto. The change is only pending afterwards,
    // so reading the variable later in the same frame still gives the old index.
    Command_GotoRoom(Real_ToInt32Nearest(SetterValue_ToReal(value)));
    return true;
}

bool GetRoomFirst(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Room_First());
    return true;
}

bool GetRoomLast(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Room_Last());
    return true;
}

// --- Instances ---

bool GetInstanceCount(CInstance*, int32_t, ScriptValue* out)
{
    CGameRoom* room = CurrentRoom();
    // Deactivated instances are in a separate list and are not counted.
    out->SetReal(room != nullptr ? room->activeInstances.count : 0);
    return true;
}

bool GetInstanceId(CInstance*, int32_t packedIndex, ScriptValue* out)
{
    int32_t id = kNoOne;
    CGameRoom* room = CurrentRoom();
    // The index is used as it arrives, without BuiltinIndex_Element, because the list has no fixed
    // size; the range test therefore has to be made here.
    if (room != nullptr && packedIndex >= 0 && packedIndex < room->activeInstances.count) {
        CInstance* instance = room->activeInstances.first;
        // The instances form a linked list, so index 2 takes two steps from the first one, and a
        // script loop over all indices walks the list again for each. The null test ends the walk
        // should the list be shorter than its count.
        for (int32_t n = 0; n < packedIndex && instance != nullptr; ++n)
            instance = instance->next;
        if (instance != nullptr)
            id = instance->id;
    }
    out->SetReal(id);
    return true;
}

// --- Room settings ---

template <auto Field>
bool GetRoomField(CInstance*, int32_t, ScriptValue* out)
{
    CGameRoom* room = CurrentRoom();
    // The cast lets one template serve flag, integer and float fields alike.
    out->SetReal(room != nullptr ? static_cast<double>(room->*Field) : 0.0);
    return true;
}

template <auto Field>
bool SetRoomField(CInstance*, int32_t, const ScriptValue* value)
{
    // The value is converted before the room is looked up, so the conversion runs even between
    // rooms. The answer is true whether or not anything was stored.
    const double real = SetterValue_ToReal(value);
    if (CGameRoom* room = CurrentRoom())
        StoreReal(room->*Field, real);
    return true;
}

bool GetRoomCaption(CInstance*, int32_t, ScriptValue* out)
{
    CGameRoom* room = CurrentRoom();
    // A room may have no caption text at all, and that reads as an empty string.
    ScriptValue_SetString(*out, room != nullptr && room->caption != nullptr ? room->caption : "");
    return true;
}

bool SetRoomCaption(CInstance*, int32_t, const ScriptValue* value)
{
    // A number is not turned into text: any value that isn't a string passes null on as the
    // caption.
    if (CGameRoom* room = CurrentRoom())
        room->SetCaption(value->Is(ValueKind::String) ? ScriptValue_GetText(*value) : nullptr);
    return true;
}

bool GetRoomSpeed(CInstance*, int32_t, ScriptValue* out)
{
    // Under the layer model the speed belongs to the frame timer and not to the room, so this read
    // works between rooms too.
    if (LoadState_Get().layerModelActive) {
        out->SetReal(Runner_FrameTimer().CurrentFps());
        return true;
    }
    CGameRoom* room = CurrentRoom();
    out->SetReal(room != nullptr ? room->speed : 0);
    return true;
}

// Outside the layer model the room keeps the truncated value: one above 0.5 and below 1 (whose
// nearest integer is 1) leaves a speed of 0, which the frame tick raises to 1 before it paces by
// it. 0.5 itself rounds to 0, halves going to the even neighbour, and is refused.
bool SetRoomSpeed(CInstance*, int32_t, const ScriptValue* value)
{
    const double speed = SetterValue_ToReal(value);
    const bool layerModel = LoadState_Get().layerModelActive;
    // The test stands before the choice of model, so both refuse the same values, even between
    // rooms. This is the one setter here that answers false.
    if (Real_ToInt32Nearest(speed) <= 0) {
        Error_ReportRuntime("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    // The timer is handed the unrounded value, while the room's field drops the fraction: 29.7
    // goes to the timer as 29.7 but leaves a room speed of 29.
    if (layerModel)
        Runner_FrameTimer().SetTargetFps(speed);
    else if (CGameRoom* room = CurrentRoom())
        room->speed = Real_TruncateToInt32(speed);
    return true;
}

// The colour is a 24-bit blue-green-red value and reads as unsigned.
bool GetBackgroundColour(CInstance*, int32_t, ScriptValue* out)
{
    CGameRoom* room = CurrentRoom();
    // Without the cast a stored colour with its top bit set would read as negative; a stored -1
    // reads as 4294967295. This is why the colour has its own getter while its setter is the
    // shared one.
    out->SetReal(room != nullptr ? static_cast<uint32_t>(room->colour) : 0u);
    return true;
}

// --- Background slots ---

template <auto Field>
bool GetBackgroundField(CInstance*, int32_t packedIndex, ScriptValue* out)
{
    const RoomBackground* slot = BackgroundSlot(packedIndex);
    out->SetReal(slot != nullptr ? static_cast<double>(slot->*Field) : 0.0);
    return true;
}

template <auto Field>
bool SetBackgroundField(CInstance*, int32_t packedIndex, const ScriptValue* value)
{
    // As with the room fields, the conversion comes first and a missing room still answers true.
    const double real = SetterValue_ToReal(value);
    if (RoomBackground* slot = BackgroundSlot(packedIndex))
        StoreReal(slot->*Field, real);
    return true;
}

// The size of the background asset the slot shows; 0 when it shows none.
template <bool Width>
bool GetBackgroundAssetSize(CInstance*, int32_t packedIndex, ScriptValue* out)
{
    int32_t width = 0;
    int32_t height = 0;
    const RoomBackground* slot = BackgroundSlot(packedIndex);
    // The slot is tested before its background index is read. Both sizes are zeroed again on
    // failure, so nothing a failed lookup may have written is answered.
    if (slot == nullptr || !Backgrounds().Size(slot->backgroundIndex, width, height))
        width = height = 0;
    // One lookup yields both sizes, and the template flag picks the one this row reads.
    out->SetReal(Width ? width : height);
    return true;
}

// --- Views ---

template <auto Field>
bool GetViewField(CInstance*, int32_t packedIndex, ScriptValue* out)
{
    const RoomView* view = View(packedIndex);
    out->SetReal(view != nullptr ? static_cast<double>(view->*Field) : 0.0);
    return true;
}

template <auto Field>
bool SetViewField(CInstance*, int32_t packedIndex, const ScriptValue* value)
{
    const double real = SetterValue_ToReal(value);
    // Only the addressed view's field changes; nothing else is recomputed here.
    if (RoomView* view = View(packedIndex))
        StoreReal(view->*Field, real);
    return true;
}

bool GetViewCurrent(CInstance*, int32_t, ScriptValue* out)
{
    // Kept in the game state, so it reads the same with or without a current room.
    out->SetReal(GameState_Get().viewCurrent);
    return true;
}

template <auto Field>
void RegisterRoomRow(const char* name)
{
    // Getter and setter are made from the same member pointer, so a row can't read one field and
    // write another.
    BuiltinVariable_Register(name, &GetRoomField<Field>, &SetRoomField<Field>);
}

template <auto Field>
void RegisterBackgroundRow(const char* name)
{
    BuiltinVariable_Register(name, &GetBackgroundField<Field>, &SetBackgroundField<Field>);
}

template <auto Field>
void RegisterViewRow(const char* name)
{
    BuiltinVariable_Register(name, &GetViewField<Field>, &SetViewField<Field>);
}

}  // namespace

void GlobalVariables_RegisterRoomIndexRows()
{
    BuiltinVariable_Register("room", &GetRoom, &SetRoom);
    // A null setter registers the row for reading only; first and last follow from the room order.
    BuiltinVariable_Register("room_first", &GetRoomFirst, nullptr);
    BuiltinVariable_Register("room_last", &GetRoomLast, nullptr);
}

void GlobalVariables_RegisterRoomInstanceRows()
{
    BuiltinVariable_Register("instance_count", &GetInstanceCount, nullptr);
    BuiltinVariable_Register("instance_id", &GetInstanceId, nullptr);
}

void GlobalVariables_RegisterRoomSettingRows()
{
    // Writing the size stores the number in the room's field and does no more.
    RegisterRoomRow<&CGameRoom::width>("room_width");
    RegisterRoomRow<&CGameRoom::height>("room_height");
    BuiltinVariable_Register("room_caption", &GetRoomCaption, &SetRoomCaption);
    BuiltinVariable_Register("room_speed", &GetRoomSpeed, &SetRoomSpeed);
    RegisterRoomRow<&CGameRoom::persistent>("room_persistent");
    // The two spellings share their getter and setter.
    BuiltinVariable_Register("background_color", &GetBackgroundColour, &SetRoomField<&CGameRoom::colour>);
    RegisterRoomRow<&CGameRoom::showColour>("background_showcolor");
    BuiltinVariable_Register("background_colour", &GetBackgroundColour, &SetRoomField<&CGameRoom::colour>);
    RegisterRoomRow<&CGameRoom::showColour>("background_showcolour");

    RegisterBackgroundRow<&RoomBackground::visible>("background_visible");
    RegisterBackgroundRow<&RoomBackground::foreground>("background_foreground");
    RegisterBackgroundRow<&RoomBackground::backgroundIndex>("background_index");
    RegisterBackgroundRow<&RoomBackground::x>("background_x");
    RegisterBackgroundRow<&RoomBackground::y>("background_y");
    // The sizes belong to the background asset, so they have no setter; writing background_index
    // changes what they read.
    BuiltinVariable_Register("background_width", &GetBackgroundAssetSize<true>, nullptr);
    BuiltinVariable_Register("background_height", &GetBackgroundAssetSize<false>, nullptr);
    RegisterBackgroundRow<&RoomBackground::tileHorizontal>("background_htiled");
    RegisterBackgroundRow<&RoomBackground::tileVertical>("background_vtiled");
    RegisterBackgroundRow<&RoomBackground::xscale>("background_xscale");
    RegisterBackgroundRow<&RoomBackground::yscale>("background_yscale");
    RegisterBackgroundRow<&RoomBackground::hspeed>("background_hspeed");
    RegisterBackgroundRow<&RoomBackground::vspeed>("background_vspeed");
    RegisterBackgroundRow<&RoomBackground::blend>("background_blend");
    RegisterBackgroundRow<&RoomBackground::alpha>("background_alpha");

    // One switch for the whole room, hence a room row among the rows that pick a view by index.
    RegisterRoomRow<&CGameRoom::viewsEnabled>("view_enabled");
    BuiltinVariable_Register("view_current", &GetViewCurrent, nullptr);
    RegisterViewRow<&RoomView::visible>("view_visible");
    RegisterViewRow<&RoomView::viewX>("view_xview");
    RegisterViewRow<&RoomView::viewY>("view_yview");
    RegisterViewRow<&RoomView::viewWidth>("view_wview");
    RegisterViewRow<&RoomView::viewHeight>("view_hview");
    RegisterViewRow<&RoomView::portX>("view_xport");
    RegisterViewRow<&RoomView::portY>("view_yport");
    RegisterViewRow<&RoomView::portWidth>("view_wport");
    RegisterViewRow<&RoomView::portHeight>("view_hport");
    RegisterViewRow<&RoomView::angle>("view_angle");
    RegisterViewRow<&RoomView::hborder>("view_hborder");
    RegisterViewRow<&RoomView::vborder>("view_vborder");
    RegisterViewRow<&RoomView::hspeed>("view_hspeed");
    RegisterViewRow<&RoomView::vspeed>("view_vspeed");
    // The object, surface and camera numbers are stored as converted, with no test here that they
    // name something that exists.
    RegisterViewRow<&RoomView::followObject>("view_object");
    RegisterViewRow<&RoomView::surfaceId>("view_surface_id");
    RegisterViewRow<&RoomView::cameraId>("view_camera");
}
