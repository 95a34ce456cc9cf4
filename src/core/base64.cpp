/*
 * Converts between bytes and base64 text by gathering 24 bits in one integer and shifting them out
 * again, as four 6-bit digits or three bytes. The encoder relies on the caller for a large enough
 * destination, while the decoder counts what it writes and holds one byte back for the final zero.
 */
#include "core/base64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void Base64_Encode(const void* bytes, size_t length, char* destination)
{
    if (!destination) return;
    const auto* in = static_cast<const uint8_t*>(bytes);
    // Null input is encoded as no bytes, which leaves an empty text.
    if (!in) length = 0;
    char* out = destination;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" alone gives "TQ==", and "Ma" gives "TWE=".
        const uint32_t group = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

int Base64_Decode(const char* text, void* destination, int size)
{
    if (!destination || size <= 0) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    const int capacity = size - 1;
    int written = 0;
    // Keeps the low 8 bits of its argument, so callers shift without masking, and drops whatever
    // no longer fits.
    auto put = [&](uint32_t byte) {
        if (written < capacity) out[written++] = uint8_t(byte);
    };

    uint32_t group = 0;
    int digits = 0;
    for (const char* p = text; p && *p && written < capacity; ++p) {
        const int value = DigitValue(*p);
        if (value < 0) break;  // "=" ends the data like any other character outside the alphabet
        group = group << 6 | uint32_t(value);
        if (++digits == 4) {
            put(group >> 16);
            put(group >> 8);
            put(group);
            group = 0;
            digits = 0;
        }
    }
    // Two digits hold 12 bits, the lowest 4 being fill: "TQ" is 1232, and 1232 >> 4 is 77, "M".
    // Three digits hold 18 bits with 2 of fill. A single leftover digit is less than a byte and
    // gives nothing.
    if (digits == 2) {
        put(group >> 4);
    } else if (digits == 3) {
        put(group >> 10);
        put(group >> 2);
    }
    out[written] = 0;
    return written;
}
