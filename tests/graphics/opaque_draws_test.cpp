// Draws that can only give fragments of alpha 1, under the usual blend (the source's alpha and its
// complement), are made with blending off: each scene is drawn twice over the same see-through
// picture, once as the device draws it and once with blending kept for every draw (the plain
// path), and the two pictures must agree pixel for pixel. Draws with a vertex a little
// see-through, a texture with a texel that is, a texture written see-through in part after it was
// known opaque, or a blend that keeps some of the destination keep blending on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/runner_options.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/user_primitive.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"
#include "texture_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;
using pixel_test::DrawSeeThroughBands;
using pixel_test::kTurnedTexelAlphaFragment;
using pixel_test::kTurnedTexelOpaqueFragment;

constexpr int32_t kOpaqueSceneWidth = 160;
constexpr int32_t kOpaqueSceneHeight = 120;
constexpr int32_t kTextureSide = 16;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr int32_t kSomeDraws = -1;

// A 16 x 16 texture of opaque texels of many colours; with `seeThrough` one texel has alpha 254.
GRTextureHandle CheckerTexture(bool seeThrough)
{
    std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide);
    for (int32_t y = 0; y < kTextureSide; ++y)
        for (int32_t x = 0; x < kTextureSide; ++x)
            texels[size_t(y * kTextureSide + x)] = 0xFF000000u | uint32_t(x * 15) << 16 | uint32_t(y * 15) << 8 |
                                                   uint32_t((x + y) % 2 ? 0xC0 : 0x30);
    if (seeThrough) texels[size_t(5 * kTextureSide + 9)] = 0xFE804020u;
    return GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
}

// The checker texture drawn stretched 5 x 4, filtered, and turned a little, so texels are blended
// between and reached past the edge.
void DrawStretchedTexture(GRTextureHandle texture)
{
    GR_D3D_SetTextureInterpolation(true);
    GraphicsFlush();
    GR_D3D_SetTexture(0, texture);
    const GlVertex quad[6] = {{12.3f, 8.0f, 0, kOpaqueWhite, -0.1f, 0},  {95.0f, 14.6f, 0, kOpaqueWhite, 1.1f, 0},
                              {6.0f, 71.2f, 0, kOpaqueWhite, -0.1f, 1},  {95.0f, 14.6f, 0, kOpaqueWhite, 1.1f, 0},
                              {89.5f, 78.0f, 0, kOpaqueWhite, 1.1f, 1}, {6.0f, 71.2f, 0, kOpaqueWhite, -0.1f, 1}};
    Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    GraphicsFlush();
    GR_D3D_SetTextureInterpolation(false);
}

void DrawTextureCase(bool seeThrough)
{
    const GRTextureHandle texture = CheckerTexture(seeThrough);
    DrawStretchedTexture(texture);
    GRTexture_Free(texture);
}

// Triangles whose corners have colours of their own, at `alpha` (one corner at `lastAlpha`).
void ColouredTriangles(float alpha, float lastAlpha)
{
    Draw_PrimitiveBegin(kBatchTriangles, -1);
    Draw_VertexColour(10.5f, 12.0f, 0xFF2010, alpha);
    Draw_VertexColour(140.0f, 20.25f, 0x10FF40, alpha);
    Draw_VertexColour(60.0f, 110.0f, 0x3040FF, alpha);
    Draw_VertexColour(150.0f, 30.0f, 0xF0F000, alpha);
    Draw_VertexColour(100.0f, 115.0f, 0x00F0F0, alpha);
    Draw_VertexColour(155.0f, 100.0f, 0x804020, lastAlpha);
    Draw_PrimitiveEnd();
    GraphicsFlush();
}

void FilledCircles()
{
    Draw_SetColour(0x30C0F0);
    Draw_Circle(50.0f, 60.0f, 37.3f, false);
    Draw_CircleColour(110.0f, 50.0f, 41.0f, 0xF04020, 0x2040F0, false);
    GraphicsFlush();
    Draw_SetColour(0xFFFFFF);
}

// An opaque circle, then one at alpha 254 that joins its batch.
void CirclesOneSeeThrough()
{
    Draw_SetColour(0x30C0F0);
    Draw_Circle(50.0f, 60.0f, 37.3f, false);
    Draw_SetAlpha(254.0f / 255.0f);
    Draw_Circle(110.0f, 50.0f, 41.0f, false);
    Draw_SetAlpha(1.0f);
    GraphicsFlush();
    Draw_SetColour(0xFFFFFF);
}

// Boxes of corner colours, fans that wait in one batch and are drawn together.
void CornerColourBoxes()
{
    for (int32_t box = 0; box < 4; ++box)
        Draw_RectangleColour(float(5 + box * 38), float(10 + box * 7), float(40 + box * 38), float(100 - box * 9),
                             0xF02010u + uint32_t(box) * 0x30, 0x20F040, 0x1040F0, 0xC0C0C0, false);
    GraphicsFlush();
}

// Six opaque vertices taken, the last three given back and taken again by a request whose
// colour is `secondColour`, written as its writer tells (the batch draws the six).
void RoomRewrittenInPart(uint32_t secondColour)
{
    const auto write = [](BatchVertex16* v, float x, uint32_t colour) {
        v[0] = {x, 5.0f, 0, colour};
        v[1] = {x + 60.0f, 15.0f, 0, colour};
        v[2] = {x + 10.0f, 110.0f, 0, colour};
    };
    const uint32_t first = 0xFF40C080;
    auto* v = static_cast<BatchVertex16*>(
        Batch_AllocVerts(kBatchTriangles, Draw_WhiteTexture(), 16, 6, Batch_AlphaOf(first)));
    ASSERT_NE(v, nullptr);
    write(v, 10.0f, first);
    write(v + 3, 80.0f, first);
    Batch_Unalloc(3);
    auto* again = static_cast<BatchVertex16*>(
        Batch_AllocVerts(kBatchTriangles, Draw_WhiteTexture(), 16, 3, Batch_AlphaOf(secondColour)));
    ASSERT_EQ(again, v + 3) << "the room given back was not handed out again";
    write(again, 85.0f, secondColour);
    GraphicsFlush();
}

// The two effects of effect_test_scene.h, as the table's shaders 0 and 1.
constexpr int32_t kOpaqueEffect = 0, kSeeThroughEffect = 1;

// A see-through surface (bands at alpha 0.5 over a clear at alpha 0.5) drawn through a game's shader.
void SurfaceThroughShader(int32_t shader)
{
    const int32_t surface = Surface_Create(kOpaqueSceneWidth, kOpaqueSceneHeight, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    Draw_ClearAlpha(0x102030, 0.5f);
    Draw_SetAlpha(0.5f);
    for (int32_t band = 0; band < 6; ++band) {
        Draw_SetColour(uint32_t(band * 0x2B3C1A) & 0xFFFFFF);
        Draw_Rectangle(float(band * 25), 0.0f, float(band * 25 + 11), float(kOpaqueSceneHeight - band * 9), false);
    }
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
    ASSERT_TRUE(Surface_ResetTarget());
    Shader_Request(shader);
    Shader_Apply();
    Surface_Draw(surface, 3.0f, 2.0f);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
    Surface_Free(surface, false);
}

struct OpaqueDrawCase {
    const char* name;
    int32_t unblended;   // the draws made with blending off (kSomeDraws: one or more)
    void (*draw)();
};

const OpaqueDrawCase kOpaqueDrawCases[] = {
    {"filled circles, one with colours from centre to edge", kSomeDraws, FilledCircles},
    {"triangles with a colour per corner", kSomeDraws, [] { ColouredTriangles(1.0f, 1.0f); }},
    {"triangles from the batcher's own array", kSomeDraws,
     [] {
         g_RunnerOptions.noVertexBuffer = true;
         ColouredTriangles(1.0f, 1.0f);
         g_RunnerOptions.noVertexBuffer = false;
     }},
    {"an opaque texture stretched, filtered and turned", kSomeDraws, [] { DrawTextureCase(false); }},
    {"circles in fog", kSomeDraws,
     [] {
         GR_D3D_SetFog(true, 0x406080, 0, 1);
         FilledCircles();
         GR_D3D_SetFog(false, 0, 0, 1);
     }},
    {"both factors from the source's alpha (12)", kSomeDraws,
     [] {
         GR_D3D_SetBlendModeExt(12, 2);
         FilledCircles();
         GR_D3D_SetBlendMode(0);
     }},
    {"an opaque circle drawn into a surface, the surface then drawn", kSomeDraws,
     [] {
         const int32_t surface = Surface_Create(kOpaqueSceneWidth, kOpaqueSceneHeight, -1);
         ASSERT_GE(surface, 0);
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_ClearAlpha(0x102030, 0.5f);
         FilledCircles();
         ASSERT_TRUE(Surface_ResetTarget());
         Surface_Draw(surface, 3.0f, 2.0f);
         GraphicsFlush();
         Surface_Free(surface, false);
     }},
    {"boxes of corner colours drawn together", kSomeDraws, CornerColourBoxes},
    {"a batch's room given back and written again opaque", kSomeDraws, [] { RoomRewrittenInPart(0xFF2060F0); }},
    {"a batch's room given back and written again at alpha 254", 0, [] { RoomRewrittenInPart(0xFE2060F0); }},
    {"an opaque circle and one at alpha 254 in one batch", 0, CirclesOneSeeThrough},
    {"a surface through a game's shader that gives alpha 1", 1, [] { SurfaceThroughShader(kOpaqueEffect); }},
    {"a surface through a game's shader that gives the texel's alpha", 0, [] { SurfaceThroughShader(kSeeThroughEffect); }},
    {"one corner at alpha 254", 0, [] { ColouredTriangles(1.0f, 254.0f / 255.0f); }},
    {"a texture with one texel at alpha 254", 0, [] { DrawTextureCase(true); }},
    {"an opaque texture with a texel written see-through later", 1,
     [] {
         const GRTextureHandle texture = CheckerTexture(false);
         DrawStretchedTexture(texture);
         uint8_t* pixels = GRTexture_Pixels(texture);
         ASSERT_NE(pixels, nullptr);
         const uint32_t seeThrough = 0x00FFFFFF;
         std::memcpy(pixels + (3 * kTextureSide + 4) * 4, &seeThrough, sizeof(seeThrough));
         ASSERT_TRUE(GRTexture_UpdateRect(texture, 4, 3, 1, 1));
         const uint64_t before = Device().UnblendedOpaqueDraws();
         DrawStretchedTexture(texture);
         EXPECT_EQ(Device().UnblendedOpaqueDraws(), before) << "the texture was still taken as opaque";
         GRTexture_Free(texture);
     }},
    {"a texture with a see-through texel, an opaque one written into it later", 0,
     [] {
         const GRTextureHandle texture = CheckerTexture(true);
         uint8_t* pixels = GRTexture_Pixels(texture);
         ASSERT_NE(pixels, nullptr);
         const uint32_t opaque = 0xFF102030;
         std::memcpy(pixels + (3 * kTextureSide + 4) * 4, &opaque, sizeof(opaque));
         ASSERT_TRUE(GRTexture_UpdateRect(texture, 4, 3, 1, 1));
         DrawStretchedTexture(texture);
         GRTexture_Free(texture);
     }},
    {"added to the destination", 0,
     [] {
         GR_D3D_SetBlendMode(1);
         FilledCircles();
         GR_D3D_SetBlendMode(0);
     }},
    {"both factors from the source's alpha, turned round (13)", 0,
     [] {
         GR_D3D_SetBlendModeExt(13, 2);
         FilledCircles();
         GR_D3D_SetBlendMode(0);
     }},
};

class OpaqueDrawsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kOpaqueSceneWidth, kOpaqueSceneHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(Device().BeginFrame());
        ASSERT_TRUE(pixel_test::LoadEffectShaders(m_shaders, {{"opaque_effect", kTurnedTexelOpaqueFragment},
                                                              {"see_through_effect", kTurnedTexelAlphaFragment}}));
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        Device().KeepBlendingForOpaqueDraws(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // A see-through picture (bands at alpha 0.5 over a clear), then the case's draw, blending kept
    // for opaque draws when `plain`; how many draws went without blending.
    Frame Draw(const OpaqueDrawCase& c, bool plain, uint64_t& unblended)
    {
        Device().KeepBlendingForOpaqueDraws(true);
        DrawSeeThroughBands(kOpaqueSceneHeight);
        Device().KeepBlendingForOpaqueDraws(plain);
        const uint64_t before = Device().UnblendedOpaqueDraws();
        c.draw();
        unblended = Device().UnblendedOpaqueDraws() - before;
        return ReadFrame();
    }

    std::vector<ShaderRecordFields> m_shaders;   // the table's records, kept while the device has them
};

TEST_F(OpaqueDrawsTest, OpaqueDrawsGoWithoutBlendingToTheSamePixels)
{
    for (const OpaqueDrawCase& c : kOpaqueDrawCases) {
        SCOPED_TRACE(c.name);
        uint64_t fastUnblended = 0, plainUnblended = 0;
        const Frame fast = Draw(c, false, fastUnblended);
        const Frame plain = Draw(c, true, plainUnblended);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_NE(fast.pixels, std::vector<uint32_t>(fast.pixels.size(), fast.At(0, 0))) << "the picture is one colour";
        EXPECT_EQ(plainUnblended, 0u) << "the plain path went without blending";
        if (c.unblended == kSomeDraws)
            EXPECT_GT(fastUnblended, 0u) << "the opaque draw kept blending";
        else
            EXPECT_EQ(fastUnblended, uint64_t(c.unblended)) << "a draw that blending changes went without it";
    }
}

// The fragment texts whose every fragment has alpha 1, and near misses.
struct FragmentTextCase {
    const char* name;
    const char* body;   // main's statements, after "out vec4 fragColour;"
    bool opaque;
};

const FragmentTextCase kFragmentTextCases[] = {
    {"the literal alpha last", "vec4 c = texture(cl_BaseTexture, v_vTexcoord); fragColour = vec4(abs(c.rgb - vec3(0.5)), 1.0);", true},
    {"a loop and a branch before it",
     "vec4 s = vec4(0.0); for (int i = 0; i < 4; ++i) { s += texture(cl_BaseTexture, v_vTexcoord * float(i)); } "
     "if (s.r > 1.0) { s.r = 1.0; } fragColour = vec4(s.rgb, 1.);", true},
    {"the texel's alpha", "vec4 c = texture(cl_BaseTexture, v_vTexcoord); fragColour = vec4(c.rgb, c.a);", false},
    {"an alpha worked out", "fragColour = vec4(vec3(0.2), 0.5 + 1.0);", false},
    {"an alpha from a call", "fragColour = vec4(vec3(0.2), min(1.0));", false},
    {"set only in a branch", "if (v_vTexcoord.x > 0.5) fragColour = vec4(vec3(0.2), 1.0);", false},
    {"set only in a block", "if (v_vTexcoord.x > 0.5) { fragColour = vec4(vec3(0.2), 1.0); }", false},
    {"main may leave first", "if (v_vTexcoord.x > 0.5) { return; } fragColour = vec4(vec3(0.2), 1.0);", false},
    {"multiplied after", "fragColour = vec4(vec3(0.2), 1.0) * texture(cl_BaseTexture, v_vTexcoord);", false},
    {"swizzled after", "fragColour = vec4(vec3(0.2), 1.0).abgr;", false},
    {"its alpha set before as well", "fragColour.a = 0.5; fragColour = vec4(vec3(0.2), 1.0);", false},
    {"the built-in output as well", "gl_FragColor = vec4(0.5); fragColour = vec4(vec3(0.2), 1.0);", false},
};

TEST(ProgramWritesOpaqueTest, OnlyAFragmentTextThatEndsBySettingAlphaOneIsTakenAsOpaque)
{
    for (const FragmentTextCase& c : kFragmentTextCases) {
        const std::string text = std::string("#version 330 core\nin vec2 v_vTexcoord;\nuniform sampler2D cl_BaseTexture;\n"
                                             "out vec4 fragColour;\nvoid main()\n{\n    ") + c.body + "\n}\n";
        EXPECT_EQ(ProgramWritesOpaque(text.c_str()), c.opaque) << c.name;
    }
    const char* twoOutputs = "#version 330 core\nout vec4 fragColour;\nout vec4 other;\nvoid main()\n{\n"
                             "    other = vec4(0.5);\n    fragColour = vec4(vec3(0.2), 1.0);\n}\n";
    EXPECT_FALSE(ProgramWritesOpaque(twoOutputs)) << "a second output";
    const char* placed = "#version 330 core\nlayout(location = 1) out vec4 fragColour;\nvoid main()\n{\n"
                         "    fragColour = vec4(vec3(0.2), 1.0);\n}\n";
    EXPECT_FALSE(ProgramWritesOpaque(placed)) << "an output placed elsewhere";
    const char* notVec4 = "#version 330 core\nout vec3 fragColour;\nvoid main()\n{\n    fragColour = vec3(0.2);\n}\n";
    EXPECT_FALSE(ProgramWritesOpaque(notVec4)) << "an output of three channels";
}

}  // namespace
