#pragma once
// A texture page and the game data that points into it, for the tests of frames drawn from the
// game data's pages: an 8 x 8 page, clear but for a 2 x 2 block (red, green / blue, white) at
// (4, 2), and game data holding one 22-byte page entry for the block at kBlockEntryOffset.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/texture_table.h"

namespace draw_test {

constexpr int32_t kBlockEntryOffset = 4;

// Where the entry puts the block: at (x, y) in a frame of frameWidth x frameHeight.
struct BlockPlacement {
    int16_t x = 0, y = 0;
    int16_t frameWidth = 2, frameHeight = 2;
};

struct BlockPage {
    int32_t texture = -1;
    std::vector<uint8_t> data;
};

// The page is made as a texture the caller frees.
inline BlockPage MakeBlockPage(BlockPlacement placement = {})
{
    constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
    std::vector<uint32_t> page(64, 0);
    page[2 * 8 + 4] = kRed;
    page[2 * 8 + 5] = kGreen;
    page[3 * 8 + 4] = kBlue;
    page[3 * 8 + 5] = kWhite;
    BlockPage made;
    made.texture = Texture_CreateFromPixels(8, 8, reinterpret_cast<const uint8_t*>(page.data()), page.size() * 4);
    // The entry: source 4, 2, 2 x 2; target at the placement, 2 x 2; the frame's size; the page.
    made.data.assign(kBlockEntryOffset, 0);
    for (int16_t field : std::initializer_list<int16_t>{4, 2, 2, 2, placement.x, placement.y, 2, 2, placement.frameWidth,
                                                        placement.frameHeight, int16_t(made.texture)}) {
        made.data.push_back(uint8_t(field));
        made.data.push_back(uint8_t(uint16_t(field) >> 8));
    }
    return made;
}

}  // namespace draw_test
