// Fuzzes the PNG, JPEG, GIF, DDS and BMP readers: every input goes through all five. Each either
// refuses it (-1 x -1, no pixels; no bitmap block) or answers a whole image of width x height pixels
// (a DDS image: all its levels, each block-compressed level decoding to its own size; a BMP file: a
// block of its header and every row). A decoded PNG is also block-compressed and decoded again at
// its size. Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "src/core/runner_options.h"
#include "src/graphics/images/bitmap.h"
#include "src/graphics/images/bmp_reader.h"
#include "src/graphics/images/dds_reader.h"
#include "src/graphics/images/dxt_encoder.h"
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

void CheckBmp(const BmpBlock& bmp)
{
    if (bmp.block.empty()) {
        if (bmp.width != 0 || bmp.height != 0) std::abort();
        return;
    }
    if (bmp.width < 1 || bmp.height < 1 ||
        bmp.block.size() != kBitmapHeaderSize + size_t(Bitmap_StrideFor(bmp.width, bmp.format)) * size_t(bmp.height))
        std::abort();
}

void CheckDxt5(const DecodedImage& image)
{
    if (!image.Ok() || image.pixels.size() > (size_t(1) << 20)) return;
    const std::vector<uint8_t> blocks = Dxt5_Encode(image.pixels.data(), image.width, image.height);
    if (Dxt_Decode(TextureFormat::Dxt5, blocks.data(), image.width, image.height).size() != image.pixels.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_RunnerOptions.headless = true;   // the PNG reader's console messages stay off standard output
    const DecodedImage png = Png_Decode(data, size);
    Check(png);
    CheckDxt5(png);
    Check(Png_Decode(data, size, 2));
    Check(Jpeg_Decode(data, size));
    Check(Gif_Decode(data, size));
    CheckDds(Dds_Read(data, size));
    CheckBmp(Bmp_Read(data, size));
    int width = 0, height = 0;
    if (!Png_GetSize(data, size, 1, width, height) && (width != -1 || height != -1)) std::abort();
    return 0;
}
