// Text drawn on the GL device and read back: alignment of lines and blocks, transforms, corner
// colours, sprite fonts, and the built-in font's picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/draw_pass.h"
#include "draw/draw_sections_recorder.h"
#include "draw/font_builtin.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "text_test_font.h"

namespace {

using pixel_test::Frame;

bool Lit(const Frame& frame, int32_t x, int32_t y) { return (frame.At(x, y) & 0xFFFFFF) != 0; }

// Red, green and blue within the tolerance; the frame's alpha is not compared.
::testing::AssertionResult RgbIs(const Frame& frame, int32_t x, int32_t y, uint32_t rgb, int tolerance = 0)
{
    return pixel_test::PixelIs(frame, x, y, (frame.At(x, y) & 0xFF000000) | rgb, tolerance);
}

// The lit pixels of the frame as a box {left, top, right, bottom} (inclusive); all -1 when none.
std::vector<int32_t> LitBox(const Frame& frame)
{
    std::vector<int32_t> box = {-1, -1, -1, -1};
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            if (!Lit(frame, x, y)) continue;
            if (box[0] < 0 || x < box[0]) box[0] = x;
            if (box[1] < 0 || y < box[1]) box[1] = y;
            if (x > box[2]) box[2] = x;
            if (y > box[3]) box[3] = y;
        }
    return box;
}

// Rows of the column at x that are lit, as a string of '#' and '.'.
std::string Column(const Frame& frame, int32_t x, int32_t top, int32_t bottom)
{
    std::string column;
    for (int32_t y = top; y < bottom; ++y) column += Lit(frame, x, y) ? '#' : '.';
    return column;
}

class TextDrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        DrawPass_Begin();
        SpriteTable_Reset();
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        Font_MakeSlots(1);
        Font_Fill(0, text_test::BlockFont(), "fnt_blocks");
        Text_SetFont(0);
        Draw_SetColour(0xFFFFFF);
        Draw_Clear(0x000000);
    }
    void TearDown() override
    {
        DrawPass_Begin();
        SpriteTable_Reset();
        pixel_test::GlDeviceTest::TearDown();
    }
};

TEST_F(TextDrawingTest, LinesAlignByWholePixels)
{
    struct Case {
        int32_t horizontal;
        const char* text;
        std::vector<int32_t> box;
    };
    // "a" is 5 wide: centred it starts 2 pixels left of x (5 / -2 rounds toward zero).
    const Case cases[] = {
        {kAlignLeft, "a", {20, 10, 24, 13}},
        {kAlignCentre, "a", {18, 10, 22, 13}},
        {kAlignRight, "a", {15, 10, 19, 13}},
        {kAlignCentre, "ab", {16, 10, 23, 13}},
    };
    for (const Case& c : cases) {
        Draw_Clear(0x000000);
        Text_SetHAlign(c.horizontal);
        GR_Text_Draw(20, 10, c.text, -1, -1);
        EXPECT_EQ(LitBox(Drawn()), c.box) << c.horizontal << " " << c.text;
    }
}

TEST_F(TextDrawingTest, LinesOfABlockAlignEachOnItsOwn)
{
    Text_SetHAlign(kAlignRight);
    GR_Text_Draw(30, 2, "ab#c", 10, -1);
    const Frame frame = Drawn();
    EXPECT_EQ(Column(frame, 22, 0, 16), "..####..........") << "first line 22..29";
    EXPECT_FALSE(Lit(frame, 21, 3));
    EXPECT_EQ(Column(frame, 29, 0, 16), "..####......####") << "second line: c alone ends at 29";
    EXPECT_FALSE(Lit(frame, 28, 13));
}

TEST_F(TextDrawingTest, MiddleAlignmentMovesTheBlockUpByHalfItsSeparations)
{
    // Three lines 15 apart move up by (15 x 3) / 2 = 22.
    Text_SetVAlign(kAlignMiddle);
    GR_Text_Draw(10, 30, "c#c#c", 15, -1);
    EXPECT_EQ(Column(Drawn(), 10, 0, 48), "........####...........####...........####......");
    Draw_Clear(0x000000);
    Text_SetVAlign(kAlignBottom);
    GR_Text_Draw(10, 47, "c#c", 20, -1);
    EXPECT_EQ(LitBox(Drawn()), (std::vector<int32_t>{10, 7, 10, 30}));
}

TEST_F(TextDrawingTest, EmptyLinesTakeTheirPlace)
{
    GR_Text_Draw(5, 0, "c##c", 6, -1);
    EXPECT_EQ(Column(Drawn(), 5, 0, 18), "####........####..");
}

// Plain and transformed text is drawn inside a "Text" bar, also text with no lines; the corner
// colour forms and measuring are not.
TEST_F(TextDrawingTest, PlainAndTransformedTextAreDrawnInsideATextBar)
{
    struct Case {
        std::function<void()> draw;
        const char* sections;
    };
    const Case cases[] = {
        {[] { GR_Text_Draw(4, 4, "ab#c", -1, -1); }, "T/T"},
        {[] { GR_Text_Draw(4, 4, "", -1, -1); }, "T/T"},
        {[] { Text_DrawTransformed(4, 4, "ab", -1, -1, 2, 2, 30); }, "T/T"},
        {[] { GR_Text_DrawColour(4, 4, "ab", -1, -1, 0xFF, 0xFF, 0xFF, 0xFF, 1); }, ""},
        {[] { Text_DrawTransformedColour(4, 4, "ab", -1, -1, 2, 2, 30, 0xFF, 0xFF, 0xFF, 0xFF, 1); }, ""},
        {[] { GR_Text_Width("ab", -1, -1); }, ""},
        {[] { GR_Text_Height("ab", -1, -1); }, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        draw_test::DrawSectionsRecorder sections;
        cases[i].draw();
        EXPECT_EQ(sections.log, cases[i].sections) << "case " << i;
    }
}

TEST_F(TextDrawingTest, TransformedTextScalesAndTurns)
{
    Text_DrawTransformed(4, 4, "c", -1, -1, 3, 2, 0);
    EXPECT_EQ(LitBox(Drawn()), (std::vector<int32_t>{4, 4, 6, 11})) << "1 x 4 scaled to 3 x 8";

    // Turned a quarter counter-clockwise the text runs up the screen: "ab" from (20, 40) covers a
    // above (20..23, 35..39) and b above it (32..34).
    Draw_Clear(0x000000);
    Text_DrawTransformed(20, 40, "ab", -1, -1, 1, 1, 90);
    const Frame frame = Drawn();
    EXPECT_EQ(LitBox(frame), (std::vector<int32_t>{20, 32, 23, 39}));
}

TEST_F(TextDrawingTest, TransformedColourTextOnTheOwnTextureTakesTheGivenScales)
{
    // The block font's glyphs on its own texture (as a font file's glyph cache holds them).
    CFontCL* font = Font_Get(0);
    font->texture = font->pageEntry.texture;
    font->hasPageEntry = false;
    Text_DrawTransformedColour(4, 4, "cc", -1, -1, 3, 2, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
    EXPECT_EQ(LitBox(Drawn()), (std::vector<int32_t>{4, 4, 9, 11})) << "two 1 x 4 glyphs scaled to 3 x 8";

    // The plain four-colour form draws them at their own size.
    Draw_Clear(0x000000);
    GR_Text_DrawColour(4, 4, "cc", -1, -1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
    EXPECT_EQ(LitBox(Drawn()), (std::vector<int32_t>{4, 4, 5, 7}));
}

TEST_F(TextDrawingTest, PlainColourTextOfAScaledPageFontStepsByUnscaledShifts)
{
    // Glyphs 1 pixel wide drawn 2 wide, each one pixel on from the last.
    Font_Get(0)->xScale = 2.0f;
    GR_Text_DrawColour(4, 4, "cc", -1, -1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
    EXPECT_EQ(LitBox(Drawn()), (std::vector<int32_t>{4, 4, 6, 7}));

    // The transformed form steps by the scaled shifts.
    Draw_Clear(0x000000);
    Text_DrawTransformedColour(4, 4, "cc", -1, -1, 2, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
    EXPECT_EQ(LitBox(Drawn()), (std::vector<int32_t>{4, 4, 7, 7}));
}

TEST_F(TextDrawingTest, TurnedLinesStepAlongTheTurnedDownDirection)
{
    // At 90 degrees the second line lies 10 pixels to the right of the first.
    Text_DrawTransformed(10, 30, "c#c", 10, -1, 1, 1, 90);
    const Frame frame = Drawn();
    EXPECT_TRUE(Lit(frame, 10, 29));
    EXPECT_TRUE(Lit(frame, 20, 29));
    EXPECT_FALSE(Lit(frame, 15, 29));
    EXPECT_EQ(LitBox(frame), (std::vector<int32_t>{10, 29, 23, 29}));
}

TEST_F(TextDrawingTest, CornerColoursSpanTheLineFromLeftToRight)
{
    // Red on the left, blue on the right, over "aa" (10 pixels): the first glyph runs from red to
    // the mix at its end, the second from there to blue.
    GR_Text_DrawColour(10, 10, "aa", -1, -1, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 1.0f);
    const Frame frame = Drawn();
    const uint32_t left = frame.At(10, 11), right = frame.At(19, 11);
    EXPECT_GT((left >> 16) & 0xFF, 0xD0u) << pixel_test::Hex(left);
    EXPECT_LT(left & 0xFF, 0x30u) << pixel_test::Hex(left);
    EXPECT_GT(right & 0xFF, 0xD0u) << pixel_test::Hex(right);
    EXPECT_LT((right >> 16) & 0xFF, 0x30u) << pixel_test::Hex(right);
    EXPECT_TRUE(RgbIs(frame, 15, 11, 0x7F0080, 0x18)) << "the middle is about half of each";
    EXPECT_FALSE(Lit(frame, 20, 11));
}

TEST_F(TextDrawingTest, TheDrawColourAndAlphaTintTheText)
{
    Draw_SetColour(0x00FF00);
    Draw_SetAlpha(0.5f);
    GR_Text_Draw(0, 0, "c", -1, -1);
    EXPECT_TRUE(RgbIs(Drawn(), 0, 0, 0x008000, 2)) << "green at half over black";
}

TEST_F(TextDrawingTest, SpriteFontsDrawTheirFramesAndSpacesOnlyAdvance)
{
    // Frame 0 red, frame 1 green, each 2 x 2.
    std::vector<uint32_t> pixels = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00,
                                    0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00};
    auto sprite = std::make_unique<CSprite>();
    SpriteImageSettings settings;
    settings.imageCount = 2;
    settings.keepAlpha = true;
    settings.precise = false;
    sprite->LoadFromPixels(pixels.data(), 4, 2, settings);
    Sprite_MakeSlots(1);
    Sprite_Fill(0, std::move(sprite), "spr_digits");
    const int32_t font = Font_AddSpriteExt(0, "RG", false, 1);
    Text_SetFont(font);
    GR_Text_Draw(4, 4, "R G", -1, -1);
    const Frame frame = Drawn();
    EXPECT_TRUE(RgbIs(frame, 4, 4, 0xFF0000));
    EXPECT_TRUE(RgbIs(frame, 5, 5, 0xFF0000));
    EXPECT_FALSE(Lit(frame, 6, 4)) << "the separation";
    EXPECT_FALSE(Lit(frame, 9, 4)) << "the space advances by the widest glyph";
    EXPECT_TRUE(RgbIs(frame, 10, 4, 0x00FF00));
    EXPECT_TRUE(RgbIs(frame, 11, 5, 0x00FF00));
    EXPECT_FALSE(Lit(frame, 12, 4));
}

TEST_F(TextDrawingTest, TheBuiltInFontDrawsItsOwnPicture)
{
    Text_DrawDefault(2, 3, "I", 0xFFFFFF, 1.0f);
    const Frame frame = Drawn();
    // I: a full middle column and serifs on the top and bottom rows, in a 5 x 7 face.
    EXPECT_EQ(Column(frame, 3, 3, 11), "#.....#.");
    EXPECT_EQ(Column(frame, 4, 3, 11), "#######.");
    EXPECT_EQ(Column(frame, 5, 3, 11), "#.....#.");
    EXPECT_EQ(Column(frame, 2, 3, 11), "........");
    EXPECT_TRUE(RgbIs(frame, 4, 5, 0xFFFFFF));

    // The current font and alignment do not change it.
    Draw_Clear(0x000000);
    Text_SetHAlign(kAlignRight);
    Text_DrawDefault(2, 3, "I", 0xFFFFFF, 1.0f);
    EXPECT_EQ(Column(Drawn(), 4, 3, 11), "#######.");
}

TEST_F(TextDrawingTest, ABrokenWordIsDrawnOnLinesOfItsOwn)
{
    GR_Text_Draw(0, 0, "aaa", -1, 11);
    const Frame frame = Drawn();
    EXPECT_EQ(LitBox(frame), (std::vector<int32_t>{0, 0, 9, 7}));
    EXPECT_TRUE(Lit(frame, 9, 0));
    EXPECT_FALSE(Lit(frame, 5, 4)) << "the third a went to the second line";
    EXPECT_TRUE(Lit(frame, 4, 4));
}

}  // namespace
