// The drawing built-ins' own argument reading gives, bit for bit, what the general getters give,
// for reals at and past the edges of the float and int ranges and for the other number kinds.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/argument_getters.h"
#include "core/value.h"
#include "runner/builtins/draw_builtin_args.h"

namespace {

// Each value is read once by the drawing built-ins' own reader and once by the general getter, and
// the two must agree; the getter is the reference, so the table holds no expected results. Floats
// are compared by their bits, because == takes 0.0 and -0.0 as equal and a NaN as different from
// itself.
uint32_t Bits(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits;
}

TEST(DrawBuiltinArgsTest, FloatsAndIntsAreReadAsTheGettersReadThem)
{
    // Floats next to FLT_MAX are 2^104 apart. Adding 2^102 is a quarter of that step and rounds
    // back down, while 2^103 is exactly half, and the tie goes to the even neighbour, which is
    // infinity.
    const double justPastFloats = static_cast<double>(FLT_MAX) + 0x1p102;   // still rounds to FLT_MAX
    const double infiniteAsFloat = static_cast<double>(FLT_MAX) + 0x1p103;  // rounds to infinity
    const struct {
        const char* what;
        ScriptValue value;
    } cases[] = {
        {"zero", ScriptValue::MakeReal(0.0)},
        {"negative zero", ScriptValue::MakeReal(-0.0)},
        {"a half", ScriptValue::MakeReal(2.5)},
        {"a negative half", ScriptValue::MakeReal(-2.5)},
        {"a tenth (rounded to a float)", ScriptValue::MakeReal(0.1)},
        {"a double below the smallest float", ScriptValue::MakeReal(1e-50)},
        {"the largest float", ScriptValue::MakeReal(FLT_MAX)},
        {"the most negative float", ScriptValue::MakeReal(-FLT_MAX)},
        {"just past the largest float", ScriptValue::MakeReal(justPastFloats)},
        {"past the largest float by half an ulp", ScriptValue::MakeReal(infiniteAsFloat)},
        {"below the most negative float", ScriptValue::MakeReal(-infiniteAsFloat)},
        {"1e39", ScriptValue::MakeReal(1e39)},
        {"NaN", ScriptValue::MakeReal(std::numeric_limits<double>::quiet_NaN())},
        {"infinity", ScriptValue::MakeReal(HUGE_VAL)},
        {"negative infinity", ScriptValue::MakeReal(-HUGE_VAL)},
        {"just under 2^31", ScriptValue::MakeReal(2147483647.9)},
        {"2^31", ScriptValue::MakeReal(2147483648.0)},
        {"just over -2^31 - 1", ScriptValue::MakeReal(-2147483648.9)},
        {"-2^31 - 1", ScriptValue::MakeReal(-2147483649.0)},
        {"3e9", ScriptValue::MakeReal(3e9)},
        {"a colour", ScriptValue::MakeReal(0x80C0FF)},
        {"true", ScriptValue::MakeBool(true)},
        {"an int32", ScriptValue::MakeInt32(-7)},
        {"an int64 past 32 bits", ScriptValue::MakeInt64(int64_t{1} << 40 | 5)},
    };
    for (const auto& c : cases) {
        // Both readers take an argument array and an index, so each value is wrapped as argument
        // 0.
        const ScriptValue args[1] = {c.value};
        EXPECT_EQ(Bits(DrawArg_Float(args, 0)), Bits(Arg_GetFloat(args, 0))) << c.what;
        // Every value is also read as an int, including NaN, the infinities and reals beyond 32
        // bits, where the two readers must still give the same number.
        EXPECT_EQ(DrawArg_Int32(args, 0), Arg_GetInt32(args, 0)) << c.what;
    }
}

}  // namespace
