// Kept pictures of blocks of drawing: put back only over the very pixels they were drawn over and
// with the same key, and then bit for bit what drawing them gives; anything else drawn, another
// clear, part of the target cleared or depth testing on leaves the blocks to be drawn. A block
// whose drawing, or the pixels under it, changed only within an area is drawn again only there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/kept_pixels.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "graphics/user_primitive.h"

namespace {

constexpr int32_t kSide = 40;

class KeptPixelsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GlDeviceTest::SetUp();
        GameState_Get().applicationSurface = kNoApplicationSurface;
    }
};

// A triangle at half alpha, blended over what lies under it: what it leaves depends on that.
void DrawTriangle(uint32_t colour, float shift)
{
    GpuStates().SetRenderState(kRsAlphaBlending, 1);
    Draw_PrimitiveBegin(kBatchTriangles, -1);
    UserPrimitiveState& p = UserPrimitive_State();
    const float x[3] = {2.0f + shift, 36.0f, 4.0f + shift}, y[3] = {3.0f, 10.0f + shift, 37.0f};
    for (int i = 0; i < 3; ++i) p.vertices[p.count++] = BatchVertex24{x[i], y[i], 0.0f, colour, 0.0f, 0.0f};
    Draw_PrimitiveEnd();
}

struct BlockFrame {
    uint32_t clear = 0xFF204060u;
    bool drawnBefore = false;      // a triangle outside any block between the clear and the blocks
    uint64_t keys[2] = {1, 2};     // block 0 draws a red triangle, block 1 a green one over it
    int32_t clearedWidth = kSide;  // the viewport's width at the clear
    bool depthTest = false;
};

pixel_test::Frame ReadSurface(int32_t surface)
{
    const GRTexture* texture = GRTexture_Get(Texture_GetDeviceTexture(Surface_GetTexture(surface)));
    pixel_test::Frame frame{kSide, kSide, std::vector<uint32_t>(size_t(kSide) * kSide)};
    EXPECT_NE(texture, nullptr);
    if (texture) {
        EXPECT_TRUE(pixel_test::Device().ReadTexture(texture->deviceTexture, 0, 0, kSide, kSide, frame.pixels.data()));
    }
    return frame;
}

// Draws the frame into the surface, in blocks or not; answers which blocks were put back.
std::vector<bool> Draw(int32_t surface, const BlockFrame& frame, bool inBlocks)
{
    Surface_SetTarget(0, surface);
    GR_D3D_SetViewport(0, 0, frame.clearedWidth, kSide);
    GR_D3D_Clear(frame.clear, 1.0f, 0, 7);
    GR_D3D_SetViewport(0, 0, kSide, kSide);
    GpuStates().SetRenderState(kRsDepthTest, frame.depthTest ? 1 : 0);
    if (frame.drawnBefore) DrawTriangle(0x80FFFFFFu, 9.0f);
    std::vector<bool> restored;
    for (int32_t block = 0; block < 2; ++block) {
        const bool back = inBlocks && KeptPixels_Begin(block, frame.keys[block]);
        restored.push_back(back);
        if (back) continue;
        DrawTriangle(block == 0 ? 0x80FF0000u + uint32_t(frame.keys[0] % 7) : 0x8000FF00u + uint32_t(frame.keys[1] % 7),
                     float(block) * 5.0f);
        if (inBlocks) KeptPixels_End(block);
    }
    GraphicsFlush();
    GpuStates().SetRenderState(kRsDepthTest, 0);
    Surface_ResetTarget();
    return restored;
}

int Differing(const pixel_test::Frame& a, const pixel_test::Frame& b)
{
    int differing = 0;
    for (size_t n = 0; n < a.pixels.size(); ++n) differing += a.pixels[n] != b.pixels[n] ? 1 : 0;
    return differing;
}

TEST_F(KeptPixelsTest, BlocksArePutBackOnlyOverThePixelsTheyWereDrawnOverAndGiveThePictureDrawingGives)
{
    struct Case {
        const char* name;
        BlockFrame frame;
        bool anotherSurface;
        bool restored[2];
    };
    const Case cases[] = {
        {"the same frame again", BlockFrame{}, false, {true, true}},
        {"into another surface of the same size", BlockFrame{}, true, {true, true}},
        {"another clear colour", BlockFrame{.clear = 0xFF204061u}, false, {false, false}},
        {"drawing before the blocks", BlockFrame{.drawnBefore = true}, false, {false, false}},
        {"the first block's key changed", BlockFrame{.keys = {3, 2}}, false, {false, false}},
        {"the second block's key changed", BlockFrame{.keys = {1, 4}}, false, {true, false}},
        {"part of the target cleared", BlockFrame{.clearedWidth = kSide - 1}, false, {false, false}},
        {"depth testing on", BlockFrame{.depthTest = true}, false, {false, false}},
    };
    const int32_t surface = Surface_Create(kSide, kSide, -1), other = Surface_Create(kSide, kSide, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two frames as the first keep the blocks' pictures (the first may have begun over pixels
        // a case before left unknown).
        Draw(surface, BlockFrame{}, true);
        Draw(surface, BlockFrame{}, true);
        const int32_t target = c.anotherSurface ? other : surface;
        const std::vector<bool> restored = Draw(target, c.frame, true);
        const pixel_test::Frame kept = ReadSurface(target);
        EXPECT_EQ(restored[0], c.restored[0]);
        EXPECT_EQ(restored[1], c.restored[1]);
        Draw(target, c.frame, false);
        const pixel_test::Frame drawn = ReadSurface(target);
        EXPECT_NE(drawn.At(8, 20), drawn.At(39, 0)) << "the triangles were drawn";
        EXPECT_EQ(Differing(kept, drawn), 0);
    }
    Surface_Free(surface, false);
    Surface_Free(other, false);
}

// A square of 10 x 10 pixels at half alpha in each of the 16 cells of the target, each cell's in a
// colour of its own: block 0's drawing, changed in a frame by changing some of the colours.
void DrawSquares(const uint32_t (&colours)[16])
{
    GpuStates().SetRenderState(kRsAlphaBlending, 1);
    for (int32_t cell = 0; cell < 16; ++cell) {
        Draw_PrimitiveBegin(kBatchTriangles, -1);
        UserPrimitiveState& p = UserPrimitive_State();
        const float left = float(cell % 4 * 10), top = float(cell / 4 * 10), right = left + 10.0f, bottom = top + 10.0f;
        const float x[6] = {left, right, right, right, left, left}, y[6] = {top, top, bottom, bottom, bottom, top};
        for (int i = 0; i < 6; ++i) p.vertices[p.count++] = BatchVertex24{x[i], y[i], 0.0f, colours[cell], 0.0f, 0.0f};
        Draw_PrimitiveEnd();
    }
}

struct EditedFrame {
    uint32_t colours[16];
    uint64_t triangleKey = 2;   // block 1's key: a triangle over every square
};

EditedFrame FirstEditedFrame()
{
    EditedFrame frame{};
    for (int32_t cell = 0; cell < 16; ++cell) frame.colours[cell] = 0x80000000u | (uint32_t(cell) * 0x0F1B2Du & 0xFFFFFFu);
    return frame;
}

uint64_t SquaresKey(const EditedFrame& frame)
{
    uint64_t key = 1;
    for (const uint32_t colour : frame.colours) key = KeptPixels_Mix(key, colour);
    return key;
}

// The area of the cells whose colours differ between the frames.
KeptPixelsArea ChangedCells(const EditedFrame& before, const EditedFrame& now)
{
    KeptPixelsArea area;
    for (int32_t cell = 0; cell < 16; ++cell)
        if (before.colours[cell] != now.colours[cell])
            KeptPixels_Unite(area, {cell % 4 * 10, cell / 4 * 10, cell % 4 * 10 + 10, cell / 4 * 10 + 10});
    return area;
}

// Draws the frame as the blocks' caller would, telling block 0 what changed since `before` (when
// `told`), then a triangle over the whole target after the blocks; answers how each block began.
std::vector<KeptPixelsStart> DrawEdited(int32_t surface, const EditedFrame& frame, const EditedFrame& before, bool told,
                                        uint64_t keyBefore, bool inBlocks)
{
    Surface_SetTarget(0, surface);
    GR_D3D_SetViewport(0, 0, kSide, kSide);
    GR_D3D_Clear(0xFF204060u, 1.0f, 0, 7);
    std::vector<KeptPixelsStart> starts;
    for (int32_t block = 0; block < 2; ++block) {
        const KeptPixelsArea changed = ChangedCells(before, frame);
        const uint64_t key = block == 0 ? SquaresKey(frame) : frame.triangleKey;
        KeptPixelsArea within;
        const KeptPixelsStart start = !inBlocks ? KeptPixelsStart::Draw
                                      : block == 0 ? KeptPixels_BeginChanged(0, key, keyBefore, told ? &changed : nullptr, within)
                                                   : KeptPixels_BeginChanged(1, key, key, nullptr, within);
        starts.push_back(start);
        if (start == KeptPixelsStart::PutBack) continue;
        // Everything is drawn, within an area too: drawing is limited to it.
        if (block == 0) DrawSquares(frame.colours);
        else DrawTriangle(0x8000FF00u + uint32_t(frame.triangleKey % 7), 5.0f);
        if (inBlocks) KeptPixels_End(block);
    }
    DrawTriangle(0x40FFFFFFu, 1.0f);
    GraphicsFlush();
    Surface_ResetTarget();
    return starts;
}

TEST_F(KeptPixelsTest, BlocksChangedWithinAnAreaAreDrawnAgainThereAndGiveThePictureDrawingGives)
{
    using S = KeptPixelsStart;
    struct Case {
        const char* name;
        std::vector<int32_t> cellsChanged;   // cells of block 0 given another colour
        bool told;                           // block 0 is told the area of those cells
        bool keyBeforeKept;                  // and its key before is the kept picture's
        uint64_t triangleKey;
        S starts[2];
    };
    const Case cases[] = {
        {"nothing changed", {}, true, true, 2, {S::PutBack, S::PutBack}},
        {"one square changed: both blocks drawn again within it", {5}, true, true, 2, {S::DrawWithin, S::DrawWithin}},
        {"two squares apart: within the area holding both", {0, 6}, true, true, 2, {S::DrawWithin, S::DrawWithin}},
        {"and the second block's key changed too", {5}, true, true, 3, {S::DrawWithin, S::Draw}},
        {"the area not told", {5}, false, true, 2, {S::Draw, S::Draw}},
        {"the key before not the kept picture's", {5}, true, false, 2, {S::Draw, S::Draw}},
        {"over half the target changed", {0, 15}, true, true, 2, {S::Draw, S::Draw}},
    };
    const int32_t surface = Surface_Create(kSide, kSide, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditedFrame first = FirstEditedFrame();
        DrawEdited(surface, first, first, true, SquaresKey(first), true);
        DrawEdited(surface, first, first, true, SquaresKey(first), true);
        EditedFrame edited = first;
        for (const int32_t cell : c.cellsChanged) edited.colours[cell] ^= 0x00FF00FFu;
        edited.triangleKey = c.triangleKey;
        const uint64_t within = KeptPixels_State().drawnWithin;
        const std::vector<S> starts =
            DrawEdited(surface, edited, first, c.told, c.keyBeforeKept ? SquaresKey(first) : SquaresKey(first) + 1, true);
        const pixel_test::Frame kept = ReadSurface(surface);
        EXPECT_EQ(starts[0], c.starts[0]);
        EXPECT_EQ(starts[1], c.starts[1]);
        EXPECT_EQ(KeptPixels_State().drawnWithin - within, uint64_t((starts[0] == S::DrawWithin) + (starts[1] == S::DrawWithin)));
        DrawEdited(surface, edited, first, false, 0, false);
        const pixel_test::Frame drawn = ReadSurface(surface);
        EXPECT_NE(drawn.At(15, 15), drawn.At(39, 0)) << "the squares were drawn";
        EXPECT_EQ(Differing(kept, drawn), 0);
        // The frame after, with nothing changed, puts both blocks back.
        EXPECT_EQ(DrawEdited(surface, edited, edited, true, SquaresKey(edited), true), (std::vector<S>{S::PutBack, S::PutBack}));
        EXPECT_EQ(Differing(ReadSurface(surface), drawn), 0);
    }
    Surface_Free(surface, false);
}

}  // namespace
