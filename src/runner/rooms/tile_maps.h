#pragma once
// Tile maps: grids of cells, each a 32-bit tile data word, drawn from a tile set. A tile set is a
// background whose image is a grid of image cells, each (tile width + 2 x border) wide and high with
// the tile one border in; its tile table names, for each tile and animation frame, the image cell
// shown. Where the tile set's image allows it (its own texture, or an untrimmed, unscaled page
// image) a map is drawn cell by cell straight into the batcher, only over the cells the view region
// can show; otherwise each tile is drawn as a part of the image.
#include <cstdint>
#include <vector>

#include "core/memory_manager_allocator.h"
#include "core/pass_slot.h"

#include "graphics/device_layer.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_pages.h"

// Tile data word: bits 0-18 the tile index (0 empty), 28 mirror, 29 flip, 30 turn 90 degrees
// clockwise; bit 31 is not part of the tile and the default global mask removes it.
constexpr uint32_t kTileIndexMask = 0x7FFFF;
constexpr uint32_t kTileMirror = 1u << 28;
constexpr uint32_t kTileFlip = 1u << 29;
constexpr uint32_t kTileRotate = 1u << 30;
constexpr uint32_t kDefaultGlobalTileMask = 0x7FFFFFFF;

struct TileSet {
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t columns = 1;
    int32_t framesPerTile = 1;
    int32_t tileCount = 0;
    // tileCount x framesPerTile entries: the image cell of (tile, frame) at tile x framesPerTile + frame.
    std::vector<uint32_t> tileTable;
    // The image: a texture-table texture of its own (made at run time), or an image on a texture page.
    int32_t texture = -1;
    TexturePageEntry* page = nullptr;
};

struct TileTexCoords {
    GRTextureHandle texture = kNoTexture;
    float sOffset = 0.0f, tOffset = 0.0f;   // of image cell 0's tile
    float sStep = 0.0f, tStep = 0.0f;       // from one image cell to the next
    float tileS = 0.0f, tileT = 0.0f;       // a tile's size
    float scaleX = 1.0f, scaleY = 1.0f;     // source pixels per image pixel
    bool fastPath = false;
};
// False when the tile set's image has no texture (nothing can be drawn).
bool Tileset_GetTexCoords(const TileSet& tileSet, TileTexCoords& out);

// A map's cells come from the memory manager, tagged by whoever makes them.
using TilemapCells = std::vector<uint32_t, MemoryManagerAllocator<uint32_t>>;

struct TilemapElement {
    int32_t tileSet = -1;   // a background index
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;      // in cells
    int32_t height = 0;
    int32_t frame = 0;      // the animation frame
    uint32_t mask = 0xFFFFFFFFu;
    TilemapCells cells;     // width x height words, row by row
};

// The mask every tile map cell and drawn tile is read through; the game pass's member.
struct TileMapState {
    uint32_t globalMask = kDefaultGlobalTileMask;
    // Tile sets read from their backgrounds, kept from call to call so that a warm frame makes no
    // tile table: the one the room's tile maps draw with, and the one the tile map built-ins read.
    TileSet drawn;
    TileSet read;
};
extern constinit PassSlot<TileMapState> TileMapsPass;
uint32_t Tilemap_GetGlobalMask();
void Tilemap_SetGlobalMask(uint32_t mask);

// Draws the map with its top-left at (x, y) and depth `depth` through the tile set (null or one
// without a texture draws nothing). A tile index at or above the tile set's tile count, like an
// empty one, draws nothing.
void Tilemap_Draw(const IntRect& region, const TileSet* tileSet, const TilemapElement& element, float x, float y,
                  float depth);
// One tile at (x, y): the frame is taken modulo the frames per tile; nothing for an empty index or
// an image cell of 0. Not culled.
void Tile_Draw(const TileSet* tileSet, uint32_t data, int32_t frame, float x, float y, float depth);
