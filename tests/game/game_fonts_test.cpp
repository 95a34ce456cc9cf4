// The game's fonts in its embedded container: every catalogued font at its stated index with its
// stated size, and glyphs that are FreeType's rendering of the stand-in face, pixel for pixel, for
// the alphabets the game's languages need.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../tools/font_sheet_reader.h"
#include "container_writer/container_decoder.h"
#include "draw/draw_pass.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "game/manifest_fonts.h"
#include "runner/load/font_chunk_loader.h"
#include "runner/load/game_link_record.h"

namespace {

struct StatedFont {
    const char* name;
    int index;   // -1 when the catalogue gives none
    int size;    // likewise
};

#define OBJECT(...)
#define SPRITE(...)
#define SOUND(...)
#define ROOM(...)
#define FONT(name, index, size) {name, index, size},
const StatedFont kStatedFonts[] = {
#include "catalogue_values.inc"
};
#undef OBJECT
#undef SPRITE
#undef SOUND
#undef ROOM
#undef FONT

struct Embedded {
    std::vector<uint8_t> bytes;
    uint32_t font = 0, tpag = 0, txtr = 0;   // payload offsets
};

const Embedded& Container()
{
    static const Embedded embedded = [] {
        Embedded e;
        const GameLinkRecord* link = CompiledGame_LinkRecord();
        e.bytes.assign(link->container, link->container + link->containerSize);
        container_writer::DecodedContainer decoded;
        std::string error;
        EXPECT_TRUE(container_writer::DecodeContainer(e.bytes.data(), e.bytes.size(), decoded, error)) << error;
        const container_writer::DecodedChunk* font = decoded.Find("FONT");
        const container_writer::DecodedChunk* tpag = decoded.Find("TPAG");
        const container_writer::DecodedChunk* txtr = decoded.Find("TXTR");
        EXPECT_NE(font, nullptr);
        EXPECT_NE(tpag, nullptr);
        EXPECT_NE(txtr, nullptr);
        if (font && tpag && txtr) {
            e.font = font->headerOffset + 8;
            e.tpag = tpag->headerOffset + 8;
            e.txtr = txtr->headerOffset + 8;
        }
        return e;
    }();
    return embedded;
}

TEST(GameFonts, EveryFontStandsAtItsStatedIndexWithItsStatedSize)
{
    const Embedded& c = Container();
    ASSERT_NE(c.font, 0u);
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(c.bytes, c.font);
    ASSERT_EQ(std::size(kStatedFonts), 29u);
    ASSERT_EQ(fonts.size(), 29u);
    std::map<std::string, size_t> indexOf;
    for (size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_TRUE(fonts[i].present) << i;
        indexOf[fonts[i].name] = i;
    }
    for (const StatedFont& stated : kStatedFonts) {
        ASSERT_EQ(indexOf.count(stated.name), 1u) << stated.name;
        const font_sheet::Font& font = fonts[indexOf[stated.name]];
        if (stated.index >= 0) {
            EXPECT_EQ(indexOf[stated.name], size_t(stated.index)) << stated.name;
        }
        if (stated.size >= 0) {
            EXPECT_EQ(font.size, stated.size) << stated.name;
        }
        EXPECT_GT(font.glyphs.size(), 90u) << stated.name;
    }
    // font_crete36 holds size 42, as the language table says.
    EXPECT_EQ(fonts[indexOf["font_crete36"]].size, 42);
}

// Latin for the editor font, Polish letters for crete, Cyrillic for oswald: each glyph's image is
// FreeType's rendering of the stand-in face at the font's size, on the line's baseline.
TEST(GameFonts, GlyphsAreFreeTypesRenderingOfTheirFace)
{
    const Embedded& c = Container();
    ASSERT_NE(c.font, 0u);
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(c.bytes, c.font);
    const std::map<std::string, std::string> files = manifest_fonts::FontFiles();
    const std::pair<const char*, std::vector<uint16_t>> cases[] = {
        {"font_arial16", {'H', 'g', 0xE9}},
        {"font_crete16", {'L', 0x141, 0x17C}},
        {"font_cyrillic_oswald_22", {0x416, 0x44F, 'A'}},
        {"font_patua60", {0xDF, '?'}},
    };
    for (const auto& [name, characters] : cases) {
        const font_sheet::Font* font = nullptr;
        for (const font_sheet::Font& f : fonts)
            if (f.name == name) font = &f;
        ASSERT_NE(font, nullptr) << name;
        ASSERT_EQ(files.count(name), 1u) << name;
        for (uint16_t character : characters) {
            SCOPED_TRACE(std::string(name) + " character " + std::to_string(character));
            const font_sheet::Glyph* glyph = font->Find(character);
            ASSERT_NE(glyph, nullptr);
            const font_sheet::Rendered r = font_sheet::Render(files.at(name), font->size, character, false);
            ASSERT_TRUE(r.ok);
            ASSERT_EQ(glyph->width, r.width);
            EXPECT_EQ(glyph->offset, r.left);
            EXPECT_EQ(glyph->shift, r.advance);
            EXPECT_EQ(font_sheet::GlyphImage(c.bytes, c.txtr, *font, *glyph),
                      font_sheet::Expected(r, glyph->height, r.ascender));
        }
    }
}

// Every font's glyph sheet is a texture page of its own, of the sheet's size: a screen that draws
// one font (a level's title draws a 42-pixel one every frame) loads that font's page alone, never
// a page it shares with the larger fonts that only the menus draw.
TEST(GameFonts, EveryFontIsAPageOfItsOwnSize)
{
    const Embedded& c = Container();
    ASSERT_NE(c.font, 0u);
    std::map<uint16_t, int> entriesOnPage;
    for (uint32_t n = 0; n < font_sheet::U32(c.bytes, c.tpag); ++n)
        ++entriesOnPage[font_sheet::U16(c.bytes, font_sheet::U32(c.bytes, c.tpag + 4 + 4 * n) + 20)];
    // A page's size from its PNG image's header: width and height, big-endian, after the
    // signature and the header's length and tag.
    constexpr size_t kPngWidth = 16, kPngHeight = 20;
    auto bigEndian = [&](size_t at) {
        return uint32_t(c.bytes.at(at)) << 24 | uint32_t(c.bytes.at(at + 1)) << 16 | uint32_t(c.bytes.at(at + 2)) << 8 |
               c.bytes.at(at + 3);
    };
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(c.bytes, c.font);
    ASSERT_EQ(fonts.size(), 29u);
    for (const font_sheet::Font& font : fonts) {
        SCOPED_TRACE(font.name);
        const uint16_t page = font_sheet::U16(c.bytes, font.entry + 20);
        EXPECT_EQ(entriesOnPage[page], 1) << "entries on the font's page " << page;
        EXPECT_EQ(font_sheet::U16(c.bytes, font.entry), 0);
        EXPECT_EQ(font_sheet::U16(c.bytes, font.entry + 2), 0);
        const size_t png = font_sheet::U32(c.bytes, font_sheet::U32(c.bytes, c.txtr + 4 + 4 * size_t(page)) + 4);
        const uint16_t sheetWidth = font_sheet::U16(c.bytes, font.entry + 4), sheetHeight = font_sheet::U16(c.bytes, font.entry + 6);
        EXPECT_EQ(bigEndian(png + kPngWidth), sheetWidth);
        EXPECT_EQ(bigEndian(png + kPngHeight), sheetHeight);
        int32_t bottom = 0;   // the sheet is as high as its glyphs reach
        for (const font_sheet::Glyph& g : font.glyphs) bottom = std::max<int32_t>(bottom, g.y + g.height);
        EXPECT_EQ(int32_t(sheetHeight), bottom);
    }
}

// The engine's FONT loader reads the game's fonts as the writer laid them out: every font with its
// glyphs one line high and a page entry over its glyph sheet.
TEST(GameFonts, TheEnginesLoaderReadsEveryFontWithItsSheet)
{
    const Embedded& c = Container();
    ASSERT_NE(c.font, 0u);
    const ByteSpan data{c.bytes.data(), c.bytes.size()};
    ASSERT_TRUE(Font_LoadChunk(data, c.font, font_sheet::U32(c.bytes, c.font - 4)));
    Font_InitTextures(data);
    ASSERT_EQ(Font_Count(), 29);
    for (const StatedFont& stated : kStatedFonts) {
        SCOPED_TRACE(stated.name);
        const int32_t index = Font_Find(stated.name);
        ASSERT_GE(index, 0);
        CFontCL& font = *Font_Get(index);
        ASSERT_NE(font.PageEntry(), nullptr);
        ASSERT_GT(font.Glyphs().size(), 90u);
        for (const FontGlyph& glyph : font.Glyphs()) {
            ASSERT_EQ(glyph.height, font.lineHeight);
            ASSERT_LE(glyph.x + glyph.width, font.bitmapWidth);
            ASSERT_LE(glyph.y + glyph.height, font.bitmapHeight);
        }
        EXPECT_NE(font.FindGlyph(0x25AF), nullptr) << "the glyph drawn for a missing character";
        // A line feed after a carriage return, which a text drawn within a width draws as a
        // character ("NEW", carriage return, line feed, "AGE"), shows nothing and takes no room.
        const uint16_t fedLine[] = {10, 'A', 'G', 'E', 0}, line[] = {'A', 'G', 'E', 0};
        EXPECT_EQ(font.TextWidth(fedLine), font.TextWidth(line)) << "a line feed before AGE";
        const FontGlyph* lineFeed = font.FindGlyph(10);
        ASSERT_NE(lineFeed, nullptr);
        EXPECT_EQ(lineFeed->character, 10) << "the line feed's own glyph, not the missing character's";
        EXPECT_EQ(lineFeed->width, 0);
    }
    DrawPass_Begin();
}

}  // namespace
