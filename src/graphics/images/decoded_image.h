#pragma once
// A decoded image: one 32-bit word per pixel, alpha in the top byte, then red, green and blue in the
// low byte (in memory: blue, green, red, alpha); straight alpha; rows top-down with no gap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct DecodedImage {
    int width = -1;
    int height = -1;
    std::vector<uint32_t> pixels;

    bool Ok() const { return width > 0 && height > 0 && !pixels.empty(); }
};

// Decoded pixels in the same layout, in a block whose words are not cleared before the decoder
// writes every one of them: large images are decoded without a pass that only writes zeros.
struct PixelBlock {
    int width = -1;
    int height = -1;
    std::unique_ptr<uint32_t[]> words;

    bool Ok() const { return width > 0 && height > 0 && words != nullptr; }
    size_t Count() const { return Ok() ? size_t(width) * size_t(height) : 0; }
};

// Decoders refuse images with more pixels than this, so hostile headers cannot ask for gigabytes.
inline constexpr uint64_t kMaxDecodedPixels = uint64_t(8192) * 8192;

inline uint32_t DecodedPixel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}
