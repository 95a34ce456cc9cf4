// A 4-sample back buffer keeps its picture single-sampled and takes into the samples only the tiles
// that draws reach. What it shows must be what a buffer multisampled throughout shows: each scene
// below is drawn twice, once as it is and once with an invisible draw over the whole window each
// time the picture is set (so every tile is in the samples before anything else is drawn, as in a
// buffer multisampled throughout), and the two must agree pixel for pixel, read part way and at
// the end. The window is 300 x 200, so the 64-pixel tiles at the right and bottom are cut short.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/surface.h"
#include "graphics/user_primitive.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;

constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 200;
constexpr int32_t kAllTiles = 5 * 4;

// The frames a scene read, in order.
using Reads = std::vector<Frame>;

// A surface of the window's size holding a picture no two tiles share: bands of colour, a disc.
int32_t PictureSurface(uint32_t seed)
{
    const int32_t id = Surface_Create(kWidth, kHeight, -1);
    EXPECT_GE(id, 0);
    EXPECT_TRUE(Surface_SetTarget(0, id));
    Draw_Clear(0x203040 + seed);
    for (int32_t band = 0; band < 10; ++band) {
        Draw_SetColour(uint32_t(band * 0x1A2B3C + seed * 0x010101) & 0xFFFFFF);
        Draw_Rectangle(float(band * 30), float(band * 7), float(band * 30 + 29), float(kHeight - band * 5), false);
    }
    Draw_SetColour(0x00FFFF);
    Draw_Circle(float(150 + seed), 100.0f, 40.0f, false);
    GraphicsFlush();
    EXPECT_TRUE(Surface_ResetTarget());
    Draw_SetColour(0xFFFFFF);
    return id;
}

// The surface copied over the window as the room pass copies it (a blit, one texel to a pixel).
void CopyToWindow(int32_t surface)
{
    AppSurface_DrawToWindow(surface, 0, 0, kWidth, kHeight, false, true);
}

// Drawn with the destination kept: every tile goes into the samples, no pixel changes. A triangle
// over the window: a rectangle past its sides would be drawn into the single-sampled picture.
void InvisibleOverAll()
{
    GR_D3D_SetBlendModeExt(1, 2);
    Draw_Triangle(-4.0f, -4.0f, float(2 * kWidth + 8), -4.0f, -4.0f, float(2 * kHeight + 8), false);
    GraphicsFlush();
    GR_D3D_SetBlendMode(0);
}

// A picture of its own copied over the window.
void CopyToWindowOf(uint32_t seed) { CopyToWindow(PictureSurface(seed)); }

struct Scene {
    const char* name;
    // Draws the scene; `settle` is called each time the picture has been set, `read` reads the frame.
    void (*draw)(const std::function<void()>& settle, const std::function<void()>& read);
};

class MultisampleTilesTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override
    {
        if (Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(ReadFrame());
        Stop();
    }
    void Start()
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0)) << "no OpenGL device";
        if ((DeviceSetup_State().multisampleSupport & 4) == 0) GTEST_SKIP() << "the device offers no 4 samples";
        Display_SetAntialias(4);
        ASSERT_TRUE(GR_D3D_ResetDevice());
        ASSERT_EQ(Device().Samples(), 4);
        ASSERT_TRUE(Device().BeginFrame());
    }
    void Stop()
    {
        Surface_FreeAll();
        Device().Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }

    Reads Run(const Scene& scene, bool whole, int32_t& tilesHeld)
    {
        Reads reads;
        scene.draw([whole] { if (whole) InvisibleOverAll(); }, [&reads] { reads.push_back(ReadFrame()); });
        tilesHeld = Device().MultisampleTilesHeld();
        return reads;
    }
};

// Shapes with edges through pixels, some half transparent, across tile borders.
void EdgyShapes(float dx)
{
    Draw_SetColour(0xFFFFFF);
    Draw_Circle(40.0f + dx, 40.0f, 21.5f, false);
    Draw_SetAlpha(0.5f);
    Draw_SetColour(0x2080FF);
    Draw_Triangle(70.0f + dx, 20.0f, 190.0f + dx, 90.0f, 100.0f + dx, 130.0f, false);
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0x00FF00);
    Draw_Line(10.0f, 180.0f + dx * 0.1f, 290.0f, 150.0f);
    Draw_Point(263.5f, 170.5f);
    GraphicsFlush();
}

// Filled rectangles whose sides lie on pixel borders (whole coordinates: a rectangle reaches one
// past its right and bottom ones) or past the window, half transparent, across tile borders; the
// last over the whole window.
void RectanglesOnBorders(float dx)
{
    Draw_SetAlpha(0.5f);
    Draw_SetColour(0x3060C0);
    Draw_Rectangle(10.0f + dx, 20.0f, 139.0f + dx, 90.0f, false);
    Draw_SetColour(0xC04020);
    Draw_Rectangle(100.0f, 60.0f + dx, 259.0f, 187.0f + dx, false);
    Draw_SetColour(0x40FF40);
    Draw_Rectangle(250.0f, -20.5f, 320.5f, 70.0f, false);
    Draw_SetAlpha(0.25f);
    Draw_SetColour(0x000000);
    Draw_Rectangle(-10.5f, -10.5f, float(kWidth) + 10.5f, float(kHeight) + 10.5f, false);
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
    GraphicsFlush();
}

const Scene kScenes[] = {
    {"rectangles on pixel borders over the picture, then over shapes' edges the samples hold",
     [](const std::function<void()>& settle, const std::function<void()>& read) {
         CopyToWindowOf(8);
         settle();
         RectanglesOnBorders(0.0f);
         read();
         EdgyShapes(0.0f);
         // In a tile the shapes left to the picture, then over the circle's and the triangle's edges.
         Draw_SetAlpha(0.5f);
         Draw_SetColour(0x20C0C0);
         Draw_Rectangle(260.0f, 5.0f, 289.0f, 39.0f, false);
         GraphicsFlush();
         EdgyShapes(1.5f);
         Draw_SetColour(0x8040FF);
         Draw_Rectangle(30.0f, 30.0f, 129.0f, 109.0f, false);
         Draw_SetAlpha(1.0f);
         GraphicsFlush();
         read();
     }},
    {"shapes over the copied picture, read, then more over their edges",
     [](const std::function<void()>& settle, const std::function<void()>& read) {
         CopyToWindowOf(1);
         settle();
         EdgyShapes(0.0f);
         read();
         EdgyShapes(3.25f);   // blends over the first shapes' edge samples
         read();
     }},
    {"a clear of a viewport that cuts tiles the samples hold",
     [](const std::function<void()>& settle, const std::function<void()>& read) {
         CopyToWindowOf(2);
         settle();
         EdgyShapes(0.0f);
         GR_D3D_SetViewport(50, 30, 120, 70);
         GR_D3D_Clear(0xFF804020, 1.0f, 0, 1);
         GR_D3D_SetViewport(0, 0, kWidth, kHeight);
         Draw_SetColour(0xFF00FF);
         Draw_Circle(170.0f, 100.0f, 30.0f, false);
         GraphicsFlush();
         read();
     }},
    {"a whole clear and the next frame's copy replace what the samples held",
     [](const std::function<void()>& settle, const std::function<void()>& read) {
         CopyToWindowOf(3);
         settle();
         EdgyShapes(0.0f);
         read();
         GR_D3D_Clear(0xFF102030, 1.0f, 0, 1);
         settle();
         Draw_Circle(250.0f, 150.0f, 20.0f, false);
         GraphicsFlush();
         read();
         CopyToWindowOf(4);
         settle();
         Draw_Circle(30.0f, 170.0f, 12.0f, false);
         GraphicsFlush();
         read();
     }},
    {"a depth test against the samples' own depth",
     [](const std::function<void()>& settle, const std::function<void()>& read) {
         CopyToWindowOf(5);
         settle();
         GR_D3D_Clear(0, 1.0f, 0, 2);
         GpuStates().SetRenderState(kRsDepthFunction, 2);   // less
         GpuStates().SetRenderState(kRsDepthWrite, 1);
         GpuStates().SetRenderState(kRsDepthTest, 1);
         EdgyShapes(0.0f);
         Draw_SetColour(0xFF0000);
         Draw_Circle(45.0f, 42.0f, 21.5f, false);   // at the same depth: hidden where the first circle is
         GraphicsFlush();
         GpuStates().SetRenderState(kRsDepthTest, 0);
         GraphicsFlush();
         read();
     }},
};

TEST_F(MultisampleTilesTest, EachSceneShowsWhatABufferMultisampledThroughoutShows)
{
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        int32_t lazyTiles = 0, wholeTiles = 0;
        const Reads lazy = Run(scene, false, lazyTiles);
        Stop();
        Start();
        const Reads whole = Run(scene, true, wholeTiles);
        ASSERT_EQ(lazy.size(), whole.size());
        for (size_t i = 0; i < lazy.size(); ++i) {
            EXPECT_TRUE(pixel_test::SameFrames(lazy[i], whole[i])) << "read " << i;
        }
        EXPECT_LT(lazyTiles, wholeTiles) << "the scene took only some tiles into the samples";
        EXPECT_EQ(wholeTiles, kAllTiles);
        Stop();
        Start();
    }
}

// Taking every tile into the samples (the right and bottom ones cut short) and resolving them gives
// the picture back unchanged: each pixel's samples got that pixel's colour.
TEST_F(MultisampleTilesTest, TakingEveryTileIntoTheSamplesChangesNoPixel)
{
    CopyToWindowOf(6);
    const Frame before = ReadFrame();
    InvisibleOverAll();
    EXPECT_EQ(Device().MultisampleTilesHeld(), kAllTiles);
    const Frame after = ReadFrame();
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_NE(before.At(0, 0), before.At(kWidth - 1, kHeight - 1)) << "the picture is not one colour";
}

// The disc's edge is smoothed by the samples: its rim holds colours between the disc and the
// background, as the drawing with samples promises.
TEST_F(MultisampleTilesTest, ADrawOverTheCopiedPictureHasItsEdgesSmoothed)
{
    const int32_t surface = Surface_Create(kWidth, kHeight, -1);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    Draw_Clear(0x000000);
    ASSERT_TRUE(Surface_ResetTarget());
    CopyToWindow(surface);
    Draw_SetColour(0xFFFFFF);
    Draw_Circle(150.0f, 100.0f, 30.5f, false);
    GraphicsFlush();
    const Frame frame = ReadFrame();
    int32_t between = 0;
    for (int32_t x = 110; x < 150; ++x) {
        const uint32_t green = (frame.At(x, 100) >> 8) & 0xFF;
        between += green > 0 && green < 0xFF;
    }
    EXPECT_GE(between, 1) << "no partly covered pixel along the disc's radius";
}

// A frame that only takes the application surface's copy never makes the multisampled buffer, and
// a copy after draws hands every tile back to the picture.
TEST_F(MultisampleTilesTest, ACopyAloneLeavesTheSamplesUnmadeAndACopyAfterDrawsEmptiesThem)
{
    const int32_t first = PictureSurface(7);
    CopyToWindow(first);
    const Frame copied = ReadFrame();
    Device().EndFrame(true);
    ASSERT_TRUE(Device().BeginFrame());
    EXPECT_EQ(Device().MultisampleFrameBuffer(), 0u);
    EXPECT_EQ(Device().MultisampleTilesHeld(), 0);

    EdgyShapes(0.0f);
    EXPECT_NE(Device().MultisampleFrameBuffer(), 0u);
    const int32_t held = Device().MultisampleTilesHeld();
    EXPECT_GT(held, 0);
    EXPECT_LT(held, kAllTiles);
    CopyToWindow(first);
    EXPECT_EQ(Device().MultisampleTilesHeld(), 0);
    const Frame again = ReadFrame();
    EXPECT_EQ(again.pixels, copied.pixels) << "the copy replaced every pixel the shapes had drawn";
}

}  // namespace

namespace {

// Rectangles whose sides lie on pixel borders, with one colour at every corner, change each pixel
// wholly: they are drawn into the picture and the multisampled buffer is never made. Half a pixel
// off, or with a colour per corner, a rectangle has pixels partly covered, and goes to the samples.
TEST_F(MultisampleTilesTest, RectanglesOnPixelBordersLeaveTheSamplesUnmade)
{
    CopyToWindowOf(9);
    RectanglesOnBorders(0.0f);
    RectanglesOnBorders(32.0f);
    EXPECT_EQ(Device().MultisampleFrameBuffer(), 0u);
    EXPECT_EQ(Device().MultisampleTilesHeld(), 0);

    struct Case {
        const char* name;
        void (*draw)();
    };
    const Case cases[] = {
        {"half a pixel off the borders", [] { Draw_Rectangle(10.5f, 20.5f, 60.5f, 50.5f, false); }},
        {"a colour per corner",
         [] {
             Draw_PrimitiveBegin(kBatchTriangles, -1);
             Draw_VertexColour(10.0f, 20.0f, 0xFF0000, 1.0f);
             Draw_VertexColour(60.0f, 20.0f, 0x00FF00, 1.0f);
             Draw_VertexColour(60.0f, 50.0f, 0x0000FF, 1.0f);
             Draw_VertexColour(60.0f, 50.0f, 0x0000FF, 1.0f);
             Draw_VertexColour(10.0f, 50.0f, 0xFFFFFF, 1.0f);
             Draw_VertexColour(10.0f, 20.0f, 0xFF0000, 1.0f);
             Draw_PrimitiveEnd();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyToWindowOf(10);
        EXPECT_EQ(Device().MultisampleTilesHeld(), 0);
        c.draw();
        GraphicsFlush();
        EXPECT_GT(Device().MultisampleTilesHeld(), 0) << "the rectangle's tiles went into the samples";
        EXPECT_NE(Device().MultisampleFrameBuffer(), 0u);
    }
}

}  // namespace

namespace {

// The samples' storage is given back once frames have gone by without drawing into it, and made
// again when a draw needs it: the frame drawn then shows what it showed while the storage was kept.
TEST_F(MultisampleTilesTest, SamplesIdleForFramesAreGivenBackAndMadeAgainAlike)
{
    const int32_t picture = PictureSurface(11);
    auto frameWithShapes = [picture] {
        CopyToWindow(picture);
        EdgyShapes(3.0f);
        return ReadFrame();
    };
    const Frame kept = frameWithShapes();
    ASSERT_NE(Device().MultisampleFrameBuffer(), 0u);
    // The frame that drew with samples, and the next (whose copy hands the tiles back), keep it.
    Device().EndFrame(true);
    ASSERT_TRUE(Device().BeginFrame());
    CopyToWindow(picture);
    for (int32_t frame = 0; frame < MultisampleTiles::kIdleFramesBeforeRelease; ++frame) {
        EXPECT_NE(Device().MultisampleFrameBuffer(), 0u) << "given back after " << frame << " idle frames";
        Device().EndFrame(true);
        ASSERT_TRUE(Device().BeginFrame());
        CopyToWindow(picture);
    }
    EXPECT_EQ(Device().MultisampleFrameBuffer(), 0u) << "kept after every idle frame";
    const Frame again = frameWithShapes();
    EXPECT_NE(Device().MultisampleFrameBuffer(), 0u);
    EXPECT_EQ(again.pixels, kept.pixels);
}

}  // namespace
