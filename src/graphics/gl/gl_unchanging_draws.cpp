// Draws that leave their target as it was. The title lays a full-window white picture over the room
// every frame, blended by the source's alpha saturated and the source's colour: over a destination
// of alpha 1 that is colour * min(1, 1 - 1) + destination * 1 and alpha 1 * 1 + 1 * 1, saturated at 1:
// every pixel stays as it was, and a software renderer still shades, reads and blends each of them
// (most of a menu's frame). Such a draw is left out where the device knows that every pixel of the
// target has alpha 1. A render target is known opaque from what was done to it: a clear of all of it
// with alpha 255 makes it so; a clear of a part keeps it so only with alpha 255; a draw keeps it so
// where the blend can only give alpha 1 over alpha 1 (the destination's alpha factor is 1, or the
// fragments all have alpha 1 and the source's factor is 1, or nothing writes alpha at all); a write,
// a copy or a draw that may give another alpha anywhere, or into another slot, loses it. Where it
// is known, a draw of one source colour (the device's own program; every vertex the same colour,
// untextured or times a texture of one colour, each channel 0 or 1 where it counts) is left out when
// the blend gives every channel the destination's own: the destination's factor exactly 1 and the
// source's term exactly 0 in colour, and in alpha a sum of at least 1. Its shape does not matter:
// each fragment leaves its pixel as it was. Nothing else may be written: no stencil, no depth.
#include "graphics/gl/gl_device.h"

namespace {

constexpr int32_t kAlphaChannel = 3;
constexpr uint8_t kFull = 0xFF;
constexpr uint32_t kAlphaWritten = 0x8;
// A buffer's vertices are read back to be looked at only for draws of this many: a picture laid
// over a whole surface is one rectangle; larger batches are drawn.
constexpr int32_t kMostVerticesReadBack = 24;

// The destination's factors looked at further: those that are 1 for a channel of some source over
// alpha 1. The source's complements are 1 only for a source of 0 (vertices of alpha 0, which the
// batcher already leaves out where the device says they change nothing): such draws are made.
bool DestinationFactorMayBeOne(GLenum factor)
{
    return factor == GL_ONE || factor == GL_DST_ALPHA || factor == GL_SRC_COLOR || factor == GL_SRC_ALPHA;
}

}  // namespace

bool GlGraphicsDevice::TargetKnownOpaque(uint32_t texture) const
{
    const auto found = m_textures.find(texture);
    return found != m_textures.end() && found->second.framebuffer != 0 && found->second.opaque;
}

void GlGraphicsDevice::NoteClearOpacity(uint32_t colour)
{
    const bool opaqueColour = colour >> 24 == kFull;
    for (uint32_t target : m_targets) {
        const auto found = target ? m_textures.find(target) : m_textures.end();
        if (found == m_textures.end()) continue;
        GlTexture& t = found->second;
        t.opaque = opaqueColour && (t.opaque || ViewportCovers(t.width, t.height));
    }
}

void GlGraphicsDevice::LoseOpacityOfOtherSlots()
{
    for (int32_t slot = 1; slot < kGlTargetSlots; ++slot) {
        const auto found = m_targets[slot] ? m_textures.find(m_targets[slot]) : m_textures.end();
        if (found != m_textures.end()) found->second.opaque = false;
    }
}

bool GlGraphicsDevice::DrawKeepsTargetOpaque(bool sourceOpaque) const
{
    if (!(m_states[kRsColourWriteMask] & kAlphaWritten)) return true;
    if (!m_states[kRsAlphaBlending]) return sourceOpaque;
    GLenum sourceFactor = GL_ONE, destinationFactor = GL_ZERO;
    BlendFactors(sourceFactor, destinationFactor);
    // A context may refuse the source's alpha saturated as the destination's factor and keep the
    // blend it had.
    if (destinationFactor == GL_SRC_ALPHA_SATURATE) return false;
    const int32_t alpha = sourceOpaque ? kFull : kGlUnknownChannel;
    // alpha * source factor + 1 * destination factor, saturated at 1.
    return GlBlendFactorFor(destinationFactor, alpha, alpha, kAlphaChannel, true) == GlFactor::One ||
           (sourceOpaque && GlBlendFactorFor(sourceFactor, alpha, alpha, kAlphaChannel, true) == GlFactor::One);
}

bool GlGraphicsDevice::StateLetsDrawLeaveTarget(int32_t count) const
{
    return !m_keepDrawingUnchangingDraws && TargetKnownOpaque(m_targets[0]) && StateLetsDrawLeaveOpaquePixels(count);
}

bool GlGraphicsDevice::StateLetsDrawLeaveOpaquePixels(int32_t count) const
{
    if (!m_initialised || m_userRecord || count < 1 || !m_states[kRsAlphaBlending]) return false;
    if (!OnlyAnEightBitTargetTakesColour()) return false;
    if (m_states[kRsStencilTest] || (m_states[kRsDepthTest] && m_states[kRsDepthWrite])) return false;
    if (m_fixed.fog || m_fixed.lighting || m_fixed.untexturedRuns) return false;
    GLenum sourceFactor = GL_ONE, destinationFactor = GL_ZERO;
    BlendFactors(sourceFactor, destinationFactor);
    return DestinationFactorMayBeOne(destinationFactor);
}

bool GlGraphicsDevice::DrawLeavesTargetAsIs(const void* vertices, const DeviceVertexLayout& layout,
                                            int32_t count) const
{
    return StateLetsDrawLeaveTarget(count) && DrawLeavesOpaquePixelsAsIs(vertices, layout, count);
}

bool GlGraphicsDevice::DrawLeavesOpaquePixelsAsIs(const void* vertices, const DeviceVertexLayout& layout,
                                                  int32_t count) const
{
    uint8_t source[4];
    if (!StateLetsDrawLeaveOpaquePixels(count) || !OneSourceColour(vertices, layout, count, source)) return false;
    GLenum sourceFactor = GL_ONE, destinationFactor = GL_ZERO;
    BlendFactors(sourceFactor, destinationFactor);
    const uint32_t mask = m_states[kRsColourWriteMask];
    for (int32_t c = 0; c < 4; ++c) {
        if (!(mask & (1u << c))) continue;
        const GlFactor added = GlBlendFactorFor(sourceFactor, source[c], source[kAlphaChannel], c, true);
        const GlFactor kept = GlBlendFactorFor(destinationFactor, source[c], source[kAlphaChannel], c, true);
        if (c == kAlphaChannel) {
            // 1 and more saturates at the destination's 1.
            if (kept != GlFactor::One && !(source[c] == kFull && added == GlFactor::One)) return false;
        } else if (kept != GlFactor::One || (source[c] != 0 && added != GlFactor::Zero)) {
            return false;
        }
    }
    return true;
}

bool GlGraphicsDevice::LeaveOutUnchangingDraw(const void* vertices, const DeviceVertexLayout& layout, int32_t count)
{
    if (!DrawLeavesTargetAsIs(vertices, layout, count)) return false;
    ++m_unchangingDrawsLeftOut;
    return true;
}

bool GlGraphicsDevice::LeaveOutUnchangingBufferDraw(GLuint buffer, size_t offset, const DeviceVertexLayout& layout,
                                                    int32_t count)
{
    return count <= kMostVerticesReadBack && StateLetsDrawLeaveTarget(count) &&
           ReadBackVertices(buffer, offset, layout, count) && LeaveOutUnchangingDraw(m_clearReadBack.data(), layout, count);
}
