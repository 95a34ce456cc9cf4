// The FONT chunk read into the font table: record fields, the packed range word, glyphs with their
// kerning pairs, the character map at the chunk's end, the page entry read once textures are bound,
// and damaged records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "container_builder.h"
#include "draw/draw_pass.h"
#include "draw/font_table.h"
#include "runner/load/game_data.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/font_chunk_loader.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using Bytes = std::vector<uint8_t>;

// One glyph as it goes into the chunk: eight 16-bit words, the last being the pair count, then two
// words for each kerning pair. That makes 16 bytes plus 4 per pair, the sizes FontGame uses to
// place the glyphs.
struct GlyphWords {
    uint16_t character;
    int16_t x, y, width, height, shift, offset;
    // Each pair holds the character that comes before this glyph and the amount, so {'A', -1} on B
    // applies to the text "AB".
    std::vector<std::pair<uint16_t, int16_t>> kerning;
};

// The defaults make a record that loads; a test changes just the field it is about.
struct FontWords {
    std::string name = "fnt_title";
    std::string face = "Arial";
    uint32_t size = 14, bold = 1, italic = 0;
    // The low 16 bits hold the first character, the next 8 the character set and the top 8 the
    // antialiasing level plus one. Here the word is 0x03010020, which loads as 32, 1 and 2.
    uint32_t packed = 32u | 1u << 16 | 3u << 24;
    uint32_t last = 127;
    float xScale = 1.0f, yScale = 2.0f;
    // The characters rise, as the loader demands. The heights 9, 11 and 10 put the tallest glyph
    // in the middle, so a line height taken from the first or last glyph would show.
    std::vector<GlyphWords> glyphs = {
        {'A', 1, 2, 7, 9, 8, 0, {}},
        {'B', 9, 2, 6, 11, 7, 1, {{'A', -1}}},
        {'C', 16, 2, 6, 10, 7, 0, {{'B', 2}, {'A', -3}}},
    };
    uint32_t recordOffset = 0;       // 0: the record placed in the chunk
    uint32_t nameOffset = 0;         // 0: the text
    uint32_t entryOffset = 0;        // 0: the entry placed in the chunk
    uint32_t firstGlyphOffset = 0;   // 0: the first glyph placed in the chunk
    // Zero is a valid pair count, so it can't serve as the marker here as it does for the offsets.
    uint16_t firstGlyphPairs = 0xFFFF;   // 0xFFFF: as many as it has
    bool characterMap = true;
};

// FONT with slot 0 empty and slot 1 the record; a page entry of a 64 x 32 sheet at (100, 50), the
// glyphs, the record and the 256-entry character map (entry i holds i + 1000).
Bytes FontGame(const FontWords& w)
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), Gen8Fields{});
    b.Chunk("FONT").U32(2).U32(0);
    // Positions count from the start of the chunk's body. The slot count and two slots take 12
    // bytes and the page entry 24, so the default glyphs start at 36, 52 and 72 and the record at
    // 96. They are worked out before writing because slot 1 refers forward to the record. A change
    // to what is written below must be matched here.
    const size_t entryAt = 12;
    size_t glyphAt = entryAt + 24;
    std::vector<size_t> glyphPositions;
    for (const GlyphWords& g : w.glyphs) {
        glyphPositions.push_back(glyphAt);
        glyphAt += 16 + 4 * g.kerning.size();
    }
    const size_t recordAt = glyphAt;
    if (w.recordOffset != 0) b.U32(w.recordOffset);
    else b.PlaceRef(recordAt);
    for (uint16_t field : {100, 50, 64, 32, 0, 0, 64, 32, 64, 32, 0}) b.U16(field);
    // Eleven 16-bit fields make 22 bytes; the padding brings the entry to the 24 counted above.
    b.Zeros(2);
    for (size_t k = 0; k < w.glyphs.size(); ++k) {
        const GlyphWords& g = w.glyphs[k];
        b.U16(g.character).U16(uint16_t(g.x)).U16(uint16_t(g.y)).U16(uint16_t(g.width)).U16(uint16_t(g.height));
        b.U16(uint16_t(g.shift)).U16(uint16_t(g.offset));
        // Only the count is falsified; the pairs written after it stay those the glyph has, so the
        // later positions still hold.
        b.U16(k == 0 && w.firstGlyphPairs != 0xFFFF ? w.firstGlyphPairs : uint16_t(g.kerning.size()));
        for (const auto& [character, amount] : g.kerning) b.U16(character).U16(uint16_t(amount));
    }
    if (w.nameOffset != 0) b.U32(w.nameOffset);
    else b.TextRef(w.name);
    b.TextRef(w.face).U32(w.size).U32(w.bold).U32(w.italic).U32(w.packed).U32(w.last);
    if (w.entryOffset != 0) b.U32(w.entryOffset);
    else b.PlaceRef(entryAt);
    b.F32(w.xScale).F32(w.yScale).U32(uint32_t(w.glyphs.size()));
    for (size_t k = 0; k < glyphPositions.size(); ++k) {
        if (k == 0 && w.firstGlyphOffset != 0) b.U32(w.firstGlyphOffset);
        else b.PlaceRef(glyphPositions[k]);
    }
    // The map has to be written last because the loader takes it from the chunk's end. The added
    // 1000 tells a map that was read from one where each entry stands for itself.
    if (w.characterMap)
        for (uint16_t i = 0; i < 256; ++i) b.U16(uint16_t(i + 1000));
    return b.Finish();
}

class FontChunkTest : public runner_test::ContainerLoadTest {
protected:
    // gtest calls this even after a failed ASSERT has left a test early.
    void TearDown() override { DrawPass_Begin(); }
};

TEST_F(FontChunkTest, RecordsGiveTheFontItsFieldsAndGlyphs)
{
    ASSERT_TRUE(Process(FontGame(FontWords{}))) << console.Text();
    // The empty slot counts too, which keeps the font at index 1, its slot in the chunk.
    EXPECT_EQ(Font_Count(), 2);
    EXPECT_FALSE(Font_Exists(0));
    EXPECT_STREQ(Font_GetName(0), "<undefined>");
    EXPECT_EQ(Font_Find("fnt_title"), 1);
    EXPECT_STREQ(Font_GetName(1), "fnt_title");

    const CFontCL& font = *Font_Get(1);
    EXPECT_EQ(font.faceName, "Arial");
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.first, 32);
    EXPECT_EQ(font.characterSet, 1u);
    EXPECT_EQ(font.antialiasing, 2u) << "the stored level is the packed value minus one";
    EXPECT_EQ(font.last, 127);
    EXPECT_FLOAT_EQ(font.xScale, 1.0f);
    EXPECT_FLOAT_EQ(font.yScale, 2.0f);
    EXPECT_EQ(font.lineHeight, 11) << "the tallest glyph";
    ASSERT_EQ(font.Glyphs().size(), 3u);
    const FontGlyph& b = font.Glyphs()[1];
    EXPECT_EQ(b.character, 'B');
    EXPECT_EQ(b.x, 9);
    EXPECT_EQ(b.width, 6);
    EXPECT_EQ(b.shift, 7);
    EXPECT_EQ(b.offset, 1);
    EXPECT_EQ(FontTable_Get().characterMap[200], 1200) << "the chunk's last 512 bytes";
}

TEST_F(FontChunkTest, PackedWordFieldsAreTakenOnlyWhenNonZero)
{
    FontWords w;
    // Both upper fields are zero here. The level must then come out as 3, not as zero minus one.
    w.packed = 48;
    ASSERT_TRUE(Process(FontGame(w))) << console.Text();
    EXPECT_EQ(Font_Get(1)->first, 48);
    EXPECT_EQ(Font_Get(1)->characterSet, 0u);
    EXPECT_EQ(Font_Get(1)->antialiasing, 3u);
}

TEST_F(FontChunkTest, KerningPairsAreFoundForTheEarlierCharacter)
{
    ASSERT_TRUE(Process(FontGame(FontWords{}))) << console.Text();
    CFontCL& font = *Font_Get(1);
    struct Case {
        uint16_t earlier, later;
        int32_t amount;
    };
    // The lookup uses the later character's pairs: A before C finds -3 in C's list. The order
    // matters, since A before B gives -1 but B before A gives 0. Z has no glyph at all and also
    // gives 0.
    for (const Case& c : {Case{'A', 'B', -1}, Case{'A', 'C', -3}, Case{'B', 'C', 2}, Case{'C', 'B', 0},
                          Case{'B', 'A', 0}, Case{'A', 'Z', 0}})
        EXPECT_EQ(font.Kerning(c.earlier, c.later), c.amount) << char(c.earlier) << char(c.later);
}

TEST_F(FontChunkTest, WithoutTheCharacterMapEntriesStandForThemselves)
{
    FontWords w;
    w.characterMap = false;
    ASSERT_TRUE(Process(FontGame(w))) << console.Text();
    EXPECT_EQ(FontTable_Get().characterMap[200], 200);
}

TEST_F(FontChunkTest, ThePageEntryIsReadWhenTheFontTexturesAreMade)
{
    ASSERT_TRUE(Process(FontGame(FontWords{}))) << console.Text();
    CFontCL& font = *Font_Get(1);
    EXPECT_EQ(font.PageEntry(), nullptr) << "texture indices are not bound while chunks load";
    // This reads the entry from the loaded game's bytes, so it has to follow a successful Process.
    Font_InitTextures(GameData_Span());
    ASSERT_NE(font.PageEntry(), nullptr);
    EXPECT_EQ(font.PageEntry()->sourceX, 100);
    EXPECT_EQ(font.PageEntry()->sourceY, 50);
    // The entry holds 64 x 32 for all of its sizes, so these checks don't tell which of them the
    // bitmap takes.
    EXPECT_EQ(font.bitmapWidth, 64);
    EXPECT_EQ(font.bitmapHeight, 32);
}

TEST_F(FontChunkTest, DamagedRecordsFailTheLoad)
{
    struct Case {
        const char* what;
        std::function<void(FontWords&)> damage;
        const char* message;
    };
    // The entry and glyph offsets lie just below 2^32: 0xFFFFFFF0 plus the entry's 24 bytes, or
    // 0xFFFFFFF8 plus a glyph's 16, wraps to 8 in 32 bits. A bounds check that added them that way
    // would accept both. The false pair count of 65520 would need 262080 bytes.
    const Case cases[] = {
        {"record", [](FontWords& w) { w.recordOffset = 0x7FFFFFF0u; }, "a font record lies outside the game data"},
        {"name", [](FontWords& w) { w.nameOffset = 0x7FFFFFF0u; }, "a font's name lies outside the game data"},
        {"entry", [](FontWords& w) { w.entryOffset = 0xFFFFFFF0u; },
         "a font's texture-page entry lies outside the game data"},
        {"glyph", [](FontWords& w) { w.firstGlyphOffset = 0xFFFFFFF8u; }, "a font's glyph lies outside the game data"},
        {"pairs", [](FontWords& w) { w.firstGlyphPairs = 0xFFF0; },
         "a font's kerning pairs lie outside the game data"},
        {"order", [](FontWords& w) { std::swap(w.glyphs[0], w.glyphs[2]); },
         "a font's glyphs are not in character order"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that only one thing is damaged at a time.
        FontWords w;
        c.damage(w);
        // Without this, a message left by an earlier case could satisfy the check below.
        console.Clear();
        EXPECT_FALSE(Process(FontGame(w))) << c.what;
        EXPECT_TRUE(console.Contains(std::string("Damaged chunk FONT: ") + c.message)) << c.what << ": "
                                                                                       << console.Text();
    }
}

}  // namespace
