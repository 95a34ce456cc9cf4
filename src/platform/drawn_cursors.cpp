/*
 * Holds two cursors as rows of text and packs such rows into the two bit planes SDL takes. The
 * shapes are constants that point at the row tables, so callers may keep the references;
 * DrawnCursor_Planes replaces whatever its output vectors held.
 */
#include "platform/drawn_cursors.h"

#include <iterator>

namespace {

constexpr int32_t kBitsPerByte = 8;

const char* const kUpArrowRows[] = {
    "       X        ",
    "      X.X       ",
    "     X...X      ",
    "    X.....X     ",
    "   X.......X    ",
    "  X.........X   ",
    " X...........X  ",
    " XXXXX...XXXXX  ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     X...X      ",
    "     XXXXX      ",
};

const char* const kHelpRows[] = {
    "X                       ",
    "XX            XXXXXXX   ",
    "X.X          X.......X  ",
    "X..X         X..XXX..X  ",
    "X...X        XXXX X..X  ",
    "X....X           X..X   ",
    "X.....X         X..X    ",
    "X......X        X..X    ",
    "X.......X       XXXX    ",
    "X........X      X..X    ",
    "X.....XXXXX     X..X    ",
    "X..X..X         XXXX    ",
    "X.X X..X                ",
    "XX  X..X                ",
    "X    X..X               ",
    "     X..X               ",
    "      XX                ",
};

// The height follows from the table, but the width must be kept equal to the length of its rows by
// hand. The hot spot (7, 0) is the single X at the arrow's tip; the help arrow points with its top
// left corner.
constexpr DrawnCursorShape kUpArrow{16, int32_t(std::size(kUpArrowRows)), 7, 0, kUpArrowRows};
constexpr DrawnCursorShape kHelp{24, int32_t(std::size(kHelpRows)), 0, 0, kHelpRows};

}  // namespace

const DrawnCursorShape& DrawnCursor_UpArrow() { return kUpArrow; }
const DrawnCursorShape& DrawnCursor_Help() { return kHelp; }

void DrawnCursor_Planes(const DrawnCursorShape& shape, std::vector<uint8_t>& data, std::vector<uint8_t>& mask)
{
    const int32_t rowBytes = shape.width / kBitsPerByte;
    data.assign(size_t(rowBytes) * size_t(shape.height), 0);
    mask.assign(data.size(), 0);
    // A row that ends before the width leaves its remaining pixels transparent.
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width && shape.rows[y][x] != '\0'; ++x) {
            const char pixel = shape.rows[y][x];
            if (pixel == ' ') continue;
            // In a shape 16 wide, the pixel at x 10, y 1 falls in byte 1 * 2 + 1 = 3, under bit
            // 0x80 >> 2 = 0x20.
            const size_t byte = size_t(y) * size_t(rowBytes) + size_t(x / kBitsPerByte);
            const uint8_t bit = uint8_t(0x80u >> (x % kBitsPerByte));
            mask[byte] |= bit;
            // White is a mask bit without a data bit, so '.' sets the mask alone.
            if (pixel == 'X') data[byte] |= bit;
        }
}
