/*
 * Lets scripts query and edit the tiles of the room that Room_Current answers, looking the room
 * and the tile up afresh on every call. Scripts name a tile by id, whereas the room works with
 * positions in its tiles list, so handlers translate ids to positions on the way in and positions
 * back to ids on the way out. Single-tile getters and setters share FindTileArg, which also
 * reports a missing tile; the tile_layer handlers pass a depth to the room and do nothing when
 * there is no room. The handlers are reachable only through kTileRows, which Tile_RegisterBuiltins
 * registers.
 */
#include "runner/builtins/tile_builtins.h"

#include <cstdint>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "runner/rooms/background_service.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

// Shared by FindTileArg and tile_delete, which does its own lookup, so that both report a missing
// tile in the same words.
constexpr const char* kNoTileMessage = "Tile does not exist.";

// The tile of the playing room with the id of argument 0; reports the missing tile and answers
// null when there is none.
RoomTile* FindTileArg(const ScriptValue* args)
{
    CGameRoom* room = Room_Current();
    // Having no room gives the same -1 as an unknown id, so both cases end in the one report
    // below.
    const int32_t index = room != nullptr ? room->FindTile(Arg_GetInt32(args, 0)) : -1;
    if (index < 0) {
        Error_ReportRuntime(kNoTileMessage, false);
        return nullptr;
    }
    // This points into the room's own list, so writes through it change the real tile. Use it
    // before anything adds or deletes tiles, since that may move the elements.
    return &room->tiles[static_cast<size_t>(index)];
}

// Depths arrive as reals and are compared as floats.
float DepthArg(const ScriptValue* args, int index) { return static_cast<float>(Arg_GetReal(args, index)); }

// A getter of one field: real 0 when the tile does not exist.
template <typename Read>
void GetField(ScriptValue& result, const ScriptValue* args, Read read)
{
    // The field's own type does not matter, as the value is widened to double. A 0 can therefore
    // mean a missing tile or a field that really is 0; tile_exists tells them apart.
    const RoomTile* tile = FindTileArg(args);
    result.SetReal(tile != nullptr ? static_cast<double>(read(*tile)) : 0.0);
}

GS_BUILTIN_HANDLER(tile_add)
{
    const int32_t background = Arg_GetInt32(args, 0);
    int32_t width = 0, height = 0;
    // Size serves only as the existence test here; the width and height it fills in are not used.
    // It runs before the room check, so a bad background is reported even when no room is playing.
    if (!Backgrounds().Size(background, width, height)) {
        Error_ReportRuntime("Background does not exist.", false);
        result.SetReal(-1.0);
        return;
    }
    CGameRoom* room = Room_Current();
    if (room == nullptr) {
        // A missing room gives the same -1 as a missing background, but without a report.
        result.SetReal(-1.0);
        return;
    }
    // Only the fields assigned below come from the script. Scale, blend, alpha, visibility and the
    // id are not set here and are left to RoomTile and AddTile.
    RoomTile tile;
    tile.backgroundIndex = background;
    tile.left = Arg_GetInt32(args, 1);
    tile.top = Arg_GetInt32(args, 2);
    tile.width = Arg_GetInt32(args, 3);
    tile.height = Arg_GetInt32(args, 4);
    tile.x = static_cast<float>(Arg_GetReal(args, 5));
    tile.y = static_cast<float>(Arg_GetReal(args, 6));
    tile.depth = DepthArg(args, 7);
    const int32_t index = room->AddTile(tile);
    // AddTile answers a position in the list, which is of no use to a script, so the id is read
    // from the stored tile.
    result.SetReal(room->tiles[static_cast<size_t>(index)].id);
}

GS_BUILTIN_HANDLER(tile_delete)
{
    CGameRoom* room = Room_Current();
    // FindTileArg is not used because DeleteTile needs the position, not a pointer to the tile.
    const int32_t index = room != nullptr ? room->FindTile(Arg_GetInt32(args, 0)) : -1;
    if (index < 0) {
        Error_ReportRuntime(kNoTileMessage, false);
        return;
    }
    room->DeleteTile(index);
}

GS_BUILTIN_HANDLER(tile_exists)
{
    CGameRoom* room = Room_Current();
    // Asking about a missing tile is a normal question, so nothing is reported. Position 0 is a
    // valid match, hence the comparison with >= 0.
    result.SetReal(room != nullptr && room->FindTile(Arg_GetInt32(args, 0)) >= 0 ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(tile_get_x) { GetField(result, args, [](const RoomTile& t) { return t.x; }); }
GS_BUILTIN_HANDLER(tile_get_y) { GetField(result, args, [](const RoomTile& t) { return t.y; }); }
GS_BUILTIN_HANDLER(tile_get_left) { GetField(result, args, [](const RoomTile& t) { return t.left; }); }
GS_BUILTIN_HANDLER(tile_get_top) { GetField(result, args, [](const RoomTile& t) { return t.top; }); }
GS_BUILTIN_HANDLER(tile_get_width) { GetField(result, args, [](const RoomTile& t) { return t.width; }); }
GS_BUILTIN_HANDLER(tile_get_height) { GetField(result, args, [](const RoomTile& t) { return t.height; }); }
GS_BUILTIN_HANDLER(tile_get_depth) { GetField(result, args, [](const RoomTile& t) { return t.depth; }); }
// Reads the flag as a number; tile_set_visible stores exactly 1 or 0.
GS_BUILTIN_HANDLER(tile_get_visible) { GetField(result, args, [](const RoomTile& t) { return t.visible; }); }
GS_BUILTIN_HANDLER(tile_get_xscale) { GetField(result, args, [](const RoomTile& t) { return t.xscale; }); }
GS_BUILTIN_HANDLER(tile_get_yscale) { GetField(result, args, [](const RoomTile& t) { return t.yscale; }); }
GS_BUILTIN_HANDLER(tile_get_blend) { GetField(result, args, [](const RoomTile& t) { return t.blend; }); }
GS_BUILTIN_HANDLER(tile_get_alpha) { GetField(result, args, [](const RoomTile& t) { return t.alpha; }); }
GS_BUILTIN_HANDLER(tile_get_background)
{
    GetField(result, args, [](const RoomTile& t) { return t.backgroundIndex; });
}

GS_BUILTIN_HANDLER(tile_set_position)
{
    // The new values are read only once the tile is found. Positions are narrowed to float, so
    // whole numbers are exact only up to 16777216; 16777217 is stored as 16777216.
    if (RoomTile* tile = FindTileArg(args)) {
        tile->x = static_cast<float>(Arg_GetReal(args, 1));
        tile->y = static_cast<float>(Arg_GetReal(args, 2));
    }
}

GS_BUILTIN_HANDLER(tile_set_visible)
{
    if (RoomTile* tile = FindTileArg(args))
        tile->visible = Arg_GetBool(args, 1) ? 1 : 0;
}

GS_BUILTIN_HANDLER(tile_set_background)
{
    if (RoomTile* tile = FindTileArg(args))
        tile->backgroundIndex = Arg_GetInt32(args, 1);
}

GS_BUILTIN_HANDLER(tile_set_region)
{
    if (RoomTile* tile = FindTileArg(args)) {
        tile->left = Arg_GetInt32(args, 1);
        tile->top = Arg_GetInt32(args, 2);
        tile->width = Arg_GetInt32(args, 3);
        tile->height = Arg_GetInt32(args, 4);
    }
}

GS_BUILTIN_HANDLER(tile_set_depth)
{
    // Tiles are grouped into layers by depth value alone, so this one write moves the tile to
    // another layer: tile_get_ids_at_depth finds it under the new depth from then on.
    if (RoomTile* tile = FindTileArg(args))
        tile->depth = DepthArg(args, 1);
}

GS_BUILTIN_HANDLER(tile_set_scale)
{
    if (RoomTile* tile = FindTileArg(args)) {
        tile->xscale = static_cast<float>(Arg_GetReal(args, 1));
        tile->yscale = static_cast<float>(Arg_GetReal(args, 2));
    }
}

GS_BUILTIN_HANDLER(tile_set_blend)
{
    if (RoomTile* tile = FindTileArg(args))
        tile->blend = Arg_GetInt32(args, 1);
}

GS_BUILTIN_HANDLER(tile_set_alpha)
{
    if (RoomTile* tile = FindTileArg(args))
        tile->alpha = static_cast<float>(Arg_GetReal(args, 1));
}

GS_BUILTIN_HANDLER(tile_get_count)
{
    // Together with tile_get_id this lets a script walk the tiles by position, from 0 to the count
    // less one.
    const CGameRoom* room = Room_Current();
    result.SetReal(room != nullptr ? static_cast<double>(room->tiles.size()) : 0.0);
}

GS_BUILTIN_HANDLER(tile_get_id)
{
    const CGameRoom* room = Room_Current();
    const int32_t index = Arg_GetInt32(args, 0);
    // The argument is a position in the list, not an id. With three tiles, 0 to 2 answer ids,
    // while 3 or -1 answers -1 without a report.
    if (room == nullptr || index < 0 || static_cast<size_t>(index) >= room->tiles.size()) {
        result.SetReal(-1.0);
        return;
    }
    result.SetReal(room->tiles[static_cast<size_t>(index)].id);
}

// A room without tiles leaves the result as the caller gave it (undefined).
GS_BUILTIN_HANDLER(tile_get_ids)
{
    const CGameRoom* room = Room_Current();
    if (room == nullptr || room->tiles.empty())
        return;
    // This check follows the exit for an empty room, so extra arguments are reported only when
    // there are tiles to list.
    if (argc != 0) {
        Error_ReportRuntime("Incorrect argument count", false);
        return;
    }
    // Ids are gathered as doubles because the array is made of reals; a double holds every 32-bit
    // int exactly.
    std::vector<double> ids;
    for (const RoomTile& tile : room->tiles)
        ids.push_back(tile.id);
    ScriptValue_SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

GS_BUILTIN_HANDLER(tile_get_ids_at_depth)
{
    const CGameRoom* room = Room_Current();
    if (room == nullptr || room->tiles.empty())
        return;
    // The match is exact equality, so the argument must be narrowed just as the stored depth was.
    // A depth of 0.1 becomes the same float on both sides, whereas the double 0.1 would not equal
    // the float.
    const float depth = DepthArg(args, 0);
    std::vector<double> ids;
    for (const RoomTile& tile : room->tiles)
        if (tile.depth == depth)
            ids.push_back(tile.id);
    // When the room has tiles but none at this depth, the array is set with length 0; only a room
    // without any tiles leaves the result untouched.
    ScriptValue_SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

GS_BUILTIN_HANDLER(tile_layer_hide)
{
    if (CGameRoom* room = Room_Current())
        room->HideTileLayer(DepthArg(args, 0));
}

GS_BUILTIN_HANDLER(tile_layer_show)
{
    if (CGameRoom* room = Room_Current())
        room->ShowTileLayer(DepthArg(args, 0));
}

GS_BUILTIN_HANDLER(tile_layer_delete)
{
    if (CGameRoom* room = Room_Current())
        room->DeleteTileLayer(DepthArg(args, 0));
}

GS_BUILTIN_HANDLER(tile_layer_shift)
{
    // The depth selects the tiles, and the other two arguments are the shift, narrowed to float
    // like tile positions.
    if (CGameRoom* room = Room_Current())
        room->ShiftTileLayer(DepthArg(args, 0), static_cast<float>(Arg_GetReal(args, 1)),
                             static_cast<float>(Arg_GetReal(args, 2)));
}

GS_BUILTIN_HANDLER(tile_layer_delete_at)
{
    // Only the depth is narrowed here; the point is handed over as the reals the script gave.
    if (CGameRoom* room = Room_Current())
        room->DeleteTileLayerAt(DepthArg(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2));
}

GS_BUILTIN_HANDLER(tile_layer_find)
{
    const CGameRoom* room = Room_Current();
    const int32_t index =
        room != nullptr ? room->FindTileAtPoint(DepthArg(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2)) : -1;
    // A position of 0 or more can only come from an existing room, so room is not null where it is
    // used. With no room or no tile at the point the answer is -1, without a report.
    result.SetReal(index >= 0 ? room->tiles[static_cast<size_t>(index)].id : -1.0);
}

GS_BUILTIN_HANDLER(tile_layer_depth)
{
    // Both depths go through DepthArg, so later lookups with the same script value compare equal
    // to what is stored.
    if (CGameRoom* room = Room_Current())
        room->SetTileLayerDepth(DepthArg(args, 0), DepthArg(args, 1));
}

// Each count must cover the highest argument its handler reads, since args is indexed without
// checking argc: tile_add reads up to args[7] and so needs 8.
constexpr BuiltinRow kTileRows[] = {
    {"tile_add", Builtin_tile_add, 8},
    {"tile_delete", Builtin_tile_delete, 1},
    {"tile_exists", Builtin_tile_exists, 1},
    {"tile_get_x", Builtin_tile_get_x, 1},
    {"tile_get_y", Builtin_tile_get_y, 1},
    {"tile_get_left", Builtin_tile_get_left, 1},
    {"tile_get_top", Builtin_tile_get_top, 1},
    {"tile_get_width", Builtin_tile_get_width, 1},
    {"tile_get_height", Builtin_tile_get_height, 1},
    {"tile_get_depth", Builtin_tile_get_depth, 1},
    {"tile_get_visible", Builtin_tile_get_visible, 1},
    {"tile_get_xscale", Builtin_tile_get_xscale, 1},
    {"tile_get_yscale", Builtin_tile_get_yscale, 1},
    {"tile_get_blend", Builtin_tile_get_blend, 1},
    {"tile_get_alpha", Builtin_tile_get_alpha, 1},
    {"tile_get_background", Builtin_tile_get_background, 1},
    {"tile_set_position", Builtin_tile_set_position, 3},
    {"tile_set_visible", Builtin_tile_set_visible, 2},
    {"tile_set_background", Builtin_tile_set_background, 2},
    {"tile_set_region", Builtin_tile_set_region, 5},
    {"tile_set_depth", Builtin_tile_set_depth, 2},
    {"tile_set_scale", Builtin_tile_set_scale, 3},
    {"tile_set_blend", Builtin_tile_set_blend, 2},
    {"tile_set_alpha", Builtin_tile_set_alpha, 2},
    {"tile_get_count", Builtin_tile_get_count, 0},
    {"tile_get_id", Builtin_tile_get_id, 1},
    {"tile_get_ids", Builtin_tile_get_ids, 0},
    {"tile_get_ids_at_depth", Builtin_tile_get_ids_at_depth, 1},
    {"tile_layer_hide", Builtin_tile_layer_hide, 1},
    {"tile_layer_show", Builtin_tile_layer_show, 1},
    {"tile_layer_delete", Builtin_tile_layer_delete, 1},
    {"tile_layer_shift", Builtin_tile_layer_shift, 3},
    {"tile_layer_delete_at", Builtin_tile_layer_delete_at, 3},
    {"tile_layer_find", Builtin_tile_layer_find, 3},
    {"tile_layer_depth", Builtin_tile_layer_depth, 2},
};

}  // namespace

void Tile_RegisterBuiltins() { Code_Function_RegisterRows(kTileRows); }
