// A held screen makes the same picture frame after frame: a surface drawn into, then put over the
// window (and the application surface waiting to be copied there) through a game's shader. When
// every input of the copy and that draw is what it was the frame before, the window's picture
// already holds what they would make, and the device leaves them out. Each case draws two frames,
// the second changed by the case or not, once as the device draws them and once with every such
// draw made (the plain path): the two windows must agree pixel for pixel after the second frame,
// and the second frame leaves the draw out only where nothing it reads has changed. Where only
// some draws into the surface changed, the copy and the draw are made again within those draws'
// pixels alone, when the draw puts each texel on its own pixel through a program that reads
// nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gl/gl_device.h"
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
// The same, reading the texel a few to the right: a pixel shows what another draw changed.
constexpr const char* kNeighbourFragment = R"(#version 330 core
in vec2 v_vTexcoord;
uniform sampler2D cl_BaseTexture;
uniform float strength;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord + vec2(0.1, 0.0));
    fragColour = vec4(abs(texel.rgb - vec3(strength)), texel.a);
}
)";
constexpr int32_t kNeighbourEffect = 1;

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
    float spotX = 20.0f;            // a small square drawn into the picture after its bands
    float farSpotX = -1.0f;         // a second one in the same draw, far below it (none: below 0)
    float lastSpotX = -1.0f;        // one more as high, in a draw of its own after them (the same)
    bool spotWithBands = false;     // the square in the bands' own draw
    int32_t effect = kStrengthEffect;
    bool repeating = false;         // the picture sampled with repeated addressing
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
    if (!scene.spotWithBands) GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xF0E010);
    Draw_Rectangle(scene.spotX, 20.0f, scene.spotX + 6.0f, 26.0f, false);
    if (scene.farSpotX >= 0.0f) Draw_Rectangle(scene.farSpotX, 38.0f, scene.farSpotX + 6.0f, 44.0f, false);
    GraphicsFlush();
    if (scene.lastSpotX >= 0.0f) {
        Draw_Rectangle(scene.lastSpotX, 38.0f, scene.lastSpotX + 6.0f, 44.0f, false);
        GraphicsFlush();
    }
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
    GR_D3D_SetTextureRepeat(scene.repeating);
    Shader_Request(scene.effect);
    Shader_Apply();
    const float strength = scene.strength;
    EXPECT_TRUE(Shader_SetUniformFloat(Shader_GetUniformIndex(*Shader_Get(scene.effect), "strength"), 1, &strength));
    Surface_Draw(s.picture, scene.pictureX, 0.0f);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
    GR_D3D_SetTextureRepeat(false);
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
    uint64_t inPart = 0;   // draws the second frame makes again in part
    // A frame drawn between the two, or none.
    void (*between)(Scene&) = nullptr;
    // Made again in part: at most so many pixels (0: not looked at).
    int64_t mostPixels = 0;
};

// The tiles around one spot.
constexpr int64_t kOneSpotTiles = 2 * int64_t(ChangedTiles::kTileSize) * ChangedTiles::kTileSize;
// Two tiles around each spot (both frames' places, the rasteriser's margin and the filter's reach):
// the rectangle around both spots is more than twice that.
constexpr int64_t kTwoSpotsTiles = 4 * int64_t(ChangedTiles::kTileSize) * ChangedTiles::kTileSize;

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
    // The draws' bounds are kept once a picture has been made from the surface: the spot moves twice.
    {"the picture's spot moved twice", 0, AsItIs, [](Scene& s) { s.spotX = 30.0f; }, 1,
     [](Scene& s) { s.spotX = 25.0f; }},
    {"the picture's spot moved once", 0, AsItIs, [](Scene& s) { s.spotX = 30.0f; }},
    // Only the tiles the changed triangles reach, not the rectangle around both.
    {"two far spots of one draw moved twice", 0, [](Scene& s) { s.farSpotX = 50.0f; },
     [](Scene& s) {
         s.spotX = 8.0f;
         s.farSpotX = 54.0f;
     },
     1,
     [](Scene& s) {
         s.spotX = 6.0f;
         s.farSpotX = 52.0f;
     },
     kTwoSpotsTiles},
    // The lists differ in length: only the draws between their common start and end changed.
    {"a draw of a spot more after the others", 0, AsItIs, [](Scene& s) { s.lastSpotX = 50.0f; }, 1, AsItIs,
     kOneSpotTiles},
    {"the picture's spot moved twice, the picture sampled with repeated addressing", 0,
     [](Scene& s) { s.repeating = true; },
     [](Scene& s) {
         s.repeating = true;
         s.spotX = 30.0f;
     },
     1,
     [](Scene& s) {
         s.repeating = true;
         s.spotX = 25.0f;
     }},
    {"the picture's spot moved twice, to its left border, the picture sampled with repeated addressing", 0,
     [](Scene& s) { s.repeating = true; },
     [](Scene& s) {
         s.repeating = true;
         s.spotX = 0.0f;
     },
     0,
     [](Scene& s) {
         s.repeating = true;
         s.spotX = 10.0f;
     }},
    {"the picture's spot moved twice, read through a program that reads another texel", 0,
     [](Scene& s) { s.effect = kNeighbourEffect; },
     [](Scene& s) {
         s.effect = kNeighbourEffect;
         s.spotX = 30.0f;
     },
     0,
     [](Scene& s) {
         s.effect = kNeighbourEffect;
         s.spotX = 25.0f;
     }},
    {"the picture's spot moved twice, with a rectangle over the window the frame before", 0, AsItIs,
     [](Scene& s) { s.spotX = 30.0f; }, 0,
     [](Scene& s) {
         s.spotX = 25.0f;
         s.drawnOverAfter = true;
     }},
    {"the picture's spot moved twice, the effect's uniform changed the second time", 0, AsItIs,
     [](Scene& s) {
         s.spotX = 30.0f;
         s.strength = 0.6f;
     },
     0, [](Scene& s) { s.spotX = 25.0f; }},
    {"the picture's spot moved twice, the picture drawn a pixel to the right the second time", 0, AsItIs,
     [](Scene& s) {
         s.spotX = 30.0f;
         s.pictureX = 1.0f;
     },
     0, [](Scene& s) { s.spotX = 25.0f; }},
    // Within one draw, the triangles that changed: those of the frame before are known once a
    // picture has been made from the surface.
    {"the spot in the bands' draw moved twice", 0, [](Scene& s) { s.spotWithBands = true; },
     [](Scene& s) {
         s.spotWithBands = true;
         s.spotX = 30.0f;
     },
     1,
     [](Scene& s) {
         s.spotWithBands = true;
         s.spotX = 25.0f;
     }},
    {"the spot in the bands' draw moved twice, one band in another colour the second time", 0,
     [](Scene& s) { s.spotWithBands = true; },
     [](Scene& s) {
         s.spotWithBands = true;
         s.spotX = 30.0f;
         s.firstBand = 0x1090E1;
     },
     0,
     [](Scene& s) {
         s.spotWithBands = true;
         s.spotX = 25.0f;
     }},
    {"the spot in the bands' draw moved off the surface and further", 1, [](Scene& s) { s.spotWithBands = true; },
     [](Scene& s) {
         s.spotWithBands = true;
         s.spotX = -50.0f;
     },
     0,
     [](Scene& s) {
         s.spotWithBands = true;
         s.spotX = -40.0f;
     }},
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
        ASSERT_TRUE(pixel_test::LoadEffectShaders(m_shaders, {{"strength_effect", kStrengthFragment},
                                                              {"neighbour_effect", kNeighbourFragment}}));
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
    Frame Draw(const RepeatCase& c, bool plain, uint64_t& kept, uint64_t& inPart, int64_t& pixels)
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
        if (c.between) {
            Scene between;
            c.between(between);
            DrawFrame(between, s);
            Device().EndFrame(true);
            EXPECT_TRUE(Device().BeginFrame());
        }
        const uint64_t before = Device().RepeatedPicturesKept();
        const uint64_t partsBefore = Device().PicturesRedrawnInPart();
        const int64_t pixelsBefore = Device().PicturePixelsRedrawn();
        DrawFrame(second, s);
        kept = Device().RepeatedPicturesKept() - before;
        inPart = Device().PicturesRedrawnInPart() - partsBefore;
        pixels = Device().PicturePixelsRedrawn() - pixelsBefore;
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
        uint64_t fastKept = 0, plainKept = 0, fastInPart = 0, plainInPart = 0;
        int64_t fastPixels = 0, plainPixels = 0;
        const Frame fast = Draw(c, false, fastKept, fastInPart, fastPixels);
        const Frame plain = Draw(c, true, plainKept, plainInPart, plainPixels);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_NE(fast.pixels, std::vector<uint32_t>(fast.pixels.size(), fast.At(0, 0))) << "the picture is one colour";
        EXPECT_EQ(plainKept, 0u) << "the plain path left a draw out";
        EXPECT_EQ(plainInPart, 0u) << "the plain path made a draw in part";
        EXPECT_EQ(fastKept, c.kept) << "draws left out";
        EXPECT_EQ(fastInPart, c.inPart) << "draws made again in part";
        if (c.mostPixels > 0 && fastInPart > 0) {
            EXPECT_GT(fastPixels, 0);
            EXPECT_LE(fastPixels, c.mostPixels) << "pixels made again";
        }
    }
}

// The window with samples, as the game's settings ask: the picture is kept single-sampled and
// only what is drawn with edges takes samples.
INSTANTIATE_TEST_SUITE_P(Samples, RepeatedPicturesTest, ::testing::Values(0, 4));

// The device's effect vertex text: the texture coordinate handed on as it is.
constexpr const char* kHandingOnVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_vTexcoord;
out vec4 v_vColour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}
)";

struct OwnTexelCase {
    const char* name;
    const char* body;   // main's statements
    bool ownTexel;
};

const OwnTexelCase kOwnTexelCases[] = {
    {"the texel at its coordinate, turned", "vec4 t = texture(cl_BaseTexture, v_vTexcoord); fragColour = vec4(1.0 - t.rgb, t.a);", true},
    {"two reads at the coordinate", "fragColour = texture(cl_BaseTexture, v_vTexcoord) * texture2D(cl_BaseTexture, v_vTexcoord);", true},
    {"no texel read", "fragColour = v_vColour;", true},
    {"a read beside the coordinate", "fragColour = texture(cl_BaseTexture, v_vTexcoord + vec2(0.01, 0.0));", false},
    {"the coordinate's part", "fragColour = texture(cl_BaseTexture, vec2(v_vTexcoord.x, 0.5));", false},
    {"the coordinate copied first", "vec2 c = v_vTexcoord; fragColour = texture(cl_BaseTexture, c);", false},
    {"the fragment's place", "fragColour = texture(cl_BaseTexture, v_vTexcoord) * gl_FragCoord.x;", false},
    {"a texel fetched", "fragColour = texelFetch(cl_BaseTexture, ivec2(0, 0), 0) + texture(cl_BaseTexture, v_vTexcoord);", false},
    {"a derivative", "vec4 t = texture(cl_BaseTexture, v_vTexcoord); fragColour = t + dFdx(t);", false},
};

TEST(ProgramSamplesOwnTexelTest, OnlyReadsOfTheTexelAtTheHandedOnCoordinateAreTaken)
{
    for (const OwnTexelCase& c : kOwnTexelCases) {
        const std::string text = std::string("#version 330 core\nin vec2 v_vTexcoord;\nin vec4 v_vColour;\n"
                                             "uniform sampler2D cl_BaseTexture;\nout vec4 fragColour;\nvoid main()\n{\n    ") +
                                 c.body + "\n}\n";
        EXPECT_EQ(ProgramSamplesOwnTexel(kHandingOnVertex, text.c_str()), c.ownTexel) << c.name;
    }
    std::string scaled = kHandingOnVertex;
    const std::string handedOn = "v_vTexcoord = in_TextureCoord;";
    scaled.replace(scaled.find(handedOn), handedOn.size(), "v_vTexcoord = in_TextureCoord * 2.0;");
    EXPECT_FALSE(ProgramSamplesOwnTexel(scaled.c_str(), kStrengthFragment)) << "a coordinate scaled by the vertex text";
    EXPECT_TRUE(ProgramSamplesOwnTexel(kHandingOnVertex, kStrengthFragment));
}

}  // namespace
