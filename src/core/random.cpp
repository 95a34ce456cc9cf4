/*
 * Draws from and reseeds the one generator state held in CoreProcess, so Random_Real and
 * Random_Int advance the same sequence as Random_Next.
 */
#include "core/random.h"

#include "core/core_process.h"
#include "core/random_state.h"

namespace {

using random_detail::GeneratorState;
using random_detail::Seed;
using random_detail::kMask;
using random_detail::kOldVersionMask;

GeneratorState& Generator() { return CoreProcess_Get().random; }

}  // namespace

int32_t Random_SetSeed(int32_t seed)
{
    // Seeding rewrites the words and the index but not the mask, so the choice made by
    // Random_UseOldVersion outlasts a reseed.
    Seed(Generator(), seed);
    return seed;
}

int32_t Random_GetSeed() { return Generator().seed; }

void Random_UseOldVersion(bool old) { Generator().mask = old ? kOldVersionMask : kMask; }

uint32_t Random_Next()
{
    GeneratorState& g = Generator();
    uint32_t* s = g.words;
    uint32_t a = s[g.index];
    uint32_t c = s[(g.index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(g.index + 9) & 15];
    c ^= c >> 11;
    a = s[g.index] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & g.mask);
    // Adding 15 modulo 16 steps the index back by one: 5 becomes 4, and 0 wraps to 15.
    g.index = (g.index + 15) & 15;
    a = s[g.index];
    s[g.index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return s[g.index];
}

double Random_Real(double x)
{
    return x * (double(Random_Next()) / 4294967296.0);
}

uint32_t Random_Int(int32_t n)
{
    if (n == 0) return 0;
    // Negating as unsigned keeps the lowest int32_t defined: its range is 2147483648.
    const uint32_t range = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    return Random_Next() % range;
}
