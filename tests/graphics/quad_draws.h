#pragma once
// Quads drawn straight to the test program's GL device or through the batcher's vertex buffer (as
// sprites are), under a texture of one colour or none: for the tests of draws the device makes
// otherwise than as it is handed them (draws_as_clears_test.cpp, unchanging_draws_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"
#include "pixel_test_kit.h"

namespace quad_draws {

constexpr int32_t kTextureSide = 4;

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

}  // namespace quad_draws
