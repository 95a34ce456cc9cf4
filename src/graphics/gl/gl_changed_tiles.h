#pragma once
// The pixels of a target that a list of changed draws can reach, as square tiles. Thin outlines
// drifting all over a surface reach a small part of it, but one rectangle around them is nearly
// all of it; the tiles their pieces touch are what can differ, and the rest is kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A rectangle of window pixels, right and bottom exclusive; empty when right <= left or bottom <= top.
struct PixelBounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};
// Widens `into` to take in `b` (an empty `b` adds nothing).
void UniteBounds(PixelBounds& into, const PixelBounds& b);

// Rectangles of tiles (in tile units) covering the tiles of columns [c0, c1) and rows [r0, r1)
// that `take` chooses: the runs along each row, each joined to the same run on the row before.
template <typename Take>
void TileRectangles(int32_t c0, int32_t c1, int32_t r0, int32_t r1, Take take, std::vector<PixelBounds>& out)
{
    out.clear();
    // out[open, rowStart) end on the row before, in the order of their left sides.
    std::size_t open = 0;
    for (int32_t row = r0; row < r1; ++row) {
        const std::size_t rowStart = out.size();
        std::size_t searched = open;
        for (int32_t column = c0; column < c1;) {
            if (!take(column, row)) {
                ++column;
                continue;
            }
            const int32_t start = column;
            while (column < c1 && take(column, row)) ++column;
            while (searched < rowStart && out[searched].left < start) ++searched;
            if (searched < rowStart && out[searched].left == start && out[searched].right == column) {
                // Moved behind this row's others, so that those still open stay together, in order.
                PixelBounds joined = out[searched];
                joined.bottom = row + 1;
                out[searched++] = {};
                out.push_back(joined);
            } else {
                out.push_back({start, row, column, row + 1});
            }
        }
        open = rowStart;
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const PixelBounds& b) { return b.Empty(); }), out.end());
}

class ChangedTiles {
public:
    // The side of a tile in pixels: a held select's drifting outlines reach some 40% of the window
    // in tiles of 16, 60% in tiles of 32 and 75% in tiles of 64.
    static constexpr int32_t kTileSize = 16;

    // No tile marked, over a target of `width` x `height`; each rectangle marked later is widened
    // by `reach` pixels first (the texels a filter may blend in). The storage is kept from use to use.
    void Start(int32_t width, int32_t height, int32_t reach = 0);
    // Marks every tile `b` (widened) reaches, within the target.
    void Mark(const PixelBounds& b);
    bool Empty() const { return m_marked == 0; }
    bool All() const { return m_marked == int32_t(m_tiles.size()); }
    int32_t Marked() const { return m_marked; }
    // The rectangle around every rectangle marked (widened, within the target; empty: none).
    PixelBounds Bounds() const { return m_bounds.Empty() ? PixelBounds{} : m_bounds; }
    // The marked tiles as rectangles that do not overlap, each within Bounds(): a row's runs of
    // marked tiles, joined with the run of the same span in the row above.
    void Rectangles(std::vector<PixelBounds>& out) const;
    // The pixels of the marked tiles, within the target.
    int64_t Pixels() const;

private:
    bool At(int32_t column, int32_t row) const { return m_tiles[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)] != 0; }
    PixelBounds TileBounds(int32_t column, int32_t row) const;
    int32_t m_width = 0, m_height = 0, m_reach = 0, m_columns = 0, m_rows = 0, m_marked = 0;
    std::vector<uint8_t> m_tiles;
    PixelBounds m_bounds;
};

// A corner of a flat quad: where it lies in pixels, and its place as the vertex gives it.
struct PlacedCorner {
    double x = 0, y = 0;
    double place[3] = {};
};

// The place a flat quad gives each pixel, worked out from its first triangle: a corner's place,
// plus a step for each pixel across and down.
struct PixelPlaces {
    double origin[2] = {}, place[3] = {}, across[3] = {}, down[3] = {};
    bool clockwise = false;   // the first triangle turns clockwise on the screen
    // False when the triangle is too small to work the steps out from.
    bool From(const PlacedCorner& a, const PlacedCorner& b, const PlacedCorner& c);
    double At(int32_t axis, double x, double y) const
    {
        return place[axis] + across[axis] * (x - origin[0]) + down[axis] * (y - origin[1]);
    }
};

// The vertex a quad over tiles is made of: every corner a copy of it but for its place and, where
// texcoordOffset is not negative, its texture coordinate (the corner's pixel over width x height).
struct TileQuadVertex {
    const uint8_t* vertex = nullptr;
    std::size_t stride = 0;
    int32_t positionOffset = 0;
    std::size_t positionSize = 0;
    int32_t texcoordOffset = -1;
    int32_t width = 1, height = 1;
};

// Appends to `out` a quad (two triangles, turning as `places` does, so culling takes them alike)
// over each of `rectangles` clipped to `within`; neighbouring quads share the very corners, so every
// pixel is drawn once. Gives the vertices appended, and adds the pixels covered to `pixels`.
int32_t AppendTileQuads(const std::vector<PixelBounds>& rectangles, const PixelBounds& within, const PixelPlaces& places,
                        const TileQuadVertex& v, std::vector<uint8_t>& out, int64_t& pixels);
