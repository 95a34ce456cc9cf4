/*
 * Turns a format kind into a texture format and derives storage sizes from it, by pixel or by 4x4
 * block. A format has a nonzero size in at most one of the two byte tables, and the row, row-count
 * and image sizes are built on that split.
 */
#include "graphics/texture_formats.h"

TextureFormat TextureFormat_OfKind(int32_t kind)
{
    switch (kind) {
    case 0:
    case 6:
    case 21: return TextureFormat::Argb8888;
    case 1: return TextureFormat::Dxt1;
    case 2:
    case 3: return TextureFormat::Dxt3;
    case 4:
    case 5: return TextureFormat::Dxt5;
    case 7: return TextureFormat::Depth32;
    case 8: return TextureFormat::Depth24Stencil8;
    case 9: return TextureFormat::R16F;
    case 10: return TextureFormat::R32F;
    case 11:
    case 26: return TextureFormat::Argb4444;
    case 22: return TextureFormat::Xrgb8888;
    case 23: return TextureFormat::Rgb565;
    case 25: return TextureFormat::Argb1555;
    // None has 0 pixel bytes and 0 block bytes, so an unlisted kind ends up with an image size of
    // 0.
    default: return TextureFormat::None;
    }
}

int32_t TextureFormat_PixelBytes(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Argb4444:
    case TextureFormat::Rgb565:
    case TextureFormat::Argb1555:
    case TextureFormat::R16F:
    case TextureFormat::GreyAlpha88: return 2;
    case TextureFormat::Argb8888:
    case TextureFormat::Xrgb8888:
    case TextureFormat::R32F:
    case TextureFormat::Depth32:
    case TextureFormat::Depth24Stencil8: return 4;
    default: return 0;
    }
}

int32_t TextureFormat_BlockBytes(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Dxt1: return 8;
    case TextureFormat::Dxt3:
    case TextureFormat::Dxt5: return 16;
    default: return 0;
    }
}

bool TextureFormat_IsCompressed(TextureFormat format) { return TextureFormat_BlockBytes(format) != 0; }

bool TextureFormat_IsDepth(TextureFormat format)
{
    return format == TextureFormat::Depth32 || format == TextureFormat::Depth24Stencil8;
}

size_t TextureFormat_RowBytes(TextureFormat format, int32_t width)
{
    if (width < 1) return 0;
    // A partly filled block is stored whole: a Dxt1 row 10 pixels wide takes (10 + 3) / 4 = 3
    // blocks, 24 bytes.
    if (TextureFormat_IsCompressed(format)) return size_t((width + 3) / 4) * size_t(TextureFormat_BlockBytes(format));
    return size_t(width) * size_t(TextureFormat_PixelBytes(format));
}

int32_t TextureFormat_Rows(TextureFormat format, int32_t height)
{
    if (height < 1) return 0;
    return TextureFormat_IsCompressed(format) ? (height + 3) / 4 : height;
}

size_t TextureFormat_ImageBytes(TextureFormat format, int32_t width, int32_t height)
{
    // A side below 1 makes its factor, and so the product, 0. Multiplying as size_t keeps large
    // images from overflowing 32-bit signed arithmetic.
    return TextureFormat_RowBytes(format, width) * size_t(TextureFormat_Rows(format, height));
}
