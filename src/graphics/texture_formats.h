#pragma once
// How a texture's pixels are laid out. Textures are asked for by format kind, the runner's own
// numbering: 0 the image's own format (32-bit for decoded images), 1..5 DXT1..DXT5, 6 32-bit ARGB,
// 7 32-bit depth, 8 24-bit depth with 8-bit stencil, 9 16-bit float red, 10 32-bit float red,
// 11 16-bit ARGB 4-4-4-4; any other kind is a device format number, of which 21 (32-bit ARGB),
// 22 (32-bit RGB), 23 (16-bit RGB 5-6-5), 25 (16-bit ARGB 1-5-5-5) and 26 (16-bit ARGB 4-4-4-4) are
// known. Pixels are little-endian words with alpha (or the unused bits) on top, so a 32-bit ARGB
// pixel lies in memory as blue, green, red, alpha.
#include <cstddef>
#include <cstdint>

enum class TextureFormat : uint8_t {
    None,   // a kind no device offers
    Argb8888,
    Xrgb8888,
    Argb4444,
    Rgb565,
    Argb1555,
    Dxt1,
    Dxt3,
    Dxt5,
    R16F,
    R32F,
    Depth32,
    Depth24Stencil8,
    // Device storage only, never asked for by kind: a grey picture's grey level and alpha, two bytes
    // a pixel, read as (grey, grey, grey, alpha). Written as two bytes a pixel in that order.
    GreyAlpha88,
};

enum TextureKind : int32_t {
    kTextureKindImage = 0,
    kTextureKindDxt1 = 1,
    kTextureKindDxt5 = 5,
    kTextureKindArgb = 6,
    kTextureKindArgb4444 = 11,
};

TextureFormat TextureFormat_OfKind(int32_t kind);
// Bytes of one pixel; for the block-compressed formats 0.
int32_t TextureFormat_PixelBytes(TextureFormat format);
// Bytes of one 4x4 block of a block-compressed format (8 or 16); 0 for the others.
int32_t TextureFormat_BlockBytes(TextureFormat format);
bool TextureFormat_IsCompressed(TextureFormat format);
bool TextureFormat_IsDepth(TextureFormat format);
// Bytes of one row of pixels, or of one row of 4x4 blocks, of that width.
size_t TextureFormat_RowBytes(TextureFormat format, int32_t width);
// Rows of `RowBytes` in an image of that height (a row of blocks covers 4 pixel rows).
int32_t TextureFormat_Rows(TextureFormat format, int32_t height);
// Bytes of an image of that size.
size_t TextureFormat_ImageBytes(TextureFormat format, int32_t width, int32_t height);
