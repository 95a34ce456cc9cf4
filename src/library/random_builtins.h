#pragma once
// The script face of the runner's random generator (core/random.h): reals and integers in ranges,
// choosing among arguments, seeding. Each call consumes a fixed number of draws (one for random,
// random_range and choose, two for every irandom form), so a seeded game repeats itself.
#include <cstdint>

#include "core/value.h"

// A 64-bit integer from two draws (low word first) with the top bit cleared, brought into
// [0, n - 1] for positive n and [n + 1, 0] for negative n. n = 0 has no range: the cleared draw
// itself is answered (the two draws are still made).
int64_t Random_Int64(int64_t n);
// The seed randomize makes from a 64-bit clock reading.
uint32_t Random_SeedFromClock(int64_t t);

// Entries the compiled game calls directly.
double random_typed(double x);
double random_range_typed(double a, double b);
int64_t irandom_typed(int32_t n);
int32_t irandom_range_typed(int32_t a, int32_t b);
// A copy of one of the n values (the real 0 for n = 0, with no draw) written into result; answers
// result.
ScriptValue* choose_typed(ScriptValue* result, int32_t n, ScriptValue** values);
