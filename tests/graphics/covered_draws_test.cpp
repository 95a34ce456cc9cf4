// Once a frame's first draw over the application surface's waiting copy was covered by the next
// draw, the next frame's first draw into the window over the copy waits for the next call; a draw
// that then writes every pixel of the window whatever was under it (or a clear of all of it)
// leaves the waiting draw out, and the surface the waiting draw would have sampled, held and bound
// away from (parked), is then never made unless something needs it. Each case draws three frames
// into the same surfaces (each frame's surface list set against the one before): once as the
// device draws them and once with every draw made at once (the plain path), and the windows, and
// what the case reads after, must agree pixel for pixel.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/screen_capture.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "graphics/user_primitive.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace covered_draws {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;
using pixel_test::kTurnedTexelAlphaFragment;

constexpr int32_t kWindowWidth = 64;
constexpr int32_t kWindowHeight = 48;
constexpr uint32_t kWindowBefore = 0x80336699;
constexpr int32_t kBands = 8;
constexpr int32_t kSeeThroughEffect = 0;
// The picture and the pass each frame, the case's cover after the pass from the second on: the
// first cover seen starts the waits, the last frame is the one looked at.
constexpr int32_t kFrames = 3;

struct Surfaces {
    int32_t application = -1, picture = -1, other = -1;
};

// Bands at `alpha` over a clear, into the surface bound; `shift` moves them from frame to frame.
void DrawBands(int32_t width, int32_t height, uint32_t firstColour, float alpha, int32_t shift)
{
    Draw_ClearAlpha(0x203040, 1.0f);
    Draw_SetAlpha(alpha);
    for (int32_t band = 0; band < kBands; ++band) {
        Draw_SetColour((firstColour + uint32_t(band) * 0x2B1F37) & 0xFFFFFF);
        Draw_Rectangle(float(band * width / kBands + shift), 0.0f, float((band + 1) * width / kBands + shift),
                       float(height - band * 3), false);
    }
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
}

void DrawPicture(const Surfaces& s, int32_t shift)
{
    EXPECT_TRUE(Surface_SetTarget(0, s.picture));
    DrawBands(kWindowWidth, kWindowHeight, 0x1090E0, 0.75f, shift);
    EXPECT_TRUE(Surface_ResetTarget());
}

// The pass: the picture through a see-through effect over the window, blended over the copy.
void Pass(const Surfaces& s)
{
    Shader_Request(kSeeThroughEffect);
    Shader_Apply();
    Surface_Draw(s.picture, 0.0f, 0.0f);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
}

// A quad of the batcher's over the window from (left, top), one colour at `alpha`.
void Cover(float left, float top, float alpha)
{
    const float w = float(kWindowWidth), h = float(kWindowHeight);
    Draw_PrimitiveBegin(kBatchTriangles, -1);
    Draw_VertexColour(left, top, 0x102030, alpha);
    Draw_VertexColour(w, top, 0x102030, alpha);
    Draw_VertexColour(left, h, 0x102030, alpha);
    Draw_VertexColour(w, top, 0x102030, alpha);
    Draw_VertexColour(w, h, 0x102030, alpha);
    Draw_VertexColour(left, h, 0x102030, alpha);
    Draw_PrimitiveEnd();
    GraphicsFlush();
}

struct CoveredDrawCase {
    const char* name;
    uint64_t leftOut;        // waiting draws the device leaves out in the last frame
    bool surfaceLeftUnmade;  // the picture surface is not made in the last frame
    void (*cover)(const Surfaces&, int32_t frame);
    // What happens after the second frame, and what it reads besides the window (empty when nothing).
    std::vector<uint32_t> (*after)(const Surfaces&);
};

std::vector<uint32_t> NothingAfter(const Surfaces&) { return {}; }

const CoveredDrawCase kCoveredDrawCases[] = {
    {"an opaque quad over the whole window", 1, true, [](const Surfaces&, int32_t) { Cover(0.0f, 0.0f, 1.0f); }, NothingAfter},
    {"a clear of the whole window in the last frame", 1, true,
     [](const Surfaces&, int32_t frame) {
         if (frame < kFrames - 1) Cover(0.0f, 0.0f, 1.0f);
         else Draw_ClearAlpha(0x405060, 1.0f);
     },
     NothingAfter},
    {"a clear of the whole window: no cover seen before", 0, false,
     [](const Surfaces&, int32_t) { Draw_ClearAlpha(0x405060, 1.0f); }, NothingAfter},
    {"an opaque quad, then a see-through one in the last frame", 0, false,
     [](const Surfaces&, int32_t frame) { Cover(0.0f, 0.0f, frame < kFrames - 1 ? 1.0f : 0.5f); }, NothingAfter},
    {"a see-through quad over the whole window", 0, false, [](const Surfaces&, int32_t) { Cover(0.0f, 0.0f, 0.5f); },
     NothingAfter},
    {"an opaque quad a pixel short of the top", 0, false, [](const Surfaces&, int32_t) { Cover(0.0f, 1.0f, 1.0f); },
     NothingAfter},
    {"nothing more", 0, false, [](const Surfaces&, int32_t) {}, NothingAfter},
    {"an opaque quad, then the picture read", 1, true, [](const Surfaces&, int32_t) { Cover(0.0f, 0.0f, 1.0f); },
     [](const Surfaces& s) {
         return GRTexture_ReadPixels(Texture_GetDeviceTexture(Surface_GetTexture(s.picture)), 0, 0, kWindowWidth,
                                     kWindowHeight);
     }},
    {"an opaque quad, then the picture drawn into another surface", 1, true,
     [](const Surfaces&, int32_t) { Cover(0.0f, 0.0f, 1.0f); },
     [](const Surfaces& s) {
         EXPECT_TRUE(Surface_SetTarget(0, s.other));
         Draw_ClearAlpha(0x000000, 1.0f);
         Surface_Draw(s.picture, 3.0f, 2.0f);
         GraphicsFlush();
         EXPECT_TRUE(Surface_ResetTarget());
         return GRTexture_ReadPixels(Texture_GetDeviceTexture(Surface_GetTexture(s.other)), 0, 0, kWindowWidth,
                                     kWindowHeight);
     }},
    {"an opaque quad, then a frame with the picture changed and no cover", 1, true,
     [](const Surfaces&, int32_t) { Cover(0.0f, 0.0f, 1.0f); },
     [](const Surfaces& s) {
         Device().EndFrame(true);
         EXPECT_TRUE(Device().BeginFrame());
         DrawPicture(s, 5);
         AppSurface_DrawToWindow(s.application, 0, 0, kWindowWidth, kWindowHeight, false, true);
         Pass(s);
         return std::vector<uint32_t>{};
     }},
    {"an opaque quad, then another surface cleared and drawn into", 1, true,
     [](const Surfaces&, int32_t) { Cover(0.0f, 0.0f, 1.0f); },
     [](const Surfaces& s) {
         EXPECT_TRUE(Surface_SetTarget(0, s.other));
         DrawBands(kWindowWidth, kWindowHeight, 0x60F010, 1.0f, 2);
         EXPECT_TRUE(Surface_ResetTarget());
         Surface_Draw(s.other, 0.0f, 0.0f);
         GraphicsFlush();
         return GRTexture_ReadPixels(Texture_GetDeviceTexture(Surface_GetTexture(s.picture)), 0, 0, kWindowWidth,
                                     kWindowHeight);
     }},
};

class CoveredDrawsTest : public pixel_test::GlDeviceTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        if (GetParam() != 0) {
            if ((DeviceSetup_State().multisampleSupport & uint32_t(GetParam())) == 0) GTEST_SKIP() << "no such samples";
            Device().EndFrame(false);
            Display_SetAntialias(GetParam());
            ASSERT_TRUE(GR_D3D_ResetDevice());
            ASSERT_TRUE(Device().BeginFrame());
        }
        ASSERT_TRUE(pixel_test::LoadEffectShaders(m_shaders, {{"see_through_effect", kTurnedTexelAlphaFragment}}));
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        Device().KeepDrawingCoveredDraws(false);
        Device().MakeDrawsAtOnce(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    static uint64_t SurfacesMade()
    {
        return Device().SurfacesRedrawnInPart() + Device().SurfacesRedrawnWhole() + Device().SurfacesKept();
    }

    // Frames of the picture drawn, the copy and the pass over it, the case's cover after the pass
    // from the second on, every draw made at once when `plain`: the window, what the case read,
    // the waiting draws left out and whether the picture was made in the last frame.
    Frame Draw(const CoveredDrawCase& c, bool plain, std::vector<uint32_t>& read, uint64_t& leftOut, bool& made)
    {
        Device().KeepDrawingCoveredDraws(plain);
        Device().MakeDrawsAtOnce(plain);
        Surfaces s;
        s.application = Surface_Create(kWindowWidth, kWindowHeight, -1);
        s.picture = Surface_Create(kWindowWidth, kWindowHeight, -1);
        s.other = Surface_Create(kWindowWidth, kWindowHeight, -1);
        EXPECT_TRUE(Surface_SetTarget(0, s.application));
        DrawBands(kWindowWidth, kWindowHeight, 0xC01020, 1.0f, 0);
        EXPECT_TRUE(Surface_ResetTarget());
        Device().EndFrame(true);
        EXPECT_TRUE(Device().BeginFrame());
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            GR_D3D_Clear(kWindowBefore, 1.0f, 0, 1);
            const uint64_t leftBefore = Device().CoveredDrawsLeftOut(), madeBefore = SurfacesMade();
            DrawPicture(s, frame);
            AppSurface_DrawToWindow(s.application, 0, 0, kWindowWidth, kWindowHeight, false, true);
            EXPECT_NE(Device().PendingCopy(), 0u) << "the copy waits";
            Pass(s);
            if (frame > 0) c.cover(s, frame);
            Device().EndFrame(true);
            leftOut = Device().CoveredDrawsLeftOut() - leftBefore;
            made = SurfacesMade() != madeBefore;
            EXPECT_TRUE(Device().BeginFrame());
        }
        read = c.after(s);
        const Frame frame = ReadFrame();
        Surface_FreeAll();
        return frame;
    }

    std::vector<ShaderRecordFields> m_shaders;   // kept while the device has their programs
};

TEST_P(CoveredDrawsTest, ADrawOverTheCopyCoveredWholeIsLeftOutWithTheSamePicture)
{
    for (const CoveredDrawCase& c : kCoveredDrawCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> fastRead, plainRead;
        uint64_t fastLeftOut = 0, plainLeftOut = 0;
        bool fastMade = false, plainMade = false;
        const Frame fast = Draw(c, false, fastRead, fastLeftOut, fastMade);
        const Frame plain = Draw(c, true, plainRead, plainLeftOut, plainMade);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_EQ(fastRead, plainRead) << "what was read after";
        EXPECT_EQ(plainLeftOut, 0u) << "the plain path left a draw out";
        EXPECT_EQ(fastLeftOut, c.leftOut) << "waiting draws left out";
        EXPECT_EQ(!fastMade, c.surfaceLeftUnmade) << "the picture surface made in the second frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, CoveredDrawsTest, ::testing::Values(0, 4));

}  // namespace covered_draws
