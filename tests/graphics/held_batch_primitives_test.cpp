// A held surface's draws, as the surface is made again: a batch of quads that put each texel on one
// pixel, each moved by whole pixels of its own, is sampled nearest, and the primitives of vertex
// alpha 0 under the usual blend are left out (of a list one by one, a strip whole). Each case draws four frames into a surface cleared
// opaque, a see-through line moving across all of it (so that the surface is made again over
// nearly all of it) and then the case's batch, over a filtered texture of every colour; once as the
// device draws them and once on the plain path (every draw made at once, the filter kept, vertices
// of alpha 0 drawn). Every frame's pixels must agree, and the last frame's batch must have been
// sampled nearest, and as many vertices left out, as the case says.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace held_batch_primitives {

using pixel_test::Device;
using pixel_test::Frame;

constexpr int32_t kSceneWidth = 96;
constexpr int32_t kSceneHeight = 64;
constexpr int32_t kFrames = 4;
constexpr int32_t kQuadCorners = 6;
constexpr int32_t kTextureSide = 32;
constexpr uint32_t kClearColour = 0x205080;
constexpr uint32_t kHalfSeen = 0x80FFFFFF;
constexpr uint32_t kUnseen = 0x00FFFFFF;
constexpr uint32_t kBarelySeen = 0x01FFFFFF;
constexpr uint64_t kUnderlayVertices = kQuadCorners;
constexpr int32_t kGridLines = 6;
// The blend factor one.
constexpr uint32_t kBlendOne = 2;

// A quad's texels: `texels` wide and high from texel (u, v), over pixels from (x, y), `scale` times
// their size.
struct PictureQuad {
    float x, y;
    int32_t u, v, texels;
    uint32_t colour;
    float scale = 1.0f;
};

void Quads(GRTextureHandle texture, const std::vector<PictureQuad>& quads)
{
    auto* v = static_cast<GlVertex*>(
        Batch_AllocVerts(kBatchTriangles, texture, int32_t(sizeof(GlVertex)), int32_t(quads.size()) * kQuadCorners));
    ASSERT_NE(v, nullptr);
    for (const PictureQuad& q : quads) {
        const float side = float(q.texels) * q.scale, t = float(kTextureSide);
        const float u0 = float(q.u) / t, v0 = float(q.v) / t, u1 = float(q.u + q.texels) / t, v1 = float(q.v + q.texels) / t;
        const GlVertex corners[4] = {{q.x, q.y, 0, q.colour, u0, v0},
                                     {q.x + side, q.y, 0, q.colour, u1, v0},
                                     {q.x, q.y + side, 0, q.colour, u0, v1},
                                     {q.x + side, q.y + side, 0, q.colour, u1, v1}};
        const int order[kQuadCorners] = {0, 1, 2, 1, 3, 2};
        for (int i = 0; i < kQuadCorners; ++i) *v++ = corners[order[i]];
    }
    GraphicsFlush();
}

// A see-through line across the surface, `slide` pixels right.
void SeeThroughLine(float slide)
{
    auto* line = static_cast<GlVertex*>(Batch_AllocVerts(kBatchLines, kNoTexture, int32_t(sizeof(GlVertex)), 2));
    ASSERT_NE(line, nullptr);
    line[0] = {1.5f + slide, 0.5f, 0, 0x80E0A020, 0, 0};
    line[1] = {80.5f + slide, 63.5f, 0, 0x80E0A020, 0, 0};
    GraphicsFlush();
}

// Lines of one alpha across the surface, as a list, and a strip whose first corner has its own.
void GridLines(uint32_t alpha)
{
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchLines, kNoTexture, int32_t(sizeof(GlVertex)), 2 * kGridLines));
    ASSERT_NE(v, nullptr);
    for (int32_t i = 0; i < kGridLines; ++i) {
        const float x = 8.5f + 14.0f * float(i);
        v[2 * i] = {x, 1.5f, 0, alpha << 24 | 0x391F3B, 0, 0};
        v[2 * i + 1] = {x, 62.5f, 0, (i == 0 ? 0x40u : alpha) << 24 | 0x391F3B, 0, 0};
    }
    GraphicsFlush();
}

void LineStrip(uint32_t firstAlpha, uint32_t alpha)
{
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchLineStrip, kNoTexture, int32_t(sizeof(GlVertex)), 4));
    ASSERT_NE(v, nullptr);
    const float places[4][2] = {{3.5f, 60.5f}, {40.5f, 4.5f}, {70.5f, 58.5f}, {93.5f, 10.5f}};
    for (int32_t i = 0; i < 4; ++i)
        v[i] = {places[i][0], places[i][1], 0, (i == 0 ? firstAlpha : alpha) << 24 | 0x20C0E0, 0, 0};
    GraphicsFlush();
}

// An underlay under the pictures, then pictures each moved by whole pixels of their own.
std::vector<PictureQuad> PageQuads(uint32_t underlay, float secondX, float underlayScale = 2.0f)
{
    return {{2, 2, 0, 0, kTextureSide, underlay, underlayScale},
            {5, 7, 0, 0, 16, kHalfSeen},
            {secondX, 30, 16, 8, 16, kHalfSeen},
            {60, 20, 0, 0, kTextureSide, kHalfSeen}};
}

struct BatchCase {
    const char* name;
    uint64_t nearest;         // the last frame's batch sampled nearest
    uint64_t verticesLeftOut;
    void (*draw)(GRTextureHandle texture);
};

const BatchCase kBatchCases[] = {
    {"pictures on whole pixels over an underlay of alpha 0", 1, kUnderlayVertices,
     [](GRTextureHandle t) { Quads(t, PageQuads(kUnseen, 40)); }},
    {"one picture half a pixel right: filtered", 0, kUnderlayVertices,
     [](GRTextureHandle t) { Quads(t, PageQuads(kUnseen, 40.5f)); }},
    {"a scaled underlay of alpha 1/255: drawn, and filtered", 0, 0,
     [](GRTextureHandle t) { Quads(t, PageQuads(kBarelySeen, 40)); }},
    {"an underlay of alpha 1/255 on whole pixels: drawn", 1, 0,
     [](GRTextureHandle t) { Quads(t, PageQuads(kBarelySeen, 40, 1.0f)); }},
    {"a list of lines after them, all but one of alpha 0: those left out", 1, kUnderlayVertices + 2 * (kGridLines - 1),
     [](GRTextureHandle t) {
         Quads(t, PageQuads(kUnseen, 40));
         GridLines(0);
     }},
    {"a line strip of alpha 0: left out whole", 1, kUnderlayVertices + 4,
     [](GRTextureHandle t) {
         Quads(t, PageQuads(kUnseen, 40));
         LineStrip(0, 0);
     }},
    {"a line strip one corner of which is seen: drawn whole", 1, kUnderlayVertices,
     [](GRTextureHandle t) {
         Quads(t, PageQuads(kUnseen, 40));
         LineStrip(0x80, 0);
     }},
    {"under a blend adding the source whole: alpha 0 drawn", 1, 0,
     [](GRTextureHandle t) {
         GR_D3D_SetBlendModeExt(kBlendOne, kBlendOne);
         Quads(t, PageQuads(kUnseen, 40, 1.0f));
         GridLines(0);
         GR_D3D_SetBlendMode(0);
     }},
};

struct Counts {
    uint64_t nearest = 0;
    uint64_t leftOut = 0;
};

Counts CountsNow() { return {Device().TexelCentredDraws(), Device().UnseenVerticesLeftOut()}; }

// A texture of every colour, some of it see-through, so that blending and a filter's neighbours
// both show.
std::vector<uint32_t> PictureTexels()
{
    std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide);
    uint32_t state = 0x2545F491u;
    for (uint32_t& texel : texels) {
        state = state * 1664525u + 1013904223u;
        const uint32_t alpha = (state >> 24) % 3 == 0 ? 0x80u : 0xFFu;
        texel = alpha << 24 | (state >> 8 & 0xFFFFFF);
    }
    return texels;
}

class HeldBatchPrimitivesTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        Device().MakeDrawsAtOnce(false);
        Device().KeepFilteringTexelCentres(false);
        Device().DrawClearVertices(false);
        GR_D3D_SetTextureInterpolation(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    std::vector<Frame> Draw(const BatchCase& c, bool plain, Counts& last)
    {
        Device().MakeDrawsAtOnce(plain);
        Device().KeepFilteringTexelCentres(plain);
        Device().DrawClearVertices(plain);
        const std::vector<uint32_t> texels = PictureTexels();
        const GRTextureHandle texture = GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
        EXPECT_NE(texture, kNoTexture);
        const int32_t surface = Surface_Create(kSceneWidth, kSceneHeight, -1);
        EXPECT_GE(surface, 0);
        std::vector<Frame> frames;
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const Counts before = CountsNow();
            EXPECT_TRUE(Surface_SetTarget(0, surface));
            Draw_ClearAlpha(kClearColour, 1.0f);
            SeeThroughLine(float(frame));
            GR_D3D_SetTextureInterpolation(true);
            c.draw(texture);
            GR_D3D_SetTextureInterpolation(false);
            EXPECT_TRUE(Surface_ResetTarget());
            frames.push_back(pixel_test::SurfacePixels(surface, kSceneWidth, kSceneHeight));
            const Counts after = CountsNow();
            last = {after.nearest - before.nearest, after.leftOut - before.leftOut};
        }
        Surface_Free(surface, false);
        GRTexture_Free(texture);
        return frames;
    }
};

TEST_F(HeldBatchPrimitivesTest, HeldDrawsAreSampledNearestAndLeaveOutUnseenPrimitivesToTheSamePixels)
{
    for (const BatchCase& c : kBatchCases) {
        SCOPED_TRACE(c.name);
        Counts held, plain;
        const std::vector<Frame> heldFrames = Draw(c, false, held);
        const std::vector<Frame> plainFrames = Draw(c, true, plain);
        ASSERT_EQ(heldFrames.size(), plainFrames.size());
        EXPECT_TRUE(pixel_test::SameFrameRuns(heldFrames, plainFrames));
        const std::vector<uint32_t>& shown = plainFrames.back().pixels;
        EXPECT_NE(shown[size_t(40) * kSceneWidth + 70], shown[size_t(40) * kSceneWidth + 94]) << "no picture drawn";
        EXPECT_EQ(plain.nearest, 0u) << "the plain path sampled nearest";
        EXPECT_EQ(plain.leftOut, 0u) << "the plain path left vertices out";
        EXPECT_EQ(held.nearest, c.nearest);
        EXPECT_EQ(held.leftOut, c.verticesLeftOut);
    }
}

}  // namespace held_batch_primitives
