#pragma once
// Quads drawn straight to the test program's GL device or through the batcher's vertex buffer (as
// sprites are), under a texture of one colour or none, and a surface drawn with one of the device's
// choices or along its plain path: for the tests of draws the device makes otherwise than as it is
// handed them (draws_as_clears_test.cpp, unchanging_draws_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"
#include "pixel_test_kit.h"

namespace quad_draws {

constexpr int32_t kTextureSide = 4;
// The surface the cases draw into.
constexpr int32_t kSceneWidth = 64;
constexpr int32_t kSceneHeight = 48;
// Colours (0xAARRGGBB) the cases draw in.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueTeal = 0xFF3366CC;
constexpr uint32_t kHalfTeal = 0x803366CC;
constexpr uint32_t kOpaqueGrey = 0xFF808080;

// A texture of one colour; one texel `off` when it differs.
inline GRTextureHandle OneColourTexture(uint32_t colour, uint32_t off)
{
    std::vector<uint32_t> texels(size_t(kTextureSide) * kTextureSide, colour);
    texels[size_t(kTextureSide + 2)] = off;
    return GRTexture_CreateFromPixels(texels.data(), kTextureSide, kTextureSide, nullptr);
}

struct Quad {
    float left, top, right, bottom;
    uint32_t colour;
    bool turned = false;   // one corner moved in: no longer a rectangle
};

inline void FillQuad(GlVertex* v, const Quad& q)
{
    const float inset = q.turned ? 5.0f : 0.0f;
    const GlVertex corners[4] = {{q.left + inset, q.top, 0, q.colour, 0, 0}, {q.right, q.top, 0, q.colour, 1, 0},
                                 {q.left, q.bottom, 0, q.colour, 0, 1}, {q.right, q.bottom, 0, q.colour, 1, 1}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) v[i] = corners[order[i]];
}

// The quad straight to the device, with the texture (none: untextured) bound.
inline void DrawQuad(const Quad& q, GRTextureHandle texture)
{
    GraphicsFlush();
    GR_D3D_SetTexture(0, texture);
    GlVertex quad[6];
    FillQuad(quad, q);
    pixel_test::Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    GraphicsFlush();
}

// The quad through the batcher, drawn from its vertex buffer as sprites are.
inline void BatchQuad(const Quad& q, GRTextureHandle texture)
{
    auto* v = static_cast<GlVertex*>(Batch_AllocVerts(kBatchTriangles, texture, int32_t(sizeof(GlVertex)), 6));
    ASSERT_NE(v, nullptr);
    FillQuad(v, q);
    GraphicsFlush();
}

using QuadDraw = void (*)(const Quad&, GRTextureHandle);

// The quad under a texture of `colour` (one texel `off`), freed after.
inline void WithTexture(uint32_t colour, uint32_t off, const Quad& q, QuadDraw draw)
{
    const GRTextureHandle texture = OneColourTexture(colour, off);
    draw(q, texture);
    GRTexture_Free(texture);
}

// The pixels of a surface into which `ground` is drawn along the device's plain path, then `draw`
// with the device's choice made (`keepPlain` false) or not (`plain`); in `made`, how often the
// choice's counter `count` counted up during `draw`. The choice is made again after.
inline pixel_test::Frame SurfaceDrawnWithChoice(int32_t width, int32_t height, void (GlGraphicsDevice::*keepPlain)(bool),
                                                uint64_t (GlGraphicsDevice::*count)() const, bool plain,
                                                const std::function<void()>& ground, const std::function<void()>& draw,
                                                uint64_t& made)
{
    GlGraphicsDevice& device = pixel_test::Device();
    return pixel_test::SurfaceDrawnPixels(width, height, [&] {
        (device.*keepPlain)(true);
        ground();
        (device.*keepPlain)(plain);
        const uint64_t before = (device.*count)();
        draw();
        GraphicsFlush();
        made = (device.*count)() - before;
        (device.*keepPlain)(false);
    });
}

// A case drawn with the device's choice and along its plain path (`draw(plain, made)` gives the
// frame and how often the choice was made): the same pixels, the choice never made along the plain
// path and `expected` times with it. The plain path's frame.
template <typename DrawWithChoice>
pixel_test::Frame ExpectChoiceKeepsPixels(const DrawWithChoice& draw, uint64_t expected)
{
    uint64_t chosenMade = 0, plainMade = 0;
    const pixel_test::Frame chosen = draw(false, chosenMade);
    const pixel_test::Frame plain = draw(true, plainMade);
    EXPECT_TRUE(pixel_test::SameFrames(chosen, plain));
    EXPECT_EQ(plainMade, 0u) << "the plain path made the device's choice";
    EXPECT_EQ(chosenMade, expected);
    return plain;
}

}  // namespace quad_draws
