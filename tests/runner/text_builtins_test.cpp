// The text built-ins as scripts call them: their rows and spellings, measuring through them, the
// current font and alignments they set, and the text argument drawn as a value's printable text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/value.h"
#include "core/value_string.h"
#include "draw/draw_pass.h"
#include "draw/font_table.h"
#include "draw/text_test_font.h"
#include "draw/text_drawing.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "draw/text_builtins.h"

namespace {

using builtin_test::CallByName;

ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }
// The value returned holds a string that must be released. Passing it through the fixture's Call
// is enough, since the arguments are kept there until TearDown.
ScriptValue String(const char* text)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    return ScriptValue_InitString(value, text);
}

// Fixture for the text built-ins, with a block font in slot 0 and white as the drawing colour. A
// test calls a built-in through Call for its number, or through Drawing for the frame it leaves,
// then compares measurements, text state or lit pixels. The block font is not current at the
// start: a test that counts on its sizes selects font 0 first.
class TextBuiltinsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        Code_Function_FreeAll();
        Text_RegisterBuiltins();
        DrawPass_Begin();
        // Without interpolation the edges of scaled glyphs stay sharp, which the exact pixel boxes
        // below need.
        GR_D3D_SetTextureInterpolation(false);
        // The view starts at (0, 0) and has the frame's size, so one drawing unit is one pixel and
        // script positions can be compared with pixel positions.
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        Font_MakeSlots(1);
        Font_Fill(0, text_test::BlockFont(), "fnt_blocks");
        // Text has to differ from the black that Drawing clears to, as both LitCount and the box
        // search count pixels that are not black.
        Draw_SetColour(0xFFFFFF);
    }
    void TearDown() override
    {
        for (ScriptValue& value : kept) value.Release();
        DrawPass_Begin();
        Code_Function_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
    }

    double Call(const char* name, std::vector<ScriptValue> arguments)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        CallByName(result, name, nullptr, nullptr, arguments);
        for (ScriptValue& argument : arguments) kept.push_back(argument);
        // A result that is not a number becomes -1, which no measurement can equal, so a failed
        // call cannot pass for a width or height of 0.
        const double real = result.Is(ValueKind::Real) ? result.real : -1.0;
        result.Release();
        return real;
    }
    // What the call draws on a cleared frame.
    pixel_test::Frame Drawing(const char* name, std::vector<ScriptValue> arguments)
    {
        // The frame is cleared before each call, so the lit pixels come from that call alone. The
        // flush afterwards sends out drawing that is still queued before the frame is read.
        Draw_Clear(0x000000);
        Call(name, std::move(arguments));
        GraphicsFlush();
        return pixel_test::ReadFrame();
    }
    static int LitCount(const pixel_test::Frame& frame)
    {
        int lit = 0;
        // The mask leaves out the alpha byte, so an opaque black background does not count as lit.
        for (uint32_t pixel : frame.pixels) lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
        return lit;
    }
    std::vector<ScriptValue> kept;
};

TEST_F(TextBuiltinsTest, EveryRowHasItsArgumentCountAndBothSpellingsShareAHandler)
{
    struct Row {
        const char* name;
        const char* other;
        int32_t argc;
    };
    // The counts add up by part. Text and position make 3, separation and width add 2, the two
    // scales and the angle add 3, and four colours with an alpha add 5. So the plain coloured form
    // has 8, the extended one 10, the transformed one 11 and the one with everything 13.
    const Row rows[] = {
        {"draw_set_font", nullptr, 1}, {"draw_set_halign", nullptr, 1}, {"draw_set_valign", nullptr, 1},
        {"string_width", nullptr, 1}, {"string_height", nullptr, 1}, {"string_width_ext", nullptr, 3},
        {"string_height_ext", nullptr, 3}, {"draw_text", nullptr, 3}, {"draw_text_ext", nullptr, 5},
        {"draw_text_transformed", nullptr, 6}, {"draw_text_ext_transformed", nullptr, 8},
        {"draw_text_colour", "draw_text_color", 8}, {"draw_text_ext_colour", "draw_text_ext_color", 10},
        {"draw_text_transformed_colour", "draw_text_transformed_color", 11},
        {"draw_text_ext_transformed_colour", "draw_text_ext_transformed_color", 13},
    };
    auto info = [](const char* name, BuiltinHandler& handler, int32_t& argc) {
        int32_t id = -1;
        const BuiltinFunction* row = nullptr;
        // The outputs are set to values no row has before the lookup, so an unknown name cannot
        // leave those of the name before it.
        handler = nullptr;
        argc = -2;
        if (Code_Function_IdFromName(name, id)) Code_Function_GetInfo(id, row, handler, argc);
    };
    for (const Row& r : rows) {
        BuiltinHandler handler, otherHandler;
        int32_t argc, otherArgc;
        info(r.name, handler, argc);
        // The first handler must be known to be non-null here. Otherwise two missing names would
        // both give null and pass the comparison of spellings below.
        ASSERT_NE(handler, nullptr) << r.name;
        EXPECT_EQ(argc, r.argc) << r.name;
        if (!r.other) continue;
        info(r.other, otherHandler, otherArgc);
        EXPECT_EQ(otherHandler, handler) << r.other;
        EXPECT_EQ(otherArgc, r.argc) << r.other;
    }
}

TEST_F(TextBuiltinsTest, MeasuringGoesThroughTheCurrentFont)
{
    Call("draw_set_font", {Real(0)});
    EXPECT_EQ(Text_GetFont(), 0);
    // The # breaks the line. The width is that of the wider line, \"abc\", and the height is two
    // lines of 4.
    EXPECT_EQ(Call("string_width", {String("ab#abc")}), 9);
    EXPECT_EQ(Call("string_height", {String("ab#abc")}), 8);
    EXPECT_EQ(Call("string_width_ext", {String("ab ab"), Real(-1), Real(10)}), 8);
    // With separation 20 the second line starts 20 below the first and is 4 high, which makes 24.
    // A width of -1 means no wrapping.
    EXPECT_EQ(Call("string_height_ext", {String("ab#a"), Real(20), Real(-1)}), 24);
    EXPECT_EQ(Call("string_height", {String("")}), 0);

    // There is one font slot, so 7 names no font. The setter does not keep the previous font but
    // falls back to -1, and the same \"abc\" now measures 18 instead of 9.
    Call("draw_set_font", {Real(7)});
    EXPECT_EQ(Text_GetFont(), -1) << "no font 7: the built-in font";
    EXPECT_EQ(Call("string_width", {String("abc")}), 18);
}

TEST_F(TextBuiltinsTest, AlignmentsAreSetThroughTheirRowsAndTheTypedEntries)
{
    Call("draw_set_halign", {Real(1)});
    Call("draw_set_valign", {Real(2)});
    EXPECT_EQ(TextState_Get().horizontal, 1);
    EXPECT_EQ(TextState_Get().vertical, 2);
    // 7 is no horizontal alignment and becomes 0. The row set it to 1 before, so the check can
    // tell a fallback from a value left alone.
    draw_set_halign_typed(7);
    draw_set_valign_typed(1);
    draw_set_font_typed(0);
    EXPECT_EQ(TextState_Get().horizontal, 0);
    EXPECT_EQ(TextState_Get().vertical, 1);
    EXPECT_EQ(Text_GetFont(), 0);
}

TEST_F(TextBuiltinsTest, TheTextToDrawIsTheValuesPrintableText)
{
    struct Case {
        ScriptValue value;
        const char* text;
    };
    // In the built-in font, which has digits and the point.
    const Case cases[] = {{Real(12.5), "12.50"}, {Real(3), "3"}, {Real(-0.25), "-0.25"}};
    for (const Case& c : cases) {
        const pixel_test::Frame asValue = Drawing("draw_text", {Real(2), Real(2), c.value});
        const pixel_test::Frame asText = Drawing("draw_text", {Real(2), Real(2), String(c.text)});
        // Two blank frames would also be equal, so the text is first shown to have lit some
        // pixels.
        EXPECT_GT(LitCount(asText), 10) << c.text;
        EXPECT_EQ(asValue.pixels, asText.pixels) << c.text;
    }
}

TEST_F(TextBuiltinsTest, EachDrawingRowPassesItsArgumentsInOrder)
{
    // The boxes below are worked out from the block font's glyph sizes, so it has to be current.
    Call("draw_set_font", {Real(0)});
    struct Case {
        const char* name;
        const char* text;
        std::vector<double> arguments;   // the text goes third
        std::vector<int32_t> box;
    };
    // Finds the smallest box around the lit pixels as left, top, right, bottom, with both ends
    // included. Rows are scanned downwards, so the first lit row is the top and the latest one the
    // bottom. A frame with nothing lit keeps four times -1, which the case with alpha 0 expects.
    auto box = [](const pixel_test::Frame& frame) {
        std::vector<int32_t> b = {-1, -1, -1, -1};
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x) {
                if ((frame.At(x, y) & 0xFFFFFF) == 0) continue;
                if (b[0] < 0 || x < b[0]) b[0] = x;
                if (b[1] < 0) b[1] = y;
                b[2] = std::max(b[2], x);
                b[3] = y;
            }
        return b;
    };
    // "c" is 1 x 4; the second line of "c#c" lies the separation (10) below the first, or the
    // separation times the y scale (2) along the turned text.
    const Case cases[] = {
        {"draw_text", "c", {5, 6}, {5, 6, 5, 9}},
        {"draw_text_ext", "c#c", {5, 6, 10, -1}, {5, 6, 5, 19}},
        {"draw_text_ext", "cc cc", {5, 6, 10, 3}, {5, 6, 6, 19}},
        {"draw_text_transformed", "c", {5, 6, 3, 2, 0}, {5, 6, 7, 13}},
        {"draw_text_ext_transformed", "c#c", {5, 6, 10, -1, 3, 2, 0}, {5, 6, 7, 33}},
        {"draw_text_colour", "c", {5, 6, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1}, {5, 6, 5, 9}},
        {"draw_text_ext_color", "c#c", {5, 6, 10, -1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1}, {5, 6, 5, 19}},
        {"draw_text_transformed_colour", "c", {5, 6, 3, 2, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1},
         {5, 6, 7, 13}},
        {"draw_text_ext_transformed_color", "c#c",
         {5, 6, 10, -1, 3, 2, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1}, {5, 6, 7, 33}},
        {"draw_text_colour", "c", {5, 6, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0}, {-1, -1, -1, -1}},
    };
    // In the transformed \"c#c\" case the glyph is scaled to 3 x 8 at (5, 6), so x runs from 5 to
    // 7. The second line starts 10 times 2 = 20 lower, at 26, and ends at 33. Position, scales and
    // separation all differ, so two swapped arguments would move the box.
    for (const Case& c : cases) {
        // The built-ins take x, y and then the text, so the text is put between the first two
        // numbers and the rest.
        std::vector<ScriptValue> arguments = {Real(c.arguments[0]), Real(c.arguments[1]), String(c.text)};
        for (size_t k = 2; k < c.arguments.size(); ++k) arguments.push_back(Real(c.arguments[k]));
        EXPECT_EQ(box(Drawing(c.name, arguments)), c.box) << c.name << " " << c.text;
    }
}

}  // namespace
