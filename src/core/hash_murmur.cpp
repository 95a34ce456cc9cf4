/*
 * Mixes whole 4-byte blocks into a running state, then the one to three bytes left over, and
 * finishes with the length and a last scramble.
 */
#include "core/hash_murmur.h"

#include <cstring>

namespace {

// r must lie between 1 and 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

uint32_t FinalMix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

uint32_t Hash_MurmurHash3(const void* bytes, size_t length, uint32_t seed)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    const size_t blocks = length / 4;
    const uint32_t c1 = 0xcc9e2d51u;
    const uint32_t c2 = 0x1b873593u;
    uint32_t h = seed;

    for (size_t i = 0; i < blocks; ++i) {
        const uint8_t* p = data + i * 4;
        // Built byte by byte, so the hash does not depend on the machine's byte order or the
        // data's alignment.
        uint32_t k = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl(h, 13);
        h = h * 5 + 0xe6546b64u;
    }

    const uint8_t* tail = data + blocks * 4;
    uint32_t k = 0;
    // For 7 bytes, one block is done and 3 remain: the cases fall through from tail[2] to tail[0].
    switch (length & 3) {
    case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
    }

    h ^= uint32_t(length);
    return FinalMix(h);
}

uint32_t Hash_MurmurHash3String(const char* text)
{
    // Null hashes like an empty text and never reaches strlen.
    if (!text) return Hash_MurmurHash3("", 0, 0);
    return Hash_MurmurHash3(text, std::strlen(text), 0);
}
