// Draws into a surface held until its pixels are needed. The menus draw their background outlines
// (some 9,000 vertices of line strips) into the hub's surface and then lay a full-surface black over
// them, which the device makes a clear: a software renderer still sets up every line before the
// clear wipes it. So a multi-draw into a render target waits, with a copy of every state the
// device's own program draws by, and is made when anything else comes that could see or change
// what it draws: another kind of draw, a clear of part of the target, a read or copy of any
// texture, a texture written, made or released, another target or program, a lock that may change
// the vertices it reads, a bound on what is held, or the frame's end. A clear of colour over all of
// the target then drops what is held unmade: every pixel those draws could reach takes the clear's
// colour. Only colour is held: draws that test depth or stencil, of a game's program, or into more
// than one target are made at once.
#include <algorithm>
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/gl/gl_draw_runs.h"

GlGraphicsDevice::DrawStates GlGraphicsDevice::CurrentDrawStates() const
{
    DrawStates s{};
    std::memcpy(s.states, m_states, sizeof(s.states));
    s.fixed = m_fixed;
    for (int32_t i = 0; i < 3; ++i) s.matrices[i] = m_matrices[i];
    std::memcpy(s.textures, m_boundTextures, sizeof(s.textures));
    std::memcpy(s.samplers, m_samplerValues, sizeof(s.samplers));
    std::memcpy(s.viewport, m_viewport, sizeof(s.viewport));
    s.clipped = m_clipped;
    std::memcpy(s.clip, m_clip, sizeof(s.clip));
    s.verticesMarkedOpaque = m_verticesMarkedOpaque;
    return s;
}

void GlGraphicsDevice::ApplyDrawStates(const DrawStates& to)
{
    for (int32_t i = 0; i < kRenderStateCount; ++i)
        if (m_states[i] != to.states[i]) SendRenderState(i, to.states[i]);
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        for (int32_t kind = kSamplerMagFilter; kind <= kSamplerAddressV; ++kind)
            if (m_samplerValues[stage][kind] != to.samplers[stage][kind])
                SendSamplerState(stage, kind, to.samplers[stage][kind]);
        if (m_boundTextures[stage] != to.textures[stage]) BindTexture(stage, to.textures[stage]);
    }
    for (int32_t i = 0; i < 3; ++i)
        if (std::memcmp(m_matrices[i].m, to.matrices[i].m, sizeof(to.matrices[i].m)) != 0) SendMatrix(i, to.matrices[i]);
    if (std::memcmp(m_viewport, to.viewport, sizeof(m_viewport)) != 0)
        SetViewport(to.viewport[0], to.viewport[1], to.viewport[2], to.viewport[3]);
    if (m_clipped != to.clipped || (to.clipped && std::memcmp(m_clip, to.clip, sizeof(m_clip)) != 0))
        SetDrawClip(to.clipped ? to.clip : nullptr);
    // After the textures: binding one sets whether stage 0 is textured, which the copy holds too.
    m_fixed = to.fixed;
    m_verticesMarkedOpaque = to.verticesMarkedOpaque;
}

bool GlGraphicsDevice::HoldRunsDraw(GLenum mode, const DeviceVertexLayout& layout, GLuint buffer, GLint base,
                                    const DeviceDrawRun* runs, int32_t count, int32_t vertices)
{
    const bool oneTarget = m_targets[0] != 0 && !m_targets[1] && !m_targets[2] && !m_targets[3];
    if (m_makeDrawsAtOnce || m_makingHeldDraws || !oneTarget || m_userRecord || m_states[kRsDepthTest] ||
        m_states[kRsStencilTest])
        return false;
    if (m_heldDraws.size() >= kMostHeldDraws || m_heldVertices + vertices > kMostHeldVertices) MakeHeldDraws();
    int32_t end = 0;
    for (int32_t i = 0; i < count; ++i) end = std::max(end, runs[i].first + runs[i].count);
    const size_t stride = size_t(layout.stride);
    m_heldDraws.push_back({CurrentDrawStates(), mode, &layout, buffer, base, m_heldRuns.size(), count,
                           size_t(base) * stride, (size_t(base) + size_t(end)) * stride});
    m_heldRuns.insert(m_heldRuns.end(), runs, runs + count);
    m_heldVertices += vertices;
    return true;
}

void GlGraphicsDevice::MakeRunsDraw(GLenum mode, const DeviceVertexLayout& layout, GLuint buffer, GLint base,
                                    const DeviceDrawRun* runs, int32_t count)
{
    if (!UseProgramForDraw()) return ForgetTargetKeys();
    const bool unblended = MarkedOpaqueDrawWithoutBlending(layout);
    BindLayout(buffer, layout, 0);
    GlMultiDrawRuns(mode, base, runs, count, m_runFirsts, m_runCounts);
    BlendBackAfterOpaqueDraw(unblended);
    GlCalls().draws += uint64_t(count);
}

void GlGraphicsDevice::MakeHeldDrawsNow()
{
    m_makingHeldDraws = true;
    const DrawStates now = CurrentDrawStates();
    for (const HeldDraw& held : m_heldDraws) {
        ApplyDrawStates(held.states);
        MakeRunsDraw(held.mode, *held.layout, held.buffer, held.base, m_heldRuns.data() + held.firstRun, held.runs);
    }
    ApplyDrawStates(now);
    m_heldDraws.clear();
    m_heldRuns.clear();
    m_heldVertices = 0;
    m_makingHeldDraws = false;
}

void GlGraphicsDevice::HeldDrawsBeforeClear(GLbitfield bits)
{
    if (m_heldDraws.empty()) return;
    const bool whole = (bits & GL_COLOR_BUFFER_BIT) && ViewportCoversTarget();
    if (!whole) return MakeHeldDrawsNow();
    m_heldDrawsDropped += m_heldDraws.size();
    m_heldDraws.clear();
    m_heldRuns.clear();
    m_heldVertices = 0;
}

bool GlGraphicsDevice::HeldDrawsBeforeLock(GLuint buffer, size_t offset, size_t size, bool discard)
{
    const bool changesHeld = std::any_of(m_heldDraws.begin(), m_heldDraws.end(), [&](const HeldDraw& held) {
        return held.buffer == buffer && (discard || (offset < held.readTo && held.readFrom < offset + size));
    });
    if (!changesHeld) return false;
    if (!discard || !MoveHeldVerticesToStream(buffer)) MakeHeldDrawsNow();
    return true;
}

// The batcher's buffer starts again on fresh storage once it is full, which with the outlines'
// vertices (three quarters of it) came within them on most frames: the held draws' vertices go
// into the device's ring first, read back from the buffer (its storage only read by drawing, so
// the read waits for nothing), where nothing writes over them until they are made (every other
// write to the ring makes the held draws first). The ring starts again at its front for them when
// no held draw reads it yet; a ring too small for them grows at the frame's end, as it does for
// the frame's streamed vertices.
bool GlGraphicsDevice::MoveHeldVerticesToStream(GLuint buffer)
{
    size_t bytes = 0;
    bool ringRead = false;
    for (const HeldDraw& held : m_heldDraws) {
        if (held.buffer == buffer) bytes += held.readTo - held.readFrom + size_t(held.layout->stride);
        ringRead |= held.buffer == m_streamBuffer;
    }
    const bool fits = !m_streamInvalidate && m_streamOffset + int64_t(bytes) <= m_streamCapacity;
    if (!fits && (ringRead || int64_t(bytes) > m_streamCapacity)) {
        m_streamedThisFrame += int64_t(bytes);
        return false;
    }
    // The first copy starts the ring again: the others follow it without reaching its end.
    if (!fits) m_streamOffset = m_streamCapacity;
    for (HeldDraw& held : m_heldDraws) {
        if (held.buffer != buffer) continue;
        const size_t length = held.readTo - held.readFrom;
        m_heldReadBack.resize(length);
        GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
        GS_GL(glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(held.readFrom), GLsizeiptr(length), m_heldReadBack.data()));
        const int64_t place = Stream(m_heldReadBack.data(), int64_t(length), held.layout->stride);
        if (place < 0) return false;
        held.buffer = m_streamBuffer;
        held.base = GLint(place / held.layout->stride);
        held.readFrom = size_t(place);
        held.readTo = size_t(place) + length;
    }
    return true;
}
