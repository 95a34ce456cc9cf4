// Draws that a white texture cannot change. The device's own program multiplies the vertex colour by
// the texel of stage 0; where every texel of the texture's one level is 0xFFFFFFFF, every sample of
// it is exactly 1 in each channel (filtering between equal texels, or reaching past the edge by
// repeat or clamp, gives the same texel), and a colour times 1 is the colour to the bit. So the
// program without the texture gives the same fragments, and a software renderer skips the
// texture coordinates' set-up and interpolation and the texture's filtering for every pixel. The
// shapes draw with such a texture (a 1 x 1 white one). A texture of one colour that samples as
// white in every channel is one too: a grey-and-alpha page of 255s (the title's white picture,
// some 14 ms of a held frame at one rasteriser thread when sampled) holds no 0xFFFFFFFF texel, yet
// every sample of it is 1.
#include "graphics/gl/gl_device.h"

namespace {

constexpr uint32_t kSampledWhite = 0xFFFFFFFFu;

}  // namespace

bool GlGraphicsDevice::StageZeroMultipliesByOne() const
{
    if (m_keepSamplingWhiteTextures || !m_fixed.textured || !m_fixed.textureModulate) return false;
    const auto texture = m_textures.find(m_boundTextures[0]);
    // A target's pixels are drawn, not written: what the note saw is not what it holds.
    if (texture == m_textures.end() || texture->second.framebuffer != 0) return false;
    const GlTexture& t = texture->second;
    return t.white || (t.uniform && t.uniformTexel == kSampledWhite);
}
