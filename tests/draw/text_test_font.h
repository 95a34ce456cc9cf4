#pragma once
// A font for the text tests whose glyphs are solid white blocks on one texture page: ' ' 2, 'a' 5,
// 'b' 3, '#' 4 and 'c' 1 pixels wide, each 4 high, each advancing by its width. Without a device it
// measures and draws nothing.
#include <memory>
#include <vector>

#include "draw/font.h"
#include "graphics/texture_table.h"

namespace text_test {

constexpr int kGlyphHeight = 4;

inline std::unique_ptr<CFontCL> BlockFont()
{
    FontRecord record;
    record.faceName = "Blocks";
    record.packedRange = 32;
    record.last = 127;
    struct Block {
        uint16_t character;
        int16_t x, width;
    };
    // In character order, each on its own part of a 32 x 8 page.
    for (const Block& b : {Block{' ', 0, 2}, Block{'#', 4, 4}, Block{'a', 10, 5}, Block{'b', 16, 3}, Block{'c', 20, 1}}) {
        FontGlyph glyph;
        glyph.character = b.character;
        glyph.x = b.x;
        glyph.width = b.width;
        glyph.height = kGlyphHeight;
        glyph.shift = b.width;
        record.glyphs.push_back(glyph);
    }
    auto font = std::make_unique<CFontCL>();
    font->LoadFromRecord(std::move(record));
    const std::vector<uint8_t> opaque(32 * 8, 255);
    const int32_t texture = Texture_CreateFromAlpha8(32, 8, opaque.data());
    font->hasPageEntry = true;
    font->pageEntry = TexturePageEntry{0, 0, 32, 8, 0, 0, 32, 8, 32, 8, int16_t(texture)};
    // The font does not own the page's texture: the texture table's reset frees it.
    return font;
}

}  // namespace text_test
