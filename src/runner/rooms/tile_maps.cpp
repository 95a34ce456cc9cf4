/*
 * Turns tile data words into textured quads, for a whole map or for a single tile. Both drawing
 * calls have Drawable check the tile set and fill in its texture coordinates, then mask each word
 * and look up its image cell. The fastPath flag then picks the route: six vertices written
 * straight into the batcher, or a general draw of a part of the image. The global mask kept in
 * TileMapsPass applies on both routes.
 */
#include "runner/rooms/tile_maps.h"

#include <algorithm>

#include "core/float_to_int.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"

namespace {


constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kDegreesToRadiansForDrawers = 3.1415927f / 180.0f;

// For each mirror, flip and turn (index mirror x 4 + flip x 2 + turn), which edge each corner's
// texture coordinates take: bit 0 the right edge (s1), bit 1 the bottom edge (t1); corners in the
// order top-left, top-right, bottom-left, bottom-right.
constexpr uint8_t kCornerEdges[8][4] = {
    {0, 1, 2, 3},   // plain
    {2, 0, 3, 1},   // turned
    {2, 3, 0, 1},   // flipped
    {0, 2, 1, 3},   // flipped and turned
    {1, 0, 3, 2},   // mirrored
    {3, 1, 2, 0},   // mirrored and turned
    {3, 2, 1, 0},   // mirrored and flipped
    {1, 3, 0, 2},   // mirrored, flipped and turned
};

// The image cell of a tile data word in the animation frame, 0 for none.
uint32_t ImageCell(const TileSet& set, uint32_t word, int32_t frame)
{
    // With 2 frames per tile, tile 3 in frame 1 reads entry 3 x 2 + 1 = 7. The caller keeps the
    // frame below framesPerTile, since a larger one would land in the next tile's entries. The
    // size check covers a table shorter than the counts promise.
    const uint32_t index = word & kTileIndexMask;
    if (index == 0 || index >= uint32_t(set.tileCount)) return 0;
    const size_t entry = size_t(index) * size_t(set.framesPerTile) + size_t(frame);
    return entry < set.tileTable.size() ? set.tileTable[entry] : 0;
}

// The row of kCornerEdges for the word: a mirrored and turned tile gives 4 + 1 = 5.
int32_t Orientation(uint32_t word)
{
    return ((word & kTileMirror) ? 4 : 0) + ((word & kTileFlip) ? 2 : 0) + ((word & kTileRotate) ? 1 : 0);
}

// Six vertices of the tile (x0, y0) to (x0 + tile width, y0 + tile height): the triangles
// top-left, top-right, bottom-left and bottom-left, top-right, bottom-right.
void WriteTile(BatchVertex24* v, const TileSet& set, const TileTexCoords& tc, uint32_t word, uint32_t cell, float x0,
               float y0, float depth)
{
    const float x1 = x0 + float(set.tileWidth), y1 = y0 + float(set.tileHeight);
    // Cells are numbered row by row: with 4 columns, cell 11 is column 3, row 2.
    const float s0 = float(cell % uint32_t(set.columns)) * tc.sStep + tc.sOffset;
    const float t0 = float(cell / uint32_t(set.columns)) * tc.tStep + tc.tOffset;
    const float s[2] = {s0, s0 + tc.tileS};
    const float t[2] = {t0, t0 + tc.tileT};
    const uint8_t* edges = kCornerEdges[Orientation(word)];
    const float px[4] = {x0, x1, x0, x1};
    const float py[4] = {y0, y0, y1, y1};
    BatchVertex24 corner[4];
    // The turned row starts with 2, so the top-left corner takes s0 and t1, the image's
    // bottom-left, which is a clockwise quarter turn.
    for (int i = 0; i < 4; ++i) corner[i] = {px[i], py[i], depth, kWhite, s[edges[i] & 1], t[edges[i] >> 1]};
    v[0] = corner[0];
    v[1] = corner[1];
    v[2] = corner[2];
    v[3] = corner[2];
    v[4] = corner[1];
    v[5] = corner[3];
}

// The tile drawn as a part of the tile set's image, mirrored, flipped and turned about its centre.
void DrawTilePart(const TileSet& set, const TileTexCoords& tc, uint32_t word, uint32_t cell, float x, float y)
{
    const float sx = tc.scaleX, sy = tc.scaleY;
    const float tw = float(set.tileWidth), th = float(set.tileHeight);
    const float column = float(cell % uint32_t(set.columns)), row = float(cell / uint32_t(set.columns));
    // Measured in source pixels, with a border on both sides of each tile: at width 16, border 2
    // and scale 1, column 3 starts at 3 x 20 + 2 = 62.
    const float left = column * (tw * sx + 2.0f * float(set.borderX) * sx) + float(set.borderX) * sx;
    const float top = row * (th * sy + 2.0f * float(set.borderY) * sy) + float(set.borderY) * sy;
    const float xs = (word & kTileMirror) ? -1.0f : 1.0f;
    const float ys = (word & kTileFlip) ? -1.0f : 1.0f;
    const bool rotate = (word & kTileRotate) != 0;
    const float hw = tw / 2.0f, hh = th / 2.0f;
    // Moves the draw position to the corner where the image's own top-left ends up, so that the
    // result still fills the cell at (x, y). For a 16 x 16 tile, mirroring gives offset (16, 0)
    // and turning alone also gives (16, 0). When turned, the image's x axis runs down the screen,
    // so mirror feeds offsetY and flip feeds offsetX.
    const float offsetX = rotate ? hh + hh * ys : hw - hw * xs;
    const float offsetY = rotate ? hw - hw * xs : hh - hh * ys;
    const float angle = (rotate ? -90.0f : 0.0f) * kDegreesToRadiansForDrawers;
    if (set.page != nullptr) {
        // The part is tw x sx source pixels wide, so dividing the draw scale by sx brings the tile
        // back to tw on screen; the sign carries the mirror or flip.
        TexturePage_DrawGeneral(set.page, left, top, tw * sx, th * sy, x + offsetX, y + offsetY, xs / sx, ys / sy,
                                angle, kWhite, kWhite, kWhite, kWhite, 1.0f);
    } else {
        Texture_DrawGeneral(set.texture, left, top, tw * sx, th * sy, x + offsetX, y + offsetY, xs / sx, ys / sy,
                            angle, kWhite, kWhite, kWhite, kWhite, 1.0f);
    }
}

// Past this check the tile size, columns and framesPerTile are above zero, which the divisions and
// the modulo in the drawing code rely on.
bool Drawable(const TileSet* set, TileTexCoords& tc)
{
    return set != nullptr && set->tileWidth > 0 && set->tileHeight > 0 && set->columns > 0 &&
           set->framesPerTile > 0 && Tileset_GetTexCoords(*set, tc);
}

}  // namespace

// True with fastPath unset means the image can be drawn, but only part by part; the texture and
// scales are then filled in and the offsets and steps stay 0.
bool Tileset_GetTexCoords(const TileSet& set, TileTexCoords& out)
{
    out = TileTexCoords{};
    if (set.page == nullptr) {
        // Measured in the texture's own size: it can be the image's rounded up to a power of two,
        // and fractions of the image's size would pick the wrong part of a texture larger than it.
        const TextureTableEntry* entry = Texture_Entry(set.texture);
        if (entry == nullptr || entry->texture == kNoTexture) return false;
        out.texture = entry->texture;
        // For a texture 256 wide, a 16-wide tile with border 2 gives tileS 16/256, sOffset 2/256
        // and sStep 20/256.
        out.tileS = float(set.tileWidth) * entry->inverseWidth;
        out.tileT = float(set.tileHeight) * entry->inverseHeight;
        out.sOffset = float(set.borderX) * entry->inverseWidth;
        out.tOffset = float(set.borderY) * entry->inverseHeight;
        out.sStep = 2.0f * out.sOffset + out.tileS;
        out.tStep = 2.0f * out.tOffset + out.tileT;
        out.fastPath = true;
        return true;
    }
    const TexturePageEntry& page = *set.page;
    const TextureTableEntry* entry = Texture_Entry(page.texture);
    if (entry == nullptr || entry->texture == kNoTexture) return false;
    out.texture = entry->texture;
    // A zero frame size falls back to scale 1 instead of dividing by zero.
    out.scaleX = page.frameWidth != 0 ? float(page.sourceWidth) / float(page.frameWidth) : 1.0f;
    out.scaleY = page.frameHeight != 0 ? float(page.sourceHeight) / float(page.frameHeight) : 1.0f;
    // A trimmed image does not cover its whole frame, so the cell grid cannot be laid straight
    // over its source rectangle. A scaled one can still take the fast path, because the scale is
    // worked into the offsets and steps below.
    const bool trimmed = page.targetX != 0 || page.targetY != 0 || page.targetWidth != page.frameWidth ||
                         page.targetHeight != page.frameHeight;
    if (trimmed) return true;
    const float texelS = entry->inverseWidth, texelT = entry->inverseHeight;
    out.tileS = float(set.tileWidth) * texelS * out.scaleX;
    out.tileT = float(set.tileHeight) * texelT * out.scaleY;
    const float borderS = float(set.borderX) * texelS * out.scaleX;
    const float borderT = float(set.borderY) * texelT * out.scaleY;
    // The image starts at sourceX, sourceY on the page, so its cells are counted from there and
    // not from the texture's corner.
    out.sOffset = float(page.sourceX) * texelS + borderS;
    out.tOffset = float(page.sourceY) * texelT + borderT;
    out.sStep = 2.0f * borderS + out.tileS;
    out.tStep = 2.0f * borderT + out.tileT;
    out.fastPath = true;
    return true;
}

uint32_t Tilemap_GetGlobalMask() { return TileMapsPass.Get().globalMask; }

void Tilemap_SetGlobalMask(uint32_t mask) { TileMapsPass.Get().globalMask = mask; }

void Tilemap_Draw(const IntRect& region, const TileSet* set, const TilemapElement& element, float x, float y,
                  float depth)
{
    TileTexCoords tc;
    if (!Drawable(set, tc)) return;
    // A bit must be set in both masks to reach the tile, so either one can suppress an index or
    // orientation bit.
    const uint32_t mask = element.mask & TileMapsPass.Get().globalMask;
    const int32_t frame = element.frame;
    // A frame out of range draws nothing here, whereas Tile_Draw wraps it.
    if (frame < 0 || frame >= set->framesPerTile) return;
    // Guards the row x width + column indexing below; the product is taken in size_t so that large
    // dimensions do not overflow int32_t.
    if (element.width <= 0 || element.height <= 0 ||
        element.cells.size() < size_t(element.width) * size_t(element.height))
        return;
    const int32_t tw = set->tileWidth, th = set->tileHeight;
    // On this route the region is not consulted: every non-empty cell is drawn.
    if (!tc.fastPath) {
        for (int32_t row = 0; row < element.height; ++row) {
            for (int32_t column = 0; column < element.width; ++column) {
                const uint32_t word = element.cells[size_t(row) * size_t(element.width) + size_t(column)] & mask;
                const uint32_t cell = ImageCell(*set, word, frame);
                if (cell != 0) DrawTilePart(*set, tc, word, cell, x + float(column * tw), y + float(row * th));
            }
        }
        return;
    }
    const int32_t originX = Float_ToInt32Trunc(x), originY = Float_ToInt32Trunc(y);
    // With 16-wide tiles and origin 0, a region from 40 to 100 gives first column 40 / 16 = 2 and
    // end column 116 / 16 = 7, so columns 2 to 6 are visited. The end is exclusive, and the added
    // tile width keeps the partly shown last column.
    const int32_t firstColumn = std::max(0, (region.left - originX) / tw);
    const int32_t endColumn = std::min(element.width, (region.right - originX + tw) / tw);
    const int32_t firstRow = std::max(0, (region.top - originY) / th);
    const int32_t endRow = std::min(element.height, (region.bottom - originY + th) / th);
    if (firstColumn >= endColumn || firstRow >= endRow) return;
    // Cells not yet visited, counting the current one. It drops in the loop's increment, so
    // skipped empty cells count too, and it is an upper bound on the quads still needed.
    int64_t unvisited = int64_t(endColumn - firstColumn) * int64_t(endRow - firstRow);
    constexpr int64_t kQuadsPerRequest = kBatchMaxVertices / 6;
    BatchVertex24* vertices = nullptr;
    int64_t room = 0;   // quads left in the current request
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column, --unvisited) {
            const uint32_t word = element.cells[size_t(row) * size_t(element.width) + size_t(column)] & mask;
            const uint32_t cell = ImageCell(*set, word, frame);
            if (cell == 0) continue;
            if (room == 0) {
                // If 7 cells are left at the first non-empty one, up to 7 quads (42 vertices) are
                // requested, within the batch limit.
                room = std::min(kQuadsPerRequest, unvisited);
                vertices = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, tc.texture, 24, int32_t(room * 6)));
                // No vertices to be had: the rest of the map is given up.
                if (vertices == nullptr) return;
            }
            WriteTile(vertices, *set, tc, word, cell, x + float(column * tw), y + float(row * th), depth);
            vertices += 6;
            --room;
        }
    }
    // Empty cells leave the end of the last request unused, and it is handed back. If 5 of 7 quads
    // were written, 12 vertices return. Earlier requests were filled completely, since a new one
    // is made only when room reaches 0.
    if (room > 0) Batch_Unalloc(int32_t(room * 6));
}

void Tile_Draw(const TileSet* set, uint32_t data, int32_t frame, float x, float y, float depth)
{
    TileTexCoords tc;
    if (!Drawable(set, tc)) return;
    // The remainder keeps the sign of the frame, so with 4 frames, -1 stays -1 and the next line
    // makes it 3.
    frame %= set->framesPerTile;
    if (frame < 0) frame += set->framesPerTile;
    const uint32_t word = data & TileMapsPass.Get().globalMask;
    const uint32_t cell = ImageCell(*set, word, frame);
    if (cell == 0) return;
    if (!tc.fastPath) {
        DrawTilePart(*set, tc, word, cell, x, y);
        return;
    }
    auto* vertices = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, tc.texture, 24, 6));
    if (vertices != nullptr) WriteTile(vertices, *set, tc, word, cell, x, y, depth);
}
