// Draws that put each texel of a filtered stage 0 on the pixel of the same place are sampled
// nearest: each case is drawn twice over the same see-through picture, once as the device draws it
// and once with the filter kept for every draw (the plain path), and the two pictures must agree
// pixel for pixel. A surface or texture half a pixel off, scaled, drawn with filtering off, or read
// through a program that samples beside its texel keeps the filter; after a draw sampled nearest
// the sampler filters again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::Frame;
using pixel_test::ReadFrame;

constexpr int32_t kCentredSceneWidth = 160;
constexpr int32_t kCentredSceneHeight = 90;
constexpr int32_t kCentredPictureWidth = 64;
constexpr int32_t kCentredPictureHeight = 32;
constexpr float kCentredLeft = 7.0f, kCentredTop = 5.0f;
// The blend factors one and zero: what is drawn replaces what was there.
constexpr uint32_t kCentredBlendOne = 2, kCentredBlendZero = 1;

// A texture of every colour, a third of it see-through, so that blending and a filter's
// neighbours both show.
std::vector<uint32_t> CentredPictureTexels()
{
    std::vector<uint32_t> texels(size_t(kCentredPictureWidth) * kCentredPictureHeight);
    uint32_t state = 0x2545F491u;
    for (uint32_t& texel : texels) {
        state = state * 1664525u + 1013904223u;
        const uint32_t alpha = (state >> 24) % 3 == 0 ? 0x80u : 0xFFu;
        texel = alpha << 24 | (state >> 8 & 0xFFFFFF);
    }
    return texels;
}

// The game's shaders of the table: one reads its own texel, one reads half a texel beside it.
constexpr int32_t kOwnTexelEffect = 0, kBesideTexelEffect = 1;
constexpr const char* kBesideTexelFragmentText = R"(#version 330 core
in vec2 v_vTexcoord;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    fragColour = texture(cl_BaseTexture, v_vTexcoord + vec2(0.5) / vec2(textureSize(cl_BaseTexture, 0)));
}
)";

struct CentredPicture {
    GRTextureHandle texture = kNoTexture;
    int32_t surface = -1;
};

// The texels drawn into a surface of their size, as a room is drawn into the hub's.
int32_t CentredPictureSurface(GRTextureHandle texture)
{
    const int32_t surface = Surface_Create(kCentredPictureWidth, kCentredPictureHeight, -1);
    if (surface < 0 || !Surface_SetTarget(0, surface)) return -1;
    Draw_ClearAlpha(0, 0.0f);
    GR_D3D_SetBlendModeExt(kCentredBlendOne, kCentredBlendZero);
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, texture, int32_t(sizeof(GlVertex)), 6));
    const float w = float(kCentredPictureWidth), h = float(kCentredPictureHeight);
    const GlVertex corners[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {w, 0, 0, 0xFFFFFFFF, 1, 0}, {0, h, 0, 0xFFFFFFFF, 0, 1},
                                 {w, h, 0, 0xFFFFFFFF, 1, 1}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6 && v; ++i) v[i] = corners[order[i]];
    GraphicsFlush();
    GR_D3D_SetBlendMode(0);
    return Surface_ResetTarget() ? surface : -1;
}

// The texture's texels over the rectangle, through the batcher as sprites are drawn.
void DrawCentredPictureTexture(GRTextureHandle texture, float left, float top, float right, float bottom)
{
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, texture, int32_t(sizeof(GlVertex)), 6));
    ASSERT_NE(v, nullptr);
    const GlVertex corners[4] = {{left, top, 0, 0xFFFFFFFF, 0, 0}, {right, top, 0, 0xFFFFFFFF, 1, 0},
                                 {left, bottom, 0, 0xFFFFFFFF, 0, 1}, {right, bottom, 0, 0xFFFFFFFF, 1, 1}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) v[i] = corners[order[i]];
    GraphicsFlush();
}

void CentredSurfaceThroughShader(const CentredPicture& p, int32_t shader)
{
    Shader_Request(shader);
    Shader_Apply();
    Surface_Draw(p.surface, kCentredLeft, kCentredTop);
    Shader_Request(-1);
    Shader_Apply();
    GraphicsFlush();
}

struct CentredCase {
    const char* name;
    bool interpolate;
    uint64_t centred;   // the draws sampled nearest
    void (*draw)(const CentredPicture&);
};

const CentredCase kCentredCases[] = {
    {"a surface at its size on whole pixels", true, 1,
     [](const CentredPicture& p) {
         Surface_Draw(p.surface, kCentredLeft, kCentredTop);
         GraphicsFlush();
     }},
    {"a texture at its size on whole pixels", true, 1,
     [](const CentredPicture& p) { DrawCentredPictureTexture(p.texture, kCentredLeft, kCentredTop, kCentredLeft + kCentredPictureWidth, kCentredTop + kCentredPictureHeight); }},
    {"a surface through a game's shader that reads its texel", true, 1,
     [](const CentredPicture& p) { CentredSurfaceThroughShader(p, kOwnTexelEffect); }},
    {"a surface at its size half a pixel right", true, 0,
     [](const CentredPicture& p) {
         Surface_Draw(p.surface, kCentredLeft + 0.5f, kCentredTop);
         GraphicsFlush();
     }},
    {"a texture scaled up twice", true, 0,
     [](const CentredPicture& p) {
         DrawCentredPictureTexture(p.texture, kCentredLeft, kCentredTop, kCentredLeft + 2 * kCentredPictureWidth, kCentredTop + 2 * kCentredPictureHeight);
     }},
    {"a surface through a game's shader that reads beside its texel", true, 0,
     [](const CentredPicture& p) { CentredSurfaceThroughShader(p, kBesideTexelEffect); }},
    {"a surface at its size with filtering off", false, 0,
     [](const CentredPicture& p) {
         Surface_Draw(p.surface, kCentredLeft, kCentredTop);
         GraphicsFlush();
     }},
};

class TexelCentredDrawsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kCentredSceneWidth, kCentredSceneHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(Device().BeginFrame());
        ASSERT_TRUE(pixel_test::LoadEffectShaders(
            m_shaders, {{"own_texel", pixel_test::kTurnedTexelAlphaFragment}, {"beside_texel", kBesideTexelFragmentText}}));
        const std::vector<uint32_t> texels = CentredPictureTexels();
        m_picture.texture = GRTexture_CreateFromPixels(texels.data(), kCentredPictureWidth, kCentredPictureHeight, nullptr);
        ASSERT_NE(m_picture.texture, kNoTexture);
        m_picture.surface = CentredPictureSurface(m_picture.texture);
        ASSERT_GE(m_picture.surface, 0);
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        GR_D3D_SetTextureInterpolation(false);
        Device().KeepFilteringTexelCentres(false);
        Surface_FreeAll();
        GRTexture_Free(m_picture.texture);
        pixel_test::GlDeviceTest::TearDown();
    }

    // The see-through picture, then the case's draw, the filter kept for every draw when `plain`;
    // how many draws were sampled nearest.
    Frame Draw(const CentredCase& c, bool plain, uint64_t& centred)
    {
        Device().KeepFilteringTexelCentres(true);
        pixel_test::DrawSeeThroughBands(kCentredSceneHeight);
        Device().KeepFilteringTexelCentres(plain);
        GR_D3D_SetTextureInterpolation(c.interpolate);
        const uint64_t before = Device().TexelCentredDraws();
        c.draw(m_picture);
        centred = Device().TexelCentredDraws() - before;
        GR_D3D_SetTextureInterpolation(false);
        return ReadFrame();
    }

    std::vector<ShaderRecordFields> m_shaders;   // the table's records, kept while the device has them
    CentredPicture m_picture;
};

TEST_F(TexelCentredDrawsTest, DrawsReadingEveryTexelAtItsCentreAreSampledNearestToTheSamePixels)
{
    for (const CentredCase& c : kCentredCases) {
        SCOPED_TRACE(c.name);
        uint64_t fastCentred = 0, plainCentred = 0;
        const Frame fast = Draw(c, false, fastCentred);
        const Frame plain = Draw(c, true, plainCentred);
        EXPECT_TRUE(pixel_test::SameFrames(fast, plain));
        EXPECT_NE(fast.pixels, std::vector<uint32_t>(fast.pixels.size(), fast.At(0, 0))) << "the picture is one colour";
        EXPECT_EQ(plainCentred, 0u) << "the plain path sampled nearest";
        EXPECT_EQ(fastCentred, c.centred);
    }
}

// The sampler filters again after a draw it sampled nearest: a draw half a pixel off right after
// one at the texels' centres blends neighbours, as it does after a draw of another picture.
TEST_F(TexelCentredDrawsTest, TheFilterComesBackAfterADrawSampledNearest)
{
    GR_D3D_SetTextureInterpolation(true);
    const uint64_t before = Device().TexelCentredDraws();
    Surface_Draw(m_picture.surface, kCentredLeft, kCentredTop);
    GraphicsFlush();
    ASSERT_EQ(Device().TexelCentredDraws() - before, 1u);
    EXPECT_EQ(pixel_test::SamplerParameter(0, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(pixel_test::SamplerParameter(0, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    Draw_ClearAlpha(0, 1.0f);
    GR_D3D_SetBlendModeExt(kCentredBlendOne, kCentredBlendZero);
    DrawCentredPictureTexture(m_picture.texture, kCentredLeft + 0.5f, kCentredTop, kCentredLeft + 0.5f + kCentredPictureWidth, kCentredTop + kCentredPictureHeight);
    GR_D3D_SetBlendMode(0);
    const Frame frame = ReadFrame();
    const std::vector<uint32_t> texels = CentredPictureTexels();
    // Pixel x + 1 of the row takes half of texel x and half of texel x + 1.
    int32_t blended = 0;
    const int32_t row = 10;
    for (int32_t x = 0; x + 1 < kCentredPictureWidth; ++x) {
        const uint32_t got = frame.At(int32_t(kCentredLeft) + x + 1, int32_t(kCentredTop) + row);
        const uint32_t own = texels[size_t(row * kCentredPictureWidth + x + 1)] & 0xFFFFFF;
        if ((got & 0xFFFFFF) != own) ++blended;
    }
    EXPECT_GT(blended, kCentredPictureWidth / 2) << "the draw half a pixel off read the texels unfiltered";
    GR_D3D_SetTextureInterpolation(false);
}

}  // namespace
