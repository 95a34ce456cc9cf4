// Draws over the window's copy that the next draw covers. A menu fading in from black puts the hub's
// surface over the window through a game's shader (every pixel of the window, shaded and blended),
// then lays an opaque black over all of it: a software renderer makes the first draw in full for
// nothing. So the first draw into the window while the application surface's copy waits to be made
// there waits too, with its states, its program and a copy of its vertices, until the next call
// that could see or change what it draws: a draw, a clear, a copy, a read, a texture written, made
// or released, a uniform set, a target bound or the frame's end. When that call is a draw that
// writes every pixel of the window with what its fragments give, whatever was under them (the test
// the waiting copy is left out by), or a clear of all of the window's colour, the waiting draw is
// left out with the copy under it; else it is made first, as it came. A change of program or of
// any state the draw keeps does not make it: it is made under its own. Only the batcher's layouts,
// triangles, one target and no depth, stencil or lights are kept so.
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
    return PendingCopyMayGoUnderDraw(VerticesOpaque(vertices, layout, count)) &&
           DrawCoversWholePixels(mode, vertices, layout.stride, position->offset, position->type, count, layout.elements,
                                 layout.count) &&
           DrawCoversBackBuffer(vertices, layout.stride, position->offset, count);
}

bool GlGraphicsDevice::DrawMayWaitOverCopy(GLenum mode, const DeviceVertexLayout& layout, int32_t count) const
{
    if (m_keepDrawingCoveredDraws || m_makingCoveredDraw || m_pendingCopy == 0 ||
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

bool GlGraphicsDevice::CoverOrHoldDraw(int32_t primitive, int32_t vertexSize, const void* vertices, int32_t count)
{
    if (m_makingCoveredDraw) return false;
    const DeviceVertexLayout* layout = GlBatchLayout(vertexSize);
    const GLenum mode = primitive == int32_t(GlPrimitive::Triangles) ? GL_TRIANGLES : 0;
    if (m_coveredDraw.waiting) {
        if (layout && DrawHidesBackBuffer(mode, vertices, *layout, count)) {
            m_coveredDraw.waiting = false;
            ++m_coveredDrawsLeftOut;
        } else {
            MakeCoveredDraw();
        }
    }
    if (!layout || !DrawMayWaitOverCopy(mode, *layout, count)) return false;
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

bool GlGraphicsDevice::CoverOrHoldBufferDraw(int32_t primitive, const DeviceVertexLayout& layout, GLuint buffer,
                                             size_t offset, int32_t count)
{
    if (m_makingCoveredDraw || m_targets[0] != 0 || (!m_coveredDraw.waiting && m_pendingCopy == 0)) {
        MakeCoveredDraw();
        return false;
    }
    if (count > kMostWaitingVertices && !m_coveredDraw.waiting) return false;
    if (&layout != GlBatchLayout(layout.stride) || !ReadBackVertices(buffer, offset, layout, count)) {
        MakeCoveredDraw();
        return false;
    }
    return CoverOrHoldDraw(primitive, layout.stride, m_clearReadBack.data(), count);
}

void GlGraphicsDevice::CoverOrMakeBeforeClear(GLbitfield bits)
{
    if (!m_coveredDraw.waiting) return;
    const bool window = m_targets[0] == 0 && !m_targets[1] && !m_targets[2] && !m_targets[3];
    if (window && (bits & GL_COLOR_BUFFER_BIT) && ViewportCovers(m_width, m_height)) {
        m_coveredDraw.waiting = false;
        ++m_coveredDrawsLeftOut;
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
