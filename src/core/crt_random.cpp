/*
 * Advances one state held in CoreProcess, with unsigned wraparound; after seed 0 the first result
 * is 38.
 */
#include "core/crt_random.h"

#include "core/core_process.h"

void CrtRandom_Seed(uint32_t seed) { CoreProcess_Get().crtRandom = seed; }

int32_t CrtRandom_Next()
{
    uint32_t& state = CoreProcess_Get().crtRandom;
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & kCrtRandMax);
}
