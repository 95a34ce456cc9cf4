// Draws that blending cannot change. With the source's alpha and its complement as the factors, a
// fragment of alpha 1 is written as it is: the destination is multiplied by 0. A software renderer
// still reads every destination pixel and works the blend out, which costs several times the draw
// itself on a frame of large shapes (a level's filled circles); drawn with blending off, the same
// pixels come out. A fragment of the device's own program has alpha 1 when every vertex's colour
// has alpha 255 (the colour is interpolated between equal values, or flat) and the texture it
// samples, if any, has alpha 255 in every texel of its one level (filtering between such texels,
// or reaching past the edge by repeat or clamp, gives 1 again). Lighting and fog leave the alpha
// alone; an alpha test discards the same fragments either way.
#include <cstring>

#include "graphics/gl/gl_device.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

// Textures are read for their opacity as they are written only up to this many texels: the white
// texture the shapes draw with and other small ones; a larger texture is taken as not opaque.
constexpr int64_t kMostTexelsReadForOpacity = 64 * 64;
constexpr uint32_t kOpaqueAlpha = 0xFFu;

// The colour element of a layout (4 bytes, alpha last), or null.
const VertexElement* ColourElement(const DeviceVertexLayout& layout)
{
    const int32_t location = VertexAttribute_Location(VertexUsage::Colour, 0);
    for (int32_t i = 0; i < layout.count; ++i)
        if (layout.elements[i].location == location) return layout.elements[i].type == kVertexColour ? &layout.elements[i] : nullptr;
    return nullptr;
}

}  // namespace

void GlGraphicsDevice::NoteTextureWrite(GlTexture& t, int32_t level, int32_t x, int32_t y, int32_t width,
                                        int32_t height, const uint8_t* pixels, size_t pitch)
{
    const bool whole = level == 0 && x == 0 && y == 0 && width == t.width && height == t.height;
    // A part written into a texture not known opaque leaves the rest unknown.
    if (t.format != TextureFormat::Argb8888 || t.levels != 1 || t.framebuffer != 0 ||
        int64_t(width) * height > kMostTexelsReadForOpacity || (!whole && !t.opaque)) {
        t.opaque = false;
        return;
    }
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* texel = pixels + size_t(row) * pitch;
        for (int32_t column = 0; column < width; ++column, texel += 4) {
            uint32_t value = 0;
            std::memcpy(&value, texel, sizeof(value));
            if (value >> 24 != kOpaqueAlpha) {
                t.opaque = false;
                return;
            }
        }
    }
    t.opaque = true;
}

bool GlGraphicsDevice::BlendingKeepsOnlyOpaqueSource() const
{
    if (!m_states[kRsAlphaBlending] || m_userRecord || m_keepBlendingForOpaqueDraws) return false;
    GLenum source = GL_ONE, destination = GL_ZERO;
    BlendFactors(source, destination);
    if (source != GL_SRC_ALPHA || destination != GL_ONE_MINUS_SRC_ALPHA) return false;
    // Only the first target takes the program's colour; a float target may hold values that
    // times 0 are not 0.
    for (int32_t slot = 1; slot < kGlTargetSlots; ++slot)
        if (m_targets[slot] != 0) return false;
    if (m_targets[0] != 0) {
        const auto target = m_textures.find(m_targets[0]);
        if (target == m_textures.end() ||
            (target->second.format != TextureFormat::Argb8888 && target->second.format != TextureFormat::Xrgb8888))
            return false;
    }
    if (!m_fixed.textured) return true;
    const auto texture = m_textures.find(m_boundTextures[0]);
    return texture != m_textures.end() && texture->second.opaque;
}

bool GlGraphicsDevice::VerticesOpaque(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const
{
    const VertexElement* colour = ColourElement(layout);
    if (!colour || count < 1) return false;
    const uint8_t* alpha = static_cast<const uint8_t*>(vertices) + colour->offset + 3;
    for (int32_t i = 0; i < count; ++i, alpha += layout.stride)
        if (*alpha != kOpaqueAlpha) return false;
    return true;
}

bool GlGraphicsDevice::DrawWithoutBlending()
{
    GS_GL(glDisable(GL_BLEND));
    ++m_unblendedOpaqueDraws;
    return true;
}

bool GlGraphicsDevice::OpaqueDrawWithoutBlending(const void* vertices, const DeviceVertexLayout& layout, int32_t count)
{
    return BlendingKeepsOnlyOpaqueSource() && VerticesOpaque(vertices, layout, count) && DrawWithoutBlending();
}

bool GlGraphicsDevice::MarkedOpaqueDrawWithoutBlending(const DeviceVertexLayout& layout)
{
    return m_verticesMarkedOpaque && ColourElement(layout) && BlendingKeepsOnlyOpaqueSource() && DrawWithoutBlending();
}

void GlGraphicsDevice::BlendBackAfterOpaqueDraw(bool unblended)
{
    if (unblended) GS_GL(glEnable(GL_BLEND));
}
