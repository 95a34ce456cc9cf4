// Fonts: the table's slots and names, sprite fonts, fonts from font files (DejaVu from the
// fonts-dejavu-core package), glyph fallback, and the glyph cache's cells with the same-frame flush.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "draw/draw_pass.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "draw_console_lines.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/device_layer.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "io/io_pass.h"
#include "io/save_area.h"

namespace {

namespace fs = std::filesystem;

// Checks fonts from the table down to the pixels. FontTest needs no device: it builds fonts from
// small sprites drawn as text or from a real font file, then compares glyph offsets, shifts and
// text widths. FontCacheTest draws font-file glyphs on the GL device, reading the frame back or
// counting the vertices waiting in the open batch to see when a flush happened. Both fixtures make
// the DejaVu folder the game folder, so Font_Add is given bare file names. Font, sprite and file
// state is shared by the whole program, so each test starts and ends by resetting it.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kSans = "DejaVuSans.ttf";

std::u16string U(const char16_t* text) { return text; }
// Gives a view of the string, not a copy. In Text(U(u"AB")) the temporary lives to the end of the
// full expression, so the pointer may be passed to a call there but not kept for a later
// statement.
const uint16_t* Text(const std::u16string& text) { return reinterpret_cast<const uint16_t*>(text.c_str()); }

// A sprite of `frames` frames side by side cut from the rows ('#' opaque white, '.' clear).
int32_t AddSprite(const std::vector<std::string>& rows, int32_t frames)
{
    // The pixels run row by row across all frames, and imageCount cuts the strip: "##....#." with
    // two frames gives "##.." and "..#.". Every row must be as long as the first, which sets the
    // width.
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row) pixels.push_back(c == '#' ? 0xFFFFFFFFu : 0u);
    auto sprite = std::make_unique<CSprite>();
    SpriteImageSettings settings;
    settings.imageCount = frames;
    settings.keepAlpha = true;
    sprite->LoadFromPixels(pixels.data(), int32_t(rows[0].size()), int32_t(rows.size()), settings);
    // The count before growing is the index of the new last slot, so sprites already in the table
    // keep theirs.
    const int32_t index = Sprite_Count();
    Sprite_MakeSlots(index + 1);
    Sprite_Fill(index, std::move(sprite), "spr_font");
    return index;
}

// The game's own files are the DejaVu folder; its save area a scratch folder of its own.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawPass_Begin();
        SpriteTable_Reset();
        // The process id in the game's name keeps test programs running at the same time out of
        // each other's save area.
        SaveArea_SetGame(kFontFolder, "FontGame" + std::to_string(getpid()));
    }
    void TearDown() override
    {
        DrawPass_Begin();
        SpriteTable_Reset();
        IoPass_Begin();
    }
};

TEST_F(FontTest, RunTimeFontsTakeTheNextSlotUnderTheirIndexName)
{
    // Makes slots 0 and 1 and fills only 1. Run-time fonts are added after the existing slots, at
    // 2 and 3, and slot 0 stays empty for the failing delete below.
    Font_MakeSlots(2);
    Font_Fill(1, std::make_unique<CFontCL>(), "fnt_data");
    const int32_t sprite = AddSprite({"##.."}, 1);
    EXPECT_EQ(Font_AddSpriteExt(sprite, "A", false, 0), 2);
    EXPECT_EQ(Font_AddSpriteExt(sprite, "B", false, 0), 3);
    EXPECT_STREQ(Font_GetName(2), "__newfont2");
    EXPECT_EQ(Font_Find("__newfont3"), 3);
    EXPECT_EQ(Font_Find("fnt_data"), 1);
    EXPECT_EQ(Font_Find("fnt_none"), -1);

    EXPECT_TRUE(Font_ReplaceSpriteExt(1, sprite, "Z", false, 0));
    EXPECT_STREQ(Font_GetName(1), "fnt_data") << "a replaced font keeps its name";
    EXPECT_NE(Font_Get(1)->FindGlyph('Z'), nullptr);
    // The table ends at slot 3 here, so 4 is just past it; replacing neither adds a slot nor
    // accepts a negative index.
    EXPECT_FALSE(Font_ReplaceSpriteExt(4, sprite, "Z", false, 0));
    EXPECT_FALSE(Font_ReplaceSprite(-1, sprite, 65, false, 0));

    EXPECT_TRUE(Font_Delete(2));
    EXPECT_FALSE(Font_Exists(2));
    EXPECT_STREQ(Font_GetName(2), "<undefined>");
    EXPECT_FALSE(Font_Delete(2)) << "already empty";
    EXPECT_FALSE(Font_Delete(0));
    EXPECT_EQ(Font_Get(9), nullptr);
    EXPECT_EQ(Font_AddSpriteExt(sprite, "C", false, 0), 4) << "deleted slots are not taken again";
}

TEST_F(FontTest, SpriteFontGlyphsComeFromTheFramesAndAnAppendedSpace)
{
    // Two 4 x 3 frames; the visible columns of both are 1 and 2.
    const int32_t sprite = AddSprite({".##..##.", ".##..##.", "........"}, 2);
    struct Case {
        bool proportional;
        int32_t shiftA, offsetA;
    };
    // With a separation of 1, a fixed-width glyph advances by 1 + 4, the whole frame, at offset 0.
    // A proportional one advances by the separation plus last visible column less first, 1 + 2 - 1
    // = 2, and is moved left by its first column, offset -1.
    for (const Case& c : {Case{false, 1 + 4, 0}, Case{true, 1 + 2 - 1, -1}}) {
        const int32_t index = Font_AddSpriteExt(sprite, "ABC", c.proportional, 1);
        CFontCL& font = *Font_Get(index);
        ASSERT_EQ(font.Glyphs().size(), 3u) << "C has no frame; a space is appended";
        const FontGlyph* a = font.FindGlyph('A');
        const FontGlyph* b = font.FindGlyph('B');
        const FontGlyph* space = font.FindGlyph(' ');
        ASSERT_TRUE(a && b && space);
        EXPECT_EQ(font.FindGlyph('C'), nullptr);
        // In a sprite font the glyph's width field holds the frame to draw, not a size in pixels;
        // code that measures must use shift.
        EXPECT_EQ(a->width, 0) << "the frame number";
        EXPECT_EQ(b->width, 1);
        EXPECT_EQ(a->shift, c.shiftA) << c.proportional;
        EXPECT_EQ(a->offset, c.offsetA) << c.proportional;
        EXPECT_EQ(space->shift, std::max(a->shift, b->shift));
        EXPECT_EQ(font.first, ' ');
        // The last character is the first plus the number of glyphs, 32 + 3 = 35, although 'A' and
        // 'B' lie above it. It is no upper limit for the characters the font holds.
        EXPECT_EQ(font.last, ' ' + 3);
        EXPECT_EQ(font.lineHeight, 3);
        EXPECT_TRUE(font.IsSpriteFont());
    }
}

TEST_F(FontTest, ProportionalSpriteFontsMeasureEachFrameOnItsOwn)
{
    // Frames without page entries: the visible columns of each run-time frame, and each vector
    // frame's box. Each sprite is the only one in the table.
    auto addVectorSprite = [] {
        auto shapes = std::make_unique<CSprite>();
        shapes->type = kSpriteTypeVector;
        shapes->vector = std::make_unique<VectorSpriteData>();
        shapes->vector->frames.resize(2);
        shapes->vector->frames[0].left = 2;
        shapes->vector->frames[0].right = 6;
        shapes->vector->frames[1].right = 9;
        shapes->width = 12;
        shapes->height = 5;
        shapes->frameCount = 2;
        // Fills slot 0, the slot the bitmap sprite had in the case before, so the bitmap case has
        // to come first: AddSprite appends and would otherwise land at 1.
        Sprite_MakeSlots(1);
        Sprite_Fill(0, std::move(shapes), "spr_shapes");
        return 0;
    };
    auto addBitmapSprite = [] { return AddSprite({"##....#.", "........"}, 2); };
    struct Case {
        int32_t (*add)();
        int16_t offsetA, shiftA, offsetB, shiftB;
    };
    // Frame "##.." spans columns 0 to 1: offset 0, shift 1 + 1. Frame "..#." has column 2 alone:
    // offset -2, shift 1 + 0. The vector frames use left and right the same way: 2 to 6 gives
    // offset -2 and shift 1 + 4, and 0 to 9 gives offset 0 and shift 1 + 9.
    const Case cases[] = {{+addBitmapSprite, 0, 1 + 1, -2, 1 + 0}, {+addVectorSprite, -2, 1 + 4, 0, 1 + 9}};
    for (const Case& c : cases) {
        const int32_t sprite = c.add();
        CFontCL& font = *Font_Get(Font_AddSpriteExt(sprite, "AB", true, 1));
        const FontGlyph* a = font.FindGlyph('A');
        const FontGlyph* b = font.FindGlyph('B');
        ASSERT_TRUE(a && b);
        // The pointer difference prints the case's index; it works because c is a reference into
        // the array and not a copy.
        EXPECT_EQ(a->offset, c.offsetA) << &c - cases;
        EXPECT_EQ(a->shift, c.shiftA) << &c - cases;
        EXPECT_EQ(b->offset, c.offsetB) << &c - cases;
        EXPECT_EQ(b->shift, c.shiftB) << &c - cases;
    }
}

TEST_F(FontTest, SpriteFontsFromAFirstCharacterGoThroughTheCharacterMapOnlyWhenAdded)
{
    const int32_t sprite = AddSprite({"#.#.#."}, 3);
    std::array<uint16_t, 256> map{};
    // Moves each code up by 0x100, so mapped and unmapped characters cannot be confused: three
    // frames from 65 (0x41) become 0x141 to 0x143 when mapped and stay 'A' to 'C' when not.
    for (size_t i = 0; i < map.size(); ++i) map[i] = uint16_t(i + 0x100);
    Font_SetCharacterMap(map);
    CFontCL& added = *Font_Get(Font_AddSprite(sprite, 65, false, 0));
    EXPECT_NE(added.FindGlyph(0x141), nullptr);
    EXPECT_NE(added.FindGlyph(0x143), nullptr);
    EXPECT_EQ(added.FindGlyph('A'), nullptr);
    ASSERT_TRUE(Font_ReplaceSprite(0, sprite, 65, false, 0));
    // Fetched anew after the replacement; `added` is not used past that point.
    CFontCL& replaced = *Font_Get(0);
    EXPECT_NE(replaced.FindGlyph('A'), nullptr);
    EXPECT_NE(replaced.FindGlyph('C'), nullptr);
    EXPECT_EQ(replaced.FindGlyph(0x141), nullptr);
}

TEST_F(FontTest, ASpriteFontOfAMissingSpriteIsEmpty)
{
    // The sprite table is empty, so index 7 names nothing. The font still takes a slot, but gets
    // no glyphs, not even the appended space.
    const int32_t index = Font_AddSpriteExt(7, "AB", true, 0);
    EXPECT_TRUE(Font_Exists(index));
    EXPECT_TRUE(Font_Get(index)->Glyphs().empty());
    EXPECT_EQ(Font_Get(index)->TextWidth(Text(U(u"AB"))), 0);
}

TEST_F(FontTest, MissingCharactersFallBackToTheBoxGlyphOrAddNothing)
{
    const int32_t sprite = AddSprite({"#.#."}, 2);
    CFontCL& plain = *Font_Get(Font_AddSpriteExt(sprite, "x", false, 0));
    const int32_t x = plain.GetShift('x');
    EXPECT_EQ(plain.TextWidth(Text(U(u"x\u00E9"))), x) << "no e-acute and no U+25AF";
    EXPECT_EQ(plain.FindGlyph(0xE9), nullptr);
    EXPECT_EQ(plain.TextWidth(nullptr), 0);

    CFontCL& boxed = *Font_Get(Font_AddSpriteExt(sprite, "x\u25AF", true, 3));
    ASSERT_NE(boxed.FindGlyph(0xE9), nullptr);
    EXPECT_EQ(boxed.FindGlyph(0xE9)->character, 0x25AF);
    EXPECT_EQ(boxed.TextWidth(Text(U(u"x\u00E9"))), boxed.GetShift('x') + boxed.GetShift(0x25AF));
}

TEST_F(FontTest, FontFilesGiveEveryCharacterOfTheFaceWithTheRangeClamped)
{
    ASSERT_TRUE(fs::exists(fs::path(kFontFolder) / kSans)) << "fonts-dejavu-core is not installed";
    // The range -5 to 300 is clamped to 0 to 255 and only recorded in first and last; the glyphs
    // come from the whole face, which is why Zhe at 0x0416 is found below.
    const int32_t index = Font_Add(kSans, 16, false, true, -5, 300);
    CFontCL& font = *Font_Get(index);
    EXPECT_EQ(font.faceName, kSans);
    EXPECT_EQ(font.first, 0);
    EXPECT_EQ(font.last, 255);
    EXPECT_TRUE(font.italic);
    EXPECT_GT(font.Glyphs().size(), 1000u) << "first and last do not limit the characters loaded";
    EXPECT_GE(font.lineHeight, 16);
    EXPECT_LT(font.lineHeight, 24);

    const FontGlyph* w = font.FindGlyph('W');
    const FontGlyph* i = font.FindGlyph('i');
    ASSERT_TRUE(w && i);
    EXPECT_GT(w->shift, i->shift);
    EXPECT_GT(i->height, 0);
    EXPECT_LE(i->height, font.lineHeight) << "from the top of the line to the glyph's bottom";
    // The width is the plain sum of the shifts, with no kerning added between the letters.
    EXPECT_EQ(font.TextWidth(Text(U(u"WiW"))), 2 * w->shift + i->shift);
    EXPECT_GT(font.GetShift(' '), 0);
    EXPECT_NE(font.FindGlyph(0x0416), nullptr) << "Cyrillic Zhe";
}

TEST_F(FontTest, KerningOfAFontFileIsAskedPerPair)
{
    CFontCL& font = *Font_Get(Font_Add(kSans, 40, false, false, 32, 127));
    // A negative value moves the second letter towards the first; pairs without an adjustment give
    // 0.
    EXPECT_LT(font.Kerning('A', 'V'), 0) << "A and V close up";
    EXPECT_EQ(font.Kerning('H', 'H'), 0);
}

TEST_F(FontTest, FontFilesThatCannotBeUsedLeaveAnEmptyFontAndSayWhy)
{
    const std::string junk = "plain text";
    // Font_Add finds this file in the save area but cannot read it as a font, which takes a
    // different path, with a different message, from a file that is not found.
    ASSERT_TRUE(LoadSave_WriteSaveFile("notafont.ttf", junk.data(), junk.size()));
    struct Case {
        const char* file;
        const char* line;
    };
    for (const Case& c : {Case{"nofont.ttf", "FreeType :: unable to find font file nofont.ttf\n"},
                          Case{"notafont.ttf", "Unable to open font file notafont.ttf\n"}}) {
        // Made inside the loop so that each case sees only its own output; a line from the first
        // case cannot satisfy the second.
        draw_test::ConsoleLines console;
        const int32_t index = Font_Add(c.file, 12, false, false, 32, 127);
        EXPECT_TRUE(Font_Exists(index)) << "the slot is taken all the same";
        EXPECT_TRUE(Font_Get(index)->Glyphs().empty());
        EXPECT_EQ(Font_Get(index)->texture, -1);
        EXPECT_TRUE(console.Contains(c.line)) << console.Text();
    }
    LoadSave_DeleteSaveFile("notafont.ttf");
}

// Font-file glyphs drawn through the glyph cache on the GL device.
class FontCacheTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        // The device has to exist before any drawing state is set, and in TearDown it goes last,
        // after the fonts and their textures.
        pixel_test::GlDeviceTest::SetUp();
        DrawPass_Begin();
        SaveArea_SetGame(kFontFolder, "FontGame" + std::to_string(getpid()));
        // Without filtering, texels from beyond a glyph's cell cannot bleed over the edges of its
        // quad, and the view maps one unit to one pixel, so quad and pixel positions can be
        // compared exactly.
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    }
    void TearDown() override
    {
        DrawPass_Begin();
        IoPass_Begin();
        pixel_test::GlDeviceTest::TearDown();
    }
};

TEST_F(FontCacheTest, AGlyphIsDrawnFromItsCellInsideItsQuad)
{
    CFontCL& font = *Font_Get(Font_Add(kSans, 20, false, false, 32, 127));
    Draw_Clear(0x000000);
    // Looking a glyph up in a font-file font also puts it into the cache, so its x and y name a
    // cell afterwards; -1 means it has none.
    const FontGlyph* h = font.FindGlyph('H');
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->x, -1) << "found for drawing: resident";
    font.Draw(10, 8, Text(U(u"H")), 0xFFFFFF, 1.0f);
    // The glyph waits in the open batch until this flush; a frame read before it would not show
    // the text.
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    int32_t inside = 0, outside = 0;
    // The quad starts at the pen plus the glyph's offset. Vertically it starts at the top of the
    // line, as height is counted from there down to the glyph's bottom.
    const int32_t left = 10 + h->offset, right = left + h->width, top = 8, bottom = 8 + h->height;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            const bool lit = (frame.At(x, y) & 0xFFFFFF) != 0;
            const bool in = x >= left && x < right && y >= top && y < bottom;
            (in ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GT(inside, h->height) << "two upright strokes at least";
    EXPECT_EQ(outside, 0);
    // The crossbar: a full row of H lit from its left stroke to its right one.
    bool fullRow = false;
    for (int32_t y = top; y < bottom && !fullRow; ++y) {
        bool all = true;
        // The outermost column on each side is left out, since the strokes' edges may be only
        // partly covered. The text is white on black, so the lowest byte alone tells the
        // brightness.
        for (int32_t x = left + 1; x < right - 1; ++x) all = all && (frame.At(x, y) & 0xFF) > 0x80;
        fullRow = all;
    }
    EXPECT_TRUE(fullRow);
    pixel_test::SavePngIfFailed(frame);
}

TEST_F(FontCacheTest, ACellUsedThisFrameIsOverwrittenOnlyAfterTheBatchIsDrawn)
{
    CFontCL& font = *Font_Get(Font_Add(kSans, 12, false, false, 32, 127));
    const int32_t cells = font.CacheCellCount();
    ASSERT_GT(cells, 0);
    std::vector<uint16_t> characters;
    // Leaves out the space and everything below it, and a character equal to the one just taken,
    // so that each entry needs a cell of its own.
    for (const FontGlyph& glyph : font.Glyphs())
        if (glyph.character > 32 && (characters.empty() || characters.back() != glyph.character))
            characters.push_back(glyph.character);
    // Past the characters that fill the cache, one more is needed to force an eviction and another
    // for the next frame.
    ASSERT_GT(characters.size(), size_t(cells) + 2);
    // Empties the batch so that the vertex counts below start from zero; each glyph adds 6, two
    // triangles.
    GraphicsFlush();
    for (int32_t k = 0; k < cells; ++k) {
        const uint16_t text[2] = {characters[size_t(k)], 0};
        font.Draw(0, 0, text, 0xFFFFFF, 1.0f);
    }
    EXPECT_EQ(Batch_OpenVertexCount(), 6 * cells) << "every cell filled, nothing evicted";
    // Read while the first character still has its cell, to show later that the newcomer got the
    // same one.
    const int16_t firstX = font.FindGlyph(characters[0])->x, firstY = font.FindGlyph(characters[0])->y;

    const uint16_t more[2] = {characters[size_t(cells)], 0};
    // All cells were used in this frame and the waiting quads still refer to them. Overwriting one
    // now would make an earlier quad show the new glyph, so the batch is drawn first and only the
    // newcomer's 6 vertices remain.
    font.Draw(0, 0, more, 0xFFFFFF, 1.0f);
    EXPECT_EQ(Batch_OpenVertexCount(), 6) << "the batch was drawn before the first cell was taken again";
    const FontGlyph* evicted = nullptr;
    // Searches the list directly, because FindGlyph would bring the evicted character back into
    // the cache and push out another.
    for (const FontGlyph& glyph : font.Glyphs())
        if (glyph.character == characters[0]) evicted = &glyph;
    ASSERT_NE(evicted, nullptr);
    EXPECT_EQ(evicted->x, -1);
    EXPECT_EQ(evicted->y, -1);
    const FontGlyph* newcomer = font.FindGlyph(characters[size_t(cells)]);
    EXPECT_EQ(newcomer->x, firstX);
    EXPECT_EQ(newcomer->y, firstY);

    // In the next frame the cells used before it are taken without drawing the batch.
    GraphicsFlush();
    // Ends the frame, so the cells count as used in an earlier one. The flush before it has
    // already drawn the quads that refer to them, and they can be reused freely.
    Batch_EndFrame();
    font.Draw(0, 0, more, 0xFFFFFF, 1.0f);
    const uint16_t again[2] = {characters[size_t(cells) + 1], 0};
    font.Draw(0, 0, again, 0xFFFFFF, 1.0f);
    // The first draw finds its glyph still in the cache and the second takes over an old cell.
    // Both quads are waiting, 2 x 6 = 12; a flush between them would have left 6.
    EXPECT_EQ(Batch_OpenVertexCount(), 12);
}

}  // namespace
