#pragma once
// The process-wide pseudo-random generator behind every random built-in: WELL512a over 16 words,
// seeded by a linear congruential sequence. Main thread only. It starts seeded with 0 and lives
// for the process: neither a restart of the game nor another pass of the restart loop reseeds it.
#include <cstdint>

// Reseeds the whole state from `seed` and keeps the seed for Random_GetSeed; answers the seed.
int32_t Random_SetSeed(int32_t seed);
int32_t Random_GetSeed();
// Older games use a different mixing mask; true switches to it, false back.
void Random_UseOldVersion(bool old);
// One WELL512a step.
uint32_t Random_Next();
// A value in [0, x).
double Random_Real(double x);
// Random_Next() modulo |n|. For n = 0 there is no range: answers 0 and leaves the generator as it was.
uint32_t Random_Int(int32_t n);
