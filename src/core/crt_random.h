#pragma once
// The engine's internal pseudo-random generator, shaped like the C library's rand and srand:
// a 32-bit linear congruential state, 15-bit results. Separate from the game's random built-ins;
// start-up seeds it with a fixed value, so its sequence is the same on every start.
#include <cstdint>

constexpr int32_t kCrtRandMax = 0x7FFF;

void CrtRandom_Seed(uint32_t seed);
// The next value, 0 to kCrtRandMax.
int32_t CrtRandom_Next();
