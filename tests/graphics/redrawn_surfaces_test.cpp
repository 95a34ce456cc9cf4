// A surface cleared and drawn into as the frame before is redrawn only where its draws changed.
// Each case draws four frames into a surface (a whole clear, then a textured, blended batch of
// pictures and squares, and lines), each frame's surface read once it is drawn, and what it names
// between frames; once as the device draws them and once with every draw made at once (the plain
// path). Every frame's pixels must agree, and the last frame must have been made as the case says:
// in part (over far fewer pixels than the surface's), whole, or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "effect_test_scene.h"
#include "pixel_test_kit.h"

namespace redrawn_surfaces {

using pixel_test::Device;
using pixel_test::Frame;

constexpr int32_t kSceneWidth = 64;
constexpr int32_t kSceneHeight = 48;
constexpr int32_t kTextureSide = 4;
constexpr int32_t kFrames = 4;
constexpr int32_t kQuadCorners = 6;
constexpr uint32_t kClearColour = 0x302010;
constexpr uint32_t kSeeThroughWhite = 0xA0FFFFFF;
constexpr int32_t kAdditiveBlend = 1;
constexpr int64_t kSurfacePixels = int64_t(kSceneWidth) * kSceneHeight;
// A square's part (both frames' places and the rasteriser's margin) and the lines'.
constexpr int64_t kSquarePixels = 100;
constexpr int64_t kLinesPixels = kSurfacePixels / 2;
// A strip's last segment, in both frames' places and the rasteriser's margin.
constexpr int64_t kSegmentPixels = 400;

// How the last frame is made: as the plain path does (nothing held), not at all, in part, whole.
enum class Made { AsPlain, Kept, InPart, Whole };

struct Scene {
    GRTextureHandle texture = kNoTexture;
};

void Quad(GlVertex* v, float x, float y, float w, float h, uint32_t colour)
{
    const GlVertex corners[4] = {{x, y, 0, colour, 0, 0},
                                 {x + w, y, 0, colour, 1, 0},
                                 {x, y + h, 0, colour, 0, 1},
                                 {x + w, y + h, 0, colour, 1, 1}};
    const int order[kQuadCorners] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < kQuadCorners; ++i) v[i] = corners[order[i]];
}

// The pictures (two large textured quads laid over each other) and `squares` small squares in one
// batch, the first square `fall` pixels lower; then two lines, the first `slide` pixels right.
void DrawScene(const Scene& scene, float fall, int32_t squares, float slide)
{
    const int32_t quads = 2 + squares;
    auto* v = static_cast<GlVertex*>(
        Batch_AllocVerts(kBatchTriangles, scene.texture, int32_t(sizeof(GlVertex)), quads * kQuadCorners));
    ASSERT_NE(v, nullptr);
    Quad(v, 2, 3, 50, 40, kSeeThroughWhite);
    Quad(v + kQuadCorners, 10, 8, 50, 36, 0xC0FFC080);
    for (int32_t i = 0; i < squares; ++i)
        Quad(v + (2 + i) * kQuadCorners, 4.0f + float(i) * 9.0f, 2.0f + (i == 0 ? fall : 0.0f), 4, 4, 0xFFFFFFFF);
    GraphicsFlush();
    auto* line = static_cast<GlVertex*>(Batch_AllocVerts(kBatchLines, kNoTexture, int32_t(sizeof(GlVertex)), 4));
    ASSERT_NE(line, nullptr);
    line[0] = {20.5f + slide, 30.5f, 0, 0xFF20E0A0, 0, 0};
    line[1] = {34.5f + slide, 40.5f, 0, 0xFF20E0A0, 0, 0};
    line[2] = {40.5f, 10.5f, 0, 0xFFE02040, 0, 0};
    line[3] = {60.5f, 12.5f, 0, 0xFFE02040, 0, 0};
    GraphicsFlush();
}

// Two line strips in one multi-draw from a vertex buffer, across the top and the bottom; the
// bottom one's last corner `drop` pixels lower.
void DrawStrips(float drop)
{
    constexpr int32_t kCorners = 4;
    GlVertex v[2 * kCorners];
    for (int32_t i = 0; i < kCorners; ++i) {
        v[i] = {2.5f + float(i) * 18.0f, 4.5f + float(i % 2) * 5.0f, 0, 0xFFE0A020, 0, 0};
        v[kCorners + i] = {2.5f + float(i) * 18.0f, 36.5f + float(i % 2) * 5.0f, 0, 0xFF20A0E0, 0, 0};
    }
    v[2 * kCorners - 1].y += drop;
    const uint32_t buffer = Device().CreateVertexBuffer(v, sizeof(v), true);
    ASSERT_NE(buffer, 0u);
    const DeviceDrawRun runs[2] = {{0, kCorners}, {kCorners, kCorners}};
    Device().DrawBatchBufferRuns(kBatchLineStrip, int32_t(sizeof(GlVertex)), buffer, 0, runs, 2);
    Device().ReleaseVertexBuffer(buffer);
}

struct SurfaceCase {
    const char* name;
    Made last;
    int64_t mostPixels;   // made in part: at most so many pixels
    // The frame's draws after its clear; what comes after the frame's surface was read.
    void (*draw)(const Scene& scene, int32_t frame, int32_t surface);
    void (*between)(const Scene& scene, int32_t frame, int32_t surface);
};

void NothingBetween(const Scene&, int32_t, int32_t) {}

const SurfaceCase kSurfaceCases[] = {
    {"every frame the same", Made::Kept, 0, [](const Scene& s, int32_t, int32_t) { DrawScene(s, 0, 3, 0); },
     NothingBetween},
    {"one square of the batch falls a pixel a frame", Made::InPart, kSquarePixels,
     [](const Scene& s, int32_t frame, int32_t) { DrawScene(s, float(frame), 3, 0); }, NothingBetween},
    {"one line slides two pixels a frame", Made::InPart, kLinesPixels,
     [](const Scene& s, int32_t frame, int32_t) { DrawScene(s, 0, 3, float(2 * frame)); }, NothingBetween},
    {"one corner of a strip in a multi-draw drops a pixel a frame: its segment's bounds", Made::InPart, kSegmentPixels,
     [](const Scene& s, int32_t frame, int32_t) {
         DrawScene(s, 0, 3, 0);
         DrawStrips(float(frame));
     },
     NothingBetween},
    {"a square more in the batch in the last frame: the batch's bounds", Made::InPart, kSurfacePixels - 1,
     [](const Scene& s, int32_t frame, int32_t) { DrawScene(s, 0, frame == kFrames - 1 ? 4 : 3, 0); },
     NothingBetween},
    {"a draw more in the last frame", Made::Whole, 0,
     [](const Scene& s, int32_t frame, int32_t) {
         DrawScene(s, 0, 3, 0);
         if (frame == kFrames - 1) DrawScene(s, 5, 1, 3);
     },
     NothingBetween},
    {"the pictures under another blend in the last frame", Made::InPart, kSurfacePixels - 1,
     [](const Scene& s, int32_t frame, int32_t) {
         if (frame == kFrames - 1) GR_D3D_SetBlendMode(kAdditiveBlend);
         DrawScene(s, 0, 3, 0);
         GR_D3D_SetBlendMode(0);
     },
     NothingBetween},
    {"the pictures' texture written between frames", Made::InPart, kSurfacePixels - 1,
     [](const Scene& s, int32_t, int32_t) { DrawScene(s, 0, 3, 0); },
     [](const Scene& s, int32_t frame, int32_t) {
         std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide, 0xFF000000u | uint32_t(frame * 0x304050));
         const GRTexture* t = GRTexture_Get(s.texture);
         ASSERT_NE(t, nullptr);
         EXPECT_TRUE(Device().WriteTexture(t->deviceTexture, 0, 0, 0, kTextureSide, kTextureSide,
                                           reinterpret_cast<const uint8_t*>(texels.data()), kTextureSide * 4));
     }},
    {"the surface read between frames, bound as the target", Made::InPart, kSquarePixels,
     [](const Scene& s, int32_t frame, int32_t) { DrawScene(s, float(frame), 3, 0); },
     [](const Scene&, int32_t, int32_t surface) {
         EXPECT_TRUE(Surface_SetTarget(0, surface));
         std::vector<uint32_t> pixels(static_cast<size_t>(kSurfacePixels));
         EXPECT_TRUE(Device().ReadPixels(0, 0, kSceneWidth, kSceneHeight, pixels.data()));
         EXPECT_TRUE(Surface_ResetTarget());
     }},
    // Made when it is read, its list then shorter than the frame before's.
    {"the surface read while it is drawn", Made::Whole, 0,
     [](const Scene& s, int32_t frame, int32_t) {
         DrawScene(s, float(frame), 3, 0);
         std::vector<uint32_t> pixel(1);
         EXPECT_TRUE(Device().ReadTexture(Device().RenderTarget(0), 0, 0, 1, 1, pixel.data()));
         DrawScene(s, 0, 1, 0);
     },
     NothingBetween},
    {"a triangle drawn into the surface between frames", Made::Whole, 0,
     [](const Scene& s, int32_t, int32_t) { DrawScene(s, 0, 3, 0); },
     [](const Scene&, int32_t frame, int32_t surface) {
         if (frame != kFrames - 2) return;
         EXPECT_TRUE(Surface_SetTarget(0, surface));
         GR_D3D_SetTexture(0, kNoTexture);
         const GlVertex triangle[3] = {{40, 30, 0, 0xFF3060FF, 0, 0}, {60, 30, 0, 0xFF3060FF, 0, 0}, {50, 44, 0, 0xFF3060FF, 0, 0}};
         Device().DrawPrimitives(GlPrimitive::Triangles, triangle, 3);
         EXPECT_TRUE(Surface_ResetTarget());
     }},
    {"the surface's pixels written between frames", Made::AsPlain, 0,
     [](const Scene& s, int32_t, int32_t) { DrawScene(s, 0, 3, 0); },
     [](const Scene&, int32_t frame, int32_t surface) {
         if (frame != kFrames - 2) return;
         const std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide, 0xFF10FF10);
         const GRTexture* t = GRTexture_Get(Texture_GetDeviceTexture(Surface_Find(surface)->texture));
         ASSERT_NE(t, nullptr);
         EXPECT_TRUE(Device().WriteTexture(t->deviceTexture, 0, 20, 20, kTextureSide, kTextureSide,
                                           reinterpret_cast<const uint8_t*>(texels.data()), kTextureSide * 4));
     }},
};

struct Counts {
    uint64_t kept = 0, inPart = 0, whole = 0;
    int64_t pixels = 0;
};

Counts CountsNow()
{
    return {Device().SurfacesKept(), Device().SurfacesRedrawnInPart(), Device().SurfacesRedrawnWhole(),
            Device().SurfacePixelsRedrawn()};
}

class RedrawnSurfacesTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        Device().MakeDrawsAtOnce(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // Every frame's surface as read once drawn; how the last frame was made in `last`.
    std::vector<Frame> Draw(const SurfaceCase& c, bool plain, Counts& last)
    {
        Device().MakeDrawsAtOnce(plain);
        std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide, 0xFFFF2040);
        texels[1] = 0xFF3366CC;
        texels[6] = 0x8020FF20;
        Scene scene{GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr)};
        const int32_t surface = Surface_Create(kSceneWidth, kSceneHeight, -1);
        EXPECT_GE(surface, 0);
        std::vector<Frame> frames;
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const Counts before = CountsNow();
            EXPECT_TRUE(Surface_SetTarget(0, surface));
            Draw_ClearAlpha(kClearColour, 1.0f);
            c.draw(scene, frame, surface);
            GraphicsFlush();
            EXPECT_TRUE(Surface_ResetTarget());
            const Counts after = CountsNow();
            last = {after.kept - before.kept, after.inPart - before.inPart, after.whole - before.whole,
                    after.pixels - before.pixels};
            const Frame read = pixel_test::SurfacePixels(surface, kSceneWidth, kSceneHeight);
            frames.push_back(read);
            c.between(scene, frame, surface);
        }
        Surface_Free(surface, false);
        GRTexture_Free(scene.texture);
        return frames;
    }
};

TEST_F(RedrawnSurfacesTest, SurfacesRedrawnOnlyWhereTheirDrawsChangedMakeTheSamePixels)
{
    for (const SurfaceCase& c : kSurfaceCases) {
        SCOPED_TRACE(c.name);
        Counts held, plain;
        const std::vector<Frame> heldFrames = Draw(c, false, held);
        const std::vector<Frame> plainFrames = Draw(c, true, plain);
        ASSERT_EQ(heldFrames.size(), plainFrames.size());
        EXPECT_TRUE(pixel_test::SameFrameRuns(heldFrames, plainFrames));
        const std::vector<uint32_t>& shown = plainFrames.back().pixels;
        EXPECT_NE(size_t(std::count(shown.begin(), shown.end(), shown.front())), shown.size()) << "one colour";
        EXPECT_EQ(plain.kept + plain.inPart + plain.whole, 0u) << "the plain path held a surface";
        EXPECT_EQ(held.kept, c.last == Made::Kept ? 1u : 0u);
        EXPECT_EQ(held.inPart, c.last == Made::InPart ? 1u : 0u);
        EXPECT_EQ(held.whole, c.last == Made::Whole ? 1u : 0u);
        if (c.last == Made::InPart) {
            EXPECT_GT(held.pixels, 0);
            EXPECT_LE(held.pixels, c.mostPixels);
        }
    }
}

}  // namespace redrawn_surfaces
