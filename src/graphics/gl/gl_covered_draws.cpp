// Draws over the window's copy that the next draw covers. A menu fading in from black puts the hub's
// surface over the window through a game's shader (every pixel of the window, shaded and blended),
// then lays an opaque black over all of it: a software renderer makes the first draw in full for
// nothing, and the hub's surface under it too. So once a frame's first draw over the application
// surface's waiting copy was so covered, the next frame's first draw into the window while the
// copy waits there waits too, with its states, its program and a copy of its vertices, until the next call
// that could see or change what it draws: a draw, a clear, a copy, a read, a texture written, made
// or released, a uniform set, a target bound or the frame's end. When that call is a draw that
// writes every pixel of the window with what its fragments give, whatever was under them (the test
// the waiting copy is left out by), or a clear of all of the window's colour, the waiting draw is
// left out with the copy under it; else it is made first, as it came. A change of program or of
// any state the draw keeps does not make it: it is made under its own. Only the batcher's layouts,
// triangles, one target and no depth, stencil or lights are kept so. In such a frame the surface the
// covered draw sampled is parked when bound away from (gl_redrawn_surfaces.cpp): it is made only if
// the waiting draw is, or something else needs it. A frame whose draw over the copy is not covered
// ends both until a cover comes again.
#include <cstring>

#include "graphics/gl/gl_device.h"

namespace {

// The pass over the window is one quad; a draw of more vertices is made at once.
constexpr int32_t kMostWaitingVertices = 6;

}  // namespace

bool GlGraphicsDevice::DrawHidesBackBuffer(GLenum mode, const void* vertices, const DeviceVertexLayout& layout,
                                           int32_t count) const
{
    const VertexElement* position = GlPositionElement(layout);
    if (mode != GL_TRIANGLES || !position || position->type != kVertexFloat3 || m_targets[0] != 0) return false;
    const bool opaque = VerticesOpaque(vertices, layout, count);
    return (m_pendingCopy != 0 ? PendingCopyMayGoUnderDraw(opaque) : DrawMayHideWindow(opaque)) &&
           DrawCoversWholePixels(mode, vertices, layout.stride, position->offset, position->type, count, layout.elements,
                                 layout.count) &&
           DrawCoversBackBuffer(vertices, layout.stride, position->offset, count);
}

bool GlGraphicsDevice::DrawMayWaitOverCopy(GLenum mode, const DeviceVertexLayout& layout, int32_t count) const
{
    if (m_keepDrawingCoveredDraws || m_makingCoveredDraw || !m_covers.expected || m_pendingCopy == 0 ||
        m_wholeCopy.destination != 0 || mode != GL_TRIANGLES || count > kMostWaitingVertices ||
        &layout != GlBatchLayout(layout.stride))
        return false;
    for (uint32_t target : m_targets)
        if (target != 0) return false;
    if (m_states[kRsDepthTest] || m_states[kRsStencilTest] || m_fixed.lighting) return false;
    // A game's program that reads the lights would read them as they are when the draw is made.
    if (m_userRecord) {
        const GlLightLocations& l = m_userRecord->lights;
        if (m_userRecord->lightingEnabled >= 0 || l.direction >= 0 || l.positionRange >= 0 || l.colour >= 0 ||
            l.ambient >= 0)
            return false;
    }
    return true;
}

void GlGraphicsDevice::NoteCover(uint32_t sampled)
{
    m_covers.thisFrame = true;
    m_covers.sampled = sampled;
}

void GlGraphicsDevice::EndCoverFrame()
{
    m_covers.expected = m_covers.thisFrame && !m_keepDrawingCoveredDraws;
    m_covers.parked = m_covers.expected ? m_covers.sampled : 0;
    m_covers.thisFrame = false;
    m_covers.overCopyMade = false;
}

bool GlGraphicsDevice::CoverOrHoldDraw(int32_t primitive, int32_t vertexSize, const void* vertices, int32_t count)
{
    if (m_makingCoveredDraw) return false;
    if (m_targets[0] != 0) {
        MakeCoveredDraw();
        return false;
    }
    const DeviceVertexLayout* layout = GlBatchLayout(vertexSize);
    const GLenum mode = primitive == int32_t(GlPrimitive::Triangles) ? GL_TRIANGLES : 0;
    const bool hides = (m_coveredDraw.waiting || m_covers.overCopyMade) && layout &&
                       DrawHidesBackBuffer(mode, vertices, *layout, count);
    if (m_coveredDraw.waiting) {
        if (hides) {
            m_coveredDraw.waiting = false;
            ++m_coveredDrawsLeftOut;
            NoteCover(m_coveredDraw.states.textures[0]);
        } else {
            MakeCoveredDraw();
        }
    } else if (hides) {
        NoteCover(m_covers.overCopySampled);
    }
    m_covers.overCopyMade = false;
    if (layout && DrawMayWaitOverCopy(mode, *layout, count)) {
        CoveredDraw& c = m_coveredDraw;
        c.states = CurrentDrawStates();
        c.program = m_userProgram;
        c.primitive = primitive;
        c.vertexSize = vertexSize;
        c.count = count;
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        c.vertices.assign(bytes, bytes + size_t(count) * size_t(vertexSize));
        c.waiting = true;
        return true;
    }
    if (m_pendingCopy != 0) {
        // The first draw over the copy, made now: whether the next covers it starts the waits.
        m_covers.overCopyMade = true;
        m_covers.overCopySampled = m_boundTextures[0];
    }
    return false;
}

bool GlGraphicsDevice::CoverOrHoldBufferDraw(int32_t primitive, const DeviceVertexLayout& layout, GLuint buffer,
                                             size_t offset, int32_t count)
{
    if (m_makingCoveredDraw) return false;
    const bool wanted = m_targets[0] == 0 && (m_coveredDraw.waiting || m_covers.overCopyMade || m_pendingCopy != 0) &&
                        count <= kMostWaitingVertices && &layout == GlBatchLayout(layout.stride);
    if (!wanted || !ReadBackVertices(buffer, offset, layout, count)) {
        MakeCoveredDraw();
        m_covers.overCopyMade = false;
        return false;
    }
    return CoverOrHoldDraw(primitive, layout.stride, m_clearReadBack.data(), count);
}

void GlGraphicsDevice::CoverOrMakeBeforeClear(GLbitfield bits)
{
    const bool window = m_targets[0] == 0 && !m_targets[1] && !m_targets[2] && !m_targets[3];
    const bool hides = window && (bits & GL_COLOR_BUFFER_BIT) && ViewportCovers(m_width, m_height);
    // Only a draw starts the waits: a frame's clear of the window comes before its draws.
    m_covers.overCopyMade = false;
    if (!m_coveredDraw.waiting) return;
    if (hides) {
        m_coveredDraw.waiting = false;
        ++m_coveredDrawsLeftOut;
        NoteCover(m_coveredDraw.states.textures[0]);
        return;
    }
    MakeCoveredDraw();
}

void GlGraphicsDevice::MakeCoveredDraw()
{
    CoveredDraw& c = m_coveredDraw;
    if (!c.waiting || m_makingCoveredDraw) return;
    c.waiting = false;
    m_makingCoveredDraw = true;
    const DrawStates now = CurrentDrawStates();
    const uint32_t program = m_userProgram;
    ApplyDrawStates(c.states);
    if (program != c.program) UseShaderProgram(c.program);
    DrawVertices(c.primitive, c.vertexSize, c.vertices.data(), c.count);
    if (program != c.program) UseShaderProgram(program);
    ApplyDrawStates(now);
    m_makingCoveredDraw = false;
}
