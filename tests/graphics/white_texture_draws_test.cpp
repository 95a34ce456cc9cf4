// Draws of the device's own program whose texture is white in every texel are made without the
// texture: each scene is drawn twice over the same see-through picture, once as the device draws
// it and once with the texture sampled for every draw (the plain path), and the two pictures must
// agree pixel for pixel (a page kept as grey and alpha of 255s among them). Draws whose texture has one texel a little off white, a white texture
// written grey in part after it was known white, a texture drawn as it is rather than times the
// colour, or a surface, keep the texture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/runner_options.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;
using pixel_test::DrawSeeThroughBands;

constexpr int32_t kWhiteSceneWidth = 160;
constexpr int32_t kWhiteSceneHeight = 120;
constexpr int32_t kWhiteTextureSide = 16;
constexpr uint32_t kWhiteTexel = 0xFFFFFFFF;
constexpr int32_t kSomeWhiteDraws = -1;
// A texel one step off white in green only: its alpha is 255, so the texture is opaque, not white.
constexpr uint32_t kAlmostWhiteTexel = 0xFFFFFEFF;
constexpr int32_t kOffTexelX = 9, kOffTexelY = 5;

// A 16 x 16 white texture; one texel `off` when it is not white.
GRTextureHandle WhiteTexture(uint32_t off = kWhiteTexel)
{
    std::vector<uint32_t> texels(size_t(kWhiteTextureSide) * kWhiteTextureSide, kWhiteTexel);
    texels[size_t(kOffTexelY * kWhiteTextureSide + kOffTexelX)] = off;
    return GRTexture_CreateFromPixels(texels.data(), kWhiteTextureSide, kWhiteTextureSide, nullptr);
}

// One texel of a texture written again.
void WriteWhiteTextureTexel(GRTextureHandle texture, uint32_t value)
{
    uint8_t* pixels = GRTexture_Pixels(texture);
    ASSERT_NE(pixels, nullptr);
    std::memcpy(pixels + (kOffTexelY * kWhiteTextureSide + kOffTexelX) * 4, &value, sizeof(value));
    ASSERT_TRUE(GRTexture_UpdateRect(texture, kOffTexelX, kOffTexelY, 1, 1));
}

// The texture drawn stretched 5 x 4, filtered and turned a little, so texels are blended between
// and reached past the edge, under corner colours at several alphas.
template <typename Bind>
void DrawStretchedBound(Bind bind, bool repeat)
{
    GR_D3D_SetTextureInterpolation(true);
    GR_D3D_SetTextureRepeat(repeat);
    GraphicsFlush();
    bind();
    const GlVertex quad[6] = {{12.3f, 8.0f, 0, 0xFFF04020, -0.1f, 0},  {95.0f, 14.6f, 0, 0x8020F060, 1.1f, 0},
                              {6.0f, 71.2f, 0, 0xC02060F0, -0.1f, 1},  {95.0f, 14.6f, 0, 0x8020F060, 1.1f, 0},
                              {89.5f, 78.0f, 0, 0x40F0F020, 1.1f, 1}, {6.0f, 71.2f, 0, 0xC02060F0, -0.1f, 1}};
    Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    GraphicsFlush();
    GR_D3D_SetTextureInterpolation(false);
    GR_D3D_SetTextureRepeat(false);
}

void DrawStretchedWhite(GRTextureHandle texture, bool repeat)
{
    DrawStretchedBound([texture] { GR_D3D_SetTexture(0, texture); }, repeat);
}

// A page kept as grey and alpha, every texel 255 in both: no texel reads 0xFFFFFFFF, yet every
// sample of it is white.
void DrawGreyAlphaWhite(uint8_t grey)
{
    constexpr int32_t kGreyAlphaBytes = 2;
    const uint32_t texture =
        Device().CreateTexture(kWhiteTextureSide, kWhiteTextureSide, 1, TextureFormat::GreyAlpha88, false);
    ASSERT_NE(texture, 0u);
    std::vector<uint8_t> texels(size_t(kWhiteTextureSide) * kWhiteTextureSide * kGreyAlphaBytes, 0xFF);
    for (size_t i = 0; i < texels.size(); i += kGreyAlphaBytes) texels[i] = grey;
    ASSERT_TRUE(Device().WriteTexture(texture, 0, 0, 0, kWhiteTextureSide, kWhiteTextureSide, texels.data(),
                                      size_t(kWhiteTextureSide) * kGreyAlphaBytes));
    DrawStretchedBound([texture] { Device().BindTexture(0, texture); }, false);
    Device().ReleaseTexture(texture);
}

void DrawWhiteTextureCase(uint32_t off, bool repeat)
{
    const GRTextureHandle texture = WhiteTexture(off);
    DrawStretchedWhite(texture, repeat);
    GRTexture_Free(texture);
}

// Circles at half alpha, one with colours from centre to edge.
void SeeThroughCircles()
{
    Draw_SetAlpha(0.5f);
    Draw_SetColour(0x30C0F0);
    Draw_Circle(50.0f, 60.0f, 37.3f, false);
    Draw_CircleColour(110.0f, 50.0f, 41.0f, 0xF04020, 0x2040F0, false);
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
}

// Triangles whose corners have colours of their own, see-through.
void CornerColourTriangles()
{
    Draw_SetAlpha(0.6f);
    Draw_TriangleColour(10.5f, 12.0f, 140.0f, 20.25f, 60.0f, 110.0f, 0xFF2010, 0x10FF40, 0x3040FF, false);
    Draw_TriangleColour(150.0f, 30.0f, 100.0f, 115.0f, 155.0f, 100.0f, 0xF0F000, 0x00F0F0, 0x804020, false);
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
}

void LinesPointsAndWideLines()
{
    Draw_SetColour(0xE0A030);
    for (int32_t i = 0; i < 6; ++i) {
        Draw_Line(3.5f + float(i) * 25, 4.5f, 150.5f - float(i) * 20, 110.5f);
        Draw_Point(10.5f + float(i) * 23, 60.5f);
    }
    Draw_SetAlpha(0.6f);
    Draw_LineWidthColour(5.0f, 100.0f, 150.0f, 20.0f, 6.5f, 0x2080F0, 0xF08020);
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFFFFFF);
}

// Boxes of corner colours, fans that wait in one batch and are drawn together.
void SeeThroughCornerBoxes()
{
    Draw_SetAlpha(0.7f);
    for (int32_t box = 0; box < 4; ++box)
        Draw_RectangleColour(float(5 + box * 38), float(10 + box * 7), float(40 + box * 38), float(100 - box * 9),
                             0xF02010u + uint32_t(box) * 0x30, 0x20F040, 0x1040F0, 0xC0C0C0, false);
    GraphicsFlush();
    Draw_SetAlpha(1.0f);
}

struct WhiteDrawCase {
    const char* name;
    int32_t untextured;   // the draws made without the texture (kSomeWhiteDraws: one or more)
    void (*draw)();
};

const WhiteDrawCase kWhiteDrawCases[] = {
    {"circles at half alpha, one with colours from centre to edge", kSomeWhiteDraws, SeeThroughCircles},
    {"triangles with a colour per corner", kSomeWhiteDraws, CornerColourTriangles},
    {"triangles from the batcher's own array", kSomeWhiteDraws,
     [] {
         g_RunnerOptions.noVertexBuffer = true;
         CornerColourTriangles();
         g_RunnerOptions.noVertexBuffer = false;
     }},
    {"lines, points and a wide line", kSomeWhiteDraws, LinesPointsAndWideLines},
    {"boxes of corner colours drawn together", kSomeWhiteDraws, SeeThroughCornerBoxes},
    {"a white texture stretched, filtered, turned and clamped", 1, [] { DrawWhiteTextureCase(kWhiteTexel, false); }},
    {"a white texture stretched, filtered, turned and repeated", 1, [] { DrawWhiteTextureCase(kWhiteTexel, true); }},
    {"circles in fog", kSomeWhiteDraws,
     [] {
         GR_D3D_SetFog(true, 0x406080, 0, 1);
         SeeThroughCircles();
         GR_D3D_SetFog(false, 0, 0, 1);
     }},
    {"a white texture under corner alphas and an alpha test that drops part of it", 1,
     [] {
         GR_D3D_SetAlphaTest(true);
         GR_D3D_SetAlphaTestRef(128);
         DrawWhiteTextureCase(kWhiteTexel, false);
         GR_D3D_SetAlphaTest(false);
         GR_D3D_SetAlphaTestRef(0);
     }},
    {"circles drawn into a surface, the surface then drawn", kSomeWhiteDraws,
     [] {
         const int32_t surface = Surface_Create(kWhiteSceneWidth, kWhiteSceneHeight, -1);
         ASSERT_GE(surface, 0);
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_ClearAlpha(0x102030, 0.5f);
         SeeThroughCircles();
         ASSERT_TRUE(Surface_ResetTarget());
         const uint64_t before = Device().UntexturedWhiteDraws();
         Surface_Draw(surface, 3.0f, 2.0f);
         GraphicsFlush();
         EXPECT_EQ(Device().UntexturedWhiteDraws(), before) << "the surface was drawn without its texture";
         Surface_Free(surface, false);
     }},
    {"a surface cleared white, then drawn", 0,
     [] {
         const int32_t surface = Surface_Create(kWhiteSceneWidth, kWhiteSceneHeight, -1);
         ASSERT_GE(surface, 0);
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_ClearAlpha(0xFFFFFF, 1.0f);
         ASSERT_TRUE(Surface_ResetTarget());
         Draw_SetColour(0x4080C0);
         Surface_DrawExt(surface, 3.0f, 2.0f, 0.5f, 0.5f, 0.0f, 0x4080C0, 0.5f);
         GraphicsFlush();
         Draw_SetColour(0xFFFFFF);
         Surface_Free(surface, false);
     }},
    {"a grey-and-alpha texture of 255s stretched, filtered and turned", 1, [] { DrawGreyAlphaWhite(0xFF); }},
    {"a grey-and-alpha texture a step off white in grey", 0, [] { DrawGreyAlphaWhite(0xFE); }},
    {"a texture with one texel a step off white", 0, [] { DrawWhiteTextureCase(kAlmostWhiteTexel, false); }},
    {"a white texture with a texel written off white later", 1,
     [] {
         const GRTextureHandle texture = WhiteTexture();
         DrawStretchedWhite(texture, false);
         WriteWhiteTextureTexel(texture, kAlmostWhiteTexel);
         const uint64_t before = Device().UntexturedWhiteDraws();
         DrawStretchedWhite(texture, false);
         EXPECT_EQ(Device().UntexturedWhiteDraws(), before) << "the texture was still taken as white";
         GRTexture_Free(texture);
     }},
    {"a texture with a texel off white, white written over it later", 0,
     [] {
         const GRTextureHandle texture = WhiteTexture(kAlmostWhiteTexel);
         WriteWhiteTextureTexel(texture, kWhiteTexel);
         DrawStretchedWhite(texture, false);
         GRTexture_Free(texture);
     }},
    {"a white texture drawn as it is, not times the colour", 0,
     [] {
         GR_D3D_SetTextureBlending(false);
         DrawWhiteTextureCase(kWhiteTexel, false);
         GR_D3D_SetTextureBlending(true);
     }},
};

class WhiteTextureDrawsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kWhiteSceneWidth, kWhiteSceneHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(Device().BeginFrame());
    }
    void TearDown() override
    {
        Device().KeepSamplingWhiteTextures(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // A see-through picture (bands at alpha 0.5 over a clear), then the case's draw, the white
    // texture sampled for every draw when `plain`; how many draws went without it.
    Frame Draw(const WhiteDrawCase& c, bool plain, uint64_t& untextured)
    {
        Device().KeepSamplingWhiteTextures(true);
        DrawSeeThroughBands(kWhiteSceneHeight);
        Device().KeepSamplingWhiteTextures(plain);
        const uint64_t before = Device().UntexturedWhiteDraws();
        c.draw();
        untextured = Device().UntexturedWhiteDraws() - before;
        return ReadFrame();
    }
};

TEST_F(WhiteTextureDrawsTest, DrawsOfAWhiteTextureGoUntexturedToTheSamePixels)
{
    for (const WhiteDrawCase& c : kWhiteDrawCases) {
        SCOPED_TRACE(c.name);
        uint64_t fastUntextured = 0, plainUntextured = 0;
        const Frame fast = Draw(c, false, fastUntextured);
        const Frame plain = Draw(c, true, plainUntextured);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_NE(fast.pixels, std::vector<uint32_t>(fast.pixels.size(), fast.At(0, 0))) << "the picture is one colour";
        EXPECT_EQ(plainUntextured, 0u) << "the plain path left the texture out";
        if (c.untextured == kSomeWhiteDraws)
            EXPECT_GT(fastUntextured, 0u) << "the white texture was sampled";
        else
            EXPECT_EQ(fastUntextured, uint64_t(c.untextured)) << "a draw that its texture changes went without it";
    }
}

}  // namespace
