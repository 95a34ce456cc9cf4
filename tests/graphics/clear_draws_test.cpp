// Batches whose every vertex has alpha 0 are left out where the blend takes the source by its
// alpha and keeps the destination whole: each scene is drawn twice over the same see-through
// picture, once as the device draws it and once with such batches drawn, and the two pictures
// must agree pixel for pixel. A corner of alpha 1 in the batch, a blend that takes the source
// whole, textures that replace the colour or a game's shader keep the batch drawn.
#include <gtest/gtest.h>

#include <vector>

#include "core/runner_options.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_objects.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"
#include "texture_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::DrawSeeThroughBands;
using pixel_test::Frame;
using pixel_test::kTurnedTexelOpaqueFragment;
using pixel_test::ReadFrame;

constexpr int32_t kSceneWidth = 160;
constexpr int32_t kSceneHeight = 120;
constexpr int32_t kTextureSide = 8;
constexpr uint32_t kClearRed = 0x00FF2010;
constexpr uint32_t kHalfClearRed = 0x80FF2010;
constexpr uint32_t kGlBlendOne = 2, kGlBlendInverseSourceAlpha = 6;
constexpr int32_t kOpaqueEffect = 0;

// An 8 x 8 texture of opaque texels of many colours.
GRTextureHandle ColourTexture()
{
    std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide);
    for (int32_t y = 0; y < kTextureSide; ++y)
        for (int32_t x = 0; x < kTextureSide; ++x)
            texels[size_t(y * kTextureSide + x)] = 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 30) << 8 | 0x80u;
    return GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
}

// Three quads of the texture over the bands, with corner colours `first` (the first quad's first
// corner) and `rest` (every other corner).
void TexturedQuads(uint32_t first, uint32_t rest)
{
    const GRTextureHandle texture = ColourTexture();
    for (int32_t quad = 0; quad < 3; ++quad) {
        const float left = 8.0f + float(quad) * 48.0f, top = 10.0f + float(quad) * 20.0f;
        Texture_AddQuad(texture, left, top, left + 44.0f, top, left + 44.0f, top + 70.0f, left, top + 70.0f, 0, 0, 1, 1,
                        quad == 0 ? first : rest, rest, rest, rest);
    }
    GraphicsFlush();
    GRTexture_Free(texture);
}

void ClearQuads() { TexturedQuads(kClearRed, kClearRed); }

struct ClearDrawCase {
    const char* name;
    uint64_t leftOut;   // batches left out
    bool changes;       // whether the draw changes the picture
    void (*draw)();
};

const ClearDrawCase kClearDrawCases[] = {
    {"textured quads at alpha 0", 1, false, ClearQuads},
    {"textured quads at alpha 0 from the batcher's own array", 1, false,
     [] {
         g_RunnerOptions.noVertexBuffer = true;
         ClearQuads();
         g_RunnerOptions.noVertexBuffer = false;
     }},
    {"textured quads at alpha 0 added to the destination", 1, false,
     [] {
         GR_D3D_SetBlendMode(1);
         ClearQuads();
         GR_D3D_SetBlendMode(0);
     }},
    {"textured quads at alpha 0, one corner at alpha 128 of 255", 0, true, [] { TexturedQuads(kHalfClearRed, kClearRed); }},
    {"textured quads at alpha 0 under a blend that takes the source whole", 0, true,
     [] {
         GR_D3D_SetBlendModeExt(kGlBlendOne, kGlBlendInverseSourceAlpha);
         ClearQuads();
         GR_D3D_SetBlendMode(0);
     }},
    {"textured quads at alpha 0, the texture replacing the colour", 0, true,
     [] {
         GR_D3D_SetTextureStageBlend(false);
         ClearQuads();
         GR_D3D_SetTextureStageBlend(true);
     }},
    {"textured quads at alpha 0 through a game's shader that gives alpha 1", 0, true,
     [] {
         Shader_Request(kOpaqueEffect);
         Shader_Apply();
         ClearQuads();
         Shader_Request(-1);
         Shader_Apply();
     }},
};

class ClearDrawsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&Device());
        ASSERT_TRUE(GR_D3D_Init(kSceneWidth, kSceneHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(Device().BeginFrame());
        ASSERT_TRUE(pixel_test::LoadEffectShaders(m_shaders, {{"opaque_effect", kTurnedTexelOpaqueFragment}}));
    }
    void TearDown() override
    {
        Shader_Request(-1);
        Shader_Apply();
        Shaders_ResetState();
        Device().DrawClearVertices(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // The see-through bands alone, then the case's draw with batches of alpha 0 drawn when
    // `drawn`; how many batches were left out.
    Frame Draw(const ClearDrawCase& c, bool drawn, Frame& bands, uint64_t& leftOut)
    {
        DrawSeeThroughBands(kSceneHeight);
        bands = ReadFrame();
        Device().DrawClearVertices(drawn);
        const uint64_t before = Batcher_State().unseenBatchesLeftOut;
        c.draw();
        leftOut = Batcher_State().unseenBatchesLeftOut - before;
        return ReadFrame();
    }

    std::vector<ShaderRecordFields> m_shaders;   // the table's records, kept while the device has them
};

TEST_F(ClearDrawsTest, BatchesOfAlphaZeroLeftOutGiveTheSamePixels)
{
    for (const ClearDrawCase& c : kClearDrawCases) {
        SCOPED_TRACE(c.name);
        Frame bands;
        uint64_t fastLeftOut = 0, drawnLeftOut = 0;
        const Frame fast = Draw(c, false, bands, fastLeftOut);
        const Frame drawn = Draw(c, true, bands, drawnLeftOut);
        EXPECT_TRUE(pixel_test::SameFrames(fast, drawn));
        EXPECT_EQ(fastLeftOut, c.leftOut);
        EXPECT_EQ(drawnLeftOut, 0u) << "a batch was left out while every batch was to be drawn";
        EXPECT_EQ(bands.pixels != drawn.pixels, c.changes) << "the case's draw does not do what its name says";
    }
}

}  // namespace
