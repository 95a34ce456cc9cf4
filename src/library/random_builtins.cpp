#include "library/random_builtins.h"

#include <algorithm>
#include <cmath>

#include "core/argument_getters.h"
#include "core/random.h"
#include "library/math_library_rows.h"
#include "platform/clock.h"

namespace {

// The draw of Random_Int64 brought into [0, magnitude - 1], negated for a negative range; a
// magnitude of 0 stands for 2^64 (a range that wrapped), which every draw fits.
int64_t DrawBelow(uint64_t magnitude, bool negative)
{
    const uint64_t lo = Random_Next();
    const uint64_t hi = Random_Next();
    const uint64_t r = ((hi << 32) | lo) & 0x7FFFFFFFFFFFFFFFull;
    const uint64_t v = magnitude != 0 ? r % magnitude : r;
    return negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

// irandom(n): 0..n for n >= 0, n..0 for n < 0; the bound n + 1 or n - 1 taken without overflow.
int64_t IRandom(int64_t n)
{
    if (n >= 0)
        return DrawBelow(static_cast<uint64_t>(n) + 1, false);
    return DrawBelow(static_cast<uint64_t>(0) - static_cast<uint64_t>(n) + 1, true);
}

// irandom_range(a, b): from the smaller to the larger, inclusive, in wrapping 64-bit arithmetic.
int64_t IRandomRange(int64_t a, int64_t b)
{
    const int64_t low = a < b ? a : b;
    const int64_t high = a < b ? b : a;
    const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1;
    return static_cast<int64_t>(static_cast<uint64_t>(low) + static_cast<uint64_t>(DrawBelow(span, false)));
}

// Index k of `count` choices: the draw modulo count, through a float and floored; the float can
// round up to count for very large counts, which then means the last one.
int32_t ChooseIndex(int32_t count)
{
    int32_t k = static_cast<int32_t>(std::floor(static_cast<float>(Random_Int(count))));
    return k < count ? k : count - 1;
}

MATH_LIBRARY_HANDLER(random) { result.SetReal(random_typed(Arg_GetReal(arguments, 0))); }

MATH_LIBRARY_HANDLER(random_range)
{
    result.SetReal(random_range_typed(Arg_GetReal(arguments, 0), Arg_GetReal(arguments, 1)));
}

MATH_LIBRARY_HANDLER(irandom) { result.SetReal(static_cast<double>(IRandom(Arg_GetInt64(arguments, 0)))); }

MATH_LIBRARY_HANDLER(irandom_range)
{
    result.SetReal(static_cast<double>(IRandomRange(Arg_GetInt64(arguments, 0), Arg_GetInt64(arguments, 1))));
}

MATH_LIBRARY_HANDLER(choose)
{
    if (argumentCount <= 0) {
        result.SetReal(0.0);
        return;
    }
    result.Assign(arguments[ChooseIndex(argumentCount)]);
}

MATH_LIBRARY_HANDLER(random_set_seed)
{
    Random_SetSeed(static_cast<int32_t>(Arg_GetUInt32(arguments, 0)));
    result.SetReal(0.0);
}

MATH_LIBRARY_HANDLER(random_get_seed) { result.SetReal(static_cast<uint32_t>(Random_GetSeed())); }

MATH_LIBRARY_HANDLER(randomize)
{
    // The microseconds since timing start-up plus the clock's reading at start-up: the raw clock.
    const uint32_t seed = Random_SeedFromClock(Platform_MonotonicMicros());
    Random_SetSeed(static_cast<int32_t>(seed));
    result.SetReal(seed);
}

MATH_LIBRARY_HANDLER(random_use_old_version)
{
    Random_UseOldVersion(Arg_GetInt32(arguments, 0) > 0);
    result.SetReal(0.0);
}

constexpr MathLibraryRow kRows[] = {
    {"random", MathLibrary_WithArguments<random, 1>, 1},
    {"random_range", MathLibrary_WithArguments<random_range, 2>, 2},
    {"irandom", MathLibrary_WithArguments<irandom, 1>, 1},
    {"irandom_range", MathLibrary_WithArguments<irandom_range, 2>, 2},
    {"random_use_old_version", MathLibrary_WithArguments<random_use_old_version, 1>, 1},
    {"random_set_seed", MathLibrary_WithArguments<random_set_seed, 1>, 1},
    {"random_get_seed", random_get_seed, 0},
    {"randomize", randomize, 0},
    {"choose", choose, -1},
};

}  // namespace

int64_t Random_Int64(int64_t n)
{
    const bool negative = n < 0;
    const uint64_t magnitude = negative ? static_cast<uint64_t>(0) - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    return DrawBelow(magnitude, negative);
}

uint32_t Random_SeedFromClock(int64_t t)
{
    const uint64_t bits = static_cast<uint64_t>(t);
    const uint32_t high = static_cast<uint32_t>(bits >> 32);
    const uint32_t low = static_cast<uint32_t>(bits);
    return (high + low) ^ static_cast<uint32_t>((bits >> 16) & 0xFFFF) ^ (low << 16);
}

double random_typed(double x) { return Random_Real(1.0) * x; }

double random_range_typed(double a, double b) { return Random_Real(1.0) * std::fabs(b - a) + std::min(a, b); }

int64_t irandom_typed(int32_t n) { return IRandom(n); }

int32_t irandom_range_typed(int32_t a, int32_t b) { return static_cast<int32_t>(IRandomRange(a, b)); }

ScriptValue* choose_typed(ScriptValue* result, int32_t n, ScriptValue** values)
{
    if (n <= 0)
        result->SetReal(0.0);
    else
        result->Assign(*values[ChooseIndex(n)]);
    return result;
}

MathLibraryRows RandomBuiltins_Rows() { return MathLibrary_RowsOf(kRows); }
