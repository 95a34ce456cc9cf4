// Draws that come out as clears. A rectangle over the whole viewport, of one colour (the same colour
// at every corner, untextured or times a texture whose texels all sample as one colour), gives every
// pixel the same source colour; where the blend then leaves the destination no part in the result
// (its factor is 0 for that colour, or the sum saturates at 1 whatever it adds), every pixel of the
// viewport gets one colour, as a clear gives it. A software renderer shades, reads and blends every
// pixel of such a draw (a full-window picture of one colour laid over the title: most of a menu's
// frame); the clear only fills. The colour is taken only where it is exact: each channel of the
// result 0, 1, or the source's own channel times 1, never a product that GL would round.
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

constexpr uint8_t kFull = 0xFF;
// Clear's flag for the colour (2 depth, 4 stencil).
constexpr uint32_t kClearColourFlag = 1;
constexpr uint32_t kAllChannelsWritten = 0xF;

// The factor `factor` is for channel `channel` (0..2 colour, 3 alpha) of the source colour `s`
// (bytes blue, green, red, alpha); nothing is known of the destination.
GlFactor FactorFor(GLenum factor, const uint8_t* s, int32_t channel)
{
    constexpr int32_t alpha = 3;
    return GlBlendFactorFor(factor, s[channel], s[alpha], channel, false);
}

// One channel of source * sourceFactor + destination * destinationFactor when the destination
// takes no part and the result is exact; -1 otherwise.
int32_t BlendedChannel(uint8_t source, GlFactor sourceFactor, GlFactor destinationFactor)
{
    // A source channel of 0 adds 0 whatever its factor is.
    const int32_t added = source == 0 || sourceFactor == GlFactor::Zero ? 0 : sourceFactor == GlFactor::One ? source : -1;
    if (added < 0) return -1;
    if (destinationFactor == GlFactor::Zero) return added;
    // The destination adds nothing below 0: a full source saturates whatever comes on top.
    return added == kFull ? kFull : -1;
}

}  // namespace

bool GlGraphicsDevice::StateLetsDrawClear(GLenum mode, int32_t count) const
{
    constexpr int32_t kQuadVertices = 6;
    if (m_keepDrawingClearingDraws || !m_initialised || m_userRecord || mode != GL_TRIANGLES || count != kQuadVertices)
        return false;
    // Into a surface of 8-bit channels alone, every channel written, nothing that drops fragments,
    // and no depth or stencil a draw would test or write and a colour clear leaves as it is.
    if (m_targets[0] == 0 || !OnlyAnEightBitTargetTakesColour() || m_clipped ||
        m_states[kRsColourWriteMask] != kAllChannelsWritten || m_states[kRsStencilTest] || m_states[kRsDepthTest])
        return false;
    return !m_fixed.alphaTest && !m_fixed.fog && !m_fixed.lighting && !m_fixed.untexturedRuns;
}

bool GlGraphicsDevice::OneSourceColour(const void* vertices, const DeviceVertexLayout& layout, int32_t count,
                                       uint8_t (&source)[4]) const
{
    const VertexElement* colourElement = GlColourElement(layout);
    if (!colourElement || count < 1) return false;
    const size_t stride = size_t(layout.stride);
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    for (int32_t i = 1; i < count; ++i)
        if (std::memcmp(bytes + size_t(i) * stride + size_t(colourElement->offset), bytes + size_t(colourElement->offset),
                        4) != 0)
            return false;
    std::memcpy(source, bytes + colourElement->offset, sizeof(source));
    const bool textured = m_fixed.textured && !StageZeroMultipliesByOne();
    if (!textured) return true;
    const auto texture = m_textures.find(m_boundTextures[0]);
    if (texture == m_textures.end() || !texture->second.uniform || texture->second.framebuffer != 0) return false;
    uint8_t texel[4];
    std::memcpy(texel, &texture->second.uniformTexel, sizeof(texel));
    for (int32_t c = 0; c < 4; ++c) {
        if (!m_fixed.textureModulate) source[c] = texel[c];
        // The colour times 0 or times 1 only: any other texel is a product GL rounds.
        else if (texel[c] == 0) source[c] = 0;
        else if (texel[c] != kFull) return false;
    }
    return true;
}

bool GlGraphicsDevice::DrawClearsViewport(GLenum mode, const void* vertices, const DeviceVertexLayout& layout,
                                          int32_t count, uint32_t& colour) const
{
    if (!StateLetsDrawClear(mode, count)) return false;
    const VertexElement* position = GlPositionElement(layout);
    // The source colour, bytes blue, green, red, alpha as the vertices hold it.
    uint8_t source[4];
    if (!position || !OneSourceColour(vertices, layout, count, source)) return false;
    // One rectangle on whole pixels reaching every pixel of the viewport; its texture coordinates
    // may take any values, a texture of one colour gives it everywhere.
    if (!DrawCoversWholePixels(mode, vertices, layout.stride, position->offset, position->type, count, layout.elements,
                               layout.count))
        return false;
    const PixelBounds bounds = DrawBounds(vertices, layout.stride, position->offset, position->type, count);
    if (bounds.left > m_viewport[0] || bounds.top > m_viewport[1] || bounds.right < m_viewport[0] + m_viewport[2] ||
        bounds.bottom < m_viewport[1] + m_viewport[3])
        return false;
    uint8_t result[4];
    std::memcpy(result, source, sizeof(result));
    if (m_states[kRsAlphaBlending]) {
        GLenum sourceFactor = GL_ONE, destinationFactor = GL_ZERO;
        BlendFactors(sourceFactor, destinationFactor);
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t value = BlendedChannel(source[c], FactorFor(sourceFactor, source, c),
                                                 FactorFor(destinationFactor, source, c));
            if (value < 0) return false;
            result[c] = uint8_t(value);
        }
    }
    std::memcpy(&colour, result, sizeof(colour));
    return true;
}

bool GlGraphicsDevice::ClearInsteadOfDraw(GLenum mode, const void* vertices, const DeviceVertexLayout& layout,
                                          int32_t count)
{
    uint32_t colour = 0;
    if (!DrawClearsViewport(mode, vertices, layout, count, colour)) return false;
    Clear(colour, 0.0f, 0, kClearColourFlag);
    ++m_drawsMadeClears;
    ++GlCalls().draws;
    return true;
}

bool GlGraphicsDevice::ReadBackVertices(GLuint buffer, size_t offset, const DeviceVertexLayout& layout, int32_t count)
{
    const size_t bytes = size_t(count) * size_t(layout.stride);
    GLint64 capacity = 0;
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GS_GL(glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &capacity));
    if (offset > size_t(capacity) || bytes > size_t(capacity) - offset) return false;
    m_clearReadBack.resize(bytes);
    GS_GL(glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), m_clearReadBack.data()));
    return true;
}

bool GlGraphicsDevice::ClearInsteadOfBufferDraw(GLenum mode, GLuint buffer, size_t offset,
                                                const DeviceVertexLayout& layout, int32_t count)
{
    return StateLetsDrawClear(mode, count) && ReadBackVertices(buffer, offset, layout, count) &&
           ClearInsteadOfDraw(mode, m_clearReadBack.data(), layout, count);
}
