// The application surface's copy to the window as a blit. On a software renderer the copy's quad
// costs a shaded, textured fragment for every pixel of the window (most of an empty frame at
// 1920 x 1080); a blit only moves the pixels. The blit stands in for the quad only where the quad
// would write every texel unchanged onto the pixel under it: a quad corner-to-corner over the whole
// back buffer, one texel to a pixel, not mirrored, not clipped, and nothing between the texel and
// the pixel (no program of the game's, no blending, tests, fog, lighting or write mask). Such a
// quad also replaces every pixel and sample the back buffer had, so a clear of the window just
// before it shows nowhere. The blit itself waits until something needs the back buffer's pixels
// or changes the texture's. When the texture's next change is a clear of all of it (the room pass
// clears the application surface as the next frame starts), nothing is copied at all: the back
// buffer and the texture trade storage, and the clear fills what the back buffer had. When the
// next draw into the back buffer writes every pixel of it with what its fragments give, whatever
// was under them (a full-window effect drawn through a game's shader over the GUI), nothing of the
// copy would be seen, and it is left out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/gl/gl_device.h"
#include "graphics/vertex_formats.h"

namespace {

// How far from a pixel corner a quad corner may land: far less than the half pixel to any pixel
// centre, so the same pixels are covered, each sampling its own texel.
constexpr float kCornerTolerance = 1.0f / 1024.0f;

}  // namespace

bool GlGraphicsDevice::CopyReplacesBackBuffer(uint32_t texture, float z, bool statesSwitchedOff)
{
    if (!m_initialised || m_userRecord != nullptr) return false;
    for (uint32_t target : m_targets)
        if (target != 0) return false;
    if ((m_states[kRsColourWriteMask] & 0xF) != 0xF || m_states[kRsFillMode] == 1 || m_states[kRsFillMode] == 2)
        return false;
    if (!statesSwitchedOff && (m_states[kRsAlphaBlending] || m_states[kRsDepthTest] || m_states[kRsStencilTest] ||
                               m_states[kRsCullMode] == 2 || m_states[kRsCullMode] == 3 || m_fixed.alphaTest ||
                               m_fixed.fog || m_fixed.lighting))
        return false;
    if (m_viewport[0] != 0 || m_viewport[1] != 0 || m_viewport[2] != m_width || m_viewport[3] != m_height) return false;
    const auto found = m_textures.find(texture);
    if (found == m_textures.end()) return false;
    const GlTexture& t = found->second;
    if (t.format != TextureFormat::Argb8888 || t.width != m_width || t.height != m_height) return false;

    // Each corner of the quad must land on the same corner of the back buffer, in front of the eye
    // and within the depth range.
    float transform[16];
    UploadTransform(transform);
    const float w = float(m_width), h = float(m_height);
    const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
    for (const auto& corner : corners) {
        float clip[4];
        for (int column = 0; column < 4; ++column)
            clip[column] = corner[0] * transform[column] + corner[1] * transform[4 + column] +
                           z * transform[8 + column] + transform[12 + column];
        if (!(clip[3] > 0.0f) || std::fabs(clip[3] - 1.0f) > 1e-6f || std::fabs(clip[2]) > clip[3]) return false;
        const float x = (clip[0] / clip[3] + 1.0f) * 0.5f * w, y = (clip[1] / clip[3] + 1.0f) * 0.5f * h;
        if (std::fabs(x - corner[0]) > kCornerTolerance || std::fabs(y - corner[1]) > kCornerTolerance) return false;
    }
    return true;
}

bool GlGraphicsDevice::CopyOverBackBuffer(uint32_t texture, float z)
{
    if (texture == m_surfaceHold.target) MakeHeldDraws();
    else MakeHeldDrawsKeepingParked();
    if (!CopyReplacesBackBuffer(texture, z, false)) return false;
    // The present and the copy, when made, read the texture.
    MakeWaitingWholeCopy();
    m_pendingCopy = texture;
    // With samples, the quad would have set every sample of a pixel to its texel: the picture
    // holds all of it, and nothing the samples held is left.
    if (m_multisample.heldCount > 0) ForgetTilesUnder(0, 0, m_width, m_height);
    BindTargets();
    return true;
}

bool GlGraphicsDevice::TradeStorageWithPendingCopy()
{
    const auto found = m_textures.find(m_pendingCopy);
    if (found == m_textures.end()) return false;
    GlTexture& t = found->second;
    if (!t.framebuffer || !t.allocated || t.levels != 1 || t.format != TextureFormat::Argb8888 || t.width != m_width ||
        t.height != m_height)
        return false;
    // The picture now holds the copy, and the texture what the picture held.
    m_pictureKey = 0;
    t.contentKey = 0;
    std::swap(t.name, m_colourTexture);
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer));
    GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer));
    GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourTexture, 0));
    // Stages sampling the texture sample its new storage.
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        if (m_boundTextures[stage] != m_pendingCopy) continue;
        GS_GL(glActiveTexture(GL_TEXTURE0 + GLenum(stage)));
        GS_GL(glBindTexture(GL_TEXTURE_2D, t.name));
    }
    GS_GL(glActiveTexture(GL_TEXTURE0));
    // Drawing into the storage the back buffer now has may still be under way: reads wait for it.
    m_backBufferDrawnInRound = std::max(m_backBufferDrawnInRound, t.drawnInRound);
    m_pendingCopy = 0;
    BindTargets();
    return true;
}

void GlGraphicsDevice::MakePendingCopy()
{
    m_pictureKey = 0;
    const auto found = m_textures.find(m_pendingCopy);
    m_pendingCopy = 0;
    // A draw waiting over the copy goes on top of it.
    if (found == m_textures.end()) return MakeCoveredDraw();
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadableFramebuffer(found->first, found->second)));
    GS_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frameBuffer));
    if (m_clipped) GS_GL(glDisable(GL_SCISSOR_TEST));
    // Within the rectangles of the picture made again, when only those are (gl_redrawn_parts.cpp).
    if (m_redrawnPart.Empty()) {
        GS_GL(glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    } else {
        for (const PixelBounds& p : m_redrawnRects)
            GS_GL(glBlitFramebuffer(p.left, p.top, p.right, p.bottom, p.left, p.top, p.right, p.bottom,
                                    GL_COLOR_BUFFER_BIT, GL_NEAREST));
    }
    if (m_clipped) ApplyDrawClip();
    BindTargets();
    MakeCoveredDraw();
}

bool ProgramMayDiscard(const char* fragmentText)
{
    std::vector<std::string> t;
    if (!GlProgramTokens(fragmentText, t)) return true;
    return std::find(t.begin(), t.end(), "discard") != t.end();
}

// Every pixel the draw reaches is written, and what is written does not depend on what was there:
// into the back buffer alone, through the whole viewport with no clip or write mask, by fragments
// that are all kept (no alpha test, no discard) and that blending, if on, takes as they are (the
// rule of the opaque draws, without its switch: a game's program that gives alpha 1, or the
// device's with opaque vertices and texture). A game's program must also end by setting its output
// (ProgramWritesOpaque), so that every fragment gives a colour, and the draw must not sample the
// texture the copy is of. Depth, stencil, culling and the fill mode are left to the whole-pixel
// rule the covering draw meets. While the copy waits, the samples hold no tile (the copy forgot
// them, and any draw into the back buffer makes the copy first).
bool GlGraphicsDevice::PendingCopyMayGoUnderDraw(bool verticesOpaque) const
{
    if (m_pendingCopy == 0 || m_keepPendingCopyUnderWholeDraws) return false;
    for (uint32_t texture : m_boundTextures)
        if (texture == m_pendingCopy) return false;
    return DrawMayHideWindow(verticesOpaque);
}

bool GlGraphicsDevice::DrawMayHideWindow(bool verticesOpaque) const
{
    if (m_clipped || m_multisample.heldCount > 0) return false;
    for (uint32_t target : m_targets)
        if (target != 0) return false;
    if ((m_states[kRsColourWriteMask] & 0xF) != 0xF || m_fixed.alphaTest) return false;
    if (m_viewport[0] != 0 || m_viewport[1] != 0 || m_viewport[2] != m_width || m_viewport[3] != m_height) return false;
    if (m_userRecord && (!m_userRecord->writesOpaque || m_userRecord->mayDiscard)) return false;
    if (!m_states[kRsAlphaBlending]) return true;
    return BlendGivesOpaqueSourceAsIs() && (m_userRecord || verticesOpaque);
}

bool GlGraphicsDevice::DrawCoversBackBuffer(const void* vertices, int32_t stride, int32_t positionOffset,
                                            int32_t count) const
{
    constexpr int32_t kRectangleVertices = 6;
    float transform[16];
    UploadTransform(transform);
    const double w = double(m_width), h = double(m_height);
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices) + positionOffset;
    for (int32_t first = 0; first + kRectangleVertices <= count; first += kRectangleVertices) {
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        bool inDepth = true;
        for (int32_t i = first; i < first + kRectangleVertices; ++i) {
            float p[3];
            std::memcpy(p, bytes + size_t(i) * size_t(stride), sizeof(p));
            double clip[4];
            for (int column = 0; column < 4; ++column)
                clip[column] = double(p[0]) * transform[column] + double(p[1]) * transform[4 + column] +
                               double(p[2]) * transform[8 + column] + transform[12 + column];
            if (!(clip[3] > 0.0) || std::fabs(clip[2]) > clip[3]) inDepth = false;
            const double x = (clip[0] / clip[3] + 1.0) * 0.5 * w, y = (clip[1] / clip[3] + 1.0) * 0.5 * h;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (inDepth && left <= kCornerTolerance && top <= kCornerTolerance && right >= w - kCornerTolerance &&
            bottom >= h - kCornerTolerance)
            return true;
    }
    return false;
}

uint32_t GlGraphicsDevice::LeavePendingCopyOut()
{
    const uint32_t texture = m_pendingCopy;
    m_pendingCopy = 0;
    ++m_pendingCopiesLeftOut;
    return texture;
}

void GlGraphicsDevice::MakeCopyLeftOut(uint32_t texture)
{
    if (texture == 0) return;
    --m_pendingCopiesLeftOut;
    m_pendingCopy = texture;
    MakePendingCopy();
}
