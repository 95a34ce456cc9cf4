// The GL device's render targets: framebuffers over render-target textures, the target slots, and
// reading texture pixels back.
#include "graphics/gl/gl_device.h"

namespace {

// Asks about whatever is bound to GL_FRAMEBUFFER at the call, so the caller binds and attaches
// first.
bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

bool GlGraphicsDevice::MakeRenderTarget(uint32_t texture, GlTexture& t)
{
    // The texture needs its storage before it is attached, since a framebuffer over a texture
    // without storage is not complete.
    if (!t.allocated) AllocateTexture(texture, t, nullptr);
    GS_GL(glGenFramebuffers(1, &t.framebuffer));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer));
    GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0));
    const bool complete = Complete();
    // Only after the completeness check: binding the slots again takes the new framebuffer off
    // GL_FRAMEBUFFER. On failure its name stays in t, where FreeRenderTarget finds it to delete.
    BindTargets();
    return complete;
}

void GlGraphicsDevice::FreeRenderTarget(uint32_t texture, GlTexture& t)
{
    bool wasTarget = false;
    // One texture may sit in several slots, so the loop goes on after a match. The slots are
    // emptied before the framebuffer is deleted, so that the last BindTargets cannot choose it
    // again.
    for (uint32_t& target : m_targets) {
        if (target != texture) continue;
        target = 0;
        wasTarget = true;
    }
    if (t.framebuffer) GS_GL(glDeleteFramebuffers(1, &t.framebuffer));
    FreeDepthStencil(t.depthStencil);
    // Zero is what SetRenderTarget refuses and what sends ReadableFramebuffer to its shared
    // framebuffer, so the deleted name is not used again.
    t.framebuffer = 0;
    // A target that goes away leaves the back buffer on slot 0.
    if (wasTarget) BindTargets();
}

// Slot 0 alone decides the size; with no texture found there it is the back buffer's.
void GlGraphicsDevice::TargetSize(int32_t& width, int32_t& height) const
{
    const auto target = m_textures.find(m_targets[0]);
    width = target != m_textures.end() ? target->second.width : m_width;
    height = target != m_textures.end() ? target->second.height : m_height;
}

// Stamps what is bound with the current round. A stamp equal to m_drawRound means the surface may
// have been drawn into since the last glFinish made here.
void GlGraphicsDevice::MarkTargetsDrawn()
{
    if (!m_targets[0]) m_backBufferDrawnInRound = m_drawRound;
    for (uint32_t target : m_targets) {
        const auto found = target ? m_textures.find(target) : m_textures.end();
        if (found != m_textures.end()) found->second.drawnInRound = m_drawRound;
    }
}

void GlGraphicsDevice::FinishDrawnInThisRound(uint64_t drawnInRound)
{
    // glFinish waits for every command given so far, so one wait serves all surfaces of the round.
    // For example, two textures stamped 7 in round 7: reading the first finishes and starts round
    // 8, and the second, if not bound or drawn into since, is then read without another wait.
    if (drawnInRound != m_drawRound) return;
    GS_GL(glFinish());
    ++m_drawRound;
    // What stays bound goes on being drawn into in the new round.
    MarkTargetsDrawn();
}

// Brings GL into line with m_targets, so it is called after each change of the slots and after any
// work that bound another framebuffer. Both the read and the draw binding are set, as
// GL_FRAMEBUFFER stands for the two.
void GlGraphicsDevice::BindTargets()
{
    MarkTargetsDrawn();
    const auto slot0 = m_textures.find(m_targets[0]);
    const bool onTexture = slot0 != m_textures.end();
    if (!m_targets[1] && !m_targets[2] && !m_targets[3]) {
        // The back buffer draws where its picture is: in the samples once tiles are held there.
        const GLuint back = m_multisample.heldCount > 0 ? m_multisample.frameBuffer : m_frameBuffer;
        GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, onTexture ? slot0->second.framebuffer : back));
        return;
    }
    // Several targets share one framebuffer, kept between uses. It still carries its last
    // attachments, so colour, depth and stencil are all attached anew each time.
    if (!m_multiTargetFramebuffer) GS_GL(glGenFramebuffers(1, &m_multiTargetFramebuffer));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_multiTargetFramebuffer));
    if (onTexture) {
        GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GlName(m_targets[0]), 0));
        GS_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        slot0->second.depthStencil.buffer));
    } else {
        GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourTexture, 0));
        GS_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        m_backDepthStencil.buffer));
    }
    // Output n goes to attachment n, and an empty slot takes none: textures in slots 0 and 2 give
    // attachment 0, none, attachment 2, none.
    GLenum buffers[kGlTargetSlots] = {GL_COLOR_ATTACHMENT0, GL_NONE, GL_NONE, GL_NONE};
    for (int32_t slot = 1; slot < kGlTargetSlots; ++slot) {
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(slot);
        GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, GlName(m_targets[slot]), 0));
        if (m_targets[slot]) buffers[slot] = attachment;
    }
    GS_GL(glDrawBuffers(kGlTargetSlots, buffers));
}

// Texture 0 puts the back buffer on slot 0 or empties another slot. Every refusal comes before
// anything is changed, so a false return leaves the slots as they were.
bool GlGraphicsDevice::SetRenderTarget(int32_t slot, uint32_t texture)
{
    if (!m_initialised || slot < 0 || slot >= kGlTargetSlots) return false;
    if (texture != 0) {
        const auto found = m_textures.find(texture);
        if (found == m_textures.end() || !found->second.framebuffer) return false;
        // Render targets are not multisampled, so they cannot draw beside a multisampled back buffer.
        if (slot > 0 && m_targets[0] == 0 && m_samples > 0) return false;
    }
    // A held surface that may park waits on when bound away from; the multi-draws held go to the
    // target bound.
    if (m_targets[slot] != texture && !SurfaceHoldMayPark()) {
        // Made while m_targets still names the old target, which is where the held draws belong.
        MakeHeldDraws();
    } else if (m_targets[slot] != texture) {
        MakeCoveredDraw();
        if (!m_heldDraws.empty()) MakeHeldDrawsNow();
    }
    m_targets[slot] = texture;
    BindTargets();
    // A clip does not outlast this call, even when the same texture is bound again.
    if (m_clipped) SetDrawClip(nullptr);
    return true;
}

// Zero matches any empty slot, so a caller that means a texture tests for zero first.
bool GlGraphicsDevice::IsTarget(uint32_t texture) const
{
    for (uint32_t target : m_targets)
        if (target == texture) return true;
    return false;
}

// Drawing goes straight into the texture: there is nothing to copy.
void GlGraphicsDevice::ResolveTarget(uint32_t) {}

// The shared framebuffer holds one texture at a time: its result is good only until the next call
// for a texture without its own. The read binding may be changed, and callers end with BindTargets
// to restore it.
GLuint GlGraphicsDevice::ReadableFramebuffer(uint32_t texture, GlTexture& t)
{
    if (t.framebuffer) return t.framebuffer;
    if (!t.allocated) AllocateTexture(texture, t, nullptr);
    if (!m_readFramebuffer) GS_GL(glGenFramebuffers(1, &m_readFramebuffer));
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer));
    GS_GL(glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0));
    return m_readFramebuffer;
}

bool GlGraphicsDevice::ReadTexture(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t* out)
{
    MakeHeldDraws();
    const auto found = m_textures.find(texture);
    if (!m_initialised || !out || found == m_textures.end()) return false;
    GlTexture& t = found->second;
    const bool grey = t.format == TextureFormat::GreyAlpha88;
    // Written as a subtraction because x + width could overflow. In a texture 100 wide, a read of
    // 40 may start at 60 but not at 61.
    if ((t.format != TextureFormat::Argb8888 && t.format != TextureFormat::Xrgb8888 && !grey) || x < 0 || y < 0 ||
        width < 1 || height < 1 || x > t.width - width || y > t.height - height)
        return false;
    MakeWaitingWholeCopy();
    FinishDrawnInThisRound(t.drawnInRound);
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadableFramebuffer(texture, t)));
    if (grey) {
        // A framebuffer read does not swizzle: grey and alpha are read and spread over the four.
        const size_t count = size_t(width) * size_t(height);
        std::vector<uint8_t> pairs(count * 2);
        // Rows of pairs are packed tight. With an alignment of 4, a row of 3 pixels would take 8
        // bytes instead of 6 and run past the vector.
        GS_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
        GS_GL(glReadPixels(x, y, width, height, GL_RG, GL_UNSIGNED_BYTE, pairs.data()));
        for (size_t i = 0; i < count; ++i) {
            const uint32_t level = pairs[2 * i];
            // Grey 0x80 with alpha 0xFF becomes 0xFF808080.
            out[i] = uint32_t(pairs[2 * i + 1]) << 24 | level << 16 | level << 8 | level;
        }
    } else {
        GS_GL(glPixelStorei(GL_PACK_ALIGNMENT, 4));
        // This format and type put alpha in the top byte and blue in the lowest of each uint32_t,
        // whatever the machine's byte order.
        GS_GL(glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out));
    }
    BindTargets();
    return true;
}

bool GlGraphicsDevice::CopyTexture(uint32_t destination, int32_t dx, int32_t dy, uint32_t source, int32_t sx,
                                   int32_t sy, int32_t width, int32_t height)
{
    MakeHeldDraws();
    const auto to = m_textures.find(destination), from = m_textures.find(source);
    if (!m_initialised || to == m_textures.end() || from == m_textures.end()) return false;
    GlTexture &d = to->second, &s = from->second;
    auto colour = [](const GlTexture& t) { return t.format == TextureFormat::Argb8888 || t.format == TextureFormat::Xrgb8888; };
    const bool greySource = s.format == TextureFormat::GreyAlpha88;
    if (!colour(d) || (!colour(s) && !greySource) || width < 1 || height < 1 || dx < 0 || dy < 0 || sx < 0 ||
        sy < 0 || dx > d.width - width || dy > d.height - height || sx > s.width - width || sy > s.height - height)
        return false;
    // What was known of the destination's pixels stops holding, even for a copy into part of it.
    d.opaque = false;
    d.white = false;
    d.uniform = false;
    NewContentKey(destination);
    if (greySource) {
        // A blit would copy grey and alpha into red and green: the pixels go through memory instead.
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        // Nothing is written if the read fails.
        return ReadTexture(source, sx, sy, width, height, pixels.data()) &&
               WriteTexture(destination, 0, dx, dy, width, height, reinterpret_cast<const uint8_t*>(pixels.data()),
                            size_t(width) * 4);
    }
    // An earlier copy still waiting for this destination has to land before the new one, or it
    // would cover it.
    if (destination == m_pendingCopy) MakePendingCopy();
    if (WaitWholeCopy(destination, d, source, dx, dy, sx, sy, width, height)) return true;
    BlitTexture(destination, d, dx, dy, source, s, sx, sy, width, height);
    return true;
}

void GlGraphicsDevice::BlitTexture(uint32_t destination, GlTexture& d, int32_t dx, int32_t dy, uint32_t source,
                                   GlTexture& s, int32_t sx, int32_t sy, int32_t width, int32_t height)
{
    const GLuint read = ReadableFramebuffer(source, s);
    GLuint draw = d.framebuffer;
    if (!draw) {
        if (!d.allocated) AllocateTexture(destination, d, nullptr);
        // A second framebuffer, since the shared read one may be holding the source.
        if (!m_copyFramebuffer) GS_GL(glGenFramebuffers(1, &m_copyFramebuffer));
        GS_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFramebuffer));
        GS_GL(glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.name, 0));
        draw = m_copyFramebuffer;
    }
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, read));
    GS_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw));
    // A blit is limited by the scissor test; a copy is not.
    if (m_clipped) GS_GL(glDisable(GL_SCISSOR_TEST));
    GS_GL(glBlitFramebuffer(sx, sy, sx + width, sy + height, dx, dy, dx + width, dy + height, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST));
    if (m_clipped) ApplyDrawClip();
    // The destination need not be in a slot, where BindTargets would stamp it; without this a
    // later ReadTexture could skip its wait.
    d.drawnInRound = m_drawRound;
    BindTargets();
}
