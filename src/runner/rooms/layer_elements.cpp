/*
 * Draws the elements of a room layer, one function per kind, and decodes tile sets out of the game
 * data for tilemaps. Most kinds add the layer's offset to the element's own position. Single tiles
 * and old tilemaps share DrawTilePart, which skips parts outside the region, while new tilemaps
 * first fill a shared TileSet and then draw from it.
 */
#include "runner/rooms/layer_elements.h"

#include <algorithm>

#include "core/float_to_int.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/particle_system.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/texture_drawing.h"
#include "graphics/transform_stack.h"
#include "runner/load/game_data.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/tile_maps.h"

namespace {

// A box from (x, y) by the scaled size, ordered per axis, meets the region (edges included).
bool Meets(const IntRect& region, float x, float y, float width, float height)
{
    // A negative scale gives a negative size, so the edges are sorted first: x 100 with width -32
    // spans 68 to 100.
    const float left = std::min(x, x + width), right = std::max(x, x + width);
    const float top = std::min(y, y + height), bottom = std::max(y, y + height);
    return float(region.right) >= left && float(region.bottom) >= top && float(region.left) <= right &&
           float(region.top) <= bottom;
}

// One tile as a part of the first frame of its sprite, at its position moved by the layer.
void DrawTilePart(const IntRect& region, const ElementLayer& layer, bool visible, int32_t sprite, float x, float y,
                  int32_t left, int32_t top, int32_t width, int32_t height, float xscale, float yscale,
                  uint32_t blend, float alpha)
{
    CSprite* drawn = visible ? Sprite_Get(sprite) : nullptr;
    if (drawn == nullptr) return;
    const float px = x + layer.x, py = y + layer.y;
    // The test uses the scaled size, since that is what covers the screen. DrawPart gets the
    // unscaled part and the scales separately.
    if (!Meets(region, px, py, float(width) * xscale, float(height) * yscale)) return;
    drawn->DrawPart(0, float(left), float(top), float(width), float(height), px, py, xscale, yscale, blend, alpha);
}

// Fills the whole target: four corners of clip space under identity matrices, culling off.
void FillTarget(uint32_t blend, float alpha)
{
    Matrix world, view, projection;
    GR_D3D_GetMatrix(kMatrixWorld, world);
    GR_D3D_GetMatrix(kMatrixView, view);
    GR_D3D_GetMatrix(kMatrixProjection, projection);
    // Taken before the projection is replaced, because the restore at the end has to subtract the
    // shift that belongs to the saved matrix.
    const float shiftX = DeviceLayer_State().projectionShiftX, shiftY = DeviceLayer_State().projectionShiftY;
    const Matrix identity = Matrix_Identity();
    GR_D3D_SetMatrix(kMatrixWorld, identity);
    GR_D3D_SetMatrix(kMatrixView, identity);
    // With the shift on, the corners at -1 and 1 would miss the target's edges by a fraction. It
    // is off for this one call only, so later projections are shifted as usual.
    GR_D3D_SetHalfPixel(false);
    GR_D3D_SetMatrix(kMatrixProjection, identity);
    GR_D3D_SetHalfPixel(true);
    // Pushed before culling is changed, so the Pop at the end brings back the caller's state.
    GpuStates().Push();
    GpuStates().SetRenderState(kRsCullMode, 0);
    const uint32_t colour = Colour_PackARGBFloat(blend, alpha);
    // A game's shader gets texture coordinates running 0..1 across the target, on the white texture.
    const GRTextureHandle white = Draw_WhiteTexture();
    // The two branches use different vertex layouts: position and colour take 16 bytes, and the
    // texture coordinates add 8 to make 24. The size passed to Batch_AllocVerts must match the
    // struct written.
    if (Shaders_State().requested >= 0 && white != kNoTexture) {
        auto* v = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangleStrip, white, 24, 4));
        if (v != nullptr) {
            v[0] = {-1.0f, -1.0f, 1.0f, colour, 0.0f, 0.0f};
            v[1] = {-1.0f, 1.0f, 1.0f, colour, 0.0f, 1.0f};
            v[2] = {1.0f, -1.0f, 1.0f, colour, 1.0f, 0.0f};
            v[3] = {1.0f, 1.0f, 1.0f, colour, 1.0f, 1.0f};
        }
    } else if (auto* v = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchTriangleStrip, kBatchNoTexture, 16, 4))) {
        // The strip forms triangles from corners 0, 1, 2 and 1, 2, 3, which together cover the
        // square. Another order would leave a gap.
        v[0] = {-1.0f, -1.0f, 1.0f, colour};
        v[1] = {-1.0f, 1.0f, 1.0f, colour};
        v[2] = {1.0f, -1.0f, 1.0f, colour};
        v[3] = {1.0f, 1.0f, 1.0f, colour};
    }
    GR_D3D_SetMatrix(kMatrixWorld, world);
    GR_D3D_SetMatrix(kMatrixView, view);
    // The stored projection carries its half-pixel shift: set without it, it takes the same shift
    // again and the device gets it as before.
    projection.At(3, 0) -= shiftX;
    projection.At(3, 1) -= shiftY;
    GR_D3D_SetMatrix(kMatrixProjection, projection);
    GpuStates().Pop();
}

}  // namespace

// Without a sprite, the element is a plain colour over the whole target, and neither the region
// nor the layer's offset matters. With one, the sprite is tiled from the layer's position within
// the region, and an imageIndex of 2.9 shows frame 2.
void LayerElement_DrawBackground(const IntRect& region, const ElementLayer& layer, const BackgroundElement& element)
{
    if (!element.visible) return;
    if (CSprite* sprite = Sprite_Get(element.spriteIndex)) {
        sprite->DrawTiled(Float_ToInt32Trunc(element.imageIndex), layer.x, layer.y, element.xscale, element.yscale,
                          element.tileHorizontally, element.tileVertically, float(region.left), float(region.top),
                          float(region.right - region.left), float(region.bottom - region.top), element.blend,
                          element.alpha);
        return;
    }
    FillTarget(element.blend, element.alpha);
}

void LayerElement_DrawInstance(const IntRect&, const ElementLayer&, CInstance& instance)
{
    Room_DrawInstance(instance, true);
}

// There is no region test here. An index without a sprite draws nothing.
void LayerElement_DrawSprite(const IntRect&, const ElementLayer& layer, const SpriteElement& element)
{
    if (CSprite* sprite = Sprite_Get(element.spriteIndex))
        sprite->Draw(Float_ToInt32Trunc(element.imageIndex), element.x + layer.x, element.y + layer.y, element.xscale,
                     element.yscale, element.angle, element.blend, element.alpha);
}

// Takes no layer, so the layer's offset is not applied to the particles.
void LayerElement_DrawParticleSystem(const ParticleSystemElement& element)
{
    ParticleSystem_DrawIfAutomatic(element.systemIndex);
}

void LayerElement_DrawTile(const IntRect& region, const ElementLayer& layer, const TileElement& e)
{
    DrawTilePart(region, layer, e.visible, e.spriteIndex, e.x, e.y, e.left, e.top, e.width, e.height,
                 e.xscale, e.yscale, e.blend, e.alpha);
}

void LayerElement_DrawOldTilemap(const IntRect& region, const ElementLayer& layer, const OldTilemapElement& element)
{
    for (const OldTileBlock* block = element.first; block != nullptr; block = block->next) {
        // The count is capped at the block's capacity, so a larger count cannot read past the
        // tiles array.
        for (int32_t i = 0; i < std::min(block->count, kOldTileBlockSize); ++i) {
            const RoomTile& t = block->tiles[i];
            // The backgroundIndex of these tiles is looked up in the sprite table by DrawTilePart,
            // as for single tiles.
            DrawTilePart(region, layer, t.visible != 0, t.backgroundIndex, t.x, t.y, t.left, t.top, t.width, t.height,
                         t.xscale, t.yscale, uint32_t(t.blend), t.alpha);
        }
    }
}

void LayerElement_DrawTilemap(const IntRect& region, const ElementLayer& layer, const TilemapElement& element)
{
    // One TileSet is shared by the tilemaps of a pass and overwritten by each call, so its
    // contents hold only until the next tilemap is drawn.
    TileSet& tileSet = TileMapsPass.Get().drawn;
    if (!TileSet_FromBackground(element.tileSet, tileSet)) return;
    Tilemap_Draw(region, &tileSet, element, element.x + layer.x, element.y + layer.y, Transform_State().depth);
}

// Succeeds for any existing background, even without a tile set, in which case the sizes are 0.
// TileSet_FromBackground refuses that case.
bool TileSet_SizesOfBackground(int32_t backgroundIndex, TileSetSizes& out)
{
    const CBackgroundImage* background = Background_Get(backgroundIndex);
    if (background == nullptr) return false;
    // A background without a tile set keeps its tile-set words at 0.
    const BackgroundTileSet& words = background->tileSet;
    out = TileSetSizes{int32_t(words.fields[0]), int32_t(words.fields[1]), int32_t(words.fields[6])};
    return true;
}

// On false, out may already be partly overwritten, so callers must not use it then.
bool TileSet_FromBackground(int32_t backgroundIndex, TileSet& out)
{
    CBackgroundImage* background = Background_Get(backgroundIndex);
    if (background == nullptr || background->tileSet.tableOffset == 0) return false;
    const BackgroundTileSet& words = background->tileSet;
    out.tileWidth = int32_t(words.fields[0]);
    out.tileHeight = int32_t(words.fields[1]);
    out.borderX = int32_t(words.fields[2]);
    out.borderY = int32_t(words.fields[3]);
    out.columns = int32_t(words.fields[4]);
    out.framesPerTile = int32_t(words.fields[5]);
    out.tileCount = int32_t(words.fields[6]);
    // Checked as signed values before they are multiplied, so zero or negative counts never reach
    // the size calculation.
    if (out.framesPerTile <= 0 || out.tileCount <= 0) return false;
    const size_t entries = size_t(words.fields[5]) * size_t(words.fields[6]);
    const ByteSpan data = GameData_Span();
    // Dividing the data size avoids overflow in entries * 4, and both tests come before the
    // resize, so a bad count cannot ask for a huge table. With 2 frames and 50 tiles there are 100
    // entries, and 400 bytes must lie inside the data.
    if (entries > data.size / 4 || !data.Contains(words.tableOffset, entries * 4)) return false;
    out.tileTable.resize(entries);
    for (size_t i = 0; i < entries; ++i) data.ReadU32(words.tableOffset + i * 4, out.tileTable[i]);
    // Exactly one source is set: a page with texture -1, or a texture with a null page. The page
    // pointer refers into the background itself, so it is valid only as long as that background
    // is.
    out.texture = background->HasPage() ? -1 : background->Texture();
    out.page = background->HasPage() ? &background->page : nullptr;
    return true;
}
