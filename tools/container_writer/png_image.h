#pragma once
// Encodes 32-bit pixels (bytes R, G, B, A in memory) as a PNG file image: 8-bit RGBA, or 8-bit grey
// and alpha when red, green and blue are equal in every pixel; no interlacing, every row with filter
// 0, compressed with zlib.
#include <cstdint>
#include <vector>

namespace container_writer {

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height);

} // namespace container_writer
