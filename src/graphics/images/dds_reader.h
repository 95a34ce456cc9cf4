#pragma once
// DDS images held in memory: DXT1 to DXT5 block-compressed images and 32-bit ARGB ones, with their
// mip levels. The data of every level follows the header, largest level first; a file that is
// shorter than its levels need, or that claims more than kMaxDecodedPixels, is refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/texture_formats.h"

struct DdsImage {
    int32_t width = -1;
    int32_t height = -1;
    int32_t levels = 0;
    TextureFormat format = TextureFormat::None;
    std::vector<uint8_t> data;   // every level in the format's layout, one after another

    bool Ok() const { return width > 0 && height > 0 && levels > 0; }
};

// Whether the data starts like a DDS file.
bool Dds_IsDds(const uint8_t* data, size_t size);
// Reads the image; one that is not a DDS file of those formats answers a -1 x -1 image.
DdsImage Dds_Read(const uint8_t* data, size_t size);

// Decodes one level of DXT1, DXT3 or DXT5 blocks into decoded-image pixels (0xAARRGGBB words),
// rows top-down; `blocks` holds ((width + 3) / 4) x ((height + 3) / 4) blocks.
std::vector<uint32_t> Dxt_Decode(TextureFormat format, const uint8_t* blocks, int32_t width, int32_t height);
