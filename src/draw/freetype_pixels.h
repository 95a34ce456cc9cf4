#pragma once
// How FreeType's measures and glyph bitmaps become the engine's pixels. Shared by fonts rasterised
// at run time and by the container writer, which rasterises the game's fonts at build time, so a
// glyph comes out the same either way.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>

// A 26.6 value rounded up to whole pixels, the sign kept (arithmetic shift).
inline int32_t FreeType_Ceil26(FT_Pos value) { return int32_t((value + 63) >> 6); }

// Alpha of one bitmap pixel by the bitmap's pixel mode: 1-bit mono (most significant bit first) 255
// or 0, 2-bit grey value x 63, 4-bit grey value x 7, 8-bit grey and the LCD modes the byte itself.
// False for a mode that is not copied (colour bitmaps).
inline bool FreeType_PixelAlpha(const FT_Bitmap& bitmap, int32_t row, int32_t column, uint8_t& alpha)
{
    const uint8_t* line = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: alpha = (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0; return true;
    case FT_PIXEL_MODE_GRAY2: alpha = uint8_t(((line[column >> 2] >> (6 - 2 * (column & 3))) & 3) * 63); return true;
    case FT_PIXEL_MODE_GRAY4: alpha = uint8_t(((line[column >> 1] >> (4 - 4 * (column & 1))) & 15) * 7); return true;
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V: alpha = line[column]; return true;
    default: return false;
    }
}
