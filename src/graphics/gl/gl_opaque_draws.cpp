// Draws that blending cannot change. With the source's alpha and its complement as the factors, a
// fragment of alpha 1 is written as it is: the destination is multiplied by 0. A software renderer
// still reads every destination pixel and works the blend out, which costs several times the draw
// itself on a frame of large shapes (a level's filled circles); drawn with blending off, the same
// pixels come out. A fragment of the device's own program has alpha 1 when every vertex's colour
// has alpha 255 (the colour is interpolated between equal values, or flat) and the texture it
// samples, if any, has alpha 255 in every texel of its one level (filtering between such texels,
// or reaching past the edge by repeat or clamp, gives 1 again). Lighting and fog leave the alpha
// alone; an alpha test discards the same fragments either way. A game's program gives alpha 1 when
// its text sets its one output, last thing in main, to a vec4 whose alpha is the literal 1.0.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/gl/gl_device.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"

namespace {

// Textures are read for their opacity as they are written only up to this many texels: the white
// texture the shapes draw with and other small ones; a larger texture is taken as not opaque.
constexpr int64_t kMostTexelsReadForOpacity = 64 * 64;
constexpr uint32_t kOpaqueAlpha = 0xFFu;
constexpr uint32_t kWhiteTexel = 0xFFFFFFFFu;

constexpr uint32_t kOpaqueAlphaBits = 0xFF000000u;

// Formats whose texels are read here for the colour they sample as.
bool TexelsReadAsColour(TextureFormat format)
{
    return format == TextureFormat::Argb8888 || format == TextureFormat::Xrgb8888 || format == TextureFormat::GreyAlpha88;
}

// The colour a texel samples as (0xAARRGGBB): a format without alpha reads as opaque, grey and
// alpha as (grey, grey, grey, alpha).
uint32_t SampledTexel(TextureFormat format, const uint8_t* texel)
{
    if (format == TextureFormat::GreyAlpha88)
        return uint32_t(texel[1]) << 24 | uint32_t(texel[0]) << 16 | uint32_t(texel[0]) << 8 | texel[0];
    uint32_t value = 0;
    std::memcpy(&value, texel, sizeof(value));
    return format == TextureFormat::Xrgb8888 ? value | kOpaqueAlphaBits : value;
}

// The output's name is this word, or the word with a swizzle or member after a dot.
bool NamesOutput(const std::string& word, const std::string& output)
{
    return word == output || (word.size() > output.size() && word.compare(0, output.size(), output) == 0 &&
                              word[output.size()] == '.');
}

}  // namespace

const VertexElement* GlColourElement(const DeviceVertexLayout& layout)
{
    const int32_t location = VertexAttribute_Location(VertexUsage::Colour, 0);
    for (int32_t i = 0; i < layout.count; ++i)
        if (layout.elements[i].location == location) return layout.elements[i].type == kVertexColour ? &layout.elements[i] : nullptr;
    return nullptr;
}

bool ProgramWritesOpaque(const char* fragmentText)
{
    std::vector<std::string> t;
    if (!GlProgramTokens(fragmentText, t)) return false;
    // One output, a vec4; the built-in outputs left alone.
    std::string output;
    for (size_t i = 0; i < t.size(); ++i) {
        // An output placed by layout may not be the first target's.
        if (t[i] == "gl_FragColor" || t[i] == "gl_FragData" || t[i] == "layout") return false;
        if (t[i] != "out") continue;
        if (!output.empty() || i + 3 >= t.size() || t[i + 1] != "vec4" || t[i + 3] != ";") return false;
        output = t[i + 2];
    }
    if (output.empty()) return false;
    // main comes last: its body runs to the text's last word.
    const std::vector<std::string> mainHead = {"void", "main", "(", ")", "{"};
    const auto head = std::search(t.begin(), t.end(), mainHead.begin(), mainHead.end());
    if (head == t.end() || t.back() != "}") return false;
    const size_t body = size_t(head - t.begin()) + mainHead.size() - 1;   // main's "{"
    // The last statement: output = vec4(..., 1.0);
    const size_t end = t.size() - 1;
    if (end < body + 8 || t[end - 1] != ";" || t[end - 2] != ")" || (t[end - 3] != "1.0" && t[end - 3] != "1.") ||
        t[end - 4] != ",")
        return false;
    size_t open = end - 2;
    for (int32_t depth = 0; open > body; --open) {
        if (t[open] == ")") ++depth;
        if (t[open] == "(" && --depth == 0) break;
    }
    if (open < body + 4 || t[open - 1] != "vec4" || t[open - 2] != "=" || t[open - 3] != output) return false;
    const std::string& before = t[open - 4];
    if (before != ";" && before != "{" && before != "}") return false;
    // The statement is main's own, not inside a block, and main cannot leave before it.
    int32_t depth = 0;
    for (size_t i = body; i < open - 3; ++i) {
        if (t[i] == "{") ++depth;
        if (t[i] == "}") --depth;
        if (t[i] == "return") return false;
    }
    if (depth != 1) return false;
    // Nothing else names the output: the declaration and the statement only.
    int32_t named = 0;
    for (const std::string& word : t) named += NamesOutput(word, output);
    return named == 2;
}

void GlGraphicsDevice::NoteTextureWrite(GlTexture& t, int32_t level, int32_t x, int32_t y, int32_t width,
                                        int32_t height, const uint8_t* pixels, size_t pitch)
{
    const bool whole = level == 0 && x == 0 && y == 0 && width == t.width && height == t.height;
    // A part written into a texture not known opaque (or white, or of one colour) leaves the rest unknown.
    const bool small = t.levels == 1 && t.framebuffer == 0 && int64_t(width) * height <= kMostTexelsReadForOpacity;
    const bool readable = small && t.format == TextureFormat::Argb8888;
    const bool colourReadable = small && TexelsReadAsColour(t.format);
    bool opaque = readable && (whole || t.opaque);
    bool white = readable && (whole || t.white);
    bool uniform = colourReadable && (whole || t.uniform);
    uint32_t uniformTexel = whole && colourReadable ? SampledTexel(t.format, pixels) : t.uniformTexel;
    const size_t texelBytes = size_t(TextureFormat_PixelBytes(t.format));
    for (int32_t row = 0; row < height && (opaque || white || uniform); ++row) {
        const uint8_t* texel = pixels + size_t(row) * pitch;
        for (int32_t column = 0; column < width; ++column, texel += texelBytes) {
            if (uniform) uniform = SampledTexel(t.format, texel) == uniformTexel;
            if (!readable) continue;
            uint32_t value = 0;
            std::memcpy(&value, texel, sizeof(value));
            opaque = opaque && value >> 24 == kOpaqueAlpha;
            white = white && value == kWhiteTexel;
        }
    }
    t.opaque = opaque;
    t.white = white;
    t.uniform = uniform;
    t.uniformTexel = uniform ? uniformTexel : 0;
}

bool GlGraphicsDevice::BlendingKeepsOnlyOpaqueSource() const
{
    return !m_keepBlendingForOpaqueDraws && BlendGivesOpaqueSourceAsIs();
}

bool GlGraphicsDevice::BlendGivesOpaqueSourceAsIs() const
{
    if (!m_states[kRsAlphaBlending]) return false;
    GLenum source = GL_ONE, destination = GL_ZERO;
    BlendFactors(source, destination);
    if (source != GL_SRC_ALPHA || destination != GL_ONE_MINUS_SRC_ALPHA) return false;
    return OnlyAnEightBitTargetTakesColour() && ProgramKeepsOpaqueVertices();
}

bool GlGraphicsDevice::ProgramKeepsOpaqueVertices() const
{
    if (m_userRecord) return m_userRecord->writesOpaque;
    if (!m_fixed.textured) return true;
    const auto texture = m_textures.find(m_boundTextures[0]);
    return texture != m_textures.end() && texture->second.opaque;
}

bool GlGraphicsDevice::OnlyAnEightBitTargetTakesColour() const
{
    // Only the first target takes the program's colour; a float target may hold values that
    // times 0 are not 0.
    for (int32_t slot = 1; slot < kGlTargetSlots; ++slot)
        if (m_targets[slot] != 0) return false;
    if (m_targets[0] == 0) return true;
    const auto target = m_textures.find(m_targets[0]);
    return target != m_textures.end() &&
           (target->second.format == TextureFormat::Argb8888 || target->second.format == TextureFormat::Xrgb8888);
}

// The built-in program's alpha is the vertex's, times the texel's while textures modulate the
// colour (lighting and fog keep it); so
// vertices of alpha 0 give fragments of alpha 0, which a source factor of the source's alpha
// turns into nothing added, over a destination kept whole (times one, or times one less that
// alpha). A game's program may give any alpha; depth and stencil may be written by any fragment.
bool GlGraphicsDevice::ClearVerticesLeaveTargetAsIs() const
{
    if (!m_initialised || m_drawClearVertices || m_userRecord || !m_states[kRsAlphaBlending]) return false;
    if (!m_fixed.textureModulate) return false;
    if (m_states[kRsStencilTest] || (m_states[kRsDepthTest] && m_states[kRsDepthWrite])) return false;
    GLenum source = GL_ONE, destination = GL_ZERO;
    BlendFactors(source, destination);
    if (source != GL_SRC_ALPHA || (destination != GL_ONE_MINUS_SRC_ALPHA && destination != GL_ONE)) return false;
    return OnlyAnEightBitTargetTakesColour();
}

bool GlGraphicsDevice::VerticesOpaque(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const
{
    const VertexElement* colour = GlColourElement(layout);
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
    return BlendingKeepsOnlyOpaqueSource() && (m_userRecord || VerticesOpaque(vertices, layout, count)) &&
           DrawWithoutBlending();
}

bool GlGraphicsDevice::VerticesMarkedOpaque(const DeviceVertexLayout& layout) const
{
    return m_verticesMarkedOpaque && GlColourElement(layout);
}

bool GlGraphicsDevice::MarkedOpaqueDrawWithoutBlending(const DeviceVertexLayout& layout)
{
    return BlendingKeepsOnlyOpaqueSource() && (m_userRecord || VerticesMarkedOpaque(layout)) && DrawWithoutBlending();
}

void GlGraphicsDevice::BlendBackAfterOpaqueDraw(bool unblended)
{
    if (unblended) GS_GL(glEnable(GL_BLEND));
}
