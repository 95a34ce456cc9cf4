#pragma once
// The script random generator's state and its seeding, worked out at build time for the generator
// a process starts with.
#include <cstdint>

namespace random_detail {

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

}  // namespace random_detail

using RandomGeneratorState = random_detail::GeneratorState;
// The generator a process starts with: seeded with 0.
constexpr RandomGeneratorState Random_InitialState() { return random_detail::SeededWithZero(); }
