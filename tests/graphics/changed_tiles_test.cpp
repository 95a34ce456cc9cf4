// The tiles a list of changed draws reaches, and the rectangles they are made again through: every
// pixel of a marked tile within the marks' bounds in exactly one rectangle, no other pixel.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/gl/gl_changed_tiles.h"

namespace {

constexpr int32_t kTile = ChangedTiles::kTileSize;

struct TilesCase {
    const char* name;
    int32_t width, height, reach;
    std::vector<PixelBounds> marks;
    int32_t marked;        // tiles
    int64_t pixels;        // their pixels within the target
    PixelBounds bounds;    // around the marks, widened and within the target
    size_t rectangles;
};

const TilesCase kTilesCases[] = {
    {"nothing marked", 100, 60, 0, {}, 0, 0, {}, 0},
    {"an empty rectangle marks nothing", 100, 60, 0, {{10, 10, 10, 20}}, 0, 0, {}, 0},
    {"one pixel", 100, 60, 0, {{3, 4, 4, 5}}, 1, int64_t(kTile) * kTile, {3, 4, 4, 5}, 1},
    {"one pixel widened over a tile's edge", 100, 60, 1, {{kTile, 4, kTile + 1, 5}}, 2, 2 * int64_t(kTile) * kTile,
     {kTile - 1, 3, kTile + 2, 6}, 1},
    {"two far corners: two rectangles, not the target", 100, 60, 0, {{0, 0, 2, 2}, {98, 58, 100, 60}}, 2,
     int64_t(kTile) * kTile + int64_t(100 - 6 * kTile) * (60 - 3 * kTile), {0, 0, 100, 60}, 2},
    {"the last column and row are cut at the target's side", 100, 60, 0, {{97, 0, 100, 60}}, 4,
     int64_t(100 - 6 * kTile) * 60, {97, 0, 100, 60}, 1},
    {"a column of tiles is one rectangle", 100, 60, 0, {{20, 0, 21, 60}}, 4, int64_t(kTile) * 60, {20, 0, 21, 60}, 1},
    {"an L: a run, then a narrower run below", 100, 60, 0, {{0, 0, 3 * kTile, 1}, {0, kTile, 1, kTile + 1}}, 4,
     4 * int64_t(kTile) * kTile, {0, 0, 3 * kTile, kTile + 1}, 2},
    {"a ring of tiles around an unmarked one", 3 * kTile, 3 * kTile, 0,
     {{0, 0, 3 * kTile, 1}, {0, 2 * kTile, 3 * kTile, 2 * kTile + 1}, {0, kTile, 1, kTile + 1},
      {2 * kTile, kTile, 2 * kTile + 1, kTile + 1}},
     8, 8 * int64_t(kTile) * kTile, {0, 0, 3 * kTile, 2 * kTile + 1}, 4},
    {"marks off the target", 100, 60, 2, {{-50, -50, -3, -3}, {200, 10, 300, 20}}, 0, 0, {}, 0},
};

TEST(ChangedTilesTest, RectanglesCoverTheMarkedTilesOnce)
{
    ChangedTiles tiles;
    std::vector<PixelBounds> rectangles;
    for (const TilesCase& c : kTilesCases) {
        SCOPED_TRACE(c.name);
        tiles.Start(c.width, c.height, c.reach);
        for (const PixelBounds& mark : c.marks) tiles.Mark(mark);
        EXPECT_EQ(tiles.Marked(), c.marked);
        EXPECT_EQ(tiles.Empty(), c.marked == 0);
        EXPECT_EQ(tiles.Pixels(), c.pixels);
        const PixelBounds b = tiles.Bounds();
        EXPECT_EQ(b.left, c.bounds.left);
        EXPECT_EQ(b.top, c.bounds.top);
        EXPECT_EQ(b.right, c.bounds.right);
        EXPECT_EQ(b.bottom, c.bounds.bottom);
        tiles.Rectangles(rectangles);
        EXPECT_EQ(rectangles.size(), c.rectangles);
        // Each pixel of the target in as many rectangles as its tile is marked (once or never).
        std::vector<int32_t> covered(size_t(c.width) * size_t(c.height), 0);
        for (const PixelBounds& r : rectangles) {
            ASSERT_FALSE(r.Empty());
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.width && r.bottom <= c.height);
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.right; ++x) ++covered[size_t(y) * size_t(c.width) + size_t(x)];
        }
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                bool marked = false;
                for (const PixelBounds& m : c.marks) {
                    const PixelBounds w{m.left - c.reach, m.top - c.reach, m.right + c.reach, m.bottom + c.reach};
                    marked = marked || (!m.Empty() && x / kTile >= w.left / kTile && x / kTile <= (w.right - 1) / kTile &&
                                        y / kTile >= w.top / kTile && y / kTile <= (w.bottom - 1) / kTile &&
                                        w.right > 0 && w.bottom > 0 && w.left < c.width && w.top < c.height);
                }
                const bool within = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
                ASSERT_EQ(covered[size_t(y) * size_t(c.width) + size_t(x)], marked && within ? 1 : 0)
                    << "at " << x << ", " << y;
            }
    }
    tiles.Start(100, 60);
    tiles.Mark({0, 0, 100, 60});
    EXPECT_TRUE(tiles.All());
    EXPECT_EQ(tiles.Pixels(), 100 * 60);
    tiles.Rectangles(rectangles);
    ASSERT_EQ(rectangles.size(), 1u) << "every tile: the target";
    EXPECT_EQ(rectangles[0].right - rectangles[0].left, 100);
    EXPECT_EQ(rectangles[0].bottom - rectangles[0].top, 60);
}

}  // namespace
