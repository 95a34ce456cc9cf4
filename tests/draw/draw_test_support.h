#pragma once
// Pictures for the sprite tests drawn as text ('#' an opaque white pixel, '.' a clear one), and
// run-time sprites of plain colours.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/sprite_table.h"
#include "graphics/images/bitmap32.h"

namespace draw_test {

inline CBitmap32 BitmapFromRows(const std::vector<std::string>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    CBitmap32 bitmap = CBitmap32::CreateFilled(width, height, 0xFFFFFF);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap.At(x, y) = rows[size_t(y)][size_t(x)] == '#' ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
    return bitmap;
}

// A byte mask as rows of '#' (1) and '.' (0); any other byte shows as '?'.
inline std::vector<std::string> MaskRows(const uint8_t* mask, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const uint8_t value = mask[size_t(y) * size_t(width) + size_t(x)];
            row += value == 1 ? '#' : value == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A run-time sprite of one frame per colour, each width x height, frame k all colours[k] (0xAARRGGBB);
// its index.
inline int32_t AddColourSprite(const std::vector<uint32_t>& colours, int32_t width = 4, int32_t height = 4)
{
    const int32_t frames = int32_t(colours.size());
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t f = 0; f < frames; ++f)
            for (int32_t x = 0; x < width; ++x) pixels.push_back(colours[size_t(f)]);
    SpriteImageSettings settings;
    settings.imageCount = frames;
    settings.precise = false;
    settings.keepAlpha = true;
    const int32_t index = Sprite_CreateEmpty();
    Sprite_Get(index)->LoadFromPixels(pixels.data(), width * frames, height, settings);
    return index;
}

}  // namespace draw_test
