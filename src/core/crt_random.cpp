#include "core/crt_random.h"

namespace {
uint32_t g_state = 1;
}  // namespace

void CrtRandom_Seed(uint32_t seed) { g_state = seed; }

int32_t CrtRandom_Next()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int32_t>((g_state >> 16) & kCrtRandMax);
}
