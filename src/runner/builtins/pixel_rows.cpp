/*
 * Rewrites bytes inside a caller's pixel buffer in place, with one shared count bounding both
 * loops.
 */
#include "runner/builtins/pixel_rows.h"

#include <utility>

namespace {

int64_t PixelCount(int32_t width, int32_t height)
{
    // Widening before multiplying keeps large products exact; 3 x 2 gives 6, so callers return
    // pixels + 24.
    return width > 0 && height > 0 ? int64_t{width} * height : 0;
}

}  // namespace

uint8_t* Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height)
{
    const int64_t count = PixelCount(width, height);
    for (int64_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = 0xFF;
    return pixels + count * 4;
}

uint8_t* Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height)
{
    const int64_t count = PixelCount(width, height);
    for (int64_t i = 0; i < count; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
    return pixels + count * 4;
}
