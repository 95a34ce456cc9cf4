// Fuzzes the PNG, JPEG and GIF decoders: every input goes through all three. Each decoder either
// refuses it (-1 x -1, no pixels) or answers a whole image of width x height pixels. Any crash, leak
// or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "src/core/runner_options.h"
#include "src/graphics/images/gif_decoder.h"
#include "src/graphics/images/jpeg_decoder.h"
#include "src/graphics/images/png_decoder.h"

namespace {

void Check(const DecodedImage& image)
{
    if (image.Ok()) {
        if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
    } else if (image.width != -1 || image.height != -1 || !image.pixels.empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_RunnerOptions.headless = true;   // the PNG reader's console messages stay off standard output
    Check(Png_Decode(data, size));
    Check(Png_Decode(data, size, 2));
    Check(Jpeg_Decode(data, size));
    Check(Gif_Decode(data, size));
    int width = 0, height = 0;
    if (!Png_GetSize(data, size, 1, width, height) && (width != -1 || height != -1)) std::abort();
    return 0;
}
