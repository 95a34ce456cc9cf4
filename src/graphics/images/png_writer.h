#pragma once
// PNG images written into memory: 8-bit RGBA or 8-bit indices into a palette, not interlaced,
// default compression and filters.
#include <cstdint>
#include <vector>

// Encodes width x height pixels given as bytes red, green, blue, alpha, rows top-down without gaps.
// False, with the failing stage named on the console, when the library fails.
bool Png_Encode(const uint8_t* rgba, int32_t width, int32_t height, std::vector<uint8_t>& out);
// Encodes width x height palette indices, one byte each, rows top-down without gaps, with a palette
// of `colours` (1 to 256) entries of red, green and blue bytes.
bool Png_EncodeIndexed(const uint8_t* indices, int32_t width, int32_t height, const uint8_t* palette, int32_t colours,
                       std::vector<uint8_t>& out);
// The same from a table of `height` row starts; rows may share their bytes, so an image of repeated
// rows is written without laying all of it out.
bool Png_EncodeIndexedRows(const uint8_t* const* rows, int32_t width, int32_t height, const uint8_t* palette,
                           int32_t colours, std::vector<uint8_t>& out);
