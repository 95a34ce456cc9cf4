// Surfaces redrawn only where their draws changed. A held screen clears a surface every frame and
// draws the same pictures into it (a million textured, blended pixels on chapter 3's select) but
// for a strip of falling squares. A surface whose key is known holds exactly what the clear its key
// started from and the draws folded in since made. When it is cleared whole, the clear and each
// draw after it wait, with their states and a copy of their vertices, until the surface's pixels
// are needed (the same points that make held multi-draws); a later whole clear drops what waited
// before it. If the last whole clear is the one the surface's key started from (the same colour,
// the same size), the two lists are then set against each other draw by draw, and within draws of
// the same state and triangle count triangle by triangle; only pixels under the changed triangles
// of either list (a draw of lines or points by its own reach) can come out otherwise, so the clear
// and every draw are made within the bounds of those, each within its own clip too, and not at all
// where nothing changed. Where the lists' shapes differ the clear and the draws are made whole;
// anything the key does not describe (a game's program, depth or stencil, several targets, a
// clear of part of the surface) makes what waited before it is done.
#include <algorithm>
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/gl/gl_draw_runs.h"

bool GlGraphicsDevice::HoldSurfaceClear(GLbitfield bits, uint32_t colour)
{
    const uint32_t target = m_targets[0];
    const bool oneTarget = target != 0 && !m_targets[1] && !m_targets[2] && !m_targets[3];
    const bool whole = bits == GL_COLOR_BUFFER_BIT && oneTarget && ViewportCoversTarget();
    // Another surface's clear while one with draws is parked is made at once: the parked one waits
    // on. One parked with its clear alone is made (it costs at most that clear), and this one held.
    if (SurfaceHoldParked()) {
        if (!NeedsParkedSurface(false) && !m_surfaceHold.draws.empty()) return false;
        MakeSurfaceDraws();
    }
    if (m_surfaceHold.target != 0) {
        if (!whole || target != m_surfaceHold.target) {
            MakeSurfaceDraws();
            return false;
        }
        // Nothing drawn before a clear of all of the surface shows.
        m_heldDrawsDropped += m_surfaceHold.draws.size();
        m_surfaceHold.draws.clear();
        m_surfaceHold.bytes.clear();
        m_surfaceHold.runs.clear();
        m_surfaceHold.colour = colour;
        std::memcpy(m_surfaceHold.viewport, m_viewport, sizeof(m_viewport));
        KeyClear(colour);
        return true;
    }
    if (!whole || m_makeDrawsAtOnce || m_keepRedrawingWholePictures || m_pendingCopy != 0 || m_wholeCopy.destination != 0)
        return false;
    const auto found = m_textures.find(target);
    // A surface's first clear since it was made or written starts its list.
    if (found == m_textures.end() || found->second.contentKey == 0 || !found->second.keyStartedByClear) return false;
    GlTexture& t = found->second;
    SurfaceHold& hold = m_surfaceHold;
    // Copied into the hold's own storage, kept from frame to frame: nothing allocated once warm.
    hold.beforeStart = t.keyStart;
    hold.beforeParts.assign(t.keyedParts.begin(), t.keyedParts.end());
    hold.beforeTriangles.assign(t.keyedTriangles.begin(), t.keyedTriangles.end());
    KeyClear(colour);
    HeldDrawsBeforeClear(bits);
    hold.target = target;
    hold.colour = colour;
    std::memcpy(hold.viewport, m_viewport, sizeof(m_viewport));
    return true;
}

bool GlGraphicsDevice::HoldSurfaceDraw(GLenum mode, const DeviceVertexLayout& layout, const DeviceDrawRun* runs,
                                       int32_t runCount, bool streamed)
{
    SurfaceHold& hold = m_surfaceHold;
    if (hold.target == 0) return false;
    if (SurfaceHoldParked()) {
        if (NeedsParkedSurface()) MakeSurfaceDraws();
        return false;
    }
    const auto found = m_textures.find(hold.target);
    const KeyedVertices& k = m_keyedVertices;
    const bool oneTarget = m_targets[0] == hold.target && !m_targets[1] && !m_targets[2] && !m_targets[3];
    const bool described = found != m_textures.end() && found->second.contentKey != 0 && oneTarget && !m_userRecord &&
                           m_userProgram == 0 && !m_states[kRsDepthTest] && !m_states[kRsStencilTest] &&
                           !m_fixed.lighting && m_pendingCopy == 0 && m_wholeCopy.destination == 0 && k.data &&
                           k.layout == &layout && k.count > 0 && found->second.keyedParts.size() == hold.draws.size() + 1;
    if (!described) {
        MakeSurfaceDraws();
        return false;
    }
    const size_t bytes = size_t(k.count) * size_t(layout.stride);
    SurfaceDraw draw{CurrentDrawStates(), mode, &layout, hold.bytes.size(), k.count, hold.runs.size(), 0, streamed};
    hold.bytes.insert(hold.bytes.end(), static_cast<const uint8_t*>(k.data), static_cast<const uint8_t*>(k.data) + bytes);
    if (runs) {
        // The copy starts at the first run's first vertex.
        int32_t first = runs[0].first;
        for (int32_t i = 1; i < runCount; ++i) first = std::min(first, runs[i].first);
        for (int32_t i = 0; i < runCount; ++i) hold.runs.push_back({runs[i].first - first, runs[i].count});
        draw.runs = runCount;
    }
    hold.draws.push_back(draw);
    return true;
}

bool GlGraphicsDevice::SurfaceChangedPart(const GlTexture& t, PixelBounds& changed)
{
    const SurfaceHold& hold = m_surfaceHold;
    if (t.contentKey == 0 || t.keyStart != hold.beforeStart || t.keyedParts.size() != hold.beforeParts.size() ||
        t.keyedParts.size() != hold.draws.size())
        return false;
    ChangedTiles& tiles = m_changedTiles;
    tiles.Start(t.width, t.height);
    for (size_t i = 0; i < t.keyedParts.size(); ++i)
        if (t.keyedParts[i].key != hold.beforeParts[i].key)
            UniteChangedPart(t.keyedParts[i], t.keyedTriangles, hold.beforeParts[i], hold.beforeTriangles, tiles);
    changed = tiles.Bounds();
    return true;
}

void GlGraphicsDevice::MakeSurfaceDraws()
{
    SurfaceHold& hold = m_surfaceHold;
    if (hold.target == 0 || m_makingSurfaceDraws) return;
    m_makingSurfaceDraws = true;
    // Held multi-draws may read the ring the draws below are streamed into.
    if (!m_heldDraws.empty()) MakeHeldDrawsNow();
    const auto found = m_textures.find(hold.target);
    PixelBounds part;
    const bool known = found != m_textures.end() && SurfaceChangedPart(found->second, part);
    if (found != m_textures.end() && !known) part = {0, 0, found->second.width, found->second.height};
    if (found == m_textures.end() || part.Empty()) {
        ++m_surfacesKept;
    } else {
        known ? ++m_surfacesRedrawnInPart : ++m_surfacesRedrawnWhole;
        m_surfacePixelsRedrawn += int64_t(part.right - part.left) * int64_t(part.bottom - part.top);
        MakeSurfaceWithin(part);
    }
    hold.target = 0;
    hold.draws.clear();
    hold.bytes.clear();
    hold.runs.clear();
    hold.beforeParts.clear();
    hold.beforeTriangles.clear();
    m_makingSurfaceDraws = false;
}

bool GlGraphicsDevice::NeedsParkedSurface(bool sampling) const
{
    const uint32_t parked = m_surfaceHold.target;
    for (const uint32_t texture : m_boundTextures)
        if (sampling && texture == parked) return true;
    for (const SurfaceDraw& draw : m_surfaceHold.draws)
        for (const uint32_t texture : draw.states.textures)
            if (texture != 0 && IsTarget(texture)) return true;
    return false;
}

void GlGraphicsDevice::MakeSurfaceWithin(const PixelBounds& part)
{
    const SurfaceHold& hold = m_surfaceHold;
    const DrawStates now = CurrentDrawStates();
    // Held draws are of the device's own program; a parked surface may be made while a game's is in use.
    GlUserProgram* const userRecord = m_userRecord;
    const uint32_t userProgram = m_userProgram;
    m_userRecord = nullptr;
    m_userProgram = 0;
    const uint32_t bound[kGlTargetSlots] = {m_targets[0], m_targets[1], m_targets[2], m_targets[3]};
    const bool elsewhere = bound[0] != hold.target || bound[1] || bound[2] || bound[3];
    if (elsewhere) {
        for (int32_t slot = 0; slot < kGlTargetSlots; ++slot) m_targets[slot] = slot == 0 ? hold.target : 0;
        BindTargets();
    }
    // The clear, as the device's clear makes it, within the part of its viewport.
    const int32_t* v = hold.viewport;
    const PixelBounds cleared{std::max(part.left, v[0]), std::max(part.top, v[1]), std::min(part.right, v[0] + v[2]),
                              std::min(part.bottom, v[1] + v[3])};
    const uint32_t colour = hold.colour;
    GS_GL(glEnable(GL_SCISSOR_TEST));
    GS_GL(glScissor(cleared.left, cleared.top, std::max(cleared.right - cleared.left, 0),
                    std::max(cleared.bottom - cleared.top, 0)));
    GS_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GS_GL(glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                       float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f));
    GS_GL(glClear(GL_COLOR_BUFFER_BIT));
    const uint32_t mask = m_states[kRsColourWriteMask];
    GS_GL(glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1));
    StartSeeThroughTiles();
    for (size_t index = 0; index < hold.draws.size(); ++index) {
        const SurfaceDraw& draw = hold.draws[index];
        ApplyDrawStates(draw.states);
        const PixelBounds within = WithinDrawClip(part);
        if (within.Empty()) continue;
        const DeviceVertexLayout& layout = *draw.layout;
        const uint8_t* vertices = hold.bytes.data() + draw.firstByte;
        if (DrawOverSeeThroughTiles(draw, vertices, within)) continue;
        int32_t count = draw.count;
        const uint8_t* drawn = draw.runs > 0 ? vertices : HeldPrimitivesThatMayChangePixels(draw.mode, vertices, layout, count);
        if (count == 0) {
            NoteSeeThroughReach(index, draw, vertices);
            continue;
        }
        const int64_t place = Stream(drawn, int64_t(count) * layout.stride, layout.stride);
        if (place < 0 || !UseProgramForDraw()) {
            ForgetTargetKeys();
            continue;
        }
        const bool unblended = draw.streamed ? OpaqueDrawWithoutBlending(drawn, layout, count)
                                             : MarkedOpaqueDrawWithoutBlending(layout);
        const bool nearest = draw.runs == 0 && SampleHeldTexelCentresNearest(draw.mode, drawn, layout, count);
        BindLayout(m_streamBuffer, layout, 0);
        GS_GL(glEnable(GL_SCISSOR_TEST));
        GS_GL(glScissor(within.left, within.top, within.right - within.left, within.bottom - within.top));
        const GLint base = GLint(place / layout.stride);
        if (draw.runs > 0) GlMultiDrawRuns(draw.mode, base, hold.runs.data() + draw.firstRun, draw.runs, m_runFirsts, m_runCounts);
        else GlDrawArraysInRuns(draw.mode, base, count);
        BlendBackAfterOpaqueDraw(unblended);
        if (nearest) FilterStageZeroAgain();
        GlCalls().draws += uint64_t(draw.runs > 0 ? draw.runs : 1);
        NoteSeeThroughReach(index, draw, vertices);
    }
    ApplyDrawStates(now);
    m_userRecord = userRecord;
    m_userProgram = userProgram;
    if (elsewhere) {
        std::memcpy(m_targets, bound, sizeof(bound));
        BindTargets();
    }
    ApplyDrawClip();
}
