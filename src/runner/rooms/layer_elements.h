#pragma once
// The drawers of a layer's elements by kind: backgrounds (a sprite tiled over the view, or the
// whole target filled with a colour), instances, sprites, single tiles and the old tile blocks (parts
// of sprites, drawn where they meet the view region), and tile maps through their tile set. A layer
// moves everything on it by its offsets; the element records hold only what drawing reads. A
// particle-system element draws its system where the system itself says.
#include <cstdint>
#include <vector>

#include "graphics/device_layer.h"
#include "runner/rooms/room.h"
#include "runner/rooms/tile_maps.h"

class CInstance;

struct ElementLayer {
    float x = 0.0f;   // offsets added to every element's position
    float y = 0.0f;
};

struct BackgroundElement {
    bool visible = true;
    int32_t spriteIndex = -1;
    bool tileHorizontally = false;
    bool tileVertically = false;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint32_t blend = 0xFFFFFF;   // blue-green-red
    float alpha = 1.0f;
    float imageIndex = 0.0f;
};

struct SpriteElement {
    int32_t spriteIndex = -1;
    float imageIndex = 0.0f;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct TileElement {
    bool visible = true;
    int32_t spriteIndex = -1;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    int32_t left = 0;   // the part of the sprite's first frame
    int32_t top = 0;
};

// A particle system on a layer: the system the element stands for.
struct ParticleSystemElement {
    int32_t systemIndex = -1;
};

// The old tile maps: blocks of up to 32 tiles, each naming a sprite by its background index.
constexpr int32_t kOldTileBlockSize = 32;
// Blocks come from the tile-block pool and are linked in the element's list (or the pool's free list).
struct OldTileBlock {
    RoomTile tiles[kOldTileBlockSize];
    int32_t count = 0;
    OldTileBlock* next = nullptr;
    OldTileBlock* previous = nullptr;
};
struct OldTilemapElement {
    OldTileBlock* first = nullptr;
    OldTileBlock* last = nullptr;
    int32_t count = 0;

    bool Empty() const { return first == nullptr; }
    void Append(OldTileBlock* block)
    {
        block->previous = last;
        block->next = nullptr;
        (last != nullptr ? last->next : first) = block;
        last = block;
        ++count;
    }
};

void LayerElement_DrawBackground(const IntRect& region, const ElementLayer& layer, const BackgroundElement& element);
void LayerElement_DrawInstance(const IntRect& region, const ElementLayer& layer, CInstance& instance);
void LayerElement_DrawSprite(const IntRect& region, const ElementLayer& layer, const SpriteElement& element);
void LayerElement_DrawTile(const IntRect& region, const ElementLayer& layer, const TileElement& element);
// The element's particle system, when it has automatic draw (it keeps its own position).
void LayerElement_DrawParticleSystem(const ParticleSystemElement& element);
void LayerElement_DrawOldTilemap(const IntRect& region, const ElementLayer& layer, const OldTilemapElement& element);
// The tile map at the element's position moved by the layer, at the current draw depth, through the
// background its tile set names.
void LayerElement_DrawTilemap(const IntRect& region, const ElementLayer& layer, const TilemapElement& element);

// The tile set of a background of the game data (its tile-set words and tile table); false when the
// background does not exist or carries no tile set.
bool TileSet_FromBackground(int32_t backgroundIndex, TileSet& out);
// The tile size and tile count of a background's tile set, all 0 when it carries none; false only
// when the background does not exist. The tile map built-ins test cells and pixels against these.
struct TileSetSizes {
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t tileCount = 0;
};
bool TileSet_SizesOfBackground(int32_t backgroundIndex, TileSetSizes& out);
