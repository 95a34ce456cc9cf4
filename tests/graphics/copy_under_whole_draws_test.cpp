// The application surface's copy onto the window waits for the next draw into the window; a draw
// that writes every pixel of it with what its fragments give, whatever was under them, leaves the
// copy out. Each case is drawn twice over the same window (a see-through clear) with the same
// surface copied onto it: once as the device draws it and once with the copy always made (the plain
// path), and the two windows, and what the case reads after, must agree pixel for pixel. Draws that
// leave a pixel unwritten (short of an edge, off the pixel grid, clipped, a viewport over part of
// the window, a fragment discarded or written without its alpha) or that blend with what is under
// them must keep the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/capture.h"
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

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;
using pixel_test::kTurnedTexelAlphaFragment;
using pixel_test::kTurnedTexelOpaqueFragment;

constexpr int32_t kWindowWidth = 64;
constexpr int32_t kWindowHeight = 48;
// What the window holds before the copy: see-through, so that a copy left out wrongly shows in the
// alpha as well as in the colour.
constexpr uint32_t kWindowBefore = 0x80336699;
constexpr int32_t kBands = 8;

// The opaque effect's colours with fragments of much green discarded.
constexpr const char* kDiscardingFragment = R"(#version 330 core
in vec2 v_vTexcoord;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    if (texel.g > 0.5) discard;
    fragColour = vec4(abs(texel.bgr - vec3(0.3)), 1.0);
}
)";
constexpr int32_t kCoveringEffect = 0, kTexelAlphaEffect = 1, kDiscardingEffect = 2;

// The surfaces a case draws: the application surface the window waits for, a window-size picture
// the effects draw from (bands at alpha 0.75), and a smaller one.
struct Surfaces {
    int32_t application = -1, picture = -1, small = -1;
};

int32_t BandedSurface(int32_t width, int32_t height, uint32_t firstColour, float alpha)
{
    const int32_t id = Surface_Create(width, height, -1);
    EXPECT_GE(id, 0);
    EXPECT_TRUE(Surface_SetTarget(0, id));
    Draw_ClearAlpha(0x203040, 1.0f);
    Draw_SetAlpha(alpha);
    for (int32_t band = 0; band < kBands; ++band) {
        Draw_SetColour((firstColour + uint32_t(band) * 0x2B1F37) & 0xFFFFFF);
        Draw_Rectangle(float(band * width / kBands), 0.0f, float((band + 1) * width / kBands), float(height - band * 3),
                       false);
    }
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
    EXPECT_TRUE(Surface_ResetTarget());
    return id;
}

void ThroughEffect(int32_t effect, void (*draw)(const Surfaces&), const Surfaces& s)
{
    Shader_Request(effect);
    Shader_Apply();
    draw(s);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
}

void PictureAtOrigin(const Surfaces& s) { Surface_Draw(s.picture, 0.0f, 0.0f); }

// The device's own program: a quad over the window with a colour per corner, linear over it (what
// the top corners differ by, the bottom ones do too), at `alpha` (0xAA000000), from memory.
void CornerColourQuad(uint32_t alpha)
{
    GraphicsFlush();
    Device().BindTexture(0, 0);
    const float w = float(kWindowWidth), h = float(kWindowHeight);
    const uint32_t a = alpha | 0x102030, b = alpha | 0x50A020, c = alpha | 0x3060F0, d = alpha | 0x70E0E0;
    const GlVertex quad[6] = {{0, 0, 0, a, 0, 0}, {w, 0, 0, b, 0, 0}, {0, h, 0, c, 0, 0},
                              {w, 0, 0, b, 0, 0}, {w, h, 0, d, 0, 0}, {0, h, 0, c, 0, 0}};
    Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
}

struct CoveredCopyCase {
    const char* name;
    uint64_t leftOut;   // copies the device leaves out
    void (*draw)(const Surfaces&);
    // What happens after, and what it reads besides the window (empty when nothing).
    std::vector<uint32_t> (*after)(const Surfaces&);
};

std::vector<uint32_t> NothingAfter(const Surfaces&) { return {}; }

const CoveredCopyCase kCoveredCopyCases[] = {
    {"an effect over the whole window", 1, [](const Surfaces& s) { ThroughEffect(kCoveringEffect, PictureAtOrigin, s); },
     NothingAfter},
    {"an effect stretched over the whole window from a smaller surface", 1,
     [](const Surfaces& s) {
         ThroughEffect(kCoveringEffect, [](const Surfaces& t) {
             Surface_DrawStretched(t.small, 0.0f, 0.0f, float(kWindowWidth), float(kWindowHeight), 0xFFFFFF, 1.0f);
         }, s);
     },
     NothingAfter},
    {"an effect reaching past every edge", 1,
     [](const Surfaces& s) {
         ThroughEffect(kCoveringEffect, [](const Surfaces& t) {
             Surface_DrawStretched(t.small, -3.0f, -2.0f, float(kWindowWidth + 7), float(kWindowHeight + 5), 0xFFFFFF, 1.0f);
         }, s);
     },
     NothingAfter},
    {"an effect with blending off", 1,
     [](const Surfaces& s) {
         GpuStates().SetRenderState(kRsAlphaBlending, 0);
         ThroughEffect(kCoveringEffect, PictureAtOrigin, s);
         GpuStates().SetRenderState(kRsAlphaBlending, 1);
         GraphicsFlush();
     },
     NothingAfter},
    {"the device's quad of opaque corner colours, from memory", 1, [](const Surfaces&) { CornerColourQuad(0xFF000000); },
     NothingAfter},
    {"the device's quad of opaque corner colours, from the batcher's buffers", 1,
     [](const Surfaces&) {
         const float w = float(kWindowWidth), h = float(kWindowHeight);
         Draw_PrimitiveBegin(kBatchTriangles, -1);
         Draw_VertexColour(0, 0, 0x102030, 1.0f);
         Draw_VertexColour(w, 0, 0x50A020, 1.0f);
         Draw_VertexColour(0, h, 0x3060F0, 1.0f);
         Draw_VertexColour(w, 0, 0x50A020, 1.0f);
         Draw_VertexColour(w, h, 0x70E0E0, 1.0f);
         Draw_VertexColour(0, h, 0x3060F0, 1.0f);
         Draw_PrimitiveEnd();
         GraphicsFlush();
     },
     NothingAfter},
    {"an effect, then a see-through circle off the pixel grid", 1,
     [](const Surfaces& s) { ThroughEffect(kCoveringEffect, PictureAtOrigin, s); },
     [](const Surfaces&) {
         Draw_SetAlpha(0.5f);
         Draw_SetColour(0x20E0A0);
         Draw_Circle(30.3f, 20.6f, 13.7f, false);
         GraphicsFlush();
         Draw_SetAlpha(1.0f);
         Draw_SetColour(0xFFFFFF);
         return std::vector<uint32_t>{};
     }},
    {"an effect, then the application surface drawn into and read", 1,
     [](const Surfaces& s) { ThroughEffect(kCoveringEffect, PictureAtOrigin, s); },
     [](const Surfaces& s) {
         EXPECT_TRUE(Surface_SetTarget(0, s.application));
         Draw_SetColour(0xF0F0F0);
         Draw_Rectangle(5.0f, 6.0f, 20.0f, 30.0f, false);
         GraphicsFlush();
         Draw_SetColour(0xFFFFFF);
         EXPECT_TRUE(Surface_ResetTarget());
         return GRTexture_ReadPixels(Texture_GetDeviceTexture(Surface_GetTexture(s.application)), 0, 0, kWindowWidth,
                                     kWindowHeight);
     }},
    {"an effect, then the window's pixels read as a script reads them", 1,
     [](const Surfaces& s) { ThroughEffect(kCoveringEffect, PictureAtOrigin, s); },
     [](const Surfaces&) {
         std::vector<uint32_t> read;
         for (int32_t x = 0; x < kWindowWidth; x += 7) read.push_back(Screen_GetPixel(x, x * kWindowHeight / kWindowWidth));
         return read;
     }},
    {"an effect, then the next frame's surface cleared, drawn into and copied", 1,
     [](const Surfaces& s) { ThroughEffect(kCoveringEffect, PictureAtOrigin, s); },
     [](const Surfaces& s) {
         Device().EndFrame(true);
         EXPECT_TRUE(Device().BeginFrame());
         AppSurface_DrawToWindow(s.application, 0, 0, kWindowWidth, kWindowHeight, false, true);
         EXPECT_TRUE(Surface_SetTarget(0, s.application));
         Draw_ClearAlpha(0x405060, 1.0f);
         Draw_Rectangle(30.0f, 10.0f, 50.0f, 40.0f, false);
         GraphicsFlush();
         EXPECT_TRUE(Surface_ResetTarget());
         AppSurface_DrawToWindow(s.application, 0, 0, kWindowWidth, kWindowHeight, false, true);
         return std::vector<uint32_t>{};
     }},
    {"an effect a pixel short of the right edge", 0,
     [](const Surfaces& s) {
         ThroughEffect(kCoveringEffect, [](const Surfaces& t) {
             Surface_DrawStretched(t.picture, 0.0f, 0.0f, float(kWindowWidth - 1), float(kWindowHeight), 0xFFFFFF, 1.0f);
         }, s);
     },
     NothingAfter},
    {"an effect half a pixel off", 0,
     [](const Surfaces& s) {
         ThroughEffect(kCoveringEffect, [](const Surfaces& t) { Surface_Draw(t.picture, 0.5f, 0.0f); }, s);
     },
     NothingAfter},
    {"an effect that gives the texel's alpha", 0,
     [](const Surfaces& s) { ThroughEffect(kTexelAlphaEffect, PictureAtOrigin, s); }, NothingAfter},
    {"an effect that may discard", 0, [](const Surfaces& s) { ThroughEffect(kDiscardingEffect, PictureAtOrigin, s); },
     NothingAfter},
    {"an effect drawn from the application surface itself", 0,
     [](const Surfaces& s) {
         ThroughEffect(kCoveringEffect, [](const Surfaces& t) { Surface_Draw(t.application, 0.0f, 0.0f); }, s);
     },
     NothingAfter},
    {"an effect clipped to the left of the window", 0,
     [](const Surfaces& s) {
         GraphicsFlush();
         const int32_t clip[4] = {0, 0, 40, kWindowHeight};
         EXPECT_TRUE(Device().SetDrawClip(clip));
         ThroughEffect(kCoveringEffect, PictureAtOrigin, s);
         Device().SetDrawClip(nullptr);
     },
     NothingAfter},
    {"an effect in a viewport over the left half", 0,
     [](const Surfaces& s) {
         GraphicsFlush();
         GR_D3D_SetViewport(0, 0, kWindowWidth / 2, kWindowHeight);
         ThroughEffect(kCoveringEffect, PictureAtOrigin, s);
         GR_D3D_SetViewport(0, 0, kWindowWidth, kWindowHeight);
     },
     NothingAfter},
    {"an effect that leaves the alpha unwritten", 0,
     [](const Surfaces& s) {
         GR_D3D_SetColourWriteEnable(true, true, true, false);
         ThroughEffect(kCoveringEffect, PictureAtOrigin, s);
         GR_D3D_SetColourWriteEnable(true, true, true, true);
         GraphicsFlush();
     },
     NothingAfter},
    {"the device's quad at alpha 254", 0, [](const Surfaces&) { CornerColourQuad(0xFE000000); }, NothingAfter},
    {"the device's quad of see-through corner colours", 0, [](const Surfaces&) { CornerColourQuad(0x80000000); },
     NothingAfter},
};

class CopyUnderWholeDrawsTest : public pixel_test::GlDeviceTest, public ::testing::WithParamInterface<int32_t> {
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
        ASSERT_TRUE(pixel_test::LoadEffectShaders(m_shaders, {{"covering_effect", kTurnedTexelOpaqueFragment},
                                                              {"texel_alpha_effect", kTurnedTexelAlphaFragment},
                                                              {"discarding_effect", kDiscardingFragment}}));
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        Device().KeepPendingCopyUnderWholeDraws(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // The window cleared see-through, the application surface copied onto it, then the case's
    // draw and what comes after, the copy always made when `plain`: the window, what the case read,
    // and the copies left out.
    Frame Draw(const CoveredCopyCase& c, bool plain, std::vector<uint32_t>& read, uint64_t& leftOut)
    {
        Device().KeepPendingCopyUnderWholeDraws(plain);
        Surfaces s;
        s.application = BandedSurface(kWindowWidth, kWindowHeight, 0xC01020, 1.0f);
        s.picture = BandedSurface(kWindowWidth, kWindowHeight, 0x1090E0, 0.75f);
        s.small = BandedSurface(kWindowWidth / 4, kWindowHeight / 4, 0x60F010, 0.75f);
        GR_D3D_Clear(kWindowBefore, 1.0f, 0, 1);
        AppSurface_DrawToWindow(s.application, 0, 0, kWindowWidth, kWindowHeight, false, true);
        EXPECT_NE(Device().PendingCopy(), 0u) << "the copy waits";
        const uint64_t before = Device().PendingCopiesLeftOut();
        c.draw(s);
        leftOut = Device().PendingCopiesLeftOut() - before;
        read = c.after(s);
        const Frame frame = ReadFrame();
        Surface_FreeAll();
        return frame;
    }

    std::vector<ShaderRecordFields> m_shaders;   // kept while the device has their programs
};

TEST_P(CopyUnderWholeDrawsTest, ADrawOverEveryPixelLeavesTheCopyOutWithTheSamePicture)
{
    for (const CoveredCopyCase& c : kCoveredCopyCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> fastRead, plainRead;
        uint64_t fastLeftOut = 0, plainLeftOut = 0;
        const Frame fast = Draw(c, false, fastRead, fastLeftOut);
        const Frame plain = Draw(c, true, plainRead, plainLeftOut);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_NE(fast.pixels, std::vector<uint32_t>(fast.pixels.size(), fast.At(0, 0))) << "the picture is one colour";
        EXPECT_EQ(fastRead, plainRead) << "what was read after";
        EXPECT_EQ(plainLeftOut, 0u) << "the plain path left the copy out";
        EXPECT_EQ(fastLeftOut, c.leftOut) << "copies left out";
    }
}

TEST(ProgramMayDiscardTest, OnlyAFragmentTextWithoutDiscardIsTakenAsWritingEveryPixel)
{
    EXPECT_FALSE(ProgramMayDiscard(kTurnedTexelOpaqueFragment));
    EXPECT_TRUE(ProgramMayDiscard(kDiscardingFragment));
    EXPECT_TRUE(ProgramMayDiscard("#version 330 core\nout vec4 c;\nvoid main() { if (gl_FragCoord.x > 3.0) { discard; } "
                                  "c = vec4(1.0); }\n"));
    EXPECT_FALSE(ProgramMayDiscard("#version 330 core\nout vec4 c;\n// discard\nvoid main() { c = vec4(1.0); }\n"))
        << "the word in a comment";
    EXPECT_TRUE(ProgramMayDiscard("#version 330 core\n/* unclosed\nvoid main() {}\n")) << "a text that cannot be read";
}

INSTANTIATE_TEST_SUITE_P(Samples, CopyUnderWholeDrawsTest, ::testing::Values(0, 4));

}  // namespace
