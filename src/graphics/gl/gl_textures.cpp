// The GL device's texture storage: one GL texture per device texture (its GL name is the number
// handed out, until a clear trades a render target's storage with the back buffer's: GlName),
// formats mapped to GL's, and the stage bindings the built-in program samples.
#include <cstring>
#include <vector>

#include "graphics/gl/gl_device.h"

namespace {

// S3TC formats, offered by GL_EXT_texture_compression_s3tc (not part of the core headers).
constexpr GLenum kCompressedDxt1 = 0x83F1;
constexpr GLenum kCompressedDxt3 = 0x83F2;
constexpr GLenum kCompressedDxt5 = 0x83F3;
// From this size up, a released texture's storage is let go at once (see ReleaseTexture).
constexpr size_t kLargeTextureBytes = size_t(1) << 20;

struct GlFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
};

// 32-bit colour takes GL's unsized RGBA, which lets the driver store texels in the order they are
// given in (blue, green, red, alpha in memory): the order of the window's pixels on Mesa's software
// renderer, so a present of the back buffer or of a texture and a read-back are straight copies of
// rows there (stored red first, as a sized RGBA8 is, the present drew a quad over the window that
// swapped every pixel's channels). What the texels hold and how they are sampled and blended is the
// same either way.
GlFormat GlFormatOf(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Argb8888: return {GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case TextureFormat::Xrgb8888: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case TextureFormat::Argb4444: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case TextureFormat::Rgb565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case TextureFormat::Argb1555: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case TextureFormat::Dxt1: return {kCompressedDxt1, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::Dxt3: return {kCompressedDxt3, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::Dxt5: return {kCompressedDxt5, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::R16F: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case TextureFormat::R32F: return {GL_R32F, GL_RED, GL_FLOAT};
    case TextureFormat::Depth32: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
    case TextureFormat::Depth24Stencil8: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case TextureFormat::GreyAlpha88: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case TextureFormat::None: break;
    }
    return {};
}

int32_t LevelSide(int32_t side, int32_t level) { return side >> level > 0 ? side >> level : 1; }

}  // namespace

void GlGraphicsDevice::ReadTextureLimits()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    m_maxTextureSize = size;
    GLint subpixelBits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
    m_subpixelBits = subpixelBits;
    m_takesS3tc = false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0) m_takesS3tc = true;
    }
}

uint32_t GlGraphicsDevice::CreateTexture(int32_t width, int32_t height, int32_t levels, TextureFormat format,
                                         bool renderTarget)
{
    MakeHeldDraws();
    if (!m_initialised || width < 1 || height < 1 || levels < 1 || width > m_maxTextureSize ||
        height > m_maxTextureSize || (TextureFormat_IsCompressed(format) && !m_takesS3tc))
        return 0;
    const GlFormat gl = GlFormatOf(format);
    if (gl.internalFormat == 0) return 0;
    // A texture whose storage went to the back buffer keeps its number while GL may hand out its
    // old name again once the back buffer lets that storage go: such a name is passed over.
    GLuint texture = 0;
    std::vector<GLuint> passed;
    for (;;) {
        GS_GL(glGenTextures(1, &texture));
        if (texture == 0 || m_textures.find(texture) == m_textures.end()) break;
        passed.push_back(texture);
    }
    if (!passed.empty()) GS_GL(glDeleteTextures(GLsizei(passed.size()), passed.data()));
    GS_GL(glBindTexture(GL_TEXTURE_2D, texture));
    GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1));
    // One-channel formats read as (red, 1, 1, 1), and a format without alpha as opaque.
    if (format == TextureFormat::R16F || format == TextureFormat::R32F) {
        GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE));
        GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE));
    }
    // Grey and alpha read as (grey, grey, grey, alpha).
    if (format == TextureFormat::GreyAlpha88) {
        GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED));
        GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED));
        GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_GREEN));
    }
    GS_GL(glBindTexture(GL_TEXTURE_2D, GlName(m_boundTextures[0])));
    m_textures[texture] = GlTexture{width, height, levels, format, false, 0, {}};
    m_textures[texture].name = texture;
    NewContentKey(texture);
    if (renderTarget && !MakeRenderTarget(texture, m_textures[texture])) {
        ReleaseTexture(texture);
        return 0;
    }
    return texture;
}

// Level 0 from `level0` (tightly packed rows) when given, so its storage is written once.
void GlGraphicsDevice::AllocateTexture(uint32_t, GlTexture& t, const uint8_t* level0)
{
    LetDriverDropDeletedStorage();
    const GlFormat gl = GlFormatOf(t.format);
    GS_GL(glBindTexture(GL_TEXTURE_2D, t.name));
    GS_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    for (int32_t level = 0; level < t.levels; ++level)
        GS_GL(glTexImage2D(GL_TEXTURE_2D, level, GLint(gl.internalFormat), LevelSide(t.width, level),
                           LevelSide(t.height, level), 0, gl.format, gl.type, level == 0 ? level0 : nullptr));
    GS_GL(glBindTexture(GL_TEXTURE_2D, GlName(m_boundTextures[0])));
    t.allocated = true;
}

bool GlGraphicsDevice::WriteTexture(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t width,
                                    int32_t height, const uint8_t* pixels, size_t pitch)
{
    MakeHeldDraws();
    const auto found = m_textures.find(texture);
    if (!m_initialised || found == m_textures.end() || !pixels) return false;
    GlTexture& t = found->second;
    if (level < 0 || level >= t.levels || TextureFormat_IsDepth(t.format)) return false;
    NewContentKey(texture);
    MakeWaitingWholeCopy();
    if (texture == m_pendingCopy) MakePendingCopy();
    // A drawing still under way would land over what is written here.
    FinishDrawnInThisRound(t.drawnInRound);
    const int32_t levelWidth = LevelSide(t.width, level), levelHeight = LevelSide(t.height, level);
    if (x < 0 || y < 0 || width < 1 || height < 1 || width > levelWidth - x || height > levelHeight - y ||
        pitch < TextureFormat_RowBytes(t.format, width))
        return false;
    if (!t.allocated) {
        const bool wholeLevel0 = level == 0 && x == 0 && y == 0 && width == levelWidth && height == levelHeight &&
                                 !TextureFormat_IsCompressed(t.format) && pitch == TextureFormat_RowBytes(t.format, width);
        AllocateTexture(texture, t, wholeLevel0 ? pixels : nullptr);
        if (wholeLevel0) {
            NoteTextureWrite(t, level, x, y, width, height, pixels, pitch);
            return true;
        }
    }
    const GlFormat gl = GlFormatOf(t.format);
    GS_GL(glBindTexture(GL_TEXTURE_2D, t.name));
    GS_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    bool written = true;
    if (TextureFormat_IsCompressed(t.format)) {
        // Whole blocks only, except where the rectangle reaches the level's edge.
        const bool blockAligned = x % 4 == 0 && y % 4 == 0 && (width % 4 == 0 || x + width == levelWidth) &&
                                  (height % 4 == 0 || y + height == levelHeight);
        if (blockAligned) {
            const size_t rowBytes = TextureFormat_RowBytes(t.format, width);
            const int32_t rows = TextureFormat_Rows(t.format, height);
            std::vector<uint8_t> packed(rowBytes * size_t(rows));
            for (int32_t row = 0; row < rows; ++row)
                std::memcpy(packed.data() + size_t(row) * rowBytes, pixels + size_t(row) * pitch, rowBytes);
            GS_GL(glCompressedTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, gl.internalFormat,
                                            GLsizei(packed.size()), packed.data()));
        }
        written = blockAligned;
    } else {
        const size_t pixelBytes = size_t(TextureFormat_PixelBytes(t.format));
        written = pitch % pixelBytes == 0;
        if (written) {
            GS_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / pixelBytes)));
            GS_GL(glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, gl.format, gl.type, pixels));
            GS_GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
        }
    }
    GS_GL(glBindTexture(GL_TEXTURE_2D, GlName(m_boundTextures[0])));
    if (written) NoteTextureWrite(t, level, x, y, width, height, pixels, pitch);
    else t.opaque = t.white = t.uniform = false;
    return written;
}

void GlGraphicsDevice::ReleaseTexture(uint32_t texture)
{
    MakeHeldDraws();
    const auto found = m_textures.find(texture);
    if (!m_initialised || found == m_textures.end()) return;
    MakeWaitingWholeCopy();
    if (texture == m_pendingCopy) MakePendingCopy();
    FreeRenderTarget(texture, found->second);
    GLuint name = found->second.name;
    const size_t bytes = TextureFormat_ImageBytes(found->second.format, found->second.width, found->second.height);
    GS_GL(glDeleteTextures(1, &name));
    m_textures.erase(found);
    // The software renderer keeps a deleted texture's storage until the frames it is still drawing
    // are done, and a large one (a window-size surface, a page) would be held beside what is made
    // next, a room's new pages or surfaces: the drawing under way is waited for, so it goes now
    // unless the driver's earlier frames hold it too (gl_deleted_storage.cpp).
    if (bytes >= kLargeTextureBytes) {
        m_largeStorageDeleted = true;
        GS_GL(glFinish());
        ++m_drawRound;
        MarkTargetsDrawn();
        ++m_releasesWaitedFor;
    }
    // GL unbinds a deleted texture from every unit.
    for (uint32_t& bound : m_boundTextures)
        if (bound == texture) bound = 0;
    m_fixed.textured = m_boundTextures[0] != 0;
}

void GlGraphicsDevice::ReleaseAllTextures()
{
    m_pendingCopy = 0;
    m_wholeCopy = {};
    m_coveredDraw.waiting = false;
    m_surfaceHold.target = 0;
    for (auto& [name, texture] : m_textures) {
        FreeRenderTarget(name, texture);
        const GLuint id = texture.name;
        GS_GL(glDeleteTextures(1, &id));
    }
    m_textures.clear();
    for (uint32_t& bound : m_boundTextures) bound = 0;
    m_fixed.textured = false;
}

void GlGraphicsDevice::BindTexture(int32_t stage, uint32_t texture)
{
    if (!m_initialised || stage < 0 || stage >= kSamplerStageCount) return;
    if (texture != 0) {
        const auto found = m_textures.find(texture);
        if (found == m_textures.end()) texture = 0;
        else if (!found->second.allocated) AllocateTexture(texture, found->second, nullptr);
    }
    if (m_boundTextures[stage] == texture) return;
    m_boundTextures[stage] = texture;
    if (stage != 0) GS_GL(glActiveTexture(GL_TEXTURE0 + GLenum(stage)));
    GS_GL(glBindTexture(GL_TEXTURE_2D, GlName(texture)));
    if (stage != 0) GS_GL(glActiveTexture(GL_TEXTURE0));
    if (stage == 0) m_fixed.textured = texture != 0;
}

GLuint GlGraphicsDevice::GlName(uint32_t texture) const
{
    const auto found = m_textures.find(texture);
    return found != m_textures.end() ? found->second.name : 0;
}

void GlGraphicsDevice::SetTextureStageBlend(bool modulate)
{
    if (m_initialised) m_fixed.textureModulate = modulate;
}
