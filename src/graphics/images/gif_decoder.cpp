#include "graphics/images/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct GifReadCursor {
    const uint8_t* next;
    const uint8_t* end;
};

// Copies what is left when asked for more; giflib treats the short count as the end of the data.
int ReadFromCursor(GifFileType* gif, GifByteType* out, int count)
{
    auto* cursor = static_cast<GifReadCursor*>(gif->UserData);
    const size_t left = size_t(cursor->end - cursor->next);
    const size_t taken = std::min(left, size_t(count > 0 ? count : 0));
    std::memcpy(out, cursor->next, taken);
    cursor->next += taken;
    return int(taken);
}

// The transparent index of a graphics control block, or -1.
int TransparentIndexOf(const GifByteType* block)
{
    return block[0] == 4 && (block[1] & 1) != 0 ? block[4] : -1;
}

// The first image's indices, rows top-down, read a line at a time after its size was checked, so
// no header can make the library allocate a raster; its transparent index from the graphics control
// block before it. False for damaged data or an image larger than the decoders take.
bool ReadFirstImage(GifFileType* gif, std::vector<GifByteType>& raster, int& transparent)
{
    transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) return false;
        if (record == TERMINATE_RECORD_TYPE) return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) transparent = TransparentIndexOf(block);
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return false;
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        const GifImageDesc& desc = gif->Image;
        if (desc.Width <= 0 || desc.Height <= 0 || uint64_t(desc.Width) * uint64_t(desc.Height) > kMaxDecodedPixels)
            return false;
        raster.assign(size_t(desc.Width) * size_t(desc.Height), 0);
        // Interlaced images arrive in four passes of rows.
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int first = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
            for (int y = first; y < desc.Height; y += step)
                if (DGifGetLine(gif, raster.data() + size_t(y) * size_t(desc.Width), desc.Width) != GIF_OK) return false;
        }
        return true;
    }
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser()
    {
        int error = 0;
        if (gif != nullptr)
            DGifCloseFile(gif, &error);
    }
};

}  // namespace

DecodedImage Gif_Decode(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    GifReadCursor cursor{data, data + size};
    int error = 0;
    GifCloser file{DGifOpen(&cursor, ReadFromCursor, &error)};
    GifFileType* gif = file.gif;
    if (gif == nullptr)
        return {};
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxDecodedPixels)
        return {};
    std::vector<GifByteType> raster;
    int transparent = -1;
    if (!ReadFirstImage(gif, raster, transparent))
        return {};
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr)
        return {};

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < desc.Height; ++y) {
        const int screenY = desc.Top + y;
        if (screenY < 0 || screenY >= height)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int screenX = desc.Left + x;
            if (screenX < 0 || screenX >= width)
                continue;
            const int index = raster[size_t(y) * size_t(desc.Width) + size_t(x)];
            if (index >= map->ColorCount)
                continue;  // an index outside the colour map stays clear
            const GifColorType& colour = map->Colors[index];
            const uint32_t alpha = index == transparent ? 0 : 255;
            image.pixels[size_t(screenY) * size_t(width) + size_t(screenX)] =
                DecodedPixel(colour.Red, colour.Green, colour.Blue, alpha);
        }
    }
    return image;
}
