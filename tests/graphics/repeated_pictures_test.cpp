// A held screen makes the same picture frame after frame: a surface drawn into, then put over the
// window (and the application surface waiting to be copied there) through a game's shader. When
// every input of the copy and that draw is what it was the frame before, the window's picture
// already holds what they would make, and the device leaves them out. Each case draws two frames,
// the second changed by the case or not, once as the device draws them and once with every such
// draw made (the plain path): the two windows must agree pixel for pixel after the second frame,
// and the second frame leaves the draw out only where nothing it reads has changed.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/presentation.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;

constexpr int32_t kWindowWidth = 64;
constexpr int32_t kWindowHeight = 48;
constexpr int32_t kBands = 8;

// Each channel's distance from the strength, the texel's alpha kept: blended over the window.
constexpr const char* kStrengthFragment = R"(#version 330 core
in vec2 v_vTexcoord;
uniform sampler2D cl_BaseTexture;
uniform float strength;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = vec4(abs(texel.rgb - vec3(strength)), texel.a);
}
)";
constexpr int32_t kStrengthEffect = 0;

// What a frame is drawn from; the case changes some of it for the second frame.
struct Scene {
    uint32_t applicationColour = 0x405060;
    uint32_t firstBand = 0x1090E0;
    float bandAlpha = 0.75f;
    float strength = 0.4f;
    float pictureX = 0.0f;
    int32_t blendMode = 0;         // the draw's blend mode (0 normal, 1 additive)
    bool drawnOverAfter = false;   // a rectangle drawn into the window after the effect
    bool pictureRewritten = false; // the picture's surface copied over from another after its bands
};

struct Surfaces {
    int32_t application = -1, picture = -1, other = -1;
};

void Bands(const Scene& scene, int32_t width, int32_t height)
{
    Draw_ClearAlpha(0x203040, 1.0f);
    Draw_SetAlpha(scene.bandAlpha);
    for (int32_t band = 0; band < kBands; ++band) {
        Draw_SetColour((scene.firstBand + uint32_t(band) * 0x2B1F37) & 0xFFFFFF);
        Draw_Rectangle(float(band * width / kBands), 0.0f, float((band + 1) * width / kBands), float(height - band * 3),
                       false);
    }
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
}

// One frame as a held screen draws it: the application surface cleared, the picture drawn, the
// application surface put on the window (its copy waits), the picture over it through the effect.
void DrawFrame(const Scene& scene, const Surfaces& s)
{
    ASSERT_TRUE(Surface_SetTarget(0, s.application));
    Draw_ClearAlpha(scene.applicationColour, 1.0f);
    ASSERT_TRUE(Surface_ResetTarget());
    ASSERT_TRUE(Surface_SetTarget(0, s.picture));
    Bands(scene, kWindowWidth, kWindowHeight);
    ASSERT_TRUE(Surface_ResetTarget());
    if (scene.pictureRewritten)
        GRTexture_CopyRect(Texture_GetDeviceTexture(Surface_GetTexture(s.picture)), 0, 0,
                           Texture_GetDeviceTexture(Surface_GetTexture(s.other)), 0, 0, kWindowWidth / 2, kWindowHeight / 2);
    AppSurface_DrawToWindow(s.application, 0, 0, kWindowWidth, kWindowHeight, false, true);
    GR_D3D_SetBlendMode(scene.blendMode);
    Shader_Request(kStrengthEffect);
    Shader_Apply();
    const float strength = scene.strength;
    EXPECT_TRUE(Shader_SetUniformFloat(Shader_GetUniformIndex(*Shader_Get(kStrengthEffect), "strength"), 1, &strength));
    Surface_Draw(s.picture, scene.pictureX, 0.0f);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
    GR_D3D_SetBlendMode(0);
    if (scene.drawnOverAfter) {
        Draw_SetColour(0xE02040);
        Draw_Rectangle(10.0f, 10.0f, 30.0f, 20.0f, false);
        GraphicsFlush();
        Draw_SetColour(0xFFFFFF);
    }
}

struct RepeatCase {
    const char* name;
    uint64_t kept;   // draws the second frame leaves out
    void (*first)(Scene&);
    void (*second)(Scene&);
};

void AsItIs(Scene&) {}

const RepeatCase kRepeatCases[] = {
    {"the same frame again", 1, AsItIs, AsItIs},
    {"the same frame again, with a rectangle drawn over the window after the effect in both", 0,
     [](Scene& s) { s.drawnOverAfter = true; }, [](Scene& s) { s.drawnOverAfter = true; }},
    {"the same frame again after one with a rectangle over the window", 0, [](Scene& s) { s.drawnOverAfter = true; },
     AsItIs},
    {"the effect's uniform changed", 0, AsItIs, [](Scene& s) { s.strength = 0.6f; }},
    {"a band of the picture in another colour", 0, AsItIs, [](Scene& s) { s.firstBand = 0x1090E1; }},
    {"the picture's bands at another alpha", 0, AsItIs, [](Scene& s) { s.bandAlpha = 0.5f; }},
    {"the application surface under the effect cleared to another colour", 0, AsItIs,
     [](Scene& s) { s.applicationColour = 0x405061; }},
    {"the picture drawn a pixel to the right", 0, AsItIs, [](Scene& s) { s.pictureX = 1.0f; }},
    {"the effect blended additively", 0, AsItIs, [](Scene& s) { s.blendMode = 1; }},
    {"part of the picture copied over from another surface", 0, AsItIs, [](Scene& s) { s.pictureRewritten = true; }},
};

class RepeatedPicturesTest : public pixel_test::GlDeviceTest, public ::testing::WithParamInterface<int32_t> {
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
        ASSERT_TRUE(pixel_test::LoadEffectShaders(m_shaders, {{"strength_effect", kStrengthFragment}}));
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        Device().KeepDrawingRepeatedPictures(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // Two frames presented one after the other, every such draw made when `plain`: the window after
    // the second, and the draws the second left out.
    Frame Draw(const RepeatCase& c, bool plain, uint64_t& kept)
    {
        Device().KeepDrawingRepeatedPictures(plain);
        Surfaces s;
        s.application = Surface_Create(kWindowWidth, kWindowHeight, -1);
        s.picture = Surface_Create(kWindowWidth, kWindowHeight, -1);
        s.other = Surface_Create(kWindowWidth, kWindowHeight, -1);
        EXPECT_TRUE(Surface_SetTarget(0, s.other));
        Draw_ClearAlpha(0xA0C0E0, 0.5f);
        EXPECT_TRUE(Surface_ResetTarget());
        Scene first, second;
        c.first(first);
        c.second(second);
        DrawFrame(first, s);
        Device().EndFrame(true);
        EXPECT_TRUE(Device().BeginFrame());
        const uint64_t before = Device().RepeatedPicturesKept();
        DrawFrame(second, s);
        kept = Device().RepeatedPicturesKept() - before;
        const Frame frame = ReadFrame();
        Device().EndFrame(true);
        EXPECT_TRUE(Device().BeginFrame());
        Surface_FreeAll();
        return frame;
    }

    std::vector<ShaderRecordFields> m_shaders;   // kept while the device has their programs
};

TEST_P(RepeatedPicturesTest, ADrawMadeAgainFromTheSameIsLeftOutWithTheSamePicture)
{
    for (const RepeatCase& c : kRepeatCases) {
        SCOPED_TRACE(c.name);
        uint64_t fastKept = 0, plainKept = 0;
        const Frame fast = Draw(c, false, fastKept);
        const Frame plain = Draw(c, true, plainKept);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_NE(fast.pixels, std::vector<uint32_t>(fast.pixels.size(), fast.At(0, 0))) << "the picture is one colour";
        EXPECT_EQ(plainKept, 0u) << "the plain path left a draw out";
        EXPECT_EQ(fastKept, c.kept) << "draws left out";
    }
}

// The window with samples, as the game's settings ask: the picture is kept single-sampled and
// only what is drawn with edges takes samples.
INSTANTIATE_TEST_SUITE_P(Samples, RepeatedPicturesTest, ::testing::Values(0, 4));

}  // namespace
