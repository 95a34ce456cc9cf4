#pragma once
// Block compression of decoded-image pixels (0xAARRGGBB words, rows top-down) into DXT5: per 4x4
// block the colours are taken between two corners of the block's colour box, on the diagonal its
// colours follow (RGB 5-6-5 end points, each pixel the nearest of the four colours) and the alphas between its smallest and
// largest (each pixel the nearest of the eight). Blocks past the image's edge repeat its last
// column and row. A block of one colour whose channels 5-6-5 holds exactly decodes exactly.
#include <cstdint>
#include <vector>

// ((width + 3) / 4) x ((height + 3) / 4) blocks of 16 bytes; empty for a size below 1.
std::vector<uint8_t> Dxt5_Encode(const uint32_t* pixels, int32_t width, int32_t height);
