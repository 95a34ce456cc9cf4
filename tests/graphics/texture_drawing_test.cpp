// Texture and texture-page quads through the batcher, read back pixel by pixel: a 2x2 checker drawn
// plain, stretched, scaled, in part, with corner colours and tiled; trimmed borders and zero sizes;
// the geometry of the Part and General drawers' cuts and angle thresholds; corner ids; the plain
// quads and parts written for runs, byte for byte those of the drawers; and the texture table's
// entries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/texture_drawing.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "graphics/user_primitive.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::ReadFrame;

// Colours as read back, 0xAARRGGBB. The drawers take script colours with red and blue the other
// way round, so a red tint is written 0x0000FF below.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr uint32_t kMagenta = 0xFFFF00FF, kClear = 0x00000000;

// An 8 x 8 page of magenta with a 2 x 2 checker at (2, 2): red, green / blue, white.
std::vector<uint32_t> CheckerPage()
{
    // Magenta surrounds the checker so that a drawer reading even one texel too far shows a colour
    // that belongs to no checker pixel. A texel's index is y * 8 + x, so red at (2, 2) is 18.
    std::vector<uint32_t> page(64, kMagenta);
    page[2 * 8 + 2] = kRed;
    page[2 * 8 + 3] = kGreen;
    page[3 * 8 + 2] = kBlue;
    page[3 * 8 + 3] = kWhite;
    return page;
}

// Gives each test the checker twice: as a texture index for the Texture_ drawers and as an entry
// of that page for the TexturePage_ drawers.
class TextureDrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        // Without filtering each pixel takes one texel unmixed, which is what allows exact colour
        // checks.
        GR_D3D_SetTextureInterpolation(false);
        // One unit of the view is one pixel, so the coordinates in the tests are pixel positions.
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        const std::vector<uint32_t> pixels = CheckerPage();
        page = Texture_CreateFromPixels(8, 8, reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4);
        // In order: the source's corner and size on the page, the target's offset and size within
        // the frame, the frame's size, and the texture index. Here nothing is trimmed.
        checker = TexturePageEntry{2, 2, 2, 2, 0, 0, 2, 2, 2, 2, int16_t(page)};
    }


    // The checker's four pixels with their top-left at (x, y), each `size` pixels square.
    static void ExpectChecker(const pixel_test::Frame& frame, int32_t x, int32_t y, int32_t size = 1)
    {
        // Row by row: i % 2 is the column and i / 2 the row. With a size of 2 at (20, 4), white,
        // the fourth, starts at (22, 6).
        const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t dy = 0; dy < size; ++dy)
                for (int32_t dx = 0; dx < size; ++dx)
                    EXPECT_TRUE(PixelIs(frame, x + (i % 2) * size + dx, y + (i / 2) * size + dy, colours[i]));
    }

    // Looks into the batch that is still open, so it has to be read before the batch is flushed or
    // given back.
    const BatchVertex24* Vertices() const { return reinterpret_cast<const BatchVertex24*>(Batch_OpenVertices()); }

    // Set by SetUp; -1 names no texture.
    int32_t page = -1;
    TexturePageEntry checker;
};

TEST_F(TextureDrawingTest, ACheckerDrawnAt4And4ReadsBackExactly)
{
    EXPECT_TRUE(TexturePage_Draw(&checker, 4, 4));
    const pixel_test::Frame frame = Drawn();
    ExpectChecker(frame, 4, 4);
    // The nearest pixels outside the 2 x 2 square: left, right, above, below and two of the
    // diagonal ones.
    for (auto [x, y] : {std::pair{3, 4}, {6, 4}, {4, 3}, {4, 6}, {6, 6}, {3, 3}})
        EXPECT_TRUE(PixelIs(frame, x, y, kClear)) << x << ", " << y;
}

TEST_F(TextureDrawingTest, EveryDrawerPutsTheCheckerWhereItSays)
{
    // The place and pixel size at which the checker must appear. A size of 0 marks the turned
    // case, whose pixels are checked one by one.
    struct Case {
        const char* name;
        std::function<bool(TexturePageEntry&, int32_t page)> draw;
        int32_t x, y, size;
    } cases[] = {
        {"a trimmed frame", [](TexturePageEntry& e, int32_t) {
             // The picture sits at (3, 1) of a 6 x 6 frame, so drawing the frame at (10, 10) puts
             // the checker at (13, 11).
             e.targetX = 3;
             e.targetY = 1;
             e.frameWidth = e.frameHeight = 6;
             return TexturePage_Draw(&e, 10, 10);
         }, 13, 11, 1},
        {"stretched over four points", [](TexturePageEntry& e, int32_t) {
             // The corners go round clockwise from the top-left. They span 4 pixels for 2 texels,
             // hence a size of 2.
             return TexturePage_DrawPos(&e, 20, 4, 24, 4, 24, 8, 20, 8, 0xFFFFFF, 1.0f);
         }, 20, 4, 2},
        {"page scaled about its origin", [](TexturePageEntry& e, int32_t) {
             // The origin is scaled with the picture: 30 - 1 * 2 = 28.
             return TexturePage_DrawExt(&e, 1, 1, 30, 30, 2, 2, 0, 0xFFFFFF, 1.0f);
         }, 28, 28, 2},
        {"texture part", [](TexturePageEntry&, int32_t page) {
             // The part is given in texels of the whole page, so the checker starts at (2, 2). The
             // page drawers below count from the entry's own frame and start at (0, 0).
             return Texture_DrawPart(page, 2, 2, 2, 2, 40, 4, 1, 1, 0, 0xFFFFFF, 1.0f);
         }, 40, 4, 1},
        {"page part of the whole frame", [](TexturePageEntry& e, int32_t) {
             return TexturePage_DrawPart(&e, 0, 0, 2, 2, 50, 4, 3, 3, 0, 0xFFFFFF, 1.0f);
         }, 50, 4, 3},
        {"texture general in white", [](TexturePageEntry&, int32_t page) {
             // White in all four corners leaves the texels as they are, so the same check fits.
             return Texture_DrawGeneral(page, 2, 2, 2, 2, 40, 20, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
         }, 40, 20, 1},
        {"page general in white", [](TexturePageEntry& e, int32_t) {
             return TexturePage_DrawGeneral(&e, 0, 0, 2, 2, 50, 20, 2, 2, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
         }, 50, 20, 2},
        {"page turned a half turn", [](TexturePageEntry& e, int32_t) {
             // Turned by pi about (x, y): the checker lies up and left of it, rows and columns swapped.
             e.sourceX = 2;
             return TexturePage_DrawExt(&e, 0, 0, 12, 40, 1, 1, float(M_PI), 0xFFFFFF, 1.0f);
         }, -1, -1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_D3D_Clear(0, 1.0f, 0, 1);
        // A fresh copy for each case, since cases change its fields and drawers may write sizes
        // into it.
        TexturePageEntry entry = checker;
        EXPECT_TRUE(c.draw(entry, page));
        const pixel_test::Frame frame = Drawn();
        if (c.size > 0) {
            ExpectChecker(frame, c.x, c.y, c.size);
        } else {
            // The turn takes (12 + a, 40 + b) to (12 - a, 40 - b). The red texel, from (12, 40) to
            // (13, 41), therefore lands on pixel (11, 39), and green, to the right of it before,
            // is now on its left.
            EXPECT_TRUE(PixelIs(frame, 11, 39, kRed));
            EXPECT_TRUE(PixelIs(frame, 10, 39, kGreen));
            EXPECT_TRUE(PixelIs(frame, 11, 38, kBlue));
            EXPECT_TRUE(PixelIs(frame, 10, 38, kWhite));
        }
    }
}

TEST_F(TextureDrawingTest, CornerColoursAndAlphaTintTheTexture)
{
    GR_D3D_Clear(0, 1.0f, 0, 1);
    // Script colours: blue 0xFF0000, red 0x0000FF; the white texel shows the colour itself.
    EXPECT_TRUE(Texture_DrawGeneral(page, 3, 3, 1, 1, 4, 4, 4, 4, 0, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 1.0f));
    const pixel_test::Frame frame = Drawn();
    // The colour is already mixed at the first row: its centre is an eighth of the way down, so
    // about 255 / 8 = 32 of the red has turned to blue. The tolerance of 64 leaves room for that.
    EXPECT_TRUE(PixelIs(frame, 4, 4, kRed, 64)) << "near the red top";
    EXPECT_TRUE(PixelIs(frame, 7, 7, kBlue, 64)) << "near the blue bottom";
    EXPECT_TRUE(PixelIs(frame, 5, 4, kRed, 64));
}

TEST_F(TextureDrawingTest, RestoringStatesTurnsTextureBlendingBackOnAndUnbindsTheBaseStage)
{
    GR_D3D_Clear(0, 1.0f, 0, 1);
    // What a game leaves before a device reset: blending off, a shader's base texture on stage 1.
    GR_D3D_SetTextureBlending(false);
    Batcher_State().baseTextureStage = 1;
    // Leaves a texture bound as well, so that the restore has something to unbind.
    GR_D3D_SetTexture(0, Texture_GetDeviceTexture(page));
    GR_D3D_RestoreStates();
    EXPECT_EQ(Batcher_State().baseTextureStage, 0);
    EXPECT_EQ(TextureObjects_State().stageTextures[0], kNoTexture);
    // The white texel tinted red: the texture times the vertex colour again.
    EXPECT_TRUE(Texture_DrawGeneral(page, 3, 3, 1, 1, 4, 4, 4, 4, 0, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 1.0f));
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 5, 5, kRed));
}

TEST_F(TextureDrawingTest, ZeroSizedEntriesAreDrawnAtOneOrEightPixelsAndKeepTheSize)
{
    TexturePageEntry thin = checker;
    // Only the width is zero; the height of 2 must come through unchanged.
    thin.targetWidth = 0;
    EXPECT_TRUE(TexturePage_Draw(&thin, 4, 4));
    // The size of 1 is written into the entry itself, so later draws of it use that size too.
    EXPECT_EQ(thin.targetWidth, 1);
    EXPECT_EQ(thin.targetHeight, 2);
    pixel_test::Frame frame = Drawn();
    // The pixel's centre falls on source x = 3, where the second texel begins, so the column shows
    // green and not red.
    EXPECT_TRUE(PixelIs(frame, 4, 4, kGreen)) << "the whole source squeezed into one column: the texel at its middle";
    EXPECT_TRUE(PixelIs(frame, 5, 4, kClear));

    // A second table entry over the page's own texture, with no size of its own. It is given 8 x
    // 8, which here happens to be the whole page.
    const int32_t empty = Texture_AddGRTexture(Texture_GetDeviceTexture(page), 0, 0);
    EXPECT_TRUE(Texture_DrawExt(empty, 0, 0, 20, 20, 1, 1, 0, 0xFFFFFF, 1.0f));
    const TextureTableEntry* entry = Texture_Entry(empty);
    EXPECT_EQ(entry->width, 8);
    EXPECT_EQ(entry->height, 8);
    // The inverse size is set along with the size: 1 / 8.
    EXPECT_EQ(entry->inverseWidth, 0.125f);
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 20, 20, kMagenta));
    // The checker starts at texel 2 of the page, so red is at 20 + 2 = 22, and 27 is the last
    // pixel of the eight.
    EXPECT_TRUE(PixelIs(frame, 22, 22, kRed));
    EXPECT_TRUE(PixelIs(frame, 27, 27, kMagenta));
    EXPECT_TRUE(PixelIs(frame, 28, 28, kClear));
}

TEST_F(TextureDrawingTest, APartInTheTrimmedBorderDrawsNothingAndAPartAcrossItIsCut)
{
    // A 10 x 4 picture at (5, 2) of a 20 x 10 frame. Its source lies outside the 8 x 8 page, which
    // does no harm because only the vertices are looked at.
    TexturePageEntry trimmed{16, 8, 10, 4, 5, 2, 10, 4, 20, 10, int16_t(page)};
    // The part ends at x = 5, exactly where the picture begins, so nothing is left of it. That
    // still counts as success, not as a refusal.
    EXPECT_TRUE(TexturePage_DrawPart(&trimmed, 0, 0, 5, 10, 30, 30, 1, 1, 0, 0xFFFFFF, 1.0f)) << "all in the border";
    EXPECT_EQ(Batch_OpenVertexCount(), 0);

    // From 8 x 3 the cut takes 5 columns and 2 rows, leaving 3 x 1. The place drawn at moves by
    // the same amounts, so the rest stays where it would have been.
    EXPECT_TRUE(TexturePage_DrawPart(&trimmed, 0, 0, 8, 3, 30, 30, 1, 1, 0, 0xFFFFFF, 1.0f));
    ASSERT_EQ(Batch_OpenVertexCount(), 6);
    const BatchVertex24* v = Vertices();
    // Top-left moved past the border by 5 and 2; 3 pixels wide and 1 high are left.
    EXPECT_EQ(v[0].x, 35.0f);
    EXPECT_EQ(v[0].y, 32.0f);
    EXPECT_EQ(v[1].x, 38.0f);
    EXPECT_EQ(v[2].y, 33.0f);
    // Texture coordinates from the source rectangle's corner.
    EXPECT_EQ(v[0].u, 16.0f / 8.0f);
    EXPECT_EQ(v[0].v, 8.0f / 8.0f);
    // The source's left edge plus the 3 columns that are left: 16 + 3 = 19.
    EXPECT_EQ(v[1].u, 19.0f / 8.0f);
    EXPECT_EQ(v[2].v, 9.0f / 8.0f);
    // Order: top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(v[2].x, 35.0f);
    EXPECT_EQ(v[4].x, 38.0f);
    EXPECT_EQ(v[4].y, 33.0f);
}

// The Ext and Part drawers already turn at 0.009, while the General drawers still draw that angle
// straight and turn at 0.011. The two thresholds are to be kept apart.
TEST_F(TextureDrawingTest, SmallAnglesAreDrawnUnrotatedBelowEachDrawersThreshold)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool rotated;
    } cases[] = {
        {"ext at 0.0009", [this] { TexturePage_DrawExt(&checker, 0, 0, 10, 10, 1, 1, 0.0009f, 0xFFFFFF, 1.0f); }, false},
        {"ext at 0.009", [this] { TexturePage_DrawExt(&checker, 0, 0, 10, 10, 1, 1, 0.009f, 0xFFFFFF, 1.0f); }, true},
        {"part at 0.0009", [this] { Texture_DrawPart(page, 0, 0, 2, 2, 10, 10, 1, 1, 0.0009f, 0xFFFFFF, 1.0f); }, false},
        {"part at 0.009", [this] { Texture_DrawPart(page, 0, 0, 2, 2, 10, 10, 1, 1, 0.009f, 0xFFFFFF, 1.0f); }, true},
        {"general at 0.009",
         [this] { Texture_DrawGeneral(page, 0, 0, 2, 2, 10, 10, 1, 1, 0.009f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f); },
         false},
        {"page general at 0.009",
         [this] {
             TexturePage_DrawGeneral(&checker, 0, 0, 2, 2, 10, 10, 1, 1, 0.009f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
         },
         false},
        {"general at 0.011",
         [this] { Texture_DrawGeneral(page, 0, 0, 2, 2, 10, 10, 1, 1, 0.011f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives back the vertices of the case before, so that index 1 is the top-right corner of
        // this case's quad.
        Batch_Unalloc(Batch_OpenVertexCount());
        c.draw();
        ASSERT_EQ(Batch_OpenVertexCount(), 6);
        // The top-right corner: (12, 10) unrotated; turned counter-clockwise it rises.
        const BatchVertex24& topRight = Vertices()[1];
        // Over a width of 2 an angle of 0.009 lifts the corner by about 0.018, small but exact
        // enough to be told from 10.
        if (c.rotated) EXPECT_LT(topRight.y, 10.0f);
        else EXPECT_EQ(topRight.y, 10.0f);
        // The sideways shift at these angles is about 0.0001, well inside the tolerance, so one
        // check fits turned and straight corners.
        EXPECT_NEAR(topRight.x, 12.0f, 0.01f);
    }
}

// A NaN angle is not below any threshold: the corners are turned by it (and come out NaN), never
// placed unturned.
TEST_F(TextureDrawingTest, ANaNAngleTurnsTheCornersRatherThanDrawingThemUnrotated)
{
    // Each comparison with NaN is false, so the way a threshold test is written decides which
    // branch a NaN takes.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"ext", [&] { TexturePage_DrawExt(&checker, 0, 0, 10, 10, 1, 1, nan, 0xFFFFFF, 1.0f); }},
        {"part", [&] { Texture_DrawPart(page, 0, 0, 2, 2, 10, 10, 1, 1, nan, 0xFFFFFF, 1.0f); }},
        {"general", [&] { Texture_DrawGeneral(page, 0, 0, 2, 2, 10, 10, 1, 1, nan, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch_Unalloc(Batch_OpenVertexCount());
        c.draw();
        ASSERT_EQ(Batch_OpenVertexCount(), 6);
        // A corner placed without turning would be the ordinary point (12, 10).
        EXPECT_TRUE(std::isnan(Vertices()[1].x));
        EXPECT_TRUE(std::isnan(Vertices()[1].y));
    }
    // The vertices are given back so that no NaN positions are drawn later.
    Batch_Unalloc(Batch_OpenVertexCount());
}

TEST_F(TextureDrawingTest, TiledTexturesCoverTheAreaFromTheRoundedStartOneDrawEach)
{
    // The temporary vector lives until the end of this statement, long enough for the create call
    // that reads it.
    const int32_t tile = Texture_CreateFromPixels(
        2, 2, reinterpret_cast<const uint8_t*>(std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite}.data()), 16);
    const uint64_t draws = GlCalls().draws;
    // The position 1.4, 0.6 rounds to 1, 1. With a period of 2 the tiling steps back to -1 so that
    // the area is covered from its left and top edges.
    EXPECT_TRUE(Texture_DrawTiled(tile, 0, 0, 1.4f, 0.6f, 1, 1, true, true, 0, 0, 6, 4, 0xFFFFFF, 1.0f));
    const pixel_test::Frame frame = Drawn();
    // Columns from -1 (1 rounded, less one period) and rows from -1 (1 rounded): -1, 1, 3, 5 across
    // and -1, 1, 3 down.
    EXPECT_EQ(GlCalls().draws - draws, 12u);
    // The tile at (-1, -1) shows only its bottom-right texel, which is white.
    EXPECT_TRUE(PixelIs(frame, 0, 0, kWhite));
    ExpectChecker(frame, 1, 1);
    // The last tile reaches column 6 and row 4, past the 6 x 4 area: tiles that cross the edge are
    // drawn whole, not cut.
    ExpectChecker(frame, 5, 3);
    EXPECT_TRUE(PixelIs(frame, 7, 5, kClear)) << "past the area";

    // The period is counted in whole pixels: 2 * 0.4 = 0.8 becomes 0, and with that the tiles
    // would never move on.
    EXPECT_FALSE(Texture_DrawTiled(tile, 0, 0, 0, 0, 0.4f, 1, true, true, 0, 0, 6, 4, 0xFFFFFF, 1.0f))
        << "a period of 0";
    EXPECT_FALSE(Texture_DrawTiled(-1, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 6, 4, 0xFFFFFF, 1.0f));
}

TEST_F(TextureDrawingTest, TiledPagesCoverTheViewRegionThroughTheirPosition)
{
    // The first pair is the origin and the second the position. The origin of (5, 5) does not move
    // the tiles: the row stays at y = 1, although that axis is not tiled.
    EXPECT_TRUE(TexturePage_DrawTiled(&checker, 5, 5, 1, 1, 1, 1, true, false, 0xFFFFFF, 1.0f));
    pixel_test::Frame frame = Drawn();
    // Columns at 1, 3, 5 and so on across the screen; the loop stops before a checker would run
    // past the right edge.
    for (int32_t x = 1; x < kWidth - 2; x += 2) ExpectChecker(frame, x, 1);
    // The tile at x = -1 has its right half on the screen, and green is the upper texel there.
    EXPECT_TRUE(PixelIs(frame, 0, 1, kGreen)) << "the column before the position";
    EXPECT_TRUE(PixelIs(frame, 4, 3, kClear)) << "one row only";

    GR_D3D_Clear(0, 1.0f, 0, 1);
    // With neither axis tiled the origin is taken off after all: 10 - 1 = 9.
    EXPECT_TRUE(TexturePage_DrawTiled(&checker, 1, 1, 10, 10, 1, 1, false, false, 0xFFFFFF, 1.0f));
    ExpectChecker(Drawn(), 9, 9);   // drawn once, the origin applied

    // A scale close to zero is refused like a missing entry.
    EXPECT_FALSE(TexturePage_DrawTiled(&checker, 0, 0, 0, 0, 0.00009f, 1, true, true, 0xFFFFFF, 1.0f));
    EXPECT_FALSE(TexturePage_DrawTiled(nullptr, 0, 0, 0, 0, 1, 1, true, true, 0xFFFFFF, 1.0f));
}

// A tiled axis whose period is under a pixel is refused: its tiles would outnumber the pixels.
TEST_F(TextureDrawingTest, TiledPagesWithAPeriodUnderAPixelDrawNothing)
{
    // Each case tiles along at least one axis on which the checker's 2 pixels shrink to 2 * 0.25 =
    // 0.5.
    struct Case {
        bool horizontally, vertically;
        float xScale, yScale;
    } cases[] = {{true, false, 0.25f, 1.0f}, {false, true, 1.0f, 0.25f}, {true, true, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_FALSE(TexturePage_DrawTiled(&checker, 0, 0, 1, 1, c.xScale, c.yScale, c.horizontally, c.vertically,
                                           0xFFFFFF, 1.0f))
            << c.horizontally << c.vertically;
        EXPECT_EQ(Batch_OpenVertexCount(), 0) << c.horizontally << c.vertically;
    }
}

// Tiling along one axis draws one row (or column) whatever the period across it: a strip squeezed
// below a pixel there is still drawn.
TEST_F(TextureDrawingTest, TiledPagesAlongOneAxisIgnoreThePeriodAcrossIt)
{
    // The reverse of the refusal above: the half-pixel period lies on the axis that is not tiled.
    struct Case {
        bool horizontally;
        float xScale, yScale;
    } cases[] = {{true, 1.0f, 0.25f}, {false, 0.25f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_TRUE(TexturePage_DrawTiled(&checker, 0, 0, 1, 1, c.xScale, c.yScale, c.horizontally, !c.horizontally,
                                          0xFFFFFF, 1.0f))
            << c.horizontally;
        const int32_t vertices = Batch_OpenVertexCount();
        // One quad has 6 vertices, so more than 6 means that the other axis really was repeated.
        ASSERT_GT(vertices, 6) << "tiles along the axis";
        const BatchVertex24* v = Vertices();
        for (int32_t i = 0; i < vertices; ++i) {
            const float across = c.horizontally ? v[i].y : v[i].x;
            // The strip starts at the position, 1, and is 2 * 0.25 = 0.5 wide, so its vertices lie
            // on 1 or 1.5 and nowhere else.
            EXPECT_TRUE(across == 1.0f || across == 1.5f) << "one strip half a pixel across, vertex " << i;
        }
        // Leaves the batch empty, so that the next case counts its own vertices alone.
        Batch_Unalloc(vertices);
    }
}

TEST_F(TextureDrawingTest, TiledPagesAreDrawnOnceThroughACameraThatIsNotTwoDimensional)
{
    // The camera is made active once and stays so; the cases change the mode and its projection.
    CViewCamera* camera = Cameras().CreateCamera();
    Matrix perspective;
    Matrix_BuildProjectionPerspective(perspective, 64, 48, 1, 100);
    camera->SetProjMatrix(perspective);
    Cameras().SetActiveCamera(camera->GetID());
    // The cases mean nothing unless the perspective makes the camera count as not two-dimensional.
    ASSERT_FALSE(camera->Is2D());
    struct Case {
        bool cameraMode;
        bool perspective;
        bool once;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        Camera_SetMode(c.cameraMode);
        camera->SetProjMatrix(c.perspective ? perspective : Matrix_Identity());
        EXPECT_TRUE(TexturePage_DrawTiled(&checker, 0, 0, 1, 1, 1, 1, true, true, 0xFFFFFF, 1.0f));
        if (c.once) EXPECT_EQ(Batch_OpenVertexCount(), 6) << "one quad";
        else EXPECT_GT(Batch_OpenVertexCount(), 6 * 100) << "tiles over the view";
        Batch_Unalloc(Batch_OpenVertexCount());
    }
    Camera_SetMode(false);
    GraphicsPass_Begin();
}

TEST_F(TextureDrawingTest, TiledPagesPastTheBatcherLimitGoInSeveralRequests)
{
    GR_D3D_SetView(0, 0, 300, 300, 0);
    // One texel of the checker as an entry of its own, so that each tile is one pixel and the
    // count grows large.
    TexturePageEntry pixel{2, 2, 1, 1, 0, 0, 1, 1, 1, 1, int16_t(page)};
    const uint64_t draws = GlCalls().draws;
    const int64_t triangles = Batcher_State().trianglesThisFrame;
    EXPECT_TRUE(TexturePage_DrawTiled(&pixel, 0, 0, 0, 0, 1, 1, true, true, 0xFFFFFF, 1.0f));
    GraphicsFlush();
    // 302 x 302 tiles of two triangles, in requests of at most 10,922 tiles (65,532 vertices): one
    // request alone would have been one draw.
    EXPECT_EQ(Batcher_State().trianglesThisFrame - triangles, 302 * 302 * 2);
    // Only more than one is asked for, not an exact number of draws.
    EXPECT_GT(GlCalls().draws - draws, 1u);
}

TEST_F(TextureDrawingTest, CornerIdsMarkEachCornerAndTheTiledDrawerStartsBottomLeft)
{
    TextureDraw_SetCornerIds(true);
    // Both quads go into the same batch, so vertices 0 to 5 are the Ext drawer's and those from 6
    // on the tiled drawer's.
    TexturePage_DrawExt(&checker, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0f);
    TexturePage_DrawTiled(&checker, 0, 0, 0, 0, 1, 1, true, false, 0xFFFFFF, 1.0f);
    const BatchVertex24* v = Vertices();
    // The id is two bits, the high one in the lowest bit of red and the low one in the lowest bit
    // of blue, so marking a corner changes either colour by 1 at most.
    auto id = [](const BatchVertex24& vertex) { return ((vertex.colour >> 16) & 1) * 2 + (vertex.colour & 1); };
    // Ext: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    const uint32_t extIds[6] = {0, 1, 2, 2, 3, 0};
    // Tiled: bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
    const uint32_t tiledIds[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(id(v[i]), extIds[i]) << i;
        EXPECT_EQ(id(v[6 + i]), tiledIds[i]) << i;
    }
    // The id sequences of the two drawers are equal, so the heights are needed to tell at which
    // corner each begins.
    EXPECT_EQ(v[0].y, 0.0f) << "the Ext drawer's id 0 is at the top";
    EXPECT_EQ(v[6].y, v[6 + 4].y) << "the tiled drawer's id 0 is at the bottom";
    EXPECT_GT(v[6].y, v[7].y);
    // The mask leaves out the two id bits and compares the rest with white.
    EXPECT_EQ(v[0].colour & 0xFFFEFFFE, 0xFFFEFFFE) << "the other bits stay";
    // The setting is global and is turned off here, both for the check below and for later tests.
    TextureDraw_SetCornerIds(false);
    Batch_Unalloc(Batch_OpenVertexCount());
    Texture_DrawExt(page, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0f);
    EXPECT_EQ(Vertices()[2].colour, kWhite) << "off: colours as given";
    Batch_Unalloc(Batch_OpenVertexCount());
}

// The last `count` vertices handed out, as bytes, given back to the batcher.
std::vector<uint8_t> TakeLastVertices(int32_t count)
{
    const int32_t open = Batch_OpenVertexCount();
    // With too few vertices the result is empty, which differs from the bytes of a real quad, so
    // the comparison that uses it fails.
    if (open < count) return {};
    const uint8_t* start = Batch_OpenVertices() + size_t(open - count) * sizeof(BatchVertex24);
    // Copied before they are given back, since the batcher may then hand the same memory to the
    // next request.
    std::vector<uint8_t> bytes(start, start + size_t(count) * sizeof(BatchVertex24));
    Batch_Unalloc(count);
    return bytes;
}

// The vertices are compared as bytes and not as numbers, so even 0 and -0, which are equal as
// floats, count as different.
TEST_F(TextureDrawingTest, APlainQuadWritesTheVerticesOfThePageDrawerToTheBit)
{
    struct Case {
        const char* name;
        TexturePageEntry entry;
        float x, y;
        float alpha;
        bool cornerIds;
    };
    const int16_t p = int16_t(page);
    const Case cases[] = {
        {"the checker at whole pixels", checker, 4, 4, 1.0f, false},
        {"trimmed, at fractions", TexturePageEntry{2, 2, 2, 2, 1, 3, 2, 2, 5, 6, p}, 10.375f, -3.5f, 1.0f, false},
        {"stretched source, the draw alpha", TexturePageEntry{0, 0, 8, 8, 0, 0, 3, 5, 3, 5, p}, -0.0f, 7.25f, 0.5f,
         false},
        {"zero target sizes, corner ids", TexturePageEntry{2, 2, 2, 2, 0, 0, 0, 0, 2, 2, p}, 33.3f, 21.9f, 0.25f, true},
    };
    for (const Case& c : cases) {
        // TexturePage_Draw has no alpha argument and takes the draw alpha, so the case's alpha is
        // set globally for both ways of drawing.
        Draw_SetAlpha(c.alpha);
        TextureDraw_SetCornerIds(c.cornerIds);
        // Three copies, because drawing an entry with a zero size writes to it. With a shared
        // entry the second drawer would find the size already mended by the first.
        TexturePageEntry before = c.entry, general = c.entry, plain = c.entry;
        TexturePage_Draw(&before, 0, 0);   // a quad before: the request joins an open batch
        ASSERT_TRUE(TexturePage_Draw(&general, c.x, c.y)) << c.name;
        // Taking the six vertices back leaves the quad before them in place, so the plain quad
        // joins the batch at the same point as the drawer's did.
        const std::vector<uint8_t> expected = TakeLastVertices(6);
        PlainQuad quad;
        // Works in two steps: this one prepares what stays the same for the entry, and the put
        // then needs a position alone, so one prepared quad can serve a whole run.
        ASSERT_TRUE(PlainQuad_OfPage(&plain, quad)) << c.name;
        PlainQuad_Put(quad, c.x, c.y);
        EXPECT_EQ(TakeLastVertices(6), expected) << c.name;
        EXPECT_EQ(plain.targetWidth, general.targetWidth) << c.name << ": zero sizes become 1 in the entry";
        EXPECT_EQ(plain.targetHeight, general.targetHeight) << c.name;
        // Removes the leading quad, which TakeLastVertices left in the batch.
        Batch_Unalloc(Batch_OpenVertexCount());
    }
    TextureDraw_SetCornerIds(false);
    Draw_SetAlpha(1.0f);
    // The index is far beyond the textures in use, and the zero target sizes would show whether a
    // refused entry is written to.
    TexturePageEntry unused{2, 2, 2, 2, 0, 0, 0, 0, 2, 2, int16_t(page + 100)};
    PlainQuad quad;
    EXPECT_FALSE(PlainQuad_OfPage(&unused, quad)) << "no texture: as TexturePage_Draw answers";
    EXPECT_FALSE(PlainQuad_OfPage(nullptr, quad));
    EXPECT_EQ(unused.targetWidth, 0) << "and the entry is left as it was";
}

TEST_F(TextureDrawingTest, APlainPartWritesTheVerticesOfThePartDrawerToTheBit)
{
    // The cases include negative scales, which flip the part, a start at -0 and alphas of 1.5 and
    // -1, outside the range from 0 to 1.
    struct Case {
        const char* name;
        float left, top, width, height, x, y, xScale, yScale;
        uint32_t colour;
        float alpha;
    };
    const Case cases[] = {
        {"a tile at whole pixels", 2, 2, 2, 2, 4, 4, 1, 1, 0xFFFFFF, 1.0f},
        {"flipped and stretched, at fractions", 1, 0, 3, 5, 10.5f, -2.25f, -1, 2, 0x4080FF, 0.5f},
        {"shrunk, flipped upward, from -0", 0, 0, 8, 8, -0.0f, 3, 0.375f, -0.5f, 0x00FF00, 1.5f},
        {"a part past the texture, no alpha", 6, 7, 5, 3, 40.1f, 30.7f, 1.25f, 0.8f, 0x123456, -1.0f},
    };
    for (const Case& c : cases) {
        // The angle is 0, since a plain part cannot be turned.
        ASSERT_TRUE(Texture_DrawPart(page, c.left, c.top, c.width, c.height, c.x, c.y, c.xScale, c.yScale, 0, c.colour,
                                     c.alpha))
            << c.name;
        const std::vector<uint8_t> expected = TakeLastVertices(6);
        PlainPart part;
        // Colour and alpha are fixed here, together with the texture; source rectangle, position
        // and scale are given with each put.
        ASSERT_TRUE(PlainPart_OfTexture(page, c.colour, c.alpha, part)) << c.name;
        PlainPart_Put(part, c.left, c.top, c.width, c.height, c.x, c.y, c.xScale, c.yScale);
        EXPECT_EQ(TakeLastVertices(6), expected) << c.name;
    }
    PlainPart part;
    EXPECT_FALSE(PlainPart_OfTexture(page + 100, 0xFFFFFF, 1.0f, part)) << "no texture: as Texture_DrawPart answers";
    EXPECT_FALSE(PlainPart_OfTexture(-1, 0xFFFFFF, 1.0f, part));
}

TEST_F(TextureDrawingTest, AUserPrimitiveOnAPageEntryMapsItsCoordinatesOntoTheEntry)
{
    // Texture coordinates 0..1 run over the entry's rectangle of the page: two triangles of the
    // checker, stretched to 4 x 4 pixels at (4, 4).
    Draw_PrimitiveBeginPage(kBatchTriangles, &checker);
    // Each row is x, y, then u, v. The two triangles share the edge from the top-right to the
    // bottom-left corner.
    const float corners[6][4] = {{4, 4, 0, 0}, {8, 4, 1, 0}, {4, 8, 0, 1}, {8, 4, 1, 0}, {8, 8, 1, 1}, {4, 8, 0, 1}};
    for (const auto& c : corners) Draw_VertexTextureColour(c[0], c[1], c[2], c[3], 0xFFFFFF, 1.0f);
    Draw_PrimitiveEnd();
    const pixel_test::Frame frame = Drawn();
    // Two texels over 4 pixels give a size of 2. Coordinates that ran over the whole page instead
    // would bring in its magenta.
    ExpectChecker(frame, 4, 4, 2);
    EXPECT_TRUE(PixelIs(frame, 3, 3, kClear));
    EXPECT_TRUE(PixelIs(frame, 8, 8, kClear));
}

TEST_F(TextureDrawingTest, ShapesDrawWithTheWhiteTextureMadeAtStartUp)
{
    const GRTexture* white = GRTexture_Get(Draw_WhiteTexture());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width, 1);
    EXPECT_EQ(white->pixels[0], 0xFFFFFFFFu);
    // Texture times vertex colour: the white texel leaves the shape's colour exact.
    GR_D3D_SetTextureStageBlend(true);
    // A script colour, blue on top: 0x33 blue, 0x66 green and 0x99 red, which reads back as
    // 0xFF996633.
    Draw_SetColour(0x336699);
    // The far corner belongs to the rectangle: pixel 5 is filled and 6 is the first one outside.
    Draw_Rectangle(2, 2, 5, 5, false);
    EXPECT_EQ(Batcher_State().texture, Draw_WhiteTexture());
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 2, 2, 0xFF996633));
    EXPECT_TRUE(PixelIs(frame, 5, 5, 0xFF996633));
    EXPECT_TRUE(PixelIs(frame, 6, 6, kClear));

    // Kept from before the quit, which sets the stored index to -1.
    const int32_t index = DrawState_Get().whiteTexture;
    GR_D3D_Quit();
    EXPECT_FALSE(Texture_Exists(index));
    EXPECT_EQ(DrawState_Get().whiteTexture, -1);
    EXPECT_EQ(Draw_WhiteTexture(), kNoTexture);
}

TEST_F(TextureDrawingTest, DrawersAnswerFalseForNoEntryOrABadIndex)
{
    TexturePageEntry badPage = checker;
    badPage.texture = 99;
    EXPECT_FALSE(Texture_Draw(-1, 0, 0));
    EXPECT_FALSE(Texture_Draw(99, 0, 0));
    EXPECT_FALSE(TexturePage_Draw(nullptr, 0, 0));
    EXPECT_FALSE(TexturePage_Draw(&badPage, 0, 0));
    EXPECT_FALSE(TexturePage_DrawPart(&badPage, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1));
    // The page is the texture made last, so the index after it is not in use.
    EXPECT_FALSE(Texture_DrawExt(page + 1, 0, 0, 0, 0, 1, 1, 0, 0, 1));
    // The refused draws must leave nothing behind in the batch.
    EXPECT_EQ(Batch_OpenVertexCount(), 0);
    // The same state with a valid index does draw, so the refusals above came from their
    // arguments.
    EXPECT_TRUE(Texture_Draw(page, 0, 0));
}

TEST(ColourPackARGBFloat, SwapsRedAndBlueAndTruncatesTheClampedAlpha)
{
    struct Case {
        uint32_t colour;
        float alpha;
        uint32_t expected;
    } cases[] = {
        {0x0000FF, 0.5f, 0x7FFF0000}, {0x0000FF, 1.5f, 0xFFFF0000}, {0x0000FF, -1.0f, 0x00FF0000},
        {0x123456, 1.0f, 0xFF563412}, {0xFF0000, 0.999f, 0xFE0000FF},
    };
    for (const Case& c : cases) EXPECT_EQ(Colour_PackARGBFloat(c.colour, c.alpha), c.expected) << std::hex << c.colour;
}

// Tests the table alone on the null device. GR_D3D_Init is not called, so no start-up texture
// takes an entry and the indices begin at 0.
class TextureTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device.Init(DevicePresentation{});
        Graphics_Device.Install(&device);
    }
    void TearDown() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(nullptr);
    }
    NullGraphicsDevice device;
};

TEST_F(TextureTableTest, AFreedEntryIsTakenBeforeANewOne)
{
    const uint32_t pixel = kWhite;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4), i);
    Texture_Free(3);
    EXPECT_FALSE(Texture_Exists(3));
    EXPECT_EQ(Texture_GetDeviceTexture(3), kNoTexture);
    // Asking for an entry does not take it: the create that follows still gets 3.
    EXPECT_EQ(Texture_AllocEntry(), 3);
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4), 3);
    // With no free entry left, the table grows by one. That makes the 11 entries counted at the
    // end, though only ten textures exist.
    EXPECT_EQ(Texture_AllocEntry(), 10);
    // Indices outside the table, negative or too high, are ignored.
    Texture_Free(-1);
    Texture_Free(57);
    EXPECT_EQ(TextureTable_State().entries.size(), 11u);
}

TEST_F(TextureTableTest, FreeTableLeavesTheTexturesAndQuitFreesThem)
{
    const uint32_t pixel = kWhite;
    const int32_t index = Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    const GRTextureHandle texture = Texture_GetDeviceTexture(index);
    Texture_SetPriority(index, 7);
    // No such entry, so the call has no effect; the priority below is still 7.
    Texture_SetPriority(-1, 9);
    EXPECT_EQ(GRTexture_Get(texture)->priority, 7u);
    EXPECT_EQ(GRTexture_SetPriority(texture, 2), 7u) << "the priority it had";
    // Empties the table without freeing what its entries refer to. From here on the first texture
    // can be reached by its handle alone.
    Texture_FreeTable();
    EXPECT_TRUE(TextureTable_State().entries.empty());
    EXPECT_NE(GRTexture_Get(texture), nullptr) << "the texture object stays";

    const int32_t again = Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    // The emptied table hands out its indices from 0 again.
    EXPECT_EQ(again, 0);
    const GRTextureHandle second = Texture_GetDeviceTexture(again);
    const int32_t surface = Surface_Create(8, 8, -1);
    ASSERT_TRUE(Surface_Exists(surface));
    // Unlike Texture_FreeTable, this frees the texture objects too, and the surfaces with them.
    Texture_Quit();
    EXPECT_FALSE(Surface_Exists(surface)) << "the surface table is emptied";
    EXPECT_TRUE(TextureTable_State().entries.empty());
    EXPECT_FALSE(Texture_Exists(again));
    EXPECT_EQ(GRTexture_Get(second), nullptr) << "every texture in use is freed";
}

TEST_F(TextureTableTest, EntriesKeepTheImageSizeAndTheTexturesInverseSize)
{
    const std::vector<uint32_t> pixels(100 * 60, kWhite);
    const int32_t index =
        Texture_CreateFromPixels(100, 60, reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4);
    const TextureTableEntry* entry = Texture_Entry(index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 100);
    EXPECT_EQ(entry->height, 60);
    // The texture is larger than the image: 100 x 60 is held in 128 x 64, the next powers of two.
    // The entry keeps the image's size but the inverse of the texture's.
    EXPECT_EQ(entry->inverseWidth, 1.0f / 128);
    EXPECT_EQ(entry->inverseHeight, 1.0f / 64);
    // The share of the texture that the image fills, 0.78125 across and 0.9375 down, which is the
    // texture coordinate of its far edge.
    EXPECT_FLOAT_EQ(Texture_GetWidth(index), 100.0f / 128);
    EXPECT_FLOAT_EQ(Texture_GetHeight(index), 60.0f / 64);
    // An index with no entry answers 1, as if the image filled its texture.
    EXPECT_EQ(Texture_GetWidth(-5), 1.0f);

    // Bytes that are neither the pixels nor an image: an entry with no texture, inverse sizes 1.
    const uint8_t junk[7] = {1, 2, 3, 4, 5, 6, 7};
    const int32_t failed = Texture_CreateFromPixels(2, 2, junk, sizeof(junk));
    // The create does not fail outright: the index is valid, and it is the missing texture that
    // tells of the failure.
    ASSERT_TRUE(Texture_Exists(failed));
    EXPECT_EQ(Texture_GetDeviceTexture(failed), kNoTexture);
    EXPECT_EQ(Texture_Entry(failed)->inverseWidth, 1.0f);
    // Each byte becomes the alpha of a white texel: 85 is 0x55 and 170 is 0xAA.
    const uint8_t alpha[4] = {0, 85, 170, 255};
    const int32_t mask = Texture_CreateFromAlpha8(2, 2, alpha);
    ASSERT_GE(mask, 0);
    const GRTexture* object = GRTexture_Get(Texture_GetDeviceTexture(mask));
    ASSERT_NE(object, nullptr);
    const uint32_t* texels = reinterpret_cast<const uint32_t*>(object->pixels.data());
    EXPECT_EQ(texels[0], 0x00FFFFFFu);
    EXPECT_EQ(texels[1], 0x55FFFFFFu);
    // The second row starts one texture width further on, not one image width, since the texture
    // may be wider than the image.
    EXPECT_EQ(texels[object->width], 0xAAFFFFFFu);
}

}  // namespace
