/*
 * Turns a BMP file in memory into a bitmap block in one pass. The header fields are checked first,
 * then the pixel range and the palette are bounded by the file size, and only then is the block
 * allocated and filled row by row. The row loop does no bounds checks of its own and depends on
 * those earlier ones. A refusal returns the still empty result.
 */
#include "graphics/images/bmp_reader.h"

#include <cstring>

#include "graphics/images/bitmap.h"
#include "graphics/images/decoded_image.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoSize = 40;

// Assembles bytes low first, so neither the alignment of the data nor the host's byte order
// matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void PutU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

}  // namespace

BmpBlock Bmp_Read(const uint8_t* file, size_t size)
{
    BmpBlock out;
    // The minimum of 54 bytes covers each fixed header field read below.
    if (!file || size < kFileHeaderSize + kMinInfoSize || file[0] != 'B' || file[1] != 'M') return out;
    const uint8_t* info = file + kFileHeaderSize;
    const uint32_t pixelOffset = U32(file + 10);
    const uint32_t infoSize = U32(info);
    const int32_t width = int32_t(U32(info + 4));
    const int32_t rawHeight = int32_t(U32(info + 8));
    const uint16_t bitCount = U16(info + 14);
    const uint32_t compression = U32(info + 16);
    const uint32_t coloursUsed = U32(info + 32);
    const bool indexed = bitCount == 1 || bitCount == 4 || bitCount == 8;
    // INT32_MIN is refused because negating it for a top-down image would overflow.
    if (infoSize < kMinInfoSize || compression != 0 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN ||
        !(indexed || bitCount == 16 || bitCount == 24 || bitCount == 32))
        return out;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (uint64_t(width) * uint64_t(height) > kMaxDecodedPixels) return out;

    // Rows in the file are padded to 4 bytes.
    const uint64_t fileStride = (uint64_t(width) * bitCount + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap. A 24-bit row of 3 pixels
    // uses 9 bytes but takes 12 in the file.
    if (pixelOffset > size || fileStride * uint64_t(height) > size - pixelOffset) return out;
    const uint64_t paletteStart = kFileHeaderSize + uint64_t(infoSize);
    uint64_t paletteEntries = 0;
    if (indexed) {
        paletteEntries = coloursUsed != 0 && coloursUsed < (1u << bitCount) ? coloursUsed : (1u << bitCount);
        // Only as much palette as lies before the pixels counts.
        const uint64_t room = pixelOffset > paletteStart ? (pixelOffset - paletteStart) / 4 : 0;
        // Keeps palette reads ahead of the pixels and so inside the file: pixels at 70 with a
        // palette at 54 leave 4 entries.
        if (paletteEntries > room) paletteEntries = room;
    }

    const bool expanded = indexed || bitCount == 16;
    const int format = expanded ? kBitmap32Bit : Bitmap_FormatFromBitCount(bitCount);
    const size_t stride = size_t(Bitmap_StrideFor(width, format));
    out.block.assign(kBitmapHeaderSize + stride * size_t(height), 0);
    uint8_t* block = out.block.data();
    // The copied header still describes the file, so the offset, height and bit count are
    // overwritten to match the new rows.
    std::memcpy(block, file + 2, kBitmapHeaderSize);
    PutU32(block + kBitmapPixelOffsetField, uint32_t(kBitmapHeaderSize));
    PutU32(block + kBitmapHeightField, uint32_t(height));
    block[kBitmapBitCountField] = uint8_t(expanded ? 32 : bitCount);
    block[kBitmapBitCountField + 1] = 0;

    for (int32_t row = 0; row < height; ++row) {
        // Bottom-up files are turned over: with 3 rows, output row 0 reads file row 2.
        const int32_t fileRow = topDown ? row : height - 1 - row;
        const uint8_t* source = file + pixelOffset + uint64_t(fileRow) * fileStride;
        uint8_t* target = block + kBitmapHeaderSize + size_t(row) * stride;
        if (!expanded) {
            // Copies the unpadded length, leaving the file's padding behind.
            std::memcpy(target, source, stride);
            continue;
        }
        if (bitCount == 16) {
            // 5-5-5 with the top bit unused.
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t v = uint32_t(source[2 * x] | source[2 * x + 1] << 8);
                uint8_t* pixel = target + size_t(x) * 4;
                // Scales 0 to 31 onto 0 to 255, rounding down: 16 gives 131 and 31 gives 255.
                pixel[0] = uint8_t((v & 31) * 255 / 31);
                pixel[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
                pixel[2] = uint8_t(((v >> 10) & 31) * 255 / 31);
                pixel[3] = 255;
            }
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t bitPosition = uint32_t(x) * bitCount;
            // The leftmost pixel is in the highest bits. At 4 bits, x = 3 starts at bit 12: byte
            // 1, shift 0, the low half.
            const uint32_t index = uint32_t(source[bitPosition / 8] >> (8 - bitCount - bitPosition % 8)) &
                                   ((1u << bitCount) - 1);
            uint8_t* pixel = target + size_t(x) * 4;
            // Copies three bytes of the four-byte entry; an index past the palette leaves the
            // zeros from the allocation.
            if (index < paletteEntries) std::memcpy(pixel, file + paletteStart + uint64_t(index) * 4, 3);
            pixel[3] = 255;
        }
    }
    out.width = width;
    out.height = height;
    out.format = format;
    return out;
}
