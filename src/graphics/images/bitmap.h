#pragma once
// A bitmap of one of seven pixel formats whose pixels live in a block laid out like a BMP file image
// (without the two signature bytes): the exchange format between loaders, capture and 32-bit bitmaps.
// Rows are stored top-down with no padding.
#include <cstddef>
#include <cstdint>
#include <vector>

class CByteStream;

enum BitmapFormat : int {
    kBitmap1Bit = 1,
    kBitmap4Bit = 2,
    kBitmap8Bit = 3,
    kBitmap15Bit = 4,
    kBitmap16Bit = 5,
    kBitmap24Bit = 6,
    kBitmap32Bit = 7,
};

// Offsets of the header fields in a bitmap block.
inline constexpr size_t kBitmapPixelOffsetField = 8;
inline constexpr size_t kBitmapInfoSizeField = 12;
inline constexpr size_t kBitmapWidthField = 16;
inline constexpr size_t kBitmapHeightField = 20;
inline constexpr size_t kBitmapPlanesField = 24;
inline constexpr size_t kBitmapBitCountField = 26;
inline constexpr size_t kBitmapHeaderSize = 52;

int Bitmap_StrideFor(int width, int format);
int Bitmap_FormatFromBitCount(int bitCount);
// A block of a 32-bit image: the header of a block made in memory, then the pixels copied after it.
std::vector<uint8_t> Bitmap_MakeBlock32(const uint32_t* pixels, int width, int height);

class TBitmap {
public:
    void SetWidth(int width);
    int GetWidth() const { return m_width; }
    void SetHeight(int height);
    int GetHeight() const { return m_height; }
    void SetFormat(int format);
    int GetFormat() const { return m_format; }
    int GetStride() const { return m_stride; }
    int GetFlags() const { return 0; }

    // The first call allocates a zeroed block for the current size and format; later size or format
    // changes do not reallocate it. Reports the address of `row` and the stride; returns row 0.
    uint8_t* Lock(int row, uint8_t*& rowPointer, int& stride);
    void Unlock(const uint8_t*) {}

    // Becomes a copy of the other bitmap: size, format, stride and a copy of its block.
    void Assign(const TBitmap& other);
    void Clear();
    // Takes a block made in memory: pixels at its pixel offset, size from its header, 32 bits per pixel.
    // A block too small for its header or pixels is refused and leaves the bitmap cleared.
    bool Attach(std::vector<uint8_t> block);
    // Reads two bytes at the stream's position; when they are "BM", the whole stream (from its start)
    // is taken as a BMP file (Bmp_Read). True when the bitmap now holds it; a file that cannot be
    // read leaves the bitmap cleared and 0 x 0.
    bool LoadFromStream(CByteStream& stream);
    bool ReadBmp(const uint8_t* file, size_t size);

    bool HasBlock() const { return !m_block.empty(); }
    size_t BlockSize() const { return m_block.size(); }
    // Bytes from the first pixel to the end of the block (0 without a block).
    size_t PixelBytes() const { return m_block.empty() ? 0 : m_block.size() - m_pixelOffset; }
    // Whether the block holds every row of the current size and format (a block is never reallocated
    // when the size grows after the first Lock).
    bool HoldsAllRows(size_t bytesPerPixel) const
    {
        if (m_width <= 0 || m_height <= 0)
            return true;
        return uint64_t(m_stride) * uint64_t(m_height - 1) + uint64_t(m_width) * bytesPerPixel <= PixelBytes();
    }

private:
    std::vector<uint8_t> m_block;
    size_t m_pixelOffset = kBitmapHeaderSize;
    int m_format = kBitmap32Bit;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};
