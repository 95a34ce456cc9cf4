#pragma once
// Pictures for the sprite tests drawn as text: '#' an opaque white pixel, '.' a clear one.
#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace draw_test
