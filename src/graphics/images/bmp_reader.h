#pragma once
// BMP files held in memory into the bitmap block of a TBitmap: the file's header (from its third
// byte, as the block keeps it) followed by the pixel rows top-down with no row padding. Uncompressed
// files with an info header of 40 bytes or more are read: 24-bit rows stay 24-bit, 32-bit rows
// 32-bit, and 16-bit (5-5-5) images and palette images of 1, 4 or 8 bits become 32-bit pixels (alpha
// 255, an index past the palette black). Anything else, and every field that points outside the file,
// gives no block.
#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpBlock {
    std::vector<uint8_t> block;   // empty when the file could not be read
    int width = 0;
    int height = 0;
    int format = 0;               // BitmapFormat
};

BmpBlock Bmp_Read(const uint8_t* file, size_t size);
