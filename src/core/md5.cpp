/*
 * Computes an MD5 digest over a message that may arrive in chunks of uneven size. Input collects
 * in the context's 64-byte buffer, and whenever that is full ProcessBlock folds it into the four
 * state words, so only an incomplete block is carried between calls. The bit count serves twice:
 * as the length appended at the end, and to tell how full the buffer is. Initialise the context
 * again before another message, since finishing leaves the padded state behind.
 */
#include "core/md5.h"

#include <cstring>

namespace {

// `bits` must be 1 to 31: a 0 would shift right by 32, which is undefined.
uint32_t RotateLeft(uint32_t x, int bits) { return (x << bits) | (x >> (32 - bits)); }

uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// T[i] = floor(2^32 * |sin(i + 1)|), as tabulated in RFC 1321.
constexpr uint32_t kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void ProcessBlock(uint32_t state[4], const uint8_t block[64])
{
    // Words are assembled from single bytes, low byte first, so the result does not depend on the
    // machine's byte order: bytes 01 02 03 04 give 0x04030201.
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    auto step = [&](uint32_t f, int i, int word, int shift) {
        const uint32_t rotated = b + RotateLeft(a + f + x[word] + kSineTable[i], shift);
        a = d;
        d = c;
        c = b;
        b = rotated;
    };
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) step(F(b, c, d), i, i, kShifts[0][i % 4]);
#pragma GCC unroll 16
    for (int i = 16; i < 32; ++i) step(G(b, c, d), i, (5 * i + 1) % 16, kShifts[1][i % 4]);
#pragma GCC unroll 16
    for (int i = 32; i < 48; ++i) step(H(b, c, d), i, (3 * i + 5) % 16, kShifts[2][i % 4]);
#pragma GCC unroll 16
    for (int i = 48; i < 64; ++i) step(I(b, c, d), i, (7 * i) % 16, kShifts[3][i % 4]);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void MD5_Init(MD5Context* context)
{
    std::memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
}

void MD5_Update(MD5Context* context, const void* bytes, size_t length)
{
    if (!bytes || length == 0) return;
    const auto* input = static_cast<const uint8_t*>(bytes);
    // Read before the count changes below. A count of 536 bits is 67 bytes, so 3 bytes of an
    // unfinished block are waiting in the buffer.
    size_t filled = (context->bitCount[0] >> 3) & 63;

    const uint64_t bits = uint64_t(length) << 3;
    const uint32_t oldLow = context->bitCount[0];
    context->bitCount[0] += uint32_t(bits);
    // Unsigned addition wraps, so a low word smaller than before means a carry into the high word.
    context->bitCount[1] += uint32_t(bits >> 32) + (context->bitCount[0] < oldLow ? 1 : 0);

    while (length > 0) {
        const size_t take = length < 64 - filled ? length : 64 - filled;
        std::memcpy(context->buffer + filled, input, take);
        filled += take;
        input += take;
        length -= take;
        if (filled == 64) {
            ProcessBlock(context->state, context->buffer);
            filled = 0;
        }
    }
}

void MD5_Final(MD5Context* context)
{
    // The length is saved before padding, because MD5_Update adds the padding to the bit count
    // too.
    uint8_t lengthBytes[8];
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = uint8_t(context->bitCount[0] >> (8 * i));
        lengthBytes[4 + i] = uint8_t(context->bitCount[1] >> (8 * i));
    }
    const size_t filled = (context->bitCount[0] >> 3) & 63;
    // Padding is 1 to 64 bytes and ends 8 short of a block boundary: with 55 bytes waiting it is
    // 1; with 56 the length no longer fits, so it is 64 and runs into another block.
    const size_t padLength = filled < 56 ? 56 - filled : 120 - filled;
    static const uint8_t kPadding[64] = {0x80};
    MD5_Update(context, kPadding, padLength);
    MD5_Update(context, lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) context->digest[i * 4 + j] = uint8_t(context->state[i] >> (8 * j));
    }
}
