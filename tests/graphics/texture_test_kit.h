#pragma once
// Drawing with texture objects in pixel tests: a textured quad in the default view with point
// sampling, so texel (u, v) of the quad's rectangle lands on exactly one pixel.
#include <cstdint>

#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/texture_objects.h"

namespace texture_test {

// Draws the texels [0, width) x [0, height) of `texture` (its own size `textureWidth` x
// `textureHeight`) at pixel (x, y), one texel per pixel, tinted by `colour` (0xAARRGGBB).
inline void DrawTexels(GRTextureHandle texture, float x, float y, int32_t width, int32_t height, int32_t textureWidth,
                       int32_t textureHeight, uint32_t colour = 0xFFFFFFFF)
{
    GR_D3D_SetTextureInterpolation(false);
    GraphicsFlush();
    GR_D3D_SetTexture(0, texture);
    const float right = x + float(width), bottom = y + float(height);
    const float u = float(width) / float(textureWidth), v = float(height) / float(textureHeight);
    const GlVertex quad[6] = {{x, y, 0, colour, 0, 0},         {right, y, 0, colour, u, 0},
                              {x, bottom, 0, colour, 0, v},    {right, y, 0, colour, u, 0},
                              {right, bottom, 0, colour, u, v}, {x, bottom, 0, colour, 0, v}};
    pixel_test::Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
}

// The whole texture at (x, y).
inline void DrawTexture(GRTextureHandle texture, float x, float y, uint32_t colour = 0xFFFFFFFF)
{
    const GRTexture* object = GRTexture_Get(texture);
    ASSERT_NE(object, nullptr);
    DrawTexels(texture, x, y, object->width, object->height, object->width, object->height, colour);
}

}  // namespace texture_test
