#include "graphics/images/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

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

int TransparentIndex(const SavedImage& image)
{
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function == GRAPHICS_EXT_FUNC_CODE && block.ByteCount == 4 && (block.Bytes[0] & 1) != 0)
            return block.Bytes[3];
    }
    return -1;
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
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1)
        return {};
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxDecodedPixels)
        return {};
    const SavedImage& first = gif->SavedImages[0];
    const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
    if (map == nullptr || first.RasterBits == nullptr)
        return {};
    const int transparent = TransparentIndex(first);

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), 0);
    const GifImageDesc& desc = first.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
        const int screenY = desc.Top + y;
        if (screenY < 0 || screenY >= height)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int screenX = desc.Left + x;
            if (screenX < 0 || screenX >= width)
                continue;
            const int index = first.RasterBits[size_t(y) * size_t(desc.Width) + size_t(x)];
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
