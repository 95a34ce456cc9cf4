// The golden values below come from an independent script of the generator's published steps
// (WELL512a with the LCG seeding, signed 32-bit shift) and the draw rules of each built-in, not
// from this code. random(2^32) gives a raw draw exactly, which counts the draws a call made.
#include <cmath>

#include "library/random_builtins.h"
#include "math_library_support.h"

namespace mathlib_test {
namespace {

class RandomBuiltins : public MathLibraryTest {};

// 2^32, the argument that makes random() return the whole 32-bit draw.
constexpr double kTwo32 = 4294967296.0;

TEST_F(RandomBuiltins, SeededSequenceMatchesTheGoldenList)
{
    EXPECT_EQ(CallReal("random_set_seed", {42}), 0);
    EXPECT_EQ(CallReal("random_get_seed", {}), 42);
    struct Step {
        const char* chosen;
        double random10;
        double irandom6;
        double range;
    };
    const Step golden[] = {
        {"a", 5.995768369175494, 6, 3.4400096419267356},
        {"c", 7.299238077830523, 5, -1.0954795056022704},
        {"c", 8.859759930055588, 6, -1.9622725783847272},
        {"c", 6.171305514872074, 4, -2.638881381135434},
    };
    // The four calls share one sequence, so their order is part of the expectation. A row uses
    // five draws: one each for choose, random and random_range, and two for irandom. Moving or
    // adding a call shifts the values that follow it.
    for (const Step& step : golden) {
        EXPECT_EQ(CallText("choose", {"a", "b", "c"}), step.chosen);
        EXPECT_EQ(CallReal("random", {10}), step.random10);
        EXPECT_EQ(CallReal("irandom", {6}), step.irandom6);
        EXPECT_EQ(CallReal("random_range", {-5, 5}), step.range);
    }
}

TEST_F(RandomBuiltins, TypedEntriesDrawTheSameAsTheBuiltIns)
{
    // The same seed and the same order of calls as the first golden row, so the typed entries must
    // give that row's values.
    Random_SetSeed(42);
    Arg a("a"), b("b"), c("c");
    ScriptValue* values[] = {&a.v, &b.v, &c.v};
    Held chosen;
    // The entry returns the address of the result it was handed.
    EXPECT_EQ(choose_typed(&chosen.v, 3, values), &chosen.v);
    EXPECT_EQ(TextOf(*chosen), "a");
    EXPECT_EQ(chosen->str, a.v.str) << "the value itself, its record shared";
    EXPECT_EQ(random_typed(10), 5.995768369175494);
    EXPECT_EQ(irandom_typed(6), 6);
    // The bounds are given the wrong way round and still yield the golden value of
    // random_range(-5, 5).
    EXPECT_EQ(random_range_typed(5, -5), 3.4400096419267356);

    Held none;
    const double before = CallReal("random_get_seed", {});
    // With no values to choose from, the result becomes the real 0 and the array is not needed.
    choose_typed(&none.v, 0, values);
    EXPECT_EQ(none->real, 0);
    EXPECT_EQ(CallReal("random_get_seed", {}), before);
}

TEST_F(RandomBuiltins, StartUpSeedAndOldVersionMask)
{
    // Seed 0 gives the state the generator has at start-up, and the two values are its first raw
    // draws.
    Random_SetSeed(0);
    EXPECT_EQ(CallReal("random", {kTwo32}), 3451936207.0);
    EXPECT_EQ(CallReal("random", {kTwo32}), 4135062255.0);

    EXPECT_EQ(CallReal("random_use_old_version", {1}), 0);
    // Seeding again after the switch puts the sequence at a known start; the same is done below
    // when switching back.
    Call("random_set_seed", {42});
    const double oldDraws[] = {119136591.0, 2575162906.0, 2870582443.0};
    for (double draw : oldDraws)
        EXPECT_EQ(CallReal("random", {kTwo32}), draw);
    Call("random_use_old_version", {0});
    Call("random_set_seed", {0});
    EXPECT_EQ(CallReal("random", {kTwo32}), 3451936207.0) << "the start-up mixing is back";
}

TEST_F(RandomBuiltins, EachCallConsumesItsDraws)
{
    // The draw that follows each call tells how many draws it consumed.
    auto nthDraw = [](int n) {
        // Starts again from seed 9 on each call, so nthDraw(3) is the third raw draw after
        // seeding, whatever ran before.
        Random_SetSeed(9);
        double draw = 0;
        for (int i = 0; i < n; ++i)
            draw = CallReal("random", {kTwo32});
        return draw;
    };
    struct Case {
        const char* name;
        std::vector<double> arguments;
        int draws;
    };
    // A range that holds a single value still uses its draws: irandom(0) can give nothing but 0,
    // yet takes two. A shortcut for such ranges would shift the random numbers of scripts that
    // depend on a seed.
    const Case cases[] = {
        {"random", {1}, 1},           {"random_range", {4, 4}, 1}, {"choose", {1, 2}, 1},
        {"irandom", {0}, 2},          {"irandom_range", {5, 5}, 2}, {"choose", {}, 0},
        {"random_get_seed", {}, 0},
    };
    for (const Case& c : cases) {
        // For irandom this is the third draw. After reseeding and one irandom call, the next raw
        // draw must equal it. It is worked out before the reseeding below, since nthDraw moves the
        // generator itself.
        const double next = nthDraw(c.draws + 1);
        std::vector<ScriptValue> values;
        for (double v : c.arguments)
            values.push_back(ScriptValue::MakeReal(v));
        // Pointers are taken in a second loop, because push_back may move the values while the
        // vector is still growing.
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : values)
            pointers.push_back(&v);
        Random_SetSeed(9);
        Held ignored(CallWith(c.name, pointers));
        EXPECT_EQ(CallReal("random", {kTwo32}), next) << c.name;
    }
    Random_SetSeed(9);
    EXPECT_EQ(CallReal("irandom", {0}), 0);
    EXPECT_EQ(CallReal("random", {0}), 0);
    EXPECT_EQ(CallReal("random_range", {4, 4}), 4);
    EXPECT_EQ(CallReal("irandom_range", {5, 5}), 5);
    EXPECT_EQ(CallReal("choose", {}), 0);
}

TEST_F(RandomBuiltins, IntegerRangesAndTheirSigns)
{
    Call("random_set_seed", {-7});
    // A negative bound mirrors the range: irandom(-3) gives whole numbers from -3 to 0, both ends
    // included.
    const double negative[] = {-1, 0, -3, -3, -1};
    for (double expected : negative)
        EXPECT_EQ(CallReal("irandom", {-3}), expected);
    Call("random_set_seed", {123});
    const double reversed[] = {2, 8, 1, 5, 2};
    for (double expected : reversed)
        EXPECT_EQ(CallReal("irandom_range", {10, 1}), expected);

    // Across many draws every value of the range appears and nothing outside it.
    bool seen[10] = {};
    // The draws go on from seed 123, so a run repeats exactly. The two ASSERTs also guard the
    // index v - 1 into the ten flags.
    for (int i = 0; i < 400; ++i) {
        const double v = CallReal("irandom_range", {10, 1});
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
        seen[static_cast<int>(v) - 1] = true;
        const int32_t t = irandom_range_typed(-2, 2);
        ASSERT_GE(t, -2);
        ASSERT_LE(t, 2);
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
}

TEST_F(RandomBuiltins, ExtremeBoundsNeitherOverflowNorDivideByZero)
{
    // An inclusive range has one value more than its bound, and INT64_MAX + 1 does not fit in a
    // signed 64-bit number. Just the sign of the result is checked here.
    const double top = CallReal("irandom", {Arg::Of(ScriptValue::MakeInt64(INT64_MAX))});
    EXPECT_GE(top, 0);
    const double bottom = CallReal("irandom", {Arg::Of(ScriptValue::MakeInt64(INT64_MIN))});
    EXPECT_LE(bottom, 0);
    // The full span holds 2^64 values, a size that wraps to 0 in 64 bits and would make a
    // remainder divide by zero.
    const double any = CallReal("irandom_range", {Arg::Of(ScriptValue::MakeInt64(INT64_MIN)),
                                                  Arg::Of(ScriptValue::MakeInt64(INT64_MAX))});
    EXPECT_FALSE(std::isnan(any));
    EXPECT_EQ(Random_Int64(1), 0);
    EXPECT_GE(Random_Int64(0), 0);
}

TEST_F(RandomBuiltins, SeedsAreUnsigned)
{
    // 4294967295 is 2^32 - 1, the same bits as -1, and must read back as the positive number.
    Call("random_set_seed", {4294967295.0});
    EXPECT_EQ(CallReal("random_get_seed", {}), 4294967295.0);
    const double fromSeed = CallReal("random", {kTwo32});
    Random_SetSeed(-1);
    EXPECT_EQ(CallReal("random", {kTwo32}), fromSeed) << "the same 32 bits";
}

TEST_F(RandomBuiltins, RandomizeSeedsFromTheClock)
{
    // (high + low) ^ ((t >> 16) & 0xFFFF) ^ (low << 16), in 32 bits.
    EXPECT_EQ(Random_SeedFromClock(0x0000000100020003), (0x1u + 0x20003u) ^ 0x2u ^ 0x30000u);
    // Here the high half is 0. The sum 0x12345678 xor 0x1234 gives 0x1234444C, and xor 0x56780000
    // gives 0x444C444C. In the line above, the low half's upper bits fall off the shift, and the
    // result is 0x10006.
    EXPECT_EQ(Random_SeedFromClock(0x12345678), 0x12345678u ^ 0x1234u ^ 0x56780000u);
    // The clock cannot be predicted, so the returned seed is compared with the one the generator
    // reports.
    const double seed = CallReal("randomize", {});
    EXPECT_EQ(CallReal("random_get_seed", {}), seed);
    EXPECT_GE(seed, 0);
}

}  // namespace
}  // namespace mathlib_test
