// The application surface drawn to the window: stretched over it, or letter- and pillar-boxed in its
// own shape with the window colour in the bars, and drawn without blending so that its pixels
// replace the window's.
#include <gtest/gtest.h>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_pass.h"
#include "graphics/presentation.h"
#include "graphics/surface.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

constexpr uint32_t kWindowBlue = 0x00FF0000;   // script colour (blue-green-red)
constexpr uint32_t kShownBlue = 0x000000FF;    // as read back; clears leave alpha 0
constexpr uint32_t kShownRed = 0x00FF0000;

class Presentation : public ::testing::Test {
protected:
    void Start(int32_t width, int32_t height)
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&pixel_test::Device());
        ASSERT_TRUE(GR_D3D_Init(width, height, 0)) << "no OpenGL device";
        ASSERT_TRUE(pixel_test::Device().BeginFrame());
    }
    void TearDown() override
    {
        if (pixel_test::Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(pixel_test::ReadFrame());
        Surface_FreeAll();
        pixel_test::Device().Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }
    // A surface cleared to red (alpha 0, as every clear leaves it).
    static int32_t RedSurface(int32_t width, int32_t height)
    {
        const int32_t id = Surface_Create(width, height, -1);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        Draw_Clear(0x0000FF);
        EXPECT_TRUE(Surface_ResetTarget());
        return id;
    }
};

TEST_F(Presentation, AWideSurfaceInATallerWindowIsLetterBoxed)
{
    Start(640, 480);
    const int32_t surface = RedSurface(640, 360);
    Draw_Clear(kWindowBlue);
    AppSurface_DrawToWindow(surface, 0, 0, 640, 480, true, true);
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 320, 59, kShownBlue));
    EXPECT_TRUE(PixelIs(frame, 320, 60, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 0, 60, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 639, 419, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 320, 420, kShownBlue));
    EXPECT_TRUE(RectIs(frame, 0, 0, 640, 60, kShownBlue));
}

TEST_F(Presentation, ASquareSurfaceInAWiderWindowIsPillarBoxedAndWithoutKeepAspectStretched)
{
    Start(800, 600);
    const int32_t surface = RedSurface(400, 400);
    Draw_Clear(kWindowBlue);
    AppSurface_DrawToWindow(surface, 0, 0, 800, 600, true, true);
    pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 99, 300, kShownBlue));
    EXPECT_TRUE(PixelIs(frame, 100, 0, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 699, 599, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 700, 300, kShownBlue));

    Draw_Clear(kWindowBlue);
    AppSurface_DrawToWindow(surface, 0, 0, 800, 600, false, true);
    frame = pixel_test::ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 0, 0, kShownRed));
    EXPECT_TRUE(PixelIs(frame, 799, 599, kShownRed));
}

TEST_F(Presentation, WithTheStatesSetTheSurfaceReplacesTheWindowInsteadOfBlendingOverIt)
{
    Start(64, 48);
    const int32_t surface = RedSurface(64, 48);
    // Blending is on in the cache: the surface's alpha of 0 would leave the window as it was.
    Draw_Clear(kWindowBlue);
    AppSurface_DrawToWindow(surface, 0, 0, 64, 48, false, false);
    EXPECT_TRUE(PixelIs(pixel_test::ReadFrame(), 10, 10, kShownBlue));
    Draw_Clear(kWindowBlue);
    AppSurface_DrawToWindow(surface, 0, 0, 64, 48, false, true);
    EXPECT_TRUE(PixelIs(pixel_test::ReadFrame(), 10, 10, kShownRed));
    // The cached states reach the device again afterwards.
    EXPECT_FALSE(GpuStates().AnyDirty());
    EXPECT_EQ(GpuStates().DeviceRenderState(kRsAlphaBlending), 1u);
}

// A surface of the window's size, one texel to a pixel, is put over the window unchanged; where the
// states or the view the game left would change what the copy's quad writes, the quad's result
// stays (a red surface with a green square at its top-left corner, over a blue window).
TEST_F(Presentation, ACopyOneTexelToAPixelShowsTheSurfaceAsTheQuadWould)
{
    constexpr uint32_t kShownGreen = 0x0000FF00, kShownBlack = 0x00000000;
    struct Case {
        const char* name;
        void (*leave)();   // what the game leaves set before the copy
        uint32_t topLeft, bottomRight;   // shown at (2, 2) and (60, 40)
    };
    const Case cases[] = {
        {"nothing", [] {}, kShownGreen, kShownRed},
        {"red not written", [] { GpuStates().SetRenderState(kRsColourWriteMask, 0xE); }, kShownGreen, kShownBlack},
        {"view 16 pixels to the right", [] { GR_D3D_SetView(16, 0, 64, 48, 0); }, kShownRed, kShownBlue},
        {"view turned over", [] { GR_D3D_SetView(0, 48, 64, -48, 0); }, kShownRed, kShownRed},
    };
    Start(64, 48);
    const int32_t surface = RedSurface(64, 48);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    GR_D3D_SetViewport(0, 0, 8, 8);
    Draw_Clear(0x00FF00);
    ASSERT_TRUE(Surface_ResetTarget());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GpuStates().SetDefaults();
        GR_D3D_SetViewport(0, 0, 64, 48);
        GR_D3D_SetView(0, 0, 64, 48, 0);
        Draw_Clear(kWindowBlue);
        c.leave();
        AppSurface_DrawToWindow(surface, 0, 0, 64, 48, false, true);
        const pixel_test::Frame frame = pixel_test::ReadFrame();
        EXPECT_TRUE(PixelIs(frame, 2, 2, c.topLeft));
        EXPECT_TRUE(PixelIs(frame, 60, 40, c.bottomRight));
    }
}

TEST_F(Presentation, ASurfaceThatDoesNotExistDrawsNothing)
{
    Start(64, 48);
    Draw_Clear(kWindowBlue);
    AppSurface_DrawToWindow(12345, 0, 0, 64, 48, true, true);
    EXPECT_TRUE(RectIs(pixel_test::ReadFrame(), 0, 0, 64, 48, kShownBlue));
}

}  // namespace
