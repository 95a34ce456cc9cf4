/*
 * Keeps pixels in a memory block with a BMP-like header and converts between that block and the
 * size, format and stride held by TBitmap. A block arrives by Lock, which allocates one on demand,
 * by Attach, which checks and takes a finished one, or by ReadBmp, which decodes a file. Accessors
 * work from the members, not from the header, so each way in has to set them to match its block.
 */
#include "graphics/images/bitmap.h"

#include <cstring>

#include "core/byte_stream.h"
#include "graphics/images/bmp_reader.h"

namespace {

// Writes the low byte first whatever the machine's byte order: 52 is stored as 34 00 00 00 in
// hexadecimal. The caller makes sure that four bytes exist at `at`.
void PutU32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void PutU16(std::vector<uint8_t>& block, size_t at, uint16_t value)
{
    block[at] = uint8_t(value);
    block[at + 1] = uint8_t(value >> 8);
}

uint32_t GetU32(const std::vector<uint8_t>& block, size_t at)
{
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
           uint32_t(block[at + 3]) << 24;
}

}  // namespace

// Rows are not rounded up to four bytes as in a BMP file: 10 pixels at 24 bits take 30 bytes. An
// unknown format number counts as 32-bit.
int Bitmap_StrideFor(int width, int format)
{
    switch (format) {
    case kBitmap1Bit: return width / 8;
    case kBitmap4Bit: return width / 2;
    case kBitmap8Bit: return width;
    case kBitmap15Bit:
    case kBitmap16Bit: return 2 * width;
    case kBitmap24Bit: return 3 * width;
    default: return 4 * width;
    }
}

int Bitmap_FormatFromBitCount(int bitCount)
{
    switch (bitCount) {
    case 1: return kBitmap1Bit;
    case 4: return kBitmap4Bit;
    case 8: return kBitmap8Bit;
    case 15: return kBitmap15Bit;
    case 16: return kBitmap16Bit;
    case 24: return kBitmap24Bit;
    default: return kBitmap32Bit;
    }
}

std::vector<uint8_t> Bitmap_MakeBlock32(const uint32_t* pixels, int width, int height)
{
    // A negative size becomes 0 x 0, which yields a block of just the 52 header bytes; `pixels` is
    // then not read and may be null. A 2 x 3 image takes 24 + 52 = 76 bytes.
    if (width < 0 || height < 0)
        width = height = 0;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<uint8_t> block(bytes + kBitmapHeaderSize, 0);
    PutU32(block, kBitmapPixelOffsetField, uint32_t(kBitmapHeaderSize));
    PutU32(block, kBitmapInfoSizeField, 40);
    PutU32(block, kBitmapWidthField, uint32_t(width));
    PutU32(block, kBitmapHeightField, uint32_t(height));
    PutU16(block, kBitmapPlanesField, 1);
    PutU16(block, kBitmapBitCountField, 32);
    if (bytes > 0)
        std::memcpy(block.data() + kBitmapHeaderSize, pixels, bytes);
    return block;
}

void TBitmap::SetWidth(int width)
{
    m_width = width;
    m_stride = Bitmap_StrideFor(m_width, m_format);
}

void TBitmap::SetHeight(int height)
{
    m_height = height;
    m_stride = Bitmap_StrideFor(m_width, m_format);
}

void TBitmap::SetFormat(int format)
{
    m_format = format;
    m_stride = Bitmap_StrideFor(m_width, m_format);
}

uint8_t* TBitmap::Lock(int row, uint8_t*& rowPointer, int& stride)
{
    // Even an empty size allocates the header, so the next Lock finds a block and keeps it. Only
    // the pixel offset is written there; size and format stay in the members.
    if (m_block.empty()) {
        const size_t rows = m_height > 0 ? size_t(m_height) : 0;
        const size_t rowBytes = m_stride > 0 ? size_t(m_stride) : 0;
        m_block.assign(rowBytes * rows + kBitmapHeaderSize, 0);
        PutU32(m_block, kBitmapPixelOffsetField, uint32_t(kBitmapHeaderSize));
        m_pixelOffset = kBitmapHeaderSize;
    }
    uint8_t* pixels = m_block.data() + m_pixelOffset;
    stride = m_stride;
    // The row is not checked, so the caller keeps it within the block; HoldsAllRows tells whether
    // the current size fits.
    rowPointer = pixels + ptrdiff_t(row) * m_stride;
    return pixels;
}

void TBitmap::Assign(const TBitmap& other)
{
    *this = other;
}

// Size, format and stride stay, so a following Lock allocates a new zeroed block of the same
// shape.
void TBitmap::Clear()
{
    m_block.clear();
    m_block.shrink_to_fit();
    m_pixelOffset = kBitmapHeaderSize;
}

bool TBitmap::Attach(std::vector<uint8_t> block)
{
    Clear();
    if (block.size() < kBitmapHeaderSize)
        return false;
    const uint64_t offset = GetU32(block, kBitmapPixelOffsetField);
    const int32_t width = int32_t(GetU32(block, kBitmapWidthField));
    const int32_t height = int32_t(GetU32(block, kBitmapHeightField));
    // The offset is compared first so that the subtraction cannot wrap, and the 64-bit product
    // cannot overflow for non-negative 32-bit sizes. A 2 x 3 block with its pixels at 52 needs 24
    // bytes: 76 in all pass, 75 are refused.
    if (width < 0 || height < 0 || offset > block.size() ||
        uint64_t(width) * uint64_t(height) * 4 > block.size() - offset)
        return false;
    m_block = std::move(block);
    m_pixelOffset = size_t(offset);
    m_width = width;
    m_height = height;
    m_format = kBitmap32Bit;
    m_stride = 4 * width;
    return true;
}

bool TBitmap::ReadBmp(const uint8_t* file, size_t size)
{
    // Frees the old block before reading, so `file` must not point into this bitmap's own pixels.
    Clear();
    BmpBlock bmp = Bmp_Read(file, size);
    if (bmp.block.empty()) {
        m_format = kBitmap32Bit;
        m_width = m_height = m_stride = 0;
        return false;
    }
    m_block = std::move(bmp.block);
    m_pixelOffset = kBitmapHeaderSize;
    m_format = bmp.format;
    m_width = bmp.width;
    m_height = bmp.height;
    m_stride = Bitmap_StrideFor(m_width, m_format);
    return true;
}

bool TBitmap::LoadFromStream(CByteStream& stream)
{
    uint8_t magic[2] = {};
    // A failed signature check returns before ReadBmp, so the bitmap keeps what it held.
    if (stream.GetPosition() >= stream.GetSize() || stream.Read(magic, 2) != 2 || magic[0] != 'B' || magic[1] != 'M')
        return false;
    return ReadBmp(stream.GetBuffer(), size_t(stream.GetSize()));
}
