#pragma once
// The window cursors the desktop's cursor set, as SDL offers it, has no shape for: the up arrow and
// the arrow with a question mark (help), drawn here and handed to SDL as its two bit planes.
#include <cstdint>
#include <vector>

struct DrawnCursorShape {
    int32_t width, height;   // the width a multiple of eight, as SDL's bit planes need
    int32_t hotX, hotY;      // the pixel that points
    const char* const* rows;  // 'X' black, '.' white, ' ' nothing drawn
};

const DrawnCursorShape& DrawnCursor_UpArrow();
const DrawnCursorShape& DrawnCursor_Help();

// SDL's bit planes of a shape: `data` 1 for black, `mask` 1 for a pixel shown; each row width / 8
// bytes, its first pixel in the high bit.
void DrawnCursor_Planes(const DrawnCursorShape& shape, std::vector<uint8_t>& data, std::vector<uint8_t>& mask);
