// Expected float results were worked out from the rules (float pi 3.1415927410125732, every
// float step rounded to a 32-bit float) in an independent script, not taken from this code.
#include <cmath>
#include <limits>

#include "library/math_typed.h"
#include "math_library_support.h"

namespace mathlib_test {
namespace {

// Calls the math built-ins by name and some of their typed counterparts directly. Results are
// compared exactly and not within a tolerance, so a float step that is added, dropped or moved
// changes the last digits and fails the test. Reported errors are counted by message, and those
// counts add up within one test.
class MathBuiltins : public MathLibraryTest {};

// The expected value is a double, so where a result was rounded to a float the table holds that
// float's widened digits.
struct OneArgument {
    const char* name;
    double x;
    double expected;
};

TEST_F(MathBuiltins, IntegerPartsAndRounding)
{
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding passes through an
    // int32, so 1e10, which does not fit, gives -2147483648.
    const OneArgument cases[] = {
        {"round", 2.5, 2},    {"round", 3.5, 4},   {"round", -2.5, -2},        {"round", -0.5, 0},
        {"round", 1e10, -2147483648.0},            {"round", 2147483647.4, 2147483647},
        {"round", 0.5000001, 1},                   {"floor", -1.5, -2},        {"ceil", -1.5, -1},
        {"abs", -3.25, 3.25}, {"sign", -0.0, 0},   {"sign", -7, -1},           {"sign", 1e-300, 1},
        {"frac", -1.25, -0.25},                    {"frac", 3.75, 0.75},       {"sqr", -3, 9},
        {"sqrt", 16, 4},      {"exp", 0, 1},       {"ln", 1, 0},               {"log2", 8, 3},
        {"log10", 1000, 3},
    };
    for (const OneArgument& c : cases)
        EXPECT_EQ(CallReal(c.name, {c.x}), c.expected) << c.name << "(" << c.x << ")";
    // The table cannot show this, because -0.0 compares equal to 0; only the sign bit tells them
    // apart.
    EXPECT_FALSE(std::signbit(CallReal("round", {-0.5}))) << "through an int32: +0";
    // The base comes first: 2 to the power 10 is 1024.
    EXPECT_EQ(CallReal("logn", {2, 1024}), 10);
    EXPECT_EQ(CallReal("power", {2, 10}), 1024);
    // NaN is neither zero nor above it, and it answers -1 like a negative number.
    EXPECT_EQ(sign_typed(std::numeric_limits<double>::quiet_NaN()), -1);
}

TEST_F(MathBuiltins, SqrtOfANegativeNumberIsReportedAndGivesZero)
{
    EXPECT_EQ(CallReal("sqrt", {-4}), 0);
    EXPECT_EQ(Reports("Cannot apply sqrt to negative number."), 1);
    EXPECT_TRUE(Raised().empty()) << "not fatal";
}

TEST_F(MathBuiltins, TrigonometryInFloatsWithTheSnap)
{
    // The snap turns the tiny remainder of sin(3.1415927) into 0. It does not tidy every result:
    // dcos(60) keeps 0.4999999701976776, the float just below one half.
    const OneArgument cases[] = {
        {"sin", 3.1415927, 0},          {"dcos", 90, 0},
        {"dsin", 30, 0.5},              {"dcos", 60, 0.4999999701976776},
        {"dtan", 45, 1.0},              {"sin", 1, 0.8414709568023682},
        {"sin", 0.1, 0.0998334214091301}, {"arcsin", 0.5, 0.5235987901687622},
        {"darccos", 0.5, 60},           {"darctan", 1, 45},
        {"dsin", 180, 0},               {"cos", 1.5707963267948966, 0},
    };
    for (const OneArgument& c : cases)
        EXPECT_EQ(CallReal(c.name, {c.x}), c.expected) << c.name << "(" << c.x << ")";
    EXPECT_EQ(CallReal("darctan2", {1, 1}), 45);
    EXPECT_EQ(CallReal("darctan2", {1, -1}), 135);  // y first
    // The answer is pi rounded to a float and widened again, so it differs from the double M_PI.
    EXPECT_EQ(CallReal("arctan2", {0, -1}), static_cast<double>(static_cast<float>(M_PI)));
    EXPECT_EQ(CallReal("degtorad", {90}), 1.5707963705062866);
    // 180 is divided by the float pi in double precision; the quotient is not rounded to a float,
    // unlike the sines above.
    EXPECT_EQ(CallReal("radtodeg", {1}), 57.29577791868205);
    EXPECT_EQ(cos_typed(M_PI / 2), 0);
    EXPECT_EQ(cos_typed(0.5), std::cos(0.5)) << "double precision, not rounded to a float";
}

TEST_F(MathBuiltins, InverseTrigOutsideItsDomainIsReported)
{
    EXPECT_EQ(CallReal("arcsin", {1.5}), 0);
    EXPECT_EQ(Reports("Error in function arcsin()."), 1);
    EXPECT_EQ(CallReal("darcsin", {-1.01}), 0);
    // darcsin reports under the name arcsin, so its error raises the same count to 2. The arccos
    // pair below shares a message in the same way.
    EXPECT_EQ(Reports("Error in function arcsin()."), 2);
    EXPECT_EQ(CallReal("arccos", {2}), 0);
    EXPECT_EQ(CallReal("darccos", {-2}), 0);
    EXPECT_EQ(Reports("Error in function arccos()."), 2);
    EXPECT_EQ(CallReal("darcsin", {1}), 90);
    EXPECT_EQ(Reports("Error in function arcsin()."), 2) << "1 is inside the domain";
}

TEST_F(MathBuiltins, PointDirectionAndDistance)
{
    struct Case {
        double x1, y1, x2, y2;
        double direction;
    };
    // Angles run counter-clockwise with y growing downward: a target at y -1 lies at 90 and one at
    // (1, 1) at 315. Two equal points give 0.
    const Case cases[] = {
        {0, 0, 1, 0, 0},     {0, 0, 0, -1, 90},        {0, 0, 1, 1, 315},
        {0, 0, 0, 10, 270},  {0, 0, -1, 0, 180},       {0, 0, 0, 0, 0},
        {0, 0, 3, -4, 53.13010025024414},              {1.5, 2.5, -7.25, 9, 216.60708618164062},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallReal("point_direction", {c.x1, c.y1, c.x2, c.y2}), c.direction)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        // The typed function takes floats, so the inputs are narrowed first and the expected angle
        // with them.
        EXPECT_EQ(point_direction_typed(float(c.x1), float(c.y1), float(c.x2), float(c.y2)), float(c.direction));
    }
    EXPECT_EQ(CallReal("point_distance", {0, 0, 3, 4}), 5);
    EXPECT_EQ(CallReal("point_distance", {1.1, 2.2, 3.3, -4.4}), 6.9570112228393555);
    EXPECT_EQ(CallReal("point_distance_3d", {1, 2, 3, 3, 5, 9}), 7);
}

TEST_F(MathBuiltins, LengthdirSnapsOnlyJustBeyondAnInteger)
{
    struct Case {
        double length, direction;
        double x, y;
    };
    // The y part is negated, so length 10 at 90 degrees gives y -10, which is up on the screen,
    // and 5 at 270 gives 5.
    const Case cases[] = {
        {10, 90, 0, -10},       {10, 45, 7.071067810058594, -7.071067810058594},
        {7, 30, 6.062177658081055, -3.5},                {100, 180, -100, 0},
        {3, 0, 3, 0},           {5, 270, 0, 5},
        {2.5, 123.4, -1.3762019872665405, -2.0871195793151855},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallReal("lengthdir_x", {c.length, c.direction}), c.x) << c.length << " at " << c.direction;
        EXPECT_EQ(CallReal("lengthdir_y", {c.length, c.direction}), c.y) << c.length << " at " << c.direction;
        EXPECT_EQ(lengthdir_x_typed(float(c.length), float(c.direction)), float(c.x));
        EXPECT_EQ(lengthdir_y_typed(float(c.length), float(c.direction)), float(c.y));
    }
    // 3.00005 loses its fraction, 2.99995 keeps it (direction 0: cos is exactly 1).
    EXPECT_EQ(CallReal("lengthdir_x", {3.00005, 0}), 3);
    EXPECT_EQ(CallReal("lengthdir_x", {2.99995, 0}), static_cast<double>(2.99995f));
}

TEST_F(MathBuiltins, DotProductsAndAngleDifference)
{
    EXPECT_EQ(CallReal("dot_product", {1, 2, 3, 4}), 11);
    EXPECT_EQ(CallReal("dot_product_3d", {1, 2, 3, 4, 5, 6}), 32);
    // The plain product is 3 - 1 = 2, divided by both lengths, sqrt(5) and sqrt(9.25).
    EXPECT_EQ(CallReal("dot_product_normalised", {1, 2, 3, -0.5}), 0.29408583543509603);
    EXPECT_EQ(CallReal("dot_product_3d_normalised", {0, 0, 2, 0, 0, -5}), -1);
    // A vector of length zero makes this 0 divided by 0, and the NaN is passed on to the caller.
    EXPECT_TRUE(std::isnan(CallReal("dot_product_normalised", {0, 0, 1, 0})));

    struct Case {
        double a, b, expected;
    };
    // The result is a minus b, wrapped by whole turns: 10 - 350 is -340 and becomes 20, and 725.5
    // + 3.25 is 728.75 and becomes 8.75. A difference of exactly -180 stays negative.
    const Case cases[] = {{10, 350, 20}, {350, 10, -20}, {0, 180, -180}, {725.5, -3.25, 8.75}, {-400, 20, -60}};
    for (const Case& c : cases)
        EXPECT_EQ(CallReal("angle_difference", {c.a, c.b}), c.expected) << c.a << " - " << c.b;
}

TEST_F(MathBuiltins, MinMaxKeepTheWinningValueItself)
{
    EXPECT_EQ(CallReal("min", {}), 0);
    EXPECT_EQ(CallReal("max", {}), 0);
    // Strings are compared as numbers, but the winner is returned as it was passed, so the text
    // "3" comes back and not the real 3.
    EXPECT_EQ(CallText("min", {"3", 5}), "3");
    EXPECT_EQ(CallReal("max", {"3", 5}), 5);
    EXPECT_EQ(CallReal("min3", {4, -1, 2}), -1);
    EXPECT_EQ(CallReal("max3", {4, -1, 9}), 9);

    // Ties keep the earliest argument; a NaN never replaces.
    EXPECT_EQ(CallText("max", {"2", 2.0, 1}), "2");
    EXPECT_EQ(CallReal("min", {3, std::numeric_limits<double>::quiet_NaN(), 1}), 1);
    EXPECT_EQ(CallReal("max", {3, std::numeric_limits<double>::quiet_NaN()}), 3);

    Arg a(7), b("1"), c(4);
    ScriptValue* values[] = {&a.v, &b.v, &c.v};
    Held low;
    // The typed form writes into the result it is given and returns that same address. With a
    // count of 0 it writes the real 0.
    EXPECT_EQ(min_typed(&low.v, 3, values), &low.v);
    EXPECT_EQ(TextOf(*low), "1");
    Held high;
    max_typed(&high.v, 3, values);
    EXPECT_EQ(high->real, 7);
    Held none;
    min_typed(&none.v, 0, values);
    EXPECT_TRUE(none->Is(ValueKind::Real));
    EXPECT_EQ(none->real, 0);
}

TEST_F(MathBuiltins, MeanMedianClampLerp)
{
    EXPECT_EQ(CallReal("mean", {}), 0);
    EXPECT_EQ(CallReal("mean", {1, 2, 6}), 3);
    EXPECT_EQ(CallReal("median", {}), 0);
    // Sorted, the values are 1, 2, 4, 5, and the element at index 4 / 2 = 2 is taken without
    // averaging the middle pair.
    EXPECT_EQ(CallReal("median", {5, 1, 4, 2}), 4);  // the upper middle value
    EXPECT_EQ(CallReal("median", {9, 3, 5}), 5);
    // Beyond the stack buffer: 40 values 39..0, the element at index 20 is 20.
    std::vector<Arg> many;
    std::vector<ScriptValue*> pointers;
    many.reserve(40);
    for (int i = 39; i >= 0; --i)
        many.emplace_back(i);
    // Addresses are taken only once the vector is full, since growth could move its elements and
    // leave earlier pointers dangling.
    for (Arg& v : many)
        pointers.push_back(&v.v);
    Held median(CallWith("median", pointers));
    EXPECT_EQ(median->real, 20);
    EXPECT_EQ(CallReal("median", {std::numeric_limits<double>::quiet_NaN(), 1, 2}), 2) << "NaN sorts last";

    // With the bounds reversed the upper one wins: 5 is below the lower bound 10, yet the answer
    // is 0.
    EXPECT_EQ(CallReal("clamp", {5, 10, 0}), 0);
    EXPECT_EQ(CallReal("clamp", {5, 0, 10}), 5);
    EXPECT_EQ(CallReal("clamp", {-5, 0, 10}), 0);
    EXPECT_EQ(CallReal("lerp", {10, 20, 0.25}), 12.5);
}

TEST_F(MathBuiltins, EpsilonSetterAcceptsOnlyZeroToOne)
{
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 1e-10);
    // Zero is accepted but stored as 1e-11, so the epsilon never becomes 0 through it. The values
    // 2 and -0.1 are ignored and leave 1e-11 in place.
    Held none(Call("math_set_epsilon", {0}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 1e-11);
    Call("math_set_epsilon", {2});
    EXPECT_EQ(CoreSettings_Get().mathEpsilon, 1e-11);
    Call("math_set_epsilon", {-0.1});
    EXPECT_EQ(CoreSettings_Get().mathEpsilon, 1e-11);
    Call("math_set_epsilon", {0.25});
    EXPECT_EQ(CoreSettings_Get().mathEpsilon, 0.25);
}

TEST_F(MathBuiltins, ConversionsReadStringsAndArraysWithoutChangingTheCaller)
{
    // Reading stops at the first character that cannot belong to the number, so the trailing
    // letters are dropped.
    EXPECT_EQ(CallReal("real", {"12.5abc"}), 12.5);
    EXPECT_EQ(CallReal("real", {Arg::Of(ScriptValue::MakeUndefined())}), 0);
    Held big(Call("int64", {"-9000000000"}));
    ASSERT_TRUE(big->Is(ValueKind::Int64));
    EXPECT_EQ(big->i64, -9000000000);
    // The text is read as hexadecimal without a prefix.
    Held p(Call("ptr", {"ff"}));
    ASSERT_TRUE(p->Is(ValueKind::Pointer));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p->pointer), 0xFFu);

    ArrayVariable a({{7.5, 1}});
    EXPECT_EQ(CallReal("real", {Arg::Of(a.v)}), 7.5);
    ArrayVariable empty({{}, {5}});  // row 0 has no element [0][0]
    // The record is remembered so that the checks below can show the variable still has the same
    // array with a count of 1, meaning the call neither replaced it nor kept a reference.
    const CountedArray* record = empty.v.arr;
    EXPECT_EQ(CallReal("real", {Arg::Of(empty.v)}), 0);
    EXPECT_EQ(empty.v.arr, record);
    EXPECT_EQ(record->refCount, 1);
    ASSERT_EQ(record->rowCount, 2);
    EXPECT_EQ(record->rows[0].length, 0) << "the caller's array is not written";
}

TEST_F(MathBuiltins, FloorOfAFloat)
{
    // Rounds toward minus infinity; a plain cast to an integer would give 0 for -0.5.
    EXPECT_EQ(Math_FloorF(-0.5f), -1.0f);
    EXPECT_EQ(Math_FloorF(2.99f), 2.0f);
    EXPECT_EQ(abs_typed(-2), 2);
}

}  // namespace
}  // namespace mathlib_test
