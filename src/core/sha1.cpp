/*
 * Hashes a message that arrives in pieces of any size. SHA1_Input gathers the bytes into 64-byte
 * blocks and folds each full one into intermediateHash; SHA1_Result pads what is left and folds in
 * the last one or two blocks. All state lies in the caller's context, so SHA1_Reset must run
 * first. Between calls blockIndex stays within 0 to 63, which leaves room for the padding marker.
 */
#include "core/sha1.h"

#include <cstring>

namespace {

// bits must be 1 to 31: a shift by 32, which 0 would cause, is undefined.
uint32_t RotateLeft(uint32_t x, int bits) { return (x << bits) | (x >> (32 - bits)); }

void ProcessMessageBlock(SHA1Context* context)
{
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* p = context->messageBlock + t * 4;
        // Words are read most significant byte first on any host: bytes 61 62 63 80 give
        // 0x61626380.
        w[t] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    for (int t = 16; t < 80; ++t) w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = context->intermediateHash[0];
    uint32_t b = context->intermediateHash[1];
    uint32_t c = context->intermediateHash[2];
    uint32_t d = context->intermediateHash[3];
    uint32_t e = context->intermediateHash[4];
    // f arrives computed from the old b, c and d. temp is taken before the shift and e is written
    // first, so each word receives its neighbour's old value.
    auto round = [&](uint32_t f, uint32_t k, uint32_t word) {
        const uint32_t temp = RotateLeft(a, 5) + f + e + word + k;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    };
#pragma GCC unroll 20
    for (int t = 0; t < 20; ++t) round((b & c) | (~b & d), 0x5A827999u, w[t]);
#pragma GCC unroll 20
    for (int t = 20; t < 40; ++t) round(b ^ c ^ d, 0x6ED9EBA1u, w[t]);
#pragma GCC unroll 20
    for (int t = 40; t < 60; ++t) round((b & c) | (b & d) | (c & d), 0x8F1BBCDCu, w[t]);
#pragma GCC unroll 20
    for (int t = 60; t < 80; ++t) round(b ^ c ^ d, 0xCA62C1D6u, w[t]);
    context->intermediateHash[0] += a;
    context->intermediateHash[1] += b;
    context->intermediateHash[2] += c;
    context->intermediateHash[3] += d;
    context->intermediateHash[4] += e;
    context->blockIndex = 0;
}

void PadMessage(SHA1Context* context)
{
    // The 0x80 marker goes in now; the 64-bit length needs the last 8 bytes of a block, so a block
    // already past 55 bytes is finished with zeros and the length goes into a fresh one.
    context->messageBlock[context->blockIndex++] = 0x80;
    // With 55 bytes waiting the marker makes 56 and the length still fits; with 56 it makes 57, so
    // this block is closed and blockIndex starts again at 0.
    if (context->blockIndex > 56) {
        while (context->blockIndex < 64) context->messageBlock[context->blockIndex++] = 0;
        ProcessMessageBlock(context);
    }
    while (context->blockIndex < 56) context->messageBlock[context->blockIndex++] = 0;
    for (int i = 0; i < 4; ++i) {
        context->messageBlock[56 + i] = uint8_t(context->lengthHigh >> (24 - 8 * i));
        context->messageBlock[60 + i] = uint8_t(context->lengthLow >> (24 - 8 * i));
    }
    ProcessMessageBlock(context);
}

}  // namespace

void SHA1_Reset(SHA1Context* context)
{
    if (!context) return;
    std::memset(context, 0, sizeof *context);
    context->intermediateHash[0] = 0x67452301u;
    context->intermediateHash[1] = 0xEFCDAB89u;
    context->intermediateHash[2] = 0x98BADCFEu;
    context->intermediateHash[3] = 0x10325476u;
    context->intermediateHash[4] = 0xC3D2E1F0u;
}

void SHA1_Input(SHA1Context* context, const void* bytes, size_t length)
{
    // Length is tested before bytes, so an empty piece with a null pointer leaves the context as
    // it is.
    if (!context || length == 0) return;
    if (context->computed || context->corrupted || !bytes) {
        context->corrupted = 1;
        return;
    }
    // The message may not exceed 2^64 - 1 bits.
    const uint64_t total = uint64_t(context->lengthHigh) << 32 | context->lengthLow;
    // The first test keeps length * 8 from wrapping; the second subtracts, so that no overflowing
    // sum is formed.
    if (length > (UINT64_MAX >> 3) || uint64_t(length) * 8 > UINT64_MAX - total) {
        context->corrupted = 1;
        return;
    }
    const uint64_t newTotal = total + uint64_t(length) * 8;
    context->lengthLow = uint32_t(newTotal);
    context->lengthHigh = uint32_t(newTotal >> 32);

    const auto* input = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        const size_t room = size_t(64 - context->blockIndex);
        const size_t take = length < room ? length : room;
        std::memcpy(context->messageBlock + context->blockIndex, input, take);
        context->blockIndex += int32_t(take);
        input += take;
        length -= take;
        // A block is folded in as soon as it is full: 10 bytes arriving at blockIndex 60 split
        // into 4 and 6.
        if (context->blockIndex == 64) ProcessMessageBlock(context);
    }
}

bool SHA1_Result(SHA1Context* context)
{
    if (!context || context->corrupted) return false;
    // Padding changes the hash, so a repeated call must skip it to keep the same digest.
    if (!context->computed) {
        PadMessage(context);
        std::memset(context->messageBlock, 0, sizeof context->messageBlock);
        context->lengthLow = 0;
        context->lengthHigh = 0;
        context->computed = 1;
    }
    return true;
}
