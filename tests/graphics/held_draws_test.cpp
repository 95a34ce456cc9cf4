// Multi-draws into a surface wait until the surface's pixels are needed, and a clear of the whole
// surface drops the ones held before it. Each case draws line strips (and what else it names) into
// a surface of see-through bands twice, once as the device draws them and once with every draw
// made at once (the plain path); the surfaces, and what the case read of them while they were the
// target, must agree pixel for pixel, and the held draws are dropped only where a whole clear
// came over them.
#include <gtest/gtest.h>

#include <cstring>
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

namespace {

using pixel_test::Device;
using pixel_test::Frame;

constexpr int32_t kSceneWidth = 64;
constexpr int32_t kSceneHeight = 48;
constexpr int32_t kTextureSide = 4;
constexpr int32_t kStripCorners = 5;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueTeal = 0xFF3366CC;
constexpr uint32_t kHalfOrange = 0x80E08020;
// Device blend factors: 3 source colour, 11 the source's alpha saturated (the title's black).
constexpr uint32_t kSourceColour = 3, kSourceAlphaSaturated = 11;
constexpr int32_t kAdditiveBlend = 1;

// Three zigzag line strips in one batch (the batcher hands them to the device as one multi-draw),
// from `top` down, through the texture given (none: untextured).
void DrawStrips(float top, uint32_t colour, GRTextureHandle texture)
{
    for (int32_t strip = 0; strip < 3; ++strip) {
        auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchLineStrip, texture, int32_t(sizeof(GlVertex)), kStripCorners));
        ASSERT_NE(v, nullptr);
        for (int32_t i = 0; i < kStripCorners; ++i) {
            const float x = 3.0f + float(i) * 13.0f, y = top + float(strip) * 7.0f + float(i % 2) * 5.0f;
            v[i] = {x, y, 0, colour, float(i % 2), float(strip) / 3.0f};
        }
    }
    GraphicsFlush();
}

std::vector<uint32_t> TextureTexels(uint32_t colour)
{
    std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide, colour);
    texels[1] = kOpaqueTeal;
    return texels;
}

// A rectangle of one colour over all of the surface under (source alpha saturated, source colour),
// as the title lays its black: a draw the device makes a clear of the whole surface.
void BlackOverAll()
{
    const std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide, kOpaqueBlack);
    const GRTextureHandle black = GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
    // Made before the strips are held, as a page the frames before drew with.
    GR_D3D_SetTexture(0, black);
    GraphicsFlush();
    DrawStrips(4.0f, 0xFFFFFFFF, kNoTexture);
    GR_D3D_SetBlendModeExt(kSourceAlphaSaturated, kSourceColour);
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, black, int32_t(sizeof(GlVertex)), 6));
    ASSERT_NE(v, nullptr);
    const GlVertex corners[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0},
                                 {float(kSceneWidth), 0, 0, 0xFFFFFFFF, 1, 0},
                                 {0, float(kSceneHeight), 0, 0xFFFFFFFF, 0, 1},
                                 {float(kSceneWidth), float(kSceneHeight), 0, 0xFFFFFFFF, 1, 1}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) v[i] = corners[order[i]];
    GraphicsFlush();
    GR_D3D_SetBlendMode(0);
    GRTexture_Free(black);
}

// Two strips from a vertex buffer of the test's own, drawn as one multi-draw from its second
// strip on (a triangle streamed before them); then the buffer's vertices written again through a
// lock of the kind given, and the strips drawn from it again.
void StripsFromBufferWrittenAgain(VertexBufferLock lock)
{
    constexpr int32_t kVertices = 3 * kStripCorners;
    std::vector<GlVertex> vertices(kVertices);
    const auto place = [&](float top, uint32_t colour) {
        for (int32_t i = 0; i < kVertices; ++i) {
            const float x = 2.0f + float(i % kStripCorners) * 14.0f;
            const float y = top + float(i / kStripCorners) * 9.0f + float(i % 2) * 6.0f;
            vertices[size_t(i)] = {x, y, 0, colour, 0, 0};
        }
    };
    place(5.0f, 0xFFFFFFFF);
    const size_t bytes = vertices.size() * sizeof(GlVertex);
    const uint32_t buffer = Device().CreateVertexBuffer(vertices.data(), bytes, true);
    ASSERT_NE(buffer, 0u);
    const DeviceDrawRun runs[2] = {{0, kStripCorners}, {kStripCorners, kStripCorners}};
    GraphicsFlush();
    GR_D3D_SetTexture(0, kNoTexture);
    const GlVertex triangle[3] = {{40, 30, 0, 0xFF3060FF, 0, 0}, {60, 30, 0, 0xFF3060FF, 0, 0}, {50, 44, 0, 0xFF3060FF, 0, 0}};
    Device().DrawPrimitives(GlPrimitive::Triangles, triangle, 3);
    const size_t fromSecondStrip = kStripCorners * sizeof(GlVertex);
    Device().DrawBatchBufferRuns(kBatchLineStrip, int32_t(sizeof(GlVertex)), buffer, fromSecondStrip, runs, 2);
    place(24.0f, 0xFF20E0A0);
    const size_t held = Device().HeldDrawCount();
    void* room = Device().LockVertexBuffer(buffer, 0, bytes, lock);
    ASSERT_NE(room, nullptr);
    // Fresh storage leaves the held vertices to copies of them; a write over them makes the draws.
    EXPECT_EQ(Device().HeldDrawCount(), lock == VertexBufferLock::Discard ? held : 0u);
    std::memcpy(room, vertices.data(), bytes);
    EXPECT_TRUE(Device().UnlockVertexBuffer(buffer));
    Device().DrawBatchBufferRuns(kBatchLineStrip, int32_t(sizeof(GlVertex)), buffer, fromSecondStrip, runs, 2);
    Device().ReleaseVertexBuffer(buffer);
}

struct HeldCase {
    const char* name;
    uint64_t dropped;   // held draws a whole clear dropped
    // Draws into the bound surface; what it reads of it on the way goes to `read`.
    void (*draw)(std::vector<uint32_t>& read);
};

const HeldCase kHeldCases[] = {
    {"strips under the title's black over all of the surface", 1, [](std::vector<uint32_t>&) { BlackOverAll(); }},
    {"strips, then a clear of the surface's left half", 0,
     [](std::vector<uint32_t>&) {
         DrawStrips(4.0f, 0xFFFFFFFF, kNoTexture);
         Device().SetViewport(0, 0, kSceneWidth / 2, kSceneHeight);
         Device().Clear(kHalfOrange, 0.0f, 0, 1);
         Device().SetViewport(0, 0, kSceneWidth, kSceneHeight);
     }},
    {"strips read while the surface is the target, then more strips", 0,
     [](std::vector<uint32_t>& read) {
         DrawStrips(4.0f, 0xFFFFFFFF, kNoTexture);
         const int32_t target = Device().RenderTarget(0);
         read.resize(size_t(kSceneWidth) * kSceneHeight);
         EXPECT_TRUE(Device().ReadTexture(target, 0, 0, kSceneWidth, kSceneHeight, read.data()));
         DrawStrips(20.0f, 0xFF40C0FF, kNoTexture);
     }},
    {"textured strips, their texture written, then strips of it again", 0,
     [](std::vector<uint32_t>&) {
         std::vector<uint32_t> texels = TextureTexels(0xFFFF2040);
         const GRTextureHandle texture = GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
         DrawStrips(4.0f, 0xFFFFFFFF, texture);
         const GRTexture* t = GRTexture_Get(texture);
         ASSERT_NE(t, nullptr);
         texels = TextureTexels(0xFF20FF40);
         EXPECT_TRUE(Device().WriteTexture(t->deviceTexture, 0, 0, 0, kTextureSide, kTextureSide,
                                           reinterpret_cast<const uint8_t*>(texels.data()), kTextureSide * 4));
         DrawStrips(20.0f, 0xFFFFFFFF, texture);
         GRTexture_Free(texture);
     }},
    {"strips under one blend, place and texture, then under others", 0,
     [](std::vector<uint32_t>&) {
         const std::vector<uint32_t> texels = TextureTexels(0xFFFFFF00);
         const GRTextureHandle texture = GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
         DrawStrips(4.0f, 0xC0FFFFFF, kNoTexture);
         GR_D3D_SetBlendMode(kAdditiveBlend);
         Matrix moved = Matrix_Identity();
         moved.At(3, 0) = 6.0f;
         moved.At(3, 1) = 3.0f;
         GR_D3D_SetMatrix(kMatrixWorld, moved);
         DrawStrips(8.0f, 0xC0FFFFFF, texture);
         GR_D3D_SetBlendMode(0);
         GR_D3D_SetMatrix(kMatrixWorld, Matrix_Identity());
         DrawStrips(30.0f, 0xFF8080FF, kNoTexture);
         GRTexture_Free(texture);
     }},
    {"strips from a buffer whose storage a lock then discards", 0,
     [](std::vector<uint32_t>&) { StripsFromBufferWrittenAgain(VertexBufferLock::Discard); }},
    {"strips from a buffer whose bytes a lock without waiting then writes over", 0,
     [](std::vector<uint32_t>&) { StripsFromBufferWrittenAgain(VertexBufferLock::NoOverwrite); }},
    {"strips, then the whole clear of another surface", 0,
     [](std::vector<uint32_t>&) {
         DrawStrips(4.0f, 0xFFFFFFFF, kNoTexture);
         const int32_t other = Surface_Create(kSceneWidth, kSceneHeight, -1);
         EXPECT_GE(other, 0);
         EXPECT_TRUE(Surface_SetTarget(0, other));
         Draw_ClearAlpha(0x102030, 1.0f);
         EXPECT_TRUE(Surface_ResetTarget());
         Surface_Free(other, false);
         DrawStrips(20.0f, 0xFF40C0FF, kNoTexture);
     }},
};

class HeldDrawsTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        Device().MakeDrawsAtOnce(false);
        Surface_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    // The bands, then the case's draws, every draw made at once when `plain`; the surface's pixels
    // and how many held draws were dropped.
    Frame Draw(const HeldCase& c, bool plain, std::vector<uint32_t>& read, uint64_t& dropped)
    {
        return pixel_test::SurfaceDrawnPixels(kSceneWidth, kSceneHeight, [&] {
            pixel_test::DrawSeeThroughBands(kSceneHeight);
            Device().MakeDrawsAtOnce(plain);
            const uint64_t before = Device().HeldDrawsDropped();
            c.draw(read);
            GraphicsFlush();
            dropped = Device().HeldDrawsDropped() - before;
        });
    }
};

TEST_F(HeldDrawsTest, HeldDrawsMakeTheSamePixelsAndAWholeClearDropsThem)
{
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> heldRead, plainRead;
        uint64_t heldDropped = 0, plainDropped = 0;
        const Frame held = Draw(c, false, heldRead, heldDropped);
        const Frame plain = Draw(c, true, plainRead, plainDropped);
        EXPECT_TRUE(pixel_test::SameFrames(held, plain));
        EXPECT_EQ(heldRead, plainRead) << "what was read while draws were held";
        EXPECT_EQ(plainDropped, 0u) << "the plain path dropped draws";
        EXPECT_EQ(heldDropped, c.dropped);
        EXPECT_NE(plain.pixels, Frame{}.pixels);
    }
}

// Every case's strips are held (not made at once) until something needs them, so the cases above
// test what they say.
TEST_F(HeldDrawsTest, StripsIntoASurfaceWaitUntilItsPixelsAreNeeded)
{
    const int32_t surface = Surface_Create(kSceneWidth, kSceneHeight, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    DrawStrips(4.0f, 0xFFFFFFFF, kNoTexture);
    EXPECT_EQ(Device().HeldDrawCount(), 1u);
    std::vector<uint32_t> pixel(1);
    EXPECT_TRUE(Device().ReadTexture(Device().RenderTarget(0), 0, 0, 1, 1, pixel.data()));
    EXPECT_EQ(Device().HeldDrawCount(), 0u) << "a read makes what is held";
    EXPECT_TRUE(Surface_ResetTarget());
}

}  // namespace
