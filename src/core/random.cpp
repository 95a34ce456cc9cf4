#include "core/random.h"

namespace {

constexpr uint32_t kMask = 0xDA442D24u;
constexpr uint32_t kOldVersionMask = 0xDA442D20u;

struct GeneratorState {
    uint32_t words[16];
    unsigned index;
    uint32_t mask;
    int32_t seed;
};

constexpr void Seed(GeneratorState& g, int32_t seed)
{
    g.seed = seed;
    uint32_t x = uint32_t(seed);
    for (uint32_t& word : g.words) {
        // The 32-bit product is shifted as a signed value (copying the sign bit), then bit 31 is cleared.
        const int32_t next = int32_t(x * 214013u + 2531011u);
        x = uint32_t(next >> 16) & 0x7FFFFFFFu;
        word = x;
    }
    g.index = 0;
}

constexpr GeneratorState SeededWithZero()
{
    GeneratorState g{};
    g.mask = kMask;
    Seed(g, 0);
    return g;
}

// Constant-initialised, so the generator is ready before any static initialiser can use it.
constinit GeneratorState g_Generator = SeededWithZero();

}  // namespace

int32_t Random_SetSeed(int32_t seed)
{
    Seed(g_Generator, seed);
    return seed;
}

int32_t Random_GetSeed() { return g_Generator.seed; }

void Random_UseOldVersion(bool old) { g_Generator.mask = old ? kOldVersionMask : kMask; }

uint32_t Random_Next()
{
    GeneratorState& g = g_Generator;
    uint32_t* s = g.words;
    uint32_t a = s[g.index];
    uint32_t c = s[(g.index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(g.index + 9) & 15];
    c ^= c >> 11;
    a = s[g.index] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & g.mask);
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
    const uint32_t range = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    return Random_Next() % range;
}
