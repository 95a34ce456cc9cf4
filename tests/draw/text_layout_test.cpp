// Text split into lines ("#" breaks, carriage returns and line feeds, width limits with words
// broken), measured, and the text state's font and alignment choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/draw_pass.h"
#include "draw/font_table.h"
#include "draw/text_drawing.h"
#include "draw/text_lines.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "text_test_font.h"

namespace {

// Splits with the font in slot 0 and copies each zero-terminated line of 16-bit characters into a
// plain string, so that cases can be compared as literals. Characters from 128 up become '?'. Slot
// 0 must already hold a font, as the pointer is dereferenced at once.
std::vector<std::string> Split(const char* text, int32_t limit)
{
    CFontCL& font = *Font_Get(0);
    TextLines lines;
    Text_SplitLines(text, limit, font, lines);
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.Count(); ++i) {
        std::string line;
        for (const uint16_t* c = lines.Line(i); *c; ++c) line += *c < 128 ? char(*c) : '?';
        out.push_back(line);
    }
    return out;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawPass_Begin();
        // The slot has to exist and be filled before it is selected: choosing a slot without a
        // font selects the built-in one, and the widths expected below would no longer hold.
        Font_MakeSlots(1);
        Font_Fill(0, text_test::BlockFont(), "fnt_blocks");
        Text_SetFont(0);
    }
    void TearDown() override
    {
        DrawPass_Begin();
        GraphicsPass_Begin();
    }
};

TEST_F(TextLayoutTest, LinesBreakAtHashesReturnsAndFeedsWithoutALimit)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A return and a feed side by side make one break in either order, while two of the same kind
    // make two and leave an empty line between. A break at the very end adds no line after it, yet
    // "#" alone still gives one empty line.
    const Case cases[] = {
        {"a#b", {"a", "b"}},
        {"a\\#b", {"a#b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"ab#", {"ab"}},
        {"#", {""}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, -1), c.lines) << (c.text ? c.text : "(null)");
}

TEST_F(TextLayoutTest, AWidthLimitBreaksAtSpacesAndSplitsLongWords)
{
    // Widths: a 5, b 3, c 1, space 2.
    struct Case {
        const char* text;
        int32_t limit;
        std::vector<std::string> lines;
    };
    // A line may be exactly as wide as the limit: "ab ab" is 5 + 3 + 2 + 5 + 3 = 18, so it stays
    // whole at 18 and breaks at 17. A space kept at a line's start can take it past the limit: "
    // cc" is 2 + 1 + 1 = 4 within 3.
    const Case cases[] = {
        {"ab ab", 10, {"ab", "ab"}},              // the second a would reach 15
        {"ab ab", 18, {"ab ab"}},
        {"ab ab", 17, {"ab", "ab"}},
        {"aaa", 11, {"aa", "a"}},                 // one word wider than the limit
        {"cccccccc", 3, {"ccc", "ccc", "cc"}},
        {"c\nc", 10, {"c\nc"}},                   // a line feed does not break here
        {"cc#c", 10, {"cc", "c"}},
        {"cc  cc", 3, {"cc", " cc"}},             // the second space stays at the next line's start
        {"   ", 5, {}},
        {"a", 4, {}},                             // not one character fits
        {"c#a#c", 4, {"c"}},                      // the lines before stay, the rest is dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, c.limit), c.lines) << c.text << " within " << c.limit;
}

TEST_F(TextLayoutTest, MeasuringTakesTheWidestLineAndTheLineSeparation)
{
    struct Case {
        const char* text;
        int32_t separation, limit;
        int32_t width, height;
    };
    // The height is the separation for each line but the last, plus 4 for the last: "c#c#c" at 15
    // gives 2 x 15 + 4 = 34. A separation of -1 counts as 4 here, so two lines give 8. The width
    // does not depend on the separation.
    const Case cases[] = {
        {"", -1, -1, 0, 0},
        {"ab", -1, -1, 8, 4},
        {"ab#abc", -1, -1, 9, 8},
        {"ab#a", 20, -1, 8, 24},
        {"c#c#c", 15, -1, 1, 34},
        {"ab ab", -1, 10, 8, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GR_Text_Width(c.text, c.separation, c.limit), c.width) << c.text;
        EXPECT_EQ(GR_Text_Height(c.text, c.separation, c.limit), c.height) << c.text;
    }
}

TEST_F(TextLayoutTest, AMissingFontSelectsTheBuiltInFont)
{
    Text_SetFont(5);
    EXPECT_EQ(Text_GetFont(), -1);
    ASSERT_NE(TextState_Get().builtIn, nullptr) << "made when the font is chosen";
    EXPECT_EQ(&Text_FontInUse(), TextState_Get().builtIn.get());
    EXPECT_EQ(Text_FontInUse().faceName, "debug");
    EXPECT_EQ(GR_Text_Width("abc", -1, -1), 18) << "6 pixels a character";
    // Two lines of the built-in font, 8 pixels each.
    EXPECT_EQ(GR_Text_Height("a#b", -1, -1), 16);

    Text_SetFont(0);
    EXPECT_EQ(&Text_FontInUse(), Font_Get(0));
    // No font is chosen after the deletion, so the font in use has to be worked out when asked
    // for. The built-in font compared with here was made by the earlier choice of slot 5.
    Font_Delete(0);
    EXPECT_EQ(&Text_FontInUse(), TextState_Get().builtIn.get()) << "a deleted current font measures as the built-in";
}

TEST_F(TextLayoutTest, AlignmentsOutsideTheirRangeBecomeZeroAndTheResetPutsBackBlack)
{
    struct Case {
        int32_t asked, kept;
    };
    // Out-of-range values are not clamped to the nearest bound: 3 gives 0, not 2. As 3 follows 2,
    // the case also shows that the earlier alignment is not kept.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}}) {
        Text_SetHAlign(c.asked);
        Text_SetVAlign(c.asked);
        EXPECT_EQ(TextState_Get().horizontal, c.kept) << c.asked;
        EXPECT_EQ(TextState_Get().vertical, c.kept) << c.asked;
    }
    // Everything checked after the reset first gets another value, the font through the fixture's
    // choice of slot 0, so a reset that skipped one would show.
    Text_SetHAlign(2);
    Draw_SetColour(0x00FF00);
    Draw_SetAlpha(0.25f);
    Text_Reset();
    EXPECT_EQ(Text_GetFont(), -1);
    EXPECT_EQ(TextState_Get().horizontal, 0);
    EXPECT_EQ(Draw_GetColour() & 0xFFFFFF, 0u);
    EXPECT_FLOAT_EQ(Draw_GetAlpha(), 1.0f);
}

}  // namespace
