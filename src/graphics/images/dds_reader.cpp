/*
 * Reads DDS files and expands DXT blocks, as two independent steps. Dds_Read checks the header,
 * adds up the bytes its mip levels need and copies them in their stored form. Dxt_Decode later
 * takes the blocks of one level, builds a small colour table per block and looks up each pixel in
 * it. It is given no length, so the caller must supply all the blocks the size calls for.
 */
#include "graphics/images/dds_reader.h"

#include "graphics/images/decoded_image.h"

namespace {

constexpr size_t kHeaderSize = 128;   // magic and header
constexpr uint32_t kFourCcFlag = 0x4;
constexpr uint32_t kRgbFlag = 0x40;
constexpr uint32_t kMipCountFlag = 0x20000;

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Reads the text the way the header field is read, so the comparison holds on any byte order.
uint32_t FourCc(const char (&text)[5]) { return ReadU32(reinterpret_cast<const uint8_t*>(text)); }

// Needs the whole header in memory, as the fields are read at fixed offsets without a size.
TextureFormat FormatOf(const uint8_t* header)
{
    const uint32_t flags = ReadU32(header + 80);
    // A four-character code takes precedence: an unknown one gives None without a look at the
    // colour masks.
    if (flags & kFourCcFlag) {
        const uint32_t code = ReadU32(header + 84);
        if (code == FourCc("DXT1")) return TextureFormat::Dxt1;
        // The two codes share one block layout, as do DXT4 and DXT5 below.
        if (code == FourCc("DXT2") || code == FourCc("DXT3")) return TextureFormat::Dxt3;
        if (code == FourCc("DXT4") || code == FourCc("DXT5")) return TextureFormat::Dxt5;
        return TextureFormat::None;
    }
    const bool argb = (flags & kRgbFlag) && ReadU32(header + 88) == 32 && ReadU32(header + 92) == 0x00FF0000 &&
                      ReadU32(header + 96) == 0x0000FF00 && ReadU32(header + 100) == 0x000000FF;
    if (!argb) return TextureFormat::None;
    // The alpha mask does not cause a refusal; anything but the full top byte is taken as having
    // no alpha.
    return ReadU32(header + 104) == 0xFF000000 ? TextureFormat::Argb8888 : TextureFormat::Xrgb8888;
}

// The four colours of a DXT colour block; `threeColour` blocks (DXT1 with colour0 <= colour1)
// have a transparent fourth entry.
void BlockColours(const uint8_t* block, bool allowThreeColour, uint32_t (&out)[4])
{
    const uint32_t c0 = uint32_t(block[0] | block[1] << 8), c1 = uint32_t(block[2] | block[3] << 8);
    uint32_t r[4], g[4], b[4];
    r[0] = (c0 >> 11) * 255 / 31;
    g[0] = ((c0 >> 5) & 63) * 255 / 63;
    b[0] = (c0 & 31) * 255 / 31;
    r[1] = (c1 >> 11) * 255 / 31;
    g[1] = ((c1 >> 5) & 63) * 255 / 63;
    b[1] = (c1 & 31) * 255 / 31;
    // The order of the raw 16-bit end points selects the mode. DXT3 and DXT5 pass false and get
    // four opaque colours whatever the order.
    const bool threeColour = allowThreeColour && c0 <= c1;
    if (threeColour) {
        r[2] = (r[0] + r[1]) / 2;
        g[2] = (g[0] + g[1]) / 2;
        b[2] = (b[0] + b[1]) / 2;
        r[3] = g[3] = b[3] = 0;
    } else {
        // Entries 2 and 3 lie a third and two thirds of the way: 255 and 0 give 170 and 85.
        r[2] = (2 * r[0] + r[1]) / 3;
        g[2] = (2 * g[0] + g[1]) / 3;
        b[2] = (2 * b[0] + b[1]) / 3;
        r[3] = (r[0] + 2 * r[1]) / 3;
        g[3] = (g[0] + 2 * g[1]) / 3;
        b[3] = (b[0] + 2 * b[1]) / 3;
    }
    for (int i = 0; i < 4; ++i) out[i] = DecodedPixel(r[i], g[i], b[i], threeColour && i == 3 ? 0 : 255);
}

// The sixteen alphas of a DXT5 alpha block.
void InterpolatedAlphas(const uint8_t* block, uint32_t (&out)[16])
{
    uint32_t table[8];
    table[0] = block[0];
    table[1] = block[1];
    // The order of the end points selects the table: six steps between them, or four steps plus
    // fixed 0 and 255. End points 255 and 0 give 218 as entry 2; 0 and 255 give 51.
    if (table[0] > table[1]) {
        for (uint32_t i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * table[0] + i * table[1]) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) table[i + 1] = ((5 - i) * table[0] + i * table[1]) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    uint64_t bits = 0;
    // The sixteen 3-bit indices cross byte borders (the third takes bits 6 to 8), so the six bytes
    // are joined first.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i] = table[(bits >> (3 * i)) & 7];
}

}  // namespace

bool Dds_IsDds(const uint8_t* data, size_t size)
{
    return data != nullptr && size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ';
}

DdsImage Dds_Read(const uint8_t* data, size_t size)
{
    if (!Dds_IsDds(data, size) || size < kHeaderSize || ReadU32(data + 4) != 124) return {};
    const uint32_t height = ReadU32(data + 12), width = ReadU32(data + 16);
    const uint32_t levelField = (ReadU32(data + 8) & kMipCountFlag) ? ReadU32(data + 28) : 1;
    const TextureFormat format = FormatOf(data);
    // Limiting the sides here also makes the later casts to int32_t exact.
    if (format == TextureFormat::None || width == 0 || height == 0 || width > 8192 || height > 8192 ||
        uint64_t(width) * height > kMaxDecodedPixels)
        return {};
    // A full chain ends at 1 x 1: at most 14 levels for 8,192.
    const int32_t levels = levelField == 0 ? 1 : levelField > 14 ? 14 : int32_t(levelField);
    size_t total = 0;
    int32_t kept = 0;
    for (int32_t level = 0; level < levels; ++level) {
        // Halved sides are held at 1, so 8 x 2 runs 8 x 2, 4 x 1, 2 x 1, 1 x 1. The loop stops
        // there with kept = 4 even when the header claims more levels.
        const int32_t w = int32_t(width) >> level, h = int32_t(height) >> level;
        total += TextureFormat_ImageBytes(format, w > 0 ? w : 1, h > 0 ? h : 1);
        ++kept;
        if (w <= 1 && h <= 1) break;
    }
    // The size is known to be at least the header's, so this cannot wrap. Bytes after the last
    // level are left out.
    if (size - kHeaderSize < total) return {};
    DdsImage image;
    image.width = int32_t(width);
    image.height = int32_t(height);
    image.levels = kept;
    image.format = format;
    image.data.assign(data + kHeaderSize, data + kHeaderSize + total);
    return image;
}

std::vector<uint32_t> Dxt_Decode(TextureFormat format, const uint8_t* blocks, int32_t width, int32_t height)
{
    if (!TextureFormat_IsCompressed(format) || blocks == nullptr || width < 1 || height < 1) return {};
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    const int32_t blockBytes = TextureFormat_BlockBytes(format);
    // Rounds up, so a 5 x 5 image takes 2 x 2 blocks.
    const int32_t across = (width + 3) / 4, down = (height + 3) / 4;
    for (int32_t by = 0; by < down; ++by) {
        for (int32_t bx = 0; bx < across; ++bx) {
            const uint8_t* block = blocks + (size_t(by) * size_t(across) + size_t(bx)) * size_t(blockBytes);
            // DXT3 and DXT5 blocks put 8 bytes of alpha ahead of the colours.
            const uint8_t* colourBlock = format == TextureFormat::Dxt1 ? block : block + 8;
            uint32_t colours[4];
            BlockColours(colourBlock, format == TextureFormat::Dxt1, colours);
            uint32_t alphas[16];
            if (format == TextureFormat::Dxt5) InterpolatedAlphas(block, alphas);
            const uint32_t indices = ReadU32(colourBlock + 4);
            for (int32_t i = 0; i < 16; ++i) {
                const int32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks at the right and bottom edges may reach past the image; those pixels are
                // dropped.
                if (x >= width || y >= height) continue;
                uint32_t pixel = colours[(indices >> (2 * i)) & 3];
                if (format == TextureFormat::Dxt3) {
                    // Two pixels share a byte, low half first. Multiplying by 17 spreads 0 to 15
                    // over 0 to 255: 8 gives 136.
                    const uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
                    pixel = (pixel & 0x00FFFFFF) | (nibble * 17) << 24;
                } else if (format == TextureFormat::Dxt5) {
                    pixel = (pixel & 0x00FFFFFF) | alphas[i] << 24;
                }
                pixels[size_t(y) * size_t(width) + size_t(x)] = pixel;
            }
        }
    }
    return pixels;
}
