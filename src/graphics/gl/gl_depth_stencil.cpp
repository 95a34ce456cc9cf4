// Depth and stencil storage made on demand: most 2D drawing never tests depth or stencil, and a
// 1920 x 1080 back buffer's multisampled depth and stencil alone is 33 MB on a software renderer.
// A multisampled back buffer keeps them beside its samples.
#include "graphics/gl/gl_device.h"

GlGraphicsDevice::DepthStencil& GlGraphicsDevice::TargetDepthStencil(GLuint& framebuffer, int32_t& width,
                                                                     int32_t& height, int32_t& samples)
{
    const auto slot0 = m_textures.find(m_targets[0]);
    if (slot0 != m_textures.end()) {
        framebuffer = slot0->second.framebuffer;
        width = slot0->second.width;
        height = slot0->second.height;
        samples = 0;
        return slot0->second.depthStencil;
    }
    // With samples, the back buffer is drawn in the multisampled buffer (0 until it is made).
    framebuffer = m_samples > 0 ? m_multisample.frameBuffer : m_frameBuffer;
    width = m_width;
    height = m_height;
    samples = m_samples;
    return m_backDepthStencil;
}

bool GlGraphicsDevice::TargetHasDepthStencil()
{
    GLuint framebuffer = 0;
    int32_t width = 0, height = 0, samples = 0;
    return TargetDepthStencil(framebuffer, width, height, samples).buffer != 0;
}

// The new storage starts with the values of the last whole clear (zero when there was none), set
// with every mask open and no scissor, then the draw state is put back.
void GlGraphicsDevice::EnsureDepthStencil()
{
    if (BackBufferDrawsMultisampled() && !EnsureMultisampleBuffer()) return;
    GLuint framebuffer = 0;
    int32_t width = 0, height = 0, samples = 0;
    DepthStencil& store = TargetDepthStencil(framebuffer, width, height, samples);
    if (store.buffer || !framebuffer) return;
    LetDriverDropDeletedStorage();
    GS_GL(glGenRenderbuffers(1, &store.buffer));
    GS_GL(glBindRenderbuffer(GL_RENDERBUFFER, store.buffer));
    GS_GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GS_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, store.buffer));
    GS_GL(glDepthMask(GL_TRUE));
    GS_GL(glStencilMask(0xFFFFFFFF));
    GS_GL(glClearDepth(store.depth));
    GS_GL(glClearStencil(store.stencil));
    GS_GL(glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    GS_GL(glDepthMask(m_states[kRsDepthWrite] ? GL_TRUE : GL_FALSE));
    GS_GL(glStencilMask(m_states[kRsStencilWriteMask]));
    BindTargets();
}

GLbitfield GlGraphicsDevice::ClearDepthStencilLater(GLbitfield bits, float depth, uint32_t stencil)
{
    GLuint framebuffer = 0;
    int32_t width = 0, height = 0, samples = 0;
    DepthStencil& store = TargetDepthStencil(framebuffer, width, height, samples);
    if (store.buffer) return bits;
    const bool whole = ViewportCovers(width, height);
    if (!whole) {
        EnsureDepthStencil();
        return bits;
    }
    // GL clamps the depth and keeps the stencil's low bits when it clears.
    if (bits & GL_DEPTH_BUFFER_BIT) store.depth = depth < 0.0f ? 0.0 : depth > 1.0f ? 1.0 : double(depth);
    if (bits & GL_STENCIL_BUFFER_BIT) store.stencil = GLint(stencil & 0xFF);
    return bits & ~GLbitfield(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlGraphicsDevice::FreeDepthStencil(DepthStencil& store)
{
    if (store.buffer) GS_GL(glDeleteRenderbuffers(1, &store.buffer));
    store = DepthStencil{};
}
