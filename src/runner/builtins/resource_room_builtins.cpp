// room_*: the room templates. A playing room keeps its own state until it is entered again.
// Setters of a missing room do nothing.
#include <algorithm>
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "draw/background_table.h"
#include "runner/builtins/resource_rows.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

namespace {

// Looks up the room template of argument 0, null when there is none. The setters write straight
// through this pointer into the template, so each of them tests it first.
CGameRoom* RoomArg(const ScriptValue* args) { return Room_Get(Arg_GetInt32(args, 0)); }

// The slot or view of argument 1 when it is 0..7.
bool SlotArg(const ScriptValue* args, int32_t& slot)
{
    // The slot is stored before it is checked, so a false return can leave an out-of-range number
    // in it; callers must not index with it then. With eight slots, 7 passes while 8 and -1 fail.
    // The same limit guards both the backgrounds and the views, so neither array may be shorter
    // than kRoomViewCount.
    slot = Arg_GetInt32(args, 1);
    return slot >= 0 && slot < kRoomViewCount;
}

GS_BUILTIN_HANDLER(room_exists) { result.SetReal(Room_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(room_get_name) { ScriptValue_SetString(result, Room_GetName(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(room_set_width)
{
    if (CGameRoom* room = RoomArg(args))
        room->width = Arg_GetInt32(args, 1);
}

GS_BUILTIN_HANDLER(room_set_height)
{
    if (CGameRoom* room = RoomArg(args))
        room->height = Arg_GetInt32(args, 1);
}

GS_BUILTIN_HANDLER(room_set_caption)
{
    if (CGameRoom* room = RoomArg(args))
        room->SetCaption(Arg_GetString(args, 1));
}

GS_BUILTIN_HANDLER(room_set_code)
{
    if (CGameRoom* room = RoomArg(args))
        room->SetCreationCodeText(Arg_GetString(args, 1));
}

GS_BUILTIN_HANDLER(room_set_persistent)
{
    // The flags of a room are kept as the numbers 1 and 0, so the bool is turned into one of them
    // explicitly here and in the setters below.
    if (CGameRoom* room = RoomArg(args))
        room->persistent = Arg_GetBool(args, 1) ? 1 : 0;
}

GS_BUILTIN_HANDLER(room_set_background_colour)
{
    CGameRoom* room = RoomArg(args);
    // The early return guards both writes, so the colour and its show flag change together or not
    // at all.
    if (room == nullptr)
        return;
    room->colour = Arg_GetInt32(args, 1);
    room->showColour = Arg_GetBool(args, 2) ? 1 : 0;
}

// The slot's scale becomes 1; its blend colour stays.
GS_BUILTIN_HANDLER(room_set_background)
{
    CGameRoom* room = RoomArg(args);
    int32_t slot = 0;
    // The room is tested first and the slot after it. Both pass before the first write, so a bad
    // call leaves no half-changed slot.
    if (room == nullptr || !SlotArg(args, slot))
        return;
    RoomBackground& background = room->backgrounds[slot];
    background.visible = Arg_GetBool(args, 2) ? 1 : 0;
    background.foreground = Arg_GetBool(args, 3) ? 1 : 0;
    // The index is stored as given, without asking the background table, so the slot can name a
    // background that does not exist at this moment.
    background.backgroundIndex = Arg_GetInt32(args, 4);
    background.x = Arg_GetFloat(args, 5);
    background.y = Arg_GetFloat(args, 6);
    background.tileHorizontal = Arg_GetBool(args, 7) ? 1 : 0;
    background.tileVertical = Arg_GetBool(args, 8) ? 1 : 0;
    background.hspeed = Arg_GetFloat(args, 9);
    background.vspeed = Arg_GetFloat(args, 10);
    background.alpha = Arg_GetFloat(args, 11);
    // This row has no scale arguments. Without the reset, a scale the slot had before would go on
    // to stretch the new background.
    background.xscale = 1.0f;
    background.yscale = 1.0f;
}

// The view's angle and camera stay.
GS_BUILTIN_HANDLER(room_set_view)
{
    CGameRoom* room = RoomArg(args);
    int32_t slot = 0;
    if (room == nullptr || !SlotArg(args, slot))
        return;
    RoomView& view = room->views[slot];
    view.visible = Arg_GetBool(args, 2) ? 1 : 0;
    // The view rectangle is read as floats and may hold fractions such as 10.5. The port, borders,
    // speeds and followed object below are read as whole numbers.
    view.viewX = Arg_GetFloat(args, 3);
    view.viewY = Arg_GetFloat(args, 4);
    view.viewWidth = Arg_GetFloat(args, 5);
    view.viewHeight = Arg_GetFloat(args, 6);
    view.portX = Arg_GetInt32(args, 7);
    view.portY = Arg_GetInt32(args, 8);
    view.portWidth = Arg_GetInt32(args, 9);
    view.portHeight = Arg_GetInt32(args, 10);
    view.hborder = Arg_GetInt32(args, 11);
    view.vborder = Arg_GetInt32(args, 12);
    view.hspeed = Arg_GetInt32(args, 13);
    view.vspeed = Arg_GetInt32(args, 14);
    view.followObject = Arg_GetInt32(args, 15);
}

GS_BUILTIN_HANDLER(room_set_view_enabled)
{
    if (CGameRoom* room = RoomArg(args))
        room->viewsEnabled = Arg_GetBool(args, 1) ? 1 : 0;
}

GS_BUILTIN_HANDLER(room_get_camera)
{
    const CGameRoom* room = RoomArg(args);
    int32_t slot = 0;
    // The order of the && matters: SlotArg fills the slot before it is used as an index, and it
    // runs only for an existing room. A missing room and a bad slot both answer -1.
    result.SetReal(room != nullptr && SlotArg(args, slot) ? room->views[slot].cameraId : -1.0);
}

GS_BUILTIN_HANDLER(room_add) { result.SetReal(Room_Add()); }

// Unlike path_duplicate there is no existence test or report here: the script gets whatever
// Room_Duplicate answers.
GS_BUILTIN_HANDLER(room_duplicate) { result.SetReal(Room_Duplicate(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(room_assign)
{
    if (!Room_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportRuntime("Error assigning a room.", false);
}

GS_BUILTIN_HANDLER(room_instance_add)
{
    CGameRoom* room = RoomArg(args);
    // Arguments 1 and 2 are read as doubles and argument 3 as a whole number. The -1 for a missing
    // room is given without an error report.
    result.SetReal(room != nullptr
                       ? room->AddInstanceTemplate(Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetInt32(args, 3))
                       : -1.0);
}

// The template's instances are forgotten: entering the room makes none of them.
GS_BUILTIN_HANDLER(room_instance_clear)
{
    if (CGameRoom* room = RoomArg(args))
        room->templateInstances.clear();
}

// Both tile rows: the tile of arguments 1-8 with the given scale and colour.
void AddTile(ScriptValue& result, const ScriptValue* args, float xScale, float yScale, uint32_t colour)
{
    const int32_t background = Arg_GetInt32(args, 1);
    // The background is checked before the room, so a missing background is reported even when the
    // room is missing too. A missing room alone answers -1 silently.
    if (!Background_Exists(background)) {
        Error_ReportRuntime("Background does not exist.", false);
        result.SetReal(-1.0);
        return;
    }
    CGameRoom* room = RoomArg(args);
    if (room == nullptr) {
        result.SetReal(-1.0);
        return;
    }
    result.SetReal(room->AddTemplateTile(background, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                                         Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6),
                                         Arg_GetInt32(args, 7), Arg_GetInt32(args, 8), xScale, yScale, colour));
}

// The colour is white with full alpha, the same value room_tile_add_ext builds from an alpha of 1,
// so both rows agree at scale 1.
GS_BUILTIN_HANDLER(room_tile_add) { AddTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu); }

// White with the alpha (limited to 0..1) in the top byte.
GS_BUILTIN_HANDLER(room_tile_add_ext)
{
    // The limit has to come before the conversion: a negative double has no defined uint32_t
    // value, and an alpha of 2 would make 510, whose upper bits the shift would drop, leaving
    // 0xFE.
    const double alpha = std::clamp(Arg_GetReal(args, 11), 0.0, 1.0);
    // The fraction is cut off, not rounded: alpha 0.5 gives 127.5, then 127 or 0x7F, and the
    // colour 0x7FFFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(alpha * 255.0) << 24) | 0xFFFFFFu;
    AddTile(result, args, Arg_GetFloat(args, 9), Arg_GetFloat(args, 10), colour);
}

GS_BUILTIN_HANDLER(room_tile_clear)
{
    if (CGameRoom* room = RoomArg(args))
        room->ClearTemplateTiles();
}

// The room rows are split in three so that the optional camera row can be registered at its place
// between the others. Both spellings of colour share one handler.
constexpr BuiltinRow kRoomRowsBeforeCamera[] = {
    {"room_exists", Builtin_room_exists, 1},
    {"room_get_name", Builtin_room_get_name, 1},
    {"room_name", Builtin_room_get_name, 1},
    {"room_set_width", Builtin_room_set_width, 2},
    {"room_set_height", Builtin_room_set_height, 2},
    {"room_set_caption", Builtin_room_set_caption, 2},
    {"room_set_code", Builtin_room_set_code, 2},
    {"room_set_persistent", Builtin_room_set_persistent, 2},
    {"room_set_background_colour", Builtin_room_set_background_colour, 3},
    {"room_set_background_color", Builtin_room_set_background_colour, 3},
    {"room_set_background", Builtin_room_set_background, 12},
    {"room_set_view", Builtin_room_set_view, 16},
    {"room_set_view_enabled", Builtin_room_set_view_enabled, 2},
};

constexpr BuiltinRow kRoomCameraRow[] = {
    {"room_get_camera", Builtin_room_get_camera, 2},
};

constexpr BuiltinRow kRoomRowsAfterCamera[] = {
    {"room_add", Builtin_room_add, 0},
    {"room_duplicate", Builtin_room_duplicate, 1},
    {"room_assign", Builtin_room_assign, 2},
    {"room_instance_add", Builtin_room_instance_add, 4},
    {"room_instance_clear", Builtin_room_instance_clear, 1},
    {"room_tile_add", Builtin_room_tile_add, 9},
    {"room_tile_add_ext", Builtin_room_tile_add_ext, 12},
    {"room_tile_clear", Builtin_room_tile_clear, 1},
};

}  // namespace

// room_get_camera exists only in camera mode.
void ResourceRoom_RegisterBuiltins()
{
    Code_Function_RegisterRows(kRoomRowsBeforeCamera);
    // The flag is read once, at registration, so the load state must already be settled when this
    // runs; a later change neither adds nor removes the row.
    if (LoadState_Get().layerModelActive)
        Code_Function_RegisterRows(kRoomCameraRow);
    Code_Function_RegisterRows(kRoomRowsAfterCamera);
}
