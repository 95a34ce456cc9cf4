// Tile maps and tile data: the words of tile map cells packed and unpacked, the global mask, and
// the tile map elements made, read, written and drawn. Missing tile maps and cells out of range are
// console lines; wrong counts, maps without cells and missing tile sets are errors.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/instance.h"
#include "core/value.h"
#include "graphics/device_layer.h"
#include "runner/builtins/layer_builtin_support.h"
#include "core/game_state.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/tile_maps.h"

namespace {

// Tile data words.

GS_BUILTIN_HANDLER(tile_set_empty)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("tile_set_empty() - wrong number of arguments");
    // Clears the index bits and keeps the others. The word leaves as a signed number: 0x80000000
    // comes out as -2147483648. The handlers read words with Arg_GetInt32 and cast them to
    // unsigned, which brings that number back to the same 32 bits.
    result.SetReal(int32_t(uint32_t(Arg_GetInt32(args, 0)) & ~kTileIndexMask));
}

GS_BUILTIN_HANDLER(tile_set_index)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error("tile_set_index() - wrong number of arguments");
    const uint32_t data = uint32_t(Arg_GetInt32(args, 0));
    // The old index must be cleared before the new one is or-ed in; without that, setting index 4
    // on a word that holds 3 would give 7. The index is neither shifted here nor in
    // tile_get_index, so it stands in the word at its own numeric value.
    result.SetReal(int32_t(uint32_t(Arg_GetInt32(args, 1)) | (data & ~kTileIndexMask)));
}

// The shared body of the flip, mirror and rotate setters. It returns a changed word and touches no
// map; the script has to store the word with tilemap_set or tilemap_set_at_pixel.
void SetTileBit(ScriptValue& result, int32_t argc, const ScriptValue* args, uint32_t bit, const char* wrongCount)
{
    result.SetReal(-1.0);
    if (argc != 2) return LayerBuiltin_Error(wrongCount);
    const uint32_t data = uint32_t(Arg_GetInt32(args, 0));
    // The switch is a real compared with 0.5: 1 sets the bit, while 0.5, 0 and negative numbers
    // clear it. Setting a bit that is already set changes nothing, so this is not a toggle.
    result.SetReal(int32_t(Arg_GetReal(args, 1) > 0.5 ? data | bit : data & ~bit));
}

GS_BUILTIN_HANDLER(tile_set_flip) { SetTileBit(result, argc, args, kTileFlip, "tile_set_flip() - wrong number of arguments"); }
GS_BUILTIN_HANDLER(tile_set_mirror)
{
    SetTileBit(result, argc, args, kTileMirror, "tile_set_mirror() - wrong number of arguments");
}
GS_BUILTIN_HANDLER(tile_set_rotate)
{
    SetTileBit(result, argc, args, kTileRotate, "tile_set_rotate() - wrong number of arguments");
}

// The shared body of the word readers. The word is made unsigned before read gets it, so the masks
// work on plain bits and a negative argument needs no special care.
template <typename Read>
void GetTilePart(ScriptValue& result, int32_t argc, const ScriptValue* args, const char* wrongCount, Read read)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error(wrongCount);
    result.SetReal(read(uint32_t(Arg_GetInt32(args, 0))));
}

GS_BUILTIN_HANDLER(tile_get_empty)
{
    // Empty means that the index part is 0, whatever the other bits say: a word that has only its
    // flip bit set still answers 1.
    GetTilePart(result, argc, args, "tilemap_tile_get_empty() - wrong number of arguments",
                [](uint32_t data) { return (data & kTileIndexMask) == 0 ? 1 : 0; });
}
GS_BUILTIN_HANDLER(tile_get_index)
{
    GetTilePart(result, argc, args, "tilemap_tile_get_index() - wrong number of arguments",
                [](uint32_t data) { return int32_t(data & kTileIndexMask); });
}
GS_BUILTIN_HANDLER(tile_get_flip)
{
    // The masked bit is compared with 0 and turned into 1 or 0, so the answer does not depend on
    // where in the word the bit stands. Mirror and rotate do the same.
    GetTilePart(result, argc, args, "tilemap_tile_get_flip() - wrong number of arguments",
                [](uint32_t data) { return (data & kTileFlip) != 0 ? 1 : 0; });
}
GS_BUILTIN_HANDLER(tile_get_mirror)
{
    GetTilePart(result, argc, args, "tilemap_tile_get_mirror() - wrong number of arguments",
                [](uint32_t data) { return (data & kTileMirror) != 0 ? 1 : 0; });
}
GS_BUILTIN_HANDLER(tile_get_rotate)
{
    GetTilePart(result, argc, args, "tilemap_tile_get_rotate() - wrong number of arguments",
                [](uint32_t data) { return (data & kTileRotate) != 0 ? 1 : 0; });
}

// Replaces the one mask that is shared by all maps; tilemap_set_mask changes that of a single map.
// The former mask is not handed back, the result is -1, so a script that wants to restore it must
// read it first.
GS_BUILTIN_HANDLER(tilemap_set_global_mask)
{
    result.SetReal(-1.0);
    if (argc != 1) return LayerBuiltin_Error("tilemap_set_global_mask() - wrong number of arguments");
    Tilemap_SetGlobalMask(Arg_GetUInt32(args, 0));
}

// Takes no arguments, so there is no count to test and no default to set.
GS_BUILTIN_HANDLER(tilemap_get_global_mask) { result.SetReal(Tilemap_GetGlobalMask()); }

// Tile map elements.

// The tile set of a background, kept from call to call; null when the background has none.
const TileSet* TileSetOf(int32_t backgroundIndex)
{
    // The record is shared: the next call overwrites it, and a pointer from an earlier call then
    // shows the newer tile set. Use the result before asking for another background, as the two
    // drawing handlers do.
    TileSet& tileSet = TileMapsPass.Get().read;
    return TileSet_FromBackground(backgroundIndex, tileSet) ? &tileSet : nullptr;
}

// The tile size and count of a background's tile set, or none when the background does not exist:
// these decide the tests on tile indices and pixels, whether or not the tile set can be drawn.
std::optional<TileSetSizes> SizesOf(int32_t backgroundIndex)
{
    // Returned by value, so, unlike the record of TileSetOf, the sizes of several tile sets can be
    // held at once.
    TileSetSizes sizes;
    if (!TileSet_SizesOfBackground(backgroundIndex, sizes)) return std::nullopt;
    return sizes;
}

// An element of another kind gives null just as a missing one does. Pass outLayer when the layer's
// own offset is needed too, as AtPixel does.
CLayerTilemapElement* TilemapArg(const ScriptValue* args, CRoomLayer** outLayer = nullptr)
{
    return LayerElement_As<CLayerTilemapElement>(LayerBuiltin_Element(LayerBuiltin_Room(), args, 0, outLayer));
}

// Checks the count; false (with the error) when it is wrong.
bool Count(int32_t argc, int32_t wanted)
{
    // The caller must have set its default result before this call, because on false it simply
    // returns.
    if (argc == wanted) return true;
    LayerBuiltin_WrongCount();
    return false;
}

// Takes the layer, x, y, the tile set's background index, and the width and height in cells.
GS_BUILTIN_HANDLER(layer_tilemap_create)
{
    result.SetReal(-1.0);
    if (!Count(argc, 6)) return;
    CGameRoom* room = LayerBuiltin_Room();
    CRoomLayer* layer = LayerBuiltin_Layer(room, args, 0);
    if (layer == nullptr)
        return LayerBuiltin_Console("layer_tilemap_create() - could not find specified layer in current room\n");
    auto* element = LayerPool_Take<CLayerTilemapElement>();
    TilemapElement& map = element->map;
    map.x = Arg_GetFloat(args, 1);
    map.y = Arg_GetFloat(args, 2);
    // The index is stored without a test. A map may name a background that does not exist; this
    // shows only when a later call asks for the tile set's sizes.
    map.tileSet = Arg_GetInt32(args, 3);
    // Sizes are kept as given. A width of -3 leaves the map without cells, and tilemap_get_width
    // still answers -3. Handlers that touch cells therefore test whether cells is empty and do not
    // rely on the sizes alone.
    map.width = Arg_GetInt32(args, 4);
    map.height = Arg_GetInt32(args, 5);
    // A negative size makes a map without cells, as a size of 0 does.
    if (map.width > 0 && map.height > 0)
        map.cells = TilemapCells(size_t(map.width) * size_t(map.height), 0u,
                                 MemoryManagerAllocator<uint32_t>(kLayerAllocationSource,
                                                                  LayerAllocationLine::CreatedTilemapCells));
    // As with the other element makers, the flag is true only when the target room is the current
    // one. The cells start at 0, and so at tile index 0, which tile_get_empty counts as empty.
    result.SetReal(Layer_AddNewElement(room, layer, element, room == Room_Current()));
}

GS_BUILTIN_HANDLER(layer_tilemap_destroy)
{
    result.SetReal(-1.0);
    if (!Count(argc, 1)) return;
    // No test of the kind is made here, and the result stays -1 whether or not an element was
    // found.
    LayerBuiltin_DeleteElement(LayerBuiltin_Room(), args, 0);
}

GS_BUILTIN_HANDLER(layer_tilemap_get_id)
{
    result.SetReal(-1.0);
    if (!Count(argc, 1)) return;
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    // A missing layer prints a line here, while a layer without a map of its name answers -1
    // silently.
    if (layer == nullptr) return LayerBuiltin_Console("layer_tilemap_get_id() - specified tilemap not found\n");
    if (layer->name.empty()) return;
    // The map is looked up under the layer's own name, so a map on the layer with some other name
    // is not found by this call.
    CLayerElement* element = LayerElement_FindByName(layer, layer->name.c_str());
    if (LayerElement_As<CLayerTilemapElement>(element) != nullptr) result.SetReal(element->id);
}

// Argument 0 is the layer and argument 1 the element's id. A map that lies on another layer
// answers 0, as does an element of another kind.
GS_BUILTIN_HANDLER(layer_tilemap_exists)
{
    result.SetReal(0.0);
    if (!Count(argc, 2)) return;
    CRoomLayer* layer = LayerBuiltin_Layer(LayerBuiltin_Room(), args, 0);
    if (layer == nullptr) return LayerBuiltin_Console("layer_tilemap_exists() - specified tilemap not found\n");
    if (LayerElement_As<CLayerTilemapElement>(LayerElement_FindInLayer(layer, Arg_GetInt32(args, 1))) != nullptr)
        result.SetReal(1.0);
}

// One field of the element: set with (element, value), read with (element).
template <typename Apply>
void TilemapField(ScriptValue& result, int32_t argc, const ScriptValue* args, int32_t wanted, Apply apply)
{
    // Serves setters and getters alike. A setter's apply leaves this -1 standing, a getter's
    // writes over it. A missing tile map also leaves -1, and without the console line that the
    // cell handlers print.
    result.SetReal(-1.0);
    if (!Count(argc, wanted)) return;
    if (CLayerTilemapElement* element = TilemapArg(args)) apply(element->map);
}

// Only the index changes. The cells keep their words and are not tested against the new tile
// count, so a map can then hold indices that tilemap_set would refuse.
GS_BUILTIN_HANDLER(tilemap_tileset)
{
    TilemapField(result, argc, args, 2, [&](TilemapElement& map) { map.tileSet = Arg_GetInt32(args, 1); });
}
// The position is relative to the layer: AtPixel adds the layer's own x and y to it. tilemap_get_x
// gives back this number without the layer's offset.
GS_BUILTIN_HANDLER(tilemap_x)
{
    TilemapField(result, argc, args, 2, [&](TilemapElement& map) { map.x = Arg_GetFloat(args, 1); });
}
GS_BUILTIN_HANDLER(tilemap_y)
{
    TilemapField(result, argc, args, 2, [&](TilemapElement& map) { map.y = Arg_GetFloat(args, 1); });
}
GS_BUILTIN_HANDLER(tilemap_get_tileset)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) { result.SetReal(map.tileSet); });
}
// Counted in cells. The width in pixels is this times tilemap_get_tile_width: 10 cells of 32
// pixels make 320.
GS_BUILTIN_HANDLER(tilemap_get_width)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) { result.SetReal(map.width); });
}
GS_BUILTIN_HANDLER(tilemap_get_height)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) { result.SetReal(map.height); });
}
GS_BUILTIN_HANDLER(tilemap_get_x)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) { result.SetReal(map.x); });
}
GS_BUILTIN_HANDLER(tilemap_get_y)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) { result.SetReal(map.y); });
}
GS_BUILTIN_HANDLER(tilemap_get_tile_width)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) {
        // Read from the background at each call and not stored in the map, so the answer follows
        // tilemap_tileset at once.
        const std::optional<TileSetSizes> tileSet = SizesOf(map.tileSet);
        // This leaves only the lambda; the -1 that TilemapField set remains the result.
        if (!tileSet) return LayerBuiltin_Error("tilemap_get_tile_width() - could not find tileset for this map");
        result.SetReal(tileSet->tileWidth);
    });
}
GS_BUILTIN_HANDLER(tilemap_get_tile_height)
{
    TilemapField(result, argc, args, 1, [&](TilemapElement& map) {
        const std::optional<TileSetSizes> tileSet = SizesOf(map.tileSet);
        if (!tileSet)
            return LayerBuiltin_Error("tilemap_get_tile_height() - could not find tileset for this map");
        result.SetReal(tileSet->tileHeight);
    });
}

// The cell of (column, row) after the checks of tilemap_set and tilemap_get, or null.
uint32_t* CheckedCell(const ScriptValue* args, int columnIndex, const char* name, bool corruptNewline)
{
    // The column is argument columnIndex and the row the one after it: tilemap_set passes 2
    // because its data comes first, tilemap_get passes 1. Each failure has already been reported
    // when null is returned, so callers just leave.
    char text[128];
    CLayerTilemapElement* element = TilemapArg(args);
    if (element == nullptr) {
        std::snprintf(text, sizeof text, "%s() - couldn't find specified tilemap\n", name);
        LayerBuiltin_Console(text);
        return nullptr;
    }
    TilemapElement& map = element->map;
    // Tested before the coordinates, since a map of size 0 would otherwise be reported as a
    // coordinate out of range. It also ensures there is a cell to point to.
    if (map.cells.empty()) {
        std::snprintf(text, sizeof text, "%s() - tilemap element corrupted%s", name, corruptNewline ? "\n" : "");
        LayerBuiltin_Error(text);
        return nullptr;
    }
    const int32_t column = Arg_GetInt32(args, columnIndex);
    const int32_t row = Arg_GetInt32(args, columnIndex + 1);
    // The first failing test names the fault, and column goes before row: (-1, -1) reports only x.
    // The last valid column is width - 1, so in a map 10 cells wide column 10 is already refused
    // as larger.
    const char* fault = column < 0          ? "x coordinate smaller than 0"
                        : column >= map.width ? "x coordinate larger than tilemap width"
                        : row < 0             ? "y coordinate smaller than 0"
                        : row >= map.height   ? "y coordinate larger than tilemap height"
                                              : nullptr;
    if (fault != nullptr) {
        std::snprintf(text, sizeof text, "%s() - %s\n", name, fault);
        LayerBuiltin_Console(text);
        return nullptr;
    }
    // Cells lie row by row: in a map 10 wide, column 3 of row 2 is cell 23. The casts are sound
    // only because negative values were refused above, and they keep the product out of 32-bit int
    // arithmetic. The pointer holds until cells is resized.
    return &map.cells[size_t(column) + size_t(row) * size_t(map.width)];
}

GS_BUILTIN_HANDLER(tilemap_set)
{
    result.SetReal(-1.0);
    if (argc != 4) return LayerBuiltin_Error("tilemap_set() - wrong number of arguments\n");
    // The cell is checked before the tile index, so a call that is wrong in both reports the cell.
    uint32_t* cell = CheckedCell(args, 2, "tilemap_set", true);
    if (cell == nullptr) return;
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    // A non-null cell proves that argument 0 names a tile map, so this second lookup needs no null
    // test.
    const std::optional<TileSetSizes> tileSet = SizesOf(TilemapArg(args)->map.tileSet);
    // Only the index part is compared, so flip, mirror and rotate bits do not count. With 64
    // tiles, 63 passes and 64 is refused, leaving the cell as it was. When the background does not
    // exist there is no count to compare with and the word is stored untested.
    if (tileSet && int64_t(data & kTileIndexMask) >= tileSet->tileCount)
        return LayerBuiltin_Console("tilemap_set() - tile index outside tile set count\n");
    *cell = data;
}

GS_BUILTIN_HANDLER(tilemap_get)
{
    result.SetReal(-1.0);
    if (!Count(argc, 3)) return;
    // The word is given unsigned: 0x80000000 reads as 2147483648, where the tile_set handlers give
    // the same bits as -2147483648.
    if (const uint32_t* cell = CheckedCell(args, 1, "tilemap_get", false)) result.SetReal(*cell);
}

// The four questions that share the pixel-to-cell path of AtPixel. Set alone carries a data
// argument, which moves the pixel's two arguments one place on.
enum class PixelQuery { Set, Get, CellX, CellY };

// Turns a room pixel into a cell and then answers by query. All four forms make the same checks in
// the same order, so a missing tile map, absent cells or a missing tile set is reported the same
// way for each, apart from the newline.
void AtPixel(ScriptValue& result, int32_t argc, const ScriptValue* args, PixelQuery query, const char* name)
{
    result.SetReal(-1.0);
    const bool set = query == PixelQuery::Set;
    if (!Count(argc, set ? 4 : 3)) return;
    char text[128];
    CRoomLayer* layer = nullptr;
    CLayerTilemapElement* element = TilemapArg(args, &layer);
    if (element == nullptr || layer == nullptr) {
        std::snprintf(text, sizeof text, "%s() - couldn't find specified tilemap\n", name);
        return LayerBuiltin_Console(text);
    }
    TilemapElement& map = element->map;
    if (map.cells.empty()) {
        std::snprintf(text, sizeof text, "%s() - tilemap element corrupted%s", name, set ? "\n" : "");
        return LayerBuiltin_Error(text);
    }
    // A tile set of tiles 0 pixels wide or high has no cell under any pixel: the range test below
    // leaves every position out before a cell is computed.
    const std::optional<TileSetSizes> tileSet = SizesOf(map.tileSet);
    // Unlike tilemap_set, no form can go on without the tile set, because the tile size is what
    // divides pixels into cells.
    if (!tileSet) {
        std::snprintf(text, sizeof text, "%s() - could not find tileset for this map%s", name, set ? "\n" : "");
        return LayerBuiltin_Error(text);
    }
    const int first = set ? 2 : 1;
    // Makes the pixel relative to the map's corner, which is the map's position plus the layer's.
    // With map x 16 on a layer at x 100, room pixel 150 becomes 34.
    const float px = Arg_GetFloat(args, first) - (map.x + layer->x);
    const float py = Arg_GetFloat(args, first + 1) - (map.y + layer->y);
    const float tileWidth = float(tileSet->tileWidth), tileHeight = float(tileSet->tileHeight);
    // The far edge is outside: with 10 columns of 32 pixels, 319 is in the map and 320 is not. A
    // pixel outside is no error; the result stays -1 and nothing is printed.
    if (px < 0.0f || px >= tileWidth * float(map.width) || py < 0.0f || py >= tileHeight * float(map.height)) return;
    // Multiplies by the rounded reciprocal of the tile size. For 34 and tiles of 32 pixels this is
    // 34 * 0.03125 = 1.0625, so column 1. The range test must come first, because a tile size of 0
    // would make the reciprocal infinite.
    const int32_t column = int32_t(std::floor(px * float(1.0 / double(tileSet->tileWidth))));
    const int32_t row = int32_t(std::floor(py * float(1.0 / double(tileSet->tileHeight))));
    if (query == PixelQuery::CellX) return result.SetReal(column);
    if (query == PixelQuery::CellY) return result.SetReal(row);
    // The product is rounded as a float, so a pixel just short of the far edge could come out as
    // one column or row too many; the clamp keeps the index inside cells. std::clamp needs an
    // upper bound of at least 0, so the map must have a width and height of 1 or more.
    uint32_t& cell = map.cells[size_t(std::clamp(column, 0, map.width - 1)) +
                               size_t(std::clamp(row, 0, map.height - 1)) * size_t(map.width)];
    if (query == PixelQuery::Get) return result.SetReal(cell);
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    // The same limit as in tilemap_set, tested before the write so that a refused tile leaves the
    // cell unchanged.
    if (int64_t(data & kTileIndexMask) >= tileSet->tileCount)
        return LayerBuiltin_Console("tilemap_set_at_pixel() - tile index outside tile set count\n");
    cell = data;
}

GS_BUILTIN_HANDLER(tilemap_set_at_pixel) { AtPixel(result, argc, args, PixelQuery::Set, "tilemap_set_at_pixel"); }
GS_BUILTIN_HANDLER(tilemap_get_at_pixel) { AtPixel(result, argc, args, PixelQuery::Get, "tilemap_get_at_pixel"); }
GS_BUILTIN_HANDLER(tilemap_get_cell_x_at_pixel)
{
    AtPixel(result, argc, args, PixelQuery::CellX, "tilemap_get_cell_x_at_pixel");
}
GS_BUILTIN_HANDLER(tilemap_get_cell_y_at_pixel)
{
    AtPixel(result, argc, args, PixelQuery::CellY, "tilemap_get_cell_y_at_pixel");
}

GS_BUILTIN_HANDLER(tilemap_clear)
{
    TilemapField(result, argc, args, 2, [&](TilemapElement& map) {
        // Only a map that exists but has no cells is an error here; a missing map never reaches
        // this lambda and answers -1 silently.
        if (map.cells.empty()) return LayerBuiltin_Error("tilemap_clear() - tilemap element corrupted");
        // The word is read once and stored whole in each cell, index and other bits together. It
        // is not compared with the tile count, and 0 empties the map.
        const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
        for (uint32_t& cell : map.cells) cell = data;
    });
}

// The drawing handlers take their depth from the calling instance; a call without one draws at
// depth 0.
float DepthOf(const CInstance* self) { return self != nullptr ? self->depth : 0.0f; }

GS_BUILTIN_HANDLER(tilemap_draw)
{
    result.SetReal(-1.0);
    if (!Count(argc, 3)) return;
    CLayerTilemapElement* element = TilemapArg(args);
    if (element == nullptr) return LayerBuiltin_Console("tilemap_draw() - couldn't find specified tilemap\n");
    if (element->map.cells.empty()) return LayerBuiltin_Error("tilemap_draw() - tilemap element corrupted");
    // The tile set is looked up anew for each draw, so a change by tilemap_tileset shows at the
    // next call. TileSetOf may give null here, since only the map and its cells have been tested.
    // The view region is the one in force at the time of the call.
    Tilemap_Draw(DeviceLayer_State().viewRegion, TileSetOf(element->map.tileSet), element->map, Arg_GetFloat(args, 1),
                 Arg_GetFloat(args, 2), DepthOf(self));
}

GS_BUILTIN_HANDLER(tilemap_set_mask)
{
    result.SetReal(-1.0);
    if (!Count(argc, 2)) return;
    CLayerTilemapElement* element = TilemapArg(args);
    if (element == nullptr) return LayerBuiltin_Console("tilemap_set_mask() - couldn't find specified tilemap\n");
    // Read as unsigned, so all 32 bits can be given. It is stored in this map only and leaves the
    // global mask alone.
    element->map.mask = Arg_GetUInt32(args, 1);
}

GS_BUILTIN_HANDLER(tilemap_get_mask)
{
    result.SetReal(-1.0);
    if (!Count(argc, 1)) return;
    CLayerTilemapElement* element = TilemapArg(args);
    if (element == nullptr) return LayerBuiltin_Console("tilemap_get_mask() - couldn't find specified tilemap\n");
    result.SetReal(element->map.mask);
}

GS_BUILTIN_HANDLER(tilemap_get_frame)
{
    result.SetReal(-1.0);
    if (!Count(argc, 1)) return;
    CLayerTilemapElement* element = TilemapArg(args);
    if (element == nullptr) return LayerBuiltin_Console("tilemap_get_frame() - couldn't find specified tilemap\n");
    // The frame can only be read from scripts: no row in the table below sets it.
    result.SetReal(element->map.frame);
}

// Draws one tile without a map: argument 0 is the background index of the tile set and argument 1
// a data word like those held in cells.
GS_BUILTIN_HANDLER(draw_tile)
{
    result.SetReal(-1.0);
    if (argc != 5) return LayerBuiltin_Error("draw_tile() - wrong number of arguments");
    const std::optional<TileSetSizes> sizes = SizesOf(Arg_GetInt32(args, 0));
    if (!sizes) return LayerBuiltin_Console("draw_tile() - couldn't find specified tilemap\n");
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    // The highest index allowed is tileCount - 1, as in the cell setters, and the test comes
    // before any drawing.
    if (int64_t(data & kTileIndexMask) >= sizes->tileCount)
        return LayerBuiltin_Console("draw_tile() - tile index outside tile set count\n");
    // SizesOf served the index test; drawing needs the fuller record of TileSetOf, which can be
    // null for a background that exists but has no tile set.
    Tile_Draw(TileSetOf(Arg_GetInt32(args, 0)), data, Arg_GetInt32(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
              DepthOf(self));
}

// tilemap_draw and draw_tile go through NeedsInstance because they are the handlers that use self,
// for the depth. As in the element table, the counts repeat what the handlers test, so both must
// change together.
constexpr BuiltinRow kTilemapRows[] = {
    {"layer_tilemap_get_id", Builtin_layer_tilemap_get_id, 1},
    {"layer_tilemap_exists", Builtin_layer_tilemap_exists, 2},
    {"layer_tilemap_create", Builtin_layer_tilemap_create, 6},
    {"layer_tilemap_destroy", Builtin_layer_tilemap_destroy, 1},
    {"tilemap_tileset", Builtin_tilemap_tileset, 2},
    {"tilemap_x", Builtin_tilemap_x, 2},
    {"tilemap_y", Builtin_tilemap_y, 2},
    {"tilemap_set", Builtin_tilemap_set, 4},
    {"tilemap_set_at_pixel", Builtin_tilemap_set_at_pixel, 4},
    {"tilemap_get_tileset", Builtin_tilemap_get_tileset, 1},
    {"tilemap_get_tile_width", Builtin_tilemap_get_tile_width, 1},
    {"tilemap_get_tile_height", Builtin_tilemap_get_tile_height, 1},
    {"tilemap_get_width", Builtin_tilemap_get_width, 1},
    {"tilemap_get_height", Builtin_tilemap_get_height, 1},
    {"tilemap_get_x", Builtin_tilemap_get_x, 1},
    {"tilemap_get_y", Builtin_tilemap_get_y, 1},
    {"tilemap_get", Builtin_tilemap_get, 3},
    {"tilemap_get_at_pixel", Builtin_tilemap_get_at_pixel, 3},
    {"tilemap_get_cell_x_at_pixel", Builtin_tilemap_get_cell_x_at_pixel, 3},
    {"tilemap_get_cell_y_at_pixel", Builtin_tilemap_get_cell_y_at_pixel, 3},
    {"tilemap_clear", Builtin_tilemap_clear, 2},
    NeedsInstance("tilemap_draw", Builtin_tilemap_draw, 3),
    NeedsInstance("draw_tile", Builtin_draw_tile, 5),
    {"tilemap_set_global_mask", Builtin_tilemap_set_global_mask, 1},
    {"tilemap_get_global_mask", Builtin_tilemap_get_global_mask, 0},
    {"tilemap_set_mask", Builtin_tilemap_set_mask, 2},
    {"tilemap_get_mask", Builtin_tilemap_get_mask, 1},
    {"tilemap_get_frame", Builtin_tilemap_get_frame, 1},
    {"tile_set_empty", Builtin_tile_set_empty, 1},
    {"tile_set_index", Builtin_tile_set_index, 2},
    {"tile_set_flip", Builtin_tile_set_flip, 2},
    {"tile_set_mirror", Builtin_tile_set_mirror, 2},
    {"tile_set_rotate", Builtin_tile_set_rotate, 2},
    {"tile_get_empty", Builtin_tile_get_empty, 1},
    {"tile_get_index", Builtin_tile_get_index, 1},
    {"tile_get_flip", Builtin_tile_get_flip, 1},
    {"tile_get_mirror", Builtin_tile_get_mirror, 1},
    {"tile_get_rotate", Builtin_tile_get_rotate, 1},
};

}  // namespace

// The one entry to this table from other files. No tilemap or tile data name above is known to
// scripts through this table until it has run.
void LayerBuiltins_RegisterTilemapRows() { Code_Function_RegisterRows(kTilemapRows); }
