// The triangles of a held surface's batch, as the surface is made again. Chapter 3's select draws
// into the hub's surface one batch of some 60 quads (its page's pictures and the strip of squares),
// made again over nearly all of the surface every frame. Its first quad, the underlay, has vertex
// alpha 0: under a blend that adds nothing of a fragment of alpha 0 and keeps the destination
// (ClearVerticesLeaveTargetAsIs) each of its fragments leaves its pixel as it was, so a triangle
// whose three vertices have alpha 0 is left out of the draw (the others are drawn as they come,
// in their order). And every textured quad of it puts each texel on one pixel, each quad its texels
// moved by whole pixels of its own: a triangle that does so reads each texel at its centre, where
// a linear filter weighs the texel alone (gl_texel_centred_draws.cpp), so when every triangle of
// the draw does (those the program leaves untextured aside) stage 0 is sampled nearest for it.
#include <cmath>
#include <cstring>

#include "graphics/gl/gl_device.h"

namespace {

constexpr int32_t kTriangleCorners = 3;
constexpr size_t kAlphaByte = 3;

bool AllAlphaZero(const uint8_t* first, size_t stride, size_t colourOffset)
{
    for (int32_t corner = 0; corner < kTriangleCorners; ++corner)
        if (first[size_t(corner) * stride + colourOffset + kAlphaByte] != 0) return false;
    return true;
}

}  // namespace

const uint8_t* GlGraphicsDevice::HeldTrianglesThatMayChangePixels(GLenum mode, const uint8_t* vertices,
                                                                  const DeviceVertexLayout& layout, int32_t& count)
{
    const VertexElement* colour = GlColourElement(layout);
    if (mode != GL_TRIANGLES || !colour || count < kTriangleCorners || count % kTriangleCorners != 0 ||
        !ClearVerticesLeaveTargetAsIs())
        return vertices;
    const size_t stride = size_t(layout.stride), triangleBytes = stride * kTriangleCorners;
    const int32_t triangles = count / kTriangleCorners;
    int32_t kept = 0;
    m_keptTriangles.clear();
    for (int32_t i = 0; i < triangles; ++i) {
        const uint8_t* first = vertices + size_t(i) * triangleBytes;
        if (AllAlphaZero(first, stride, size_t(colour->offset))) continue;
        m_keptTriangles.insert(m_keptTriangles.end(), first, first + triangleBytes);
        ++kept;
    }
    if (kept == triangles) return vertices;
    m_clearTrianglesLeftOut += uint64_t(triangles - kept);
    count = kept * kTriangleCorners;
    return m_keptTriangles.data();
}

bool GlGraphicsDevice::SampleHeldTexelCentresNearest(GLenum mode, const uint8_t* vertices,
                                                     const DeviceVertexLayout& layout, int32_t count)
{
    if (mode != GL_TRIANGLES) return SampleTexelCentresNearest(KeyedVertices{vertices, &layout, count, mode});
    if (count < kTriangleCorners || count % kTriangleCorners != 0 || !StageZeroMayBeReadAtTexelCentres(mode))
        return false;
    const VertexElement* texcoord = GlTexcoordElement(layout);
    if (!texcoord) return false;
    const GlTexture& texture = m_textures.find(m_boundTextures[0])->second;
    const size_t stride = size_t(layout.stride), triangleBytes = stride * kTriangleCorners;
    bool anyTextured = false;
    for (int32_t i = 0; i < count / kTriangleCorners; ++i) {
        const uint8_t* first = vertices + size_t(i) * triangleBytes;
        int32_t untextured = 0;
        for (int32_t corner = 0; corner < kTriangleCorners; ++corner) {
            float u = 0.0f;
            std::memcpy(&u, first + size_t(corner) * stride + size_t(texcoord->offset), sizeof(u));
            untextured += m_fixed.untexturedRuns && std::isinf(u) ? 1 : 0;
        }
        // The program reads no texel for a triangle its runs mark untextured.
        if (untextured == kTriangleCorners) continue;
        double shift[2] = {0.0, 0.0};
        if (untextured != 0 ||
            !VerticesMapTexelsOntoPixels(KeyedVertices{first, &layout, kTriangleCorners, GL_TRIANGLES}, texture.width,
                                         texture.height, shift))
            return false;
        anyTextured = true;
    }
    if (!anyTextured) return false;
    GS_GL(glSamplerParameteri(m_samplers[0], GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    GS_GL(glSamplerParameteri(m_samplers[0], GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    ++m_texelCentredDraws;
    return true;
}
