#pragma once
// The C run-time library's own pseudo-random generator (rand and srand of the original's library):
// a 32-bit linear congruential state, 15-bit results. Separate from the game's random built-ins;
// start-up seeds it with a fixed value, so its sequence is the same on every start.
#include <cstdint>

constexpr int32_t kCrtRandMax = 0x7FFF;

void CrtRandom_Seed(uint32_t seed);
// The next value, 0 to kCrtRandMax.
int32_t CrtRandom_Next();
