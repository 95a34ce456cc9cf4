// The colour built-ins as scripts call them: colours made from channels (unmasked) and from hue,
// saturation and value in single precision, taken apart with the sign of the argument, converted to
// hue, saturation and value, and merged with wrapping channels rounded half to even.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "runner/builtins/colour_builtins.h"
#include "runner/builtins/draw_builtins.h"

namespace {

// Each test registers the built-ins anew and frees them afterwards, so a lookup by name works only
// between SetUp and TearDown.
class ColourBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first keeps entries left by an earlier test in the process from mixing with
        // this registration.
        Code_Function_FreeAll();
        Draw_RegisterBuiltins();
    }
    void TearDown() override { Code_Function_FreeAll(); }

    // Goes by name through script values, so a row checks the registered spelling and the argument
    // conversion as well as the arithmetic. The result starts undefined, so no number here can
    // pass for an answer.
    static double Call(const char* name, std::initializer_list<double> arguments)
    {
        std::vector<ScriptValue> args = builtin_test::Reals(arguments);
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        return builtin_test::RealResult(result, name);
    }
};

// The argument list only refers to its braced values, which live as long as the row it was written
// in; a copy of a row must not outlive the table.
struct ColourCase {
    const char* name;
    std::initializer_list<double> arguments;
    double expected;
    const char* why;
};

TEST_F(ColourBuiltins, EachRowAnswersThePartsArithmetic)
{
    // Red is the low byte, then green, then blue: {1, 2, 3} gives 1 + 512 + 196608 = 197121. Rows
    // that land on a half pin the precision: yellow 0x000303 is 60 degrees, and 60 * 255 / 360 =
    // 42.5 would go to the even 42, but the float result lies just above and gives 43.
    const ColourCase cases[] = {
        {"make_colour_rgb", {255, 255, 255}, 16777215, "white"},
        {"make_color_rgb", {256, 0, 0}, 256, "no masking: red 256 spills into green"},
        {"make_colour", {-1, 0, 0}, -1, "32-bit arithmetic keeps the sign"},
        {"make_color", {1, 2, 3}, 1 + 2 * 256 + 3 * 65536, "the plain spelling"},
        {"make_colour_hsv", {256, 0, 255}, 16777215, "only the low byte of each argument counts"},
        {"make_colour_hsv", {0, 255, 255}, 255, "pure red"},
        {"make_color_hsv", {255, 255, 255}, 255, "hue 255 is 360 degrees, which becomes 0"},
        {"make_colour_hsv", {85, 255, 255}, 0x00FF00, "a third of the way round is green"},
        {"make_colour_hsv", {113, 94, 163}, 0x8FA367, "single precision: double gives 0x8EA367"},
        {"colour_get_red", {-1}, -1, "the remainder follows the sign"},
        {"color_get_green", {-256}, -1, "-256 / 256 = -1"},
        {"colour_get_blue", {0x123456}, 0x12, "the top byte of three"},
        {"color_get_red", {0x123456}, 0x56, "the low byte"},
        {"colour_get_hue", {255}, 0, "red"},
        {"colour_get_saturation", {255}, 255, "red is saturated"},
        {"color_get_value", {0}, 0, "black"},
        {"colour_get_hue", {0x808080}, 0, "a grey has no hue"},
        {"color_get_saturation", {0x808080}, 0, "nor saturation"},
        {"colour_get_value", {0x808080}, 128, "mid grey"},
        {"colour_get_hue", {0xFF0000}, 170, "blue: 240 degrees"},
        {"colour_get_hue", {0x000303}, 43, "single precision: double gives 42"},
        {"merge_colour", {0, 255, 0.5}, 128, "127.5 rounds to the even 128"},
        {"merge_color", {0, 1, 0.5}, 0, "0.5 rounds to the even 0"},
        {"merge_colour", {0, 255, 2}, 254, "510 wraps modulo 256"},
        {"merge_colour", {255, 0, 0.1}, 229, "1 - amount kept as a float: 229.49999, not 229.5"},
        {"merge_colour", {0, 255, 0.3}, 77, "the amount is read as a float: 76.500003, where 0.3 gives 76.49999"},
        {"merge_colour", {0x0000FF, 0xFF0000, 0.5}, 0x800080, "each channel on its own"},
    };
    for (const ColourCase& c : cases) {
        std::string arguments;
        // Names repeat across rows, so the failure text needs the arguments to tell which row
        // failed.
        for (double a : c.arguments) arguments += std::to_string(a) + " ";
        EXPECT_EQ(Call(c.name, c.arguments), c.expected) << c.name << "(" << arguments << "): " << c.why;
    }
}

// Hue 255 is left out because it becomes 0 and would come back as 0. Full saturation and value
// spread the channels over 0 to 255, which leaves enough steps to tell neighbouring hues apart.
TEST_F(ColourBuiltins, HueSaturationAndValueComeBackFromTheColoursTheyMake)
{
    // Fully saturated, full-value colours survive the round trip at every hue.
    for (int hue = 0; hue < 255; ++hue) {
        const double colour = Call("make_colour_hsv", {double(hue), 255, 255});
        EXPECT_EQ(Call("colour_get_hue", {colour}), hue) << "hue " << hue;
        EXPECT_EQ(Call("colour_get_saturation", {colour}), 255) << "hue " << hue;
        EXPECT_EQ(Call("colour_get_value", {colour}), 255) << "hue " << hue;
    }
}

TEST_F(ColourBuiltins, TheTypedEntryAndTheMergeFunctionAgreeWithTheirRows)
{
    EXPECT_EQ(make_colour_rgb_typed(256, 0, 0), 256);
    // Blue is not masked either: 256 * 65536 sets bit 24, above the three colour bytes.
    EXPECT_EQ(make_colour_rgb_typed(0, 0, 256), 0x1000000);
    EXPECT_EQ(make_colour_rgb_typed(-1, -1, -1), -1 - 256 - 65536);
    // Halfway between 0x10 and 0x30 is 0x20, and the middle channel is 0x20 on both sides.
    EXPECT_EQ(Colour_Merge(0x102030, 0x302010, 0.5), 0x202020u);
    EXPECT_EQ(Colour_Merge(0x102030, 0x302010, 0.0), 0x102030u);
    // 1e300 does not fit in a float, so this amount tests the narrowing as well as the channel
    // arithmetic.
    EXPECT_EQ(Colour_Merge(0xFFFFFF, 0, 1e300), 0u) << "an amount far outside 0..1 must not overflow";
}

}  // namespace
