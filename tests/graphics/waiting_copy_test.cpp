// The application surface's copy to the window is made only when something needs the window's
// pixels: whatever happens to the surface or the window after the copy, the window shows the
// surface as it was when copied, with what was drawn or cleared over it since.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
// As read back: clears and opaque draws of script colours (blue-green-red).
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

uint32_t DeviceTextureOf(int32_t surface)
{
    const TextureTableEntry* entry = Texture_Entry(Surface_GetTexture(surface));
    if (entry == nullptr) return 0;
    const GRTexture* texture = GRTexture_Get(entry->texture);
    return texture != nullptr ? texture->deviceTexture : 0;
}

// Left half red, right half green.
int32_t HalvesSurface()
{
    const int32_t id = Surface_Create(kWidth, kHeight, -1);
    EXPECT_TRUE(Surface_SetTarget(0, id));
    Draw_ClearAlpha(0x0000FF, 1.0f);
    Draw_SetColour(0x00FF00);
    Draw_Rectangle(32.0f, 0.0f, float(kWidth), float(kHeight), false);
    GraphicsFlush();
    EXPECT_TRUE(Surface_ResetTarget());
    Draw_SetColour(0xFFFFFF);
    return id;
}

struct Case {
    const char* name;
    void (*after)(int32_t surface);   // what happens once the copy was asked for
    // Expected: the halves, with this rectangle (right and bottom exclusive) in `over` instead.
    int32_t left, top, right, bottom;
    uint32_t over;
};

const Case kCases[] = {
    {"nothing", [](int32_t) {}, 0, 0, 0, 0, 0},
    {"the surface drawn into",
     [](int32_t surface) {
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_ClearAlpha(0xFF0000, 1.0f);
         ASSERT_TRUE(Surface_ResetTarget());
     },
     0, 0, 0, 0, 0},
    {"the surface written from pixels",
     [](int32_t surface) {
         const std::vector<uint32_t> blue(kWidth * kHeight, kBlue);
         ASSERT_TRUE(Device().WriteTexture(DeviceTextureOf(surface), 0, 0, 0, kWidth, kHeight,
                                           reinterpret_cast<const uint8_t*>(blue.data()), kWidth * 4));
     },
     0, 0, 0, 0, 0},
    {"another surface copied into the surface",
     [](int32_t surface) {
         const int32_t other = Surface_Create(kWidth, kHeight, -1);
         ASSERT_TRUE(Surface_SetTarget(0, other));
         Draw_ClearAlpha(0xFF0000, 1.0f);
         ASSERT_TRUE(Surface_ResetTarget());
         ASSERT_TRUE(Device().CopyTexture(DeviceTextureOf(surface), 0, 0, DeviceTextureOf(other), 0, 0, kWidth, kHeight));
     },
     0, 0, 0, 0, 0},
    {"the surface drawn into without a clear",
     [](int32_t surface) {
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_Rectangle(4.0f, 4.0f, 40.0f, 40.0f, false);
         GraphicsFlush();
         ASSERT_TRUE(Surface_ResetTarget());
     },
     0, 0, 0, 0, 0},
    {"a part of the surface cleared",
     [](int32_t surface) {
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         GR_D3D_SetViewport(0, 0, 16, 16);
         GR_D3D_Clear(0xFFFFFFFF, 1.0f, 0, 1);
         ASSERT_TRUE(Surface_ResetTarget());
     },
     0, 0, 0, 0, 0},
    {"the surface set as the target and left as it was",
     [](int32_t surface) {
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         ASSERT_TRUE(Surface_ResetTarget());
     },
     0, 0, 0, 0, 0},
    {"the surface freed", [](int32_t surface) { Surface_Free(surface, false); }, 0, 0, 0, 0, 0},
    {"a rectangle drawn over the window",
     [](int32_t) {
         Draw_Rectangle(10.0f, 10.0f, 20.0f, 20.0f, false);
         GraphicsFlush();
     },
     10, 10, 20, 20, kWhite},
    {"a part of the window cleared",
     [](int32_t) {
         GR_D3D_SetViewport(28, 4, 8, 6);
         GR_D3D_Clear(0xFFFF0000, 1.0f, 0, 1);
         GR_D3D_SetViewport(0, 0, kWidth, kHeight);
     },
     28, 4, 36, 10, kBlue},
    {"the whole window cleared",
     [](int32_t) { GR_D3D_Clear(0xFFFF0000, 1.0f, 0, 1); }, 0, 0, kWidth, kHeight, kBlue},
};

class WaitingCopyTest : public pixel_test::GlDeviceTest,
                        public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        if (GetParam() == 0) return;
        if ((DeviceSetup_State().multisampleSupport & uint32_t(GetParam())) == 0) GTEST_SKIP() << "no such samples";
        Device().EndFrame(false);
        Display_SetAntialias(GetParam());
        ASSERT_TRUE(GR_D3D_ResetDevice());
        ASSERT_TRUE(Device().BeginFrame());
    }
    void TearDown() override
    {
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }
};

TEST_P(WaitingCopyTest, TheWindowShowsTheSurfaceAsItWasWhenCopied)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
        const int32_t surface = HalvesSurface();
        AppSurface_DrawToWindow(surface, 0, 0, kWidth, kHeight, false, true);
        EXPECT_NE(Device().PendingCopy(), 0u) << "the copy waits";
        c.after(surface);
        const pixel_test::Frame frame = ReadFrame();
        EXPECT_EQ(Device().PendingCopy(), 0u);
        for (int32_t y = 0; y < kHeight; y += 3) {
            for (int32_t x = 0; x < kWidth; x += 3) {
                const bool over = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                const uint32_t expected = over ? c.over : x < 32 ? kRed : kGreen;
                ASSERT_TRUE(PixelIs(frame, x, y, expected));
            }
        }
        if (Surface_Exists(surface)) Surface_Free(surface, false);
    }
}

// Presenting shows the surface from the surface itself and leaves the copy waiting.
TEST_P(WaitingCopyTest, APresentLeavesTheCopyWaiting)
{
    const int32_t surface = HalvesSurface();
    AppSurface_DrawToWindow(surface, 0, 0, kWidth, kHeight, false, true);
    Device().EndFrame(true);
    ASSERT_TRUE(Device().BeginFrame());
    EXPECT_NE(Device().PendingCopy(), 0u);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 32, kHeight, kRed));
    EXPECT_TRUE(RectIs(frame, 32, 0, kWidth, kHeight, kGreen));
}

// A whole clear of the surface the window waits for trades their storage instead of copying: the
// window shows the picture, and the surface what was drawn into it after the clear, where it is
// sampled too (bound on a stage before the trade); a second frame trades back.
TEST_P(WaitingCopyTest, AClearedSurfaceHoldsWhatWasDrawnIntoItWhileTheWindowKeepsThePicture)
{
    const int32_t surface = HalvesSurface();
    const int32_t sampled = Surface_Create(kWidth, kHeight, -1);
    auto drawSurfaceInto = [&](int32_t target) {
        ASSERT_TRUE(Surface_SetTarget(0, target));
        ASSERT_TRUE(Surface_Draw(surface, 0.0f, 0.0f));
        GraphicsFlush();
        ASSERT_TRUE(Surface_ResetTarget());
    };
    drawSurfaceInto(sampled);
    const uint32_t copies[] = {0xFF0000, 0x00FF00};   // cleared blue, then green
    const uint32_t seen[] = {kBlue, kGreen};
    for (int32_t frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        AppSurface_DrawToWindow(surface, 0, 0, kWidth, kHeight, false, true);
        const uint32_t picture[2] = {frame == 0 ? kRed : kBlue, frame == 0 ? kGreen : kBlue};
        ASSERT_TRUE(Surface_SetTarget(0, surface));
        Draw_ClearAlpha(copies[frame], 1.0f);
        EXPECT_EQ(Device().PendingCopy(), 0u) << "the clear settled the copy";
        Draw_Rectangle(10.0f, 10.0f, 19.0f, 19.0f, false);
        GraphicsFlush();
        ASSERT_TRUE(Surface_ResetTarget());
        drawSurfaceInto(sampled);

        const pixel_test::Frame window = ReadFrame();
        EXPECT_TRUE(RectIs(window, 0, 0, 32, kHeight, picture[0]));
        EXPECT_TRUE(RectIs(window, 32, 0, kWidth, kHeight, picture[1]));
        std::vector<uint32_t> held(kWidth * kHeight), drawn(kWidth * kHeight);
        ASSERT_TRUE(Device().ReadTexture(DeviceTextureOf(surface), 0, 0, kWidth, kHeight, held.data()));
        ASSERT_TRUE(Device().ReadTexture(DeviceTextureOf(sampled), 0, 0, kWidth, kHeight, drawn.data()));
        for (const std::vector<uint32_t>* pixels : {&held, &drawn}) {
            const pixel_test::Frame read{kWidth, kHeight, *pixels};
            EXPECT_TRUE(RectIs(read, 10, 10, 20, 20, kWhite));
            EXPECT_TRUE(PixelIs(read, 5, 5, seen[frame]));
            EXPECT_TRUE(PixelIs(read, 40, 30, seen[frame]));
        }
        // The next frame's picture: the surface all blue.
        if (frame == 0) {
            ASSERT_TRUE(Surface_SetTarget(0, surface));
            Draw_ClearAlpha(0xFF0000, 1.0f);
            GraphicsFlush();
            ASSERT_TRUE(Surface_ResetTarget());
        }
    }
}

// A stage that held the surface when the clear traded its storage samples the cleared surface.
TEST_P(WaitingCopyTest, AStageHoldingTheClearedSurfaceSamplesItsNewStorage)
{
    const int32_t surface = HalvesSurface();
    AppSurface_DrawToWindow(surface, 0, 0, kWidth, kHeight, false, true);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    Device().BindTexture(0, DeviceTextureOf(surface));
    GR_D3D_Clear(0xFFFF0000, 1.0f, 0, 1);
    EXPECT_EQ(Device().PendingCopy(), 0u) << "the clear settled the copy";
    ASSERT_TRUE(Surface_ResetTarget());
    // The surface over the window's left half, texel for pixel.
    const GlVertex quad[6] = {{0, 0, 0, 0xFFFFFFFF, 0.0f, 0.0f},   {32, 0, 0, 0xFFFFFFFF, 0.5f, 0.0f},
                              {32, 48, 0, 0xFFFFFFFF, 0.5f, 1.0f}, {32, 48, 0, 0xFFFFFFFF, 0.5f, 1.0f},
                              {0, 48, 0, 0xFFFFFFFF, 0.0f, 1.0f},  {0, 0, 0, 0xFFFFFFFF, 0.0f, 0.0f}};
    Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 32, kHeight, kBlue)) << "the cleared surface";
    EXPECT_TRUE(RectIs(frame, 32, 0, kWidth, kHeight, kGreen)) << "the copied picture";
}

// A whole clear of the surface the window waits for that leaves the surface as it is (its last
// whole clear was to the same colour and alpha, nothing drawn since) leaves the copy waiting on the
// surface's own storage; any other whole clear still trades. Either way the window shows the
// picture copied and the surface what the clear made.
TEST_P(WaitingCopyTest, AClearThatLeavesTheSurfaceAsItIsKeepsTheCopyWaiting)
{
    struct ClearCase {
        const char* name;
        uint32_t colour;     // the second clear's, blue-green-red
        float alpha;         // the second clear's
        bool drawnBetween;   // a rectangle drawn into the surface after its first clear
        bool keepsWaiting;
        uint32_t seen;       // the surface after the second clear, as read back
    };
    const ClearCase cases[] = {
        {"the same colour", 0xFF0000, 1.0f, false, true, kBlue},
        {"another colour", 0x00FF00, 1.0f, false, false, kGreen},
        {"the same colour with another alpha", 0xFF0000, 0.0f, false, false, kBlue & 0x00FFFFFF},
        {"the same colour after a draw", 0xFF0000, 1.0f, true, false, kBlue},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t surface = Surface_Create(kWidth, kHeight, -1);
        ASSERT_TRUE(Surface_SetTarget(0, surface));
        Draw_ClearAlpha(0xFF0000, 1.0f);
        Draw_SetColour(0xFFFFFF);
        if (c.drawnBetween) Draw_Rectangle(10.0f, 10.0f, 19.0f, 19.0f, false);
        GraphicsFlush();
        ASSERT_TRUE(Surface_ResetTarget());
        AppSurface_DrawToWindow(surface, 0, 0, kWidth, kHeight, false, true);
        const uint32_t copied = Device().PendingCopy();
        ASSERT_NE(copied, 0u) << "the copy waits";
        ASSERT_TRUE(Surface_SetTarget(0, surface));
        Draw_ClearAlpha(c.colour, c.alpha);
        EXPECT_EQ(Device().PendingCopy(), c.keepsWaiting ? copied : 0u);
        GraphicsFlush();
        ASSERT_TRUE(Surface_ResetTarget());

        const pixel_test::Frame window = ReadFrame();
        EXPECT_TRUE(PixelIs(window, 5, 5, kBlue));
        EXPECT_TRUE(PixelIs(window, 14, 14, c.drawnBetween ? kWhite : kBlue));
        EXPECT_TRUE(PixelIs(window, 40, 30, kBlue));
        std::vector<uint32_t> held(kWidth * kHeight);
        ASSERT_TRUE(Device().ReadTexture(DeviceTextureOf(surface), 0, 0, kWidth, kHeight, held.data()));
        const pixel_test::Frame read{kWidth, kHeight, held};
        EXPECT_TRUE(RectIs(read, 0, 0, kWidth, kHeight, c.seen));
        Surface_Free(surface, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, WaitingCopyTest, ::testing::Values(0, 4));

}  // namespace
