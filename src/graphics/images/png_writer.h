#pragma once
// PNG images written into memory: 8-bit RGBA, not interlaced, default compression and filters.
#include <cstdint>
#include <vector>

// Encodes width x height pixels given as bytes red, green, blue, alpha, rows top-down without gaps.
// False, with the failing stage named on the console, when the library fails.
bool Png_Encode(const uint8_t* rgba, int32_t width, int32_t height, std::vector<uint8_t>& out);
