// Fuzzes the PNG, JPEG, GIF and DDS readers: every input goes through all four. Each either refuses
// it (-1 x -1, no pixels) or answers a whole image of width x height pixels (a DDS image: all its
// levels, each block-compressed level decoding to its own size). Any crash, leak or sanitizer report
// is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "src/core/runner_options.h"
#include "src/graphics/images/dds_reader.h"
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

void CheckDds(const DdsImage& image)
{
    if (!image.Ok()) {
        if (image.width != -1 || image.height != -1 || !image.data.empty()) std::abort();
        return;
    }
    size_t offset = 0;
    for (int32_t level = 0; level < image.levels; ++level) {
        const int32_t width = image.width >> level > 0 ? image.width >> level : 1;
        const int32_t height = image.height >> level > 0 ? image.height >> level : 1;
        const size_t bytes = TextureFormat_ImageBytes(image.format, width, height);
        if (offset + bytes > image.data.size()) std::abort();
        if (TextureFormat_IsCompressed(image.format) &&
            Dxt_Decode(image.format, image.data.data() + offset, width, height).size() != size_t(width) * size_t(height))
            std::abort();
        offset += bytes;
    }
    if (offset != image.data.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_RunnerOptions.headless = true;   // the PNG reader's console messages stay off standard output
    Check(Png_Decode(data, size));
    Check(Png_Decode(data, size, 2));
    Check(Jpeg_Decode(data, size));
    Check(Gif_Decode(data, size));
    CheckDds(Dds_Read(data, size));
    int width = 0, height = 0;
    if (!Png_GetSize(data, size, 1, width, height) && (width != -1 || height != -1)) std::abort();
    return 0;
}
