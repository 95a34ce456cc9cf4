/*
 * Keeps a grid of the tiles that marked rectangles touch and builds quads over such areas. Start
 * sizes the grid, so it comes before Mark; Rectangles then turns the marks into pixel rectangles,
 * which AppendTileQuads can take together with the steps PixelPlaces::From worked out. A running
 * count and an enclosing rectangle are kept beside the tiles, so emptiness and extent need no
 * scan.
 */
#include "graphics/gl/gl_changed_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kQuadVertices = 6;
constexpr int32_t kQuadCorners = 4;
// The smallest first triangle (in pixels, twice its area) the places are worked out from.
constexpr double kLeastArea = 1.0;

}  // namespace

bool PixelPlaces::From(const PlacedCorner& a, const PlacedCorner& b, const PlacedCorner& c)
{
    // Twice the signed area: its size guards the divisions below, its sign tells which way the
    // triangle turns.
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < kLeastArea) return false;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // Solves for the two steps that lead from a's place to b's and c's. With corners (0,0),
        // (10,0), (10,10) and places -1, 1, 1 the area is 100, across is (2*10 - 2*0)/100 = 0.2
        // and down is 0.
        const double towardsB = b.place[axis] - a.place[axis], towardsC = c.place[axis] - a.place[axis];
        across[axis] = (towardsB * (c.y - a.y) - towardsC * (b.y - a.y)) / area;
        down[axis] = (towardsC * (b.x - a.x) - towardsB * (c.x - a.x)) / area;
        place[axis] = a.place[axis];
    }
    origin[0] = a.x;
    origin[1] = a.y;
    clockwise = area < 0;
    return true;
}

int32_t AppendTileQuads(const std::vector<PixelBounds>& rectangles, const PixelBounds& within, const PixelPlaces& places,
                        const TileQuadVertex& v, std::vector<uint8_t>& out, int64_t& pixels)
{
    // Corner orders of the two triangles; the second row swaps the last two of each, which
    // reverses the turn.
    static const int32_t kTurning[2][kQuadVertices] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    int32_t count = 0;
    for (const PixelBounds& rectangle : rectangles) {
        const PixelBounds r{std::max(rectangle.left, within.left), std::max(rectangle.top, within.top),
                            std::min(rectangle.right, within.right), std::min(rectangle.bottom, within.bottom)};
        if (r.Empty()) continue;
        pixels += int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
        const int32_t xs[kQuadCorners] = {r.left, r.right, r.right, r.left};
        const int32_t ys[kQuadCorners] = {r.top, r.top, r.bottom, r.bottom};
        for (const int32_t corner : kTurning[places.clockwise ? 1 : 0]) {
            const double x = double(xs[corner]), y = double(ys[corner]);
            float p[3];
            for (int32_t axis = 0; axis < 3; ++axis) p[axis] = float(places.At(axis, x, y));
            const std::size_t at = out.size();
            // The source vertex must not lie inside `out`, which may reallocate here. The copy
            // carries over every attribute not overwritten below; positionSize may be at most the
            // 12 bytes of p.
            out.insert(out.end(), v.vertex, v.vertex + v.stride);
            std::memcpy(out.data() + at + std::size_t(v.positionOffset), p, v.positionSize);
            if (v.texcoordOffset >= 0) {
                const float uv[2] = {float(x / v.width), float(y / v.height)};
                std::memcpy(out.data() + at + std::size_t(v.texcoordOffset), uv, sizeof(uv));
            }
            ++count;
        }
    }
    return count;
}

void ChangedTiles::Start(int32_t width, int32_t height, int32_t reach)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_reach = reach;
    // Rounded up, so a width of 100 gives 7 columns, the last only 4 pixels wide.
    m_columns = (m_width + kTileSize - 1) / kTileSize;
    m_rows = (m_height + kTileSize - 1) / kTileSize;
    m_tiles.assign(size_t(m_columns) * size_t(m_rows), 0);
    m_marked = 0;
    // Inside out, and so empty, until the first mark.
    m_bounds = {m_width, m_height, 0, 0};
}

void ChangedTiles::Mark(const PixelBounds& b)
{
    // Tested before widening, which would give an empty rectangle an area.
    if (b.Empty()) return;
    const int32_t left = std::max(b.left - m_reach, 0), top = std::max(b.top - m_reach, 0);
    const int32_t right = std::min(b.right + m_reach, m_width), bottom = std::min(b.bottom + m_reach, m_height);
    if (right <= left || bottom <= top) return;
    UniteBounds(m_bounds, {left, top, right, bottom});
    // Right and bottom are exclusive, hence the -1: a rectangle ending at 32 touches tiles 0 and
    // 1, not 2.
    for (int32_t row = top / kTileSize; row <= (bottom - 1) / kTileSize; ++row)
        for (int32_t column = left / kTileSize; column <= (right - 1) / kTileSize; ++column) {
            uint8_t& tile = m_tiles[size_t(row) * size_t(m_columns) + size_t(column)];
            // Counted on its first mark only, so that All() can compare with the number of tiles.
            m_marked += tile == 0 ? 1 : 0;
            tile = 1;
        }
}

PixelBounds ChangedTiles::TileBounds(int32_t column, int32_t row) const
{
    return {column * kTileSize, row * kTileSize, std::min((column + 1) * kTileSize, m_width),
            std::min((row + 1) * kTileSize, m_height)};
}

void ChangedTiles::Rectangles(std::vector<PixelBounds>& out) const
{
    // The trim below also cuts the partial tiles at the target's edge: a mark from 5 to 20 takes
    // tiles 0 and 1, 0 to 32, and comes out as 5 to 20 again.
    TileRectangles(0, m_columns, 0, m_rows, [this](int32_t column, int32_t row) { return At(column, row); }, out);
    // In pixels; those beyond every rectangle marked are not needed.
    for (PixelBounds& b : out)
        b = {std::max(b.left * kTileSize, m_bounds.left), std::max(b.top * kTileSize, m_bounds.top),
             std::min(b.right * kTileSize, m_bounds.right), std::min(b.bottom * kTileSize, m_bounds.bottom)};
}

// Counts whole tiles, cut at the target's edge but not to the marked bounds, so it can exceed the
// area Rectangles gives.
int64_t ChangedTiles::Pixels() const
{
    int64_t pixels = 0;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column)
            if (At(column, row)) {
                const PixelBounds b = TileBounds(column, row);
                pixels += int64_t(b.right - b.left) * int64_t(b.bottom - b.top);
            }
    return pixels;
}
