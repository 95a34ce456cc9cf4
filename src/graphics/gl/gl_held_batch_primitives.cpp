// The primitives of a held surface's batch, as the surface is made again. Chapter 3's select draws
// into the hub's surface one batch of some 60 quads (its page's pictures and the strip of squares),
// made again over nearly all of the surface every frame, and after it a grid of lines. The batch's
// first quad, the underlay, and every line of the grid have vertex alpha 0: under a blend that adds
// nothing of a fragment of alpha 0 and keeps the destination (ClearVerticesLeaveTargetAsIs) each of
// their fragments leaves its pixel as it was. So a point, line or triangle of a list whose every
// vertex has alpha 0 is left out of the draw (the others are drawn as they come, in their order),
// and a strip or fan all of whose vertices have alpha 0 is left out whole. And every textured quad
// of the batch puts each texel on one pixel, each quad its texels moved by whole pixels of its own:
// a triangle that does so reads each texel at its centre, where a linear filter weighs the texel
// alone (gl_texel_centred_draws.cpp), so when every triangle of the draw does (those the program
// leaves untextured aside) stage 0 is sampled nearest for it.
#include <cmath>
#include <cstring>

#include "graphics/gl/gl_device.h"

namespace {

constexpr int32_t kTriangleCorners = 3;
constexpr size_t kAlphaByte = 3;

bool AllAlphaZero(const uint8_t* first, int32_t vertices, size_t stride, size_t colourOffset)
{
    for (int32_t i = 0; i < vertices; ++i)
        if (first[size_t(i) * stride + colourOffset + kAlphaByte] != 0) return false;
    return true;
}

// The vertices of each primitive of a list; 0 for strips, fans and loops.
int32_t ListVertices(GLenum mode)
{
    switch (mode) {
    case GL_POINTS: return 1;
    case GL_LINES: return 2;
    case GL_TRIANGLES: return kTriangleCorners;
    default: return 0;
    }
}

}  // namespace

const uint8_t* GlGraphicsDevice::HeldPrimitivesThatMayChangePixels(GLenum mode, const uint8_t* vertices,
                                                                   const DeviceVertexLayout& layout, int32_t& count)
{
    const VertexElement* colour = GlColourElement(layout);
    if (!colour || count < 1 || !ClearVerticesLeaveTargetAsIs()) return vertices;
    const size_t stride = size_t(layout.stride), colourOffset = size_t(colour->offset);
    const int32_t each = ListVertices(mode);
    if (each == 0) {
        if (!AllAlphaZero(vertices, count, stride, colourOffset)) return vertices;
        m_unseenVerticesLeftOut += uint64_t(count);
        count = 0;
        return vertices;
    }
    if (count % each != 0) return vertices;
    const size_t primitiveBytes = stride * size_t(each);
    int32_t kept = 0;
    m_keptPrimitives.clear();
    for (int32_t i = 0; i < count / each; ++i) {
        const uint8_t* first = vertices + size_t(i) * primitiveBytes;
        if (AllAlphaZero(first, each, stride, colourOffset)) continue;
        m_keptPrimitives.insert(m_keptPrimitives.end(), first, first + primitiveBytes);
        kept += each;
    }
    if (kept == count) return vertices;
    m_unseenVerticesLeftOut += uint64_t(count - kept);
    count = kept;
    return m_keptPrimitives.data();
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
