// Draws that read each texel at its centre. A draw that puts every texel of stage 0 on one pixel (at
// its size, on whole pixels), through a program that reads the texel at the coordinate its vertex stage hands
// on and nothing else, samples at texel centres; a linear filter there weighs the texel alone (the
// software renderer's 8-bit weights round to 0 the hair the interpolated coordinate may lie off
// the centre, and a weight of 0 adds nothing of a neighbour), so the draw gives the same pixels
// with stage 0 sampled nearest: one read a pixel instead of four, and no weighing. A window-size
// surface put over the window through a shader (the chapter hub's pass over every front screen)
// is such a draw. Only textures of 8-bit channels (a float texture's filter weighs the hair) and
// draws of a few vertices (each is placed to check: a quad or two) are taken.
#include "graphics/gl/gl_device.h"

namespace {

constexpr int32_t kMostCheckedVertices = 12;
constexpr uint32_t kLinearFilter = 2;

bool HasEightBitChannels(TextureFormat format)
{
    return format == TextureFormat::Argb8888 || format == TextureFormat::Xrgb8888 ||
           format == TextureFormat::GreyAlpha88;
}

}  // namespace

bool GlGraphicsDevice::MaySampleTexelCentresNearest(GLenum mode, int32_t count) const
{
    return count >= 3 && count <= kMostCheckedVertices && StageZeroMayBeReadAtTexelCentres(mode);
}

bool GlGraphicsDevice::StageZeroMayBeReadAtTexelCentres(GLenum mode) const
{
    if (m_keepFilteringTexelCentres) return false;
    if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_STRIP && mode != GL_TRIANGLE_FAN) return false;
    const uint32_t(&sampler)[4] = m_samplerValues[0];
    if (sampler[kSamplerMagFilter] != kLinearFilter && sampler[kSamplerMinFilter] != kLinearFilter) return false;
    if (m_userRecord ? !(m_userRecord->wholePixels && m_userRecord->samplesOwnTexel) : !m_fixed.textured) return false;
    const auto found = m_textures.find(m_boundTextures[0]);
    return found != m_textures.end() && HasEightBitChannels(found->second.format);
}

bool GlGraphicsDevice::SampleTexelCentresNearest(const KeyedVertices& vertices)
{
    if (!vertices.data || !vertices.layout || !MaySampleTexelCentresNearest(vertices.mode, vertices.count)) return false;
    const GlTexture& texture = m_textures.find(m_boundTextures[0])->second;
    double shift[2] = {0.0, 0.0};
    if (!VerticesMapTexelsOntoPixels(vertices, texture.width, texture.height, shift)) return false;
    GS_GL(glSamplerParameteri(m_samplers[0], GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    GS_GL(glSamplerParameteri(m_samplers[0], GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    ++m_texelCentredDraws;
    return true;
}

bool GlGraphicsDevice::SampleTexelCentresNearest(GLenum mode, GLuint buffer, size_t offset,
                                                 const DeviceVertexLayout& layout, int32_t count)
{
    if (layout.stride < 1 || !MaySampleTexelCentresNearest(mode, count)) return false;
    const size_t bytes = size_t(count) * size_t(layout.stride);
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    GLint mapped = GL_FALSE;
    GLint64 capacity = 0;
    GS_GL(glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &mapped));
    GS_GL(glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &capacity));
    if (mapped || offset > size_t(capacity) || bytes > size_t(capacity) - offset) return false;
    m_centredReadBack.resize(bytes);
    GS_GL(glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), m_centredReadBack.data()));
    return SampleTexelCentresNearest(KeyedVertices{m_centredReadBack.data(), &layout, count, mode});
}

void GlGraphicsDevice::FilterStageZeroAgain()
{
    SendSamplerState(0, kSamplerMagFilter, m_samplerValues[0][kSamplerMagFilter]);
    SendSamplerState(0, kSamplerMinFilter, m_samplerValues[0][kSamplerMinFilter]);
}
