/*
 * Compares the hash with known results for several seeds and lengths, then checks the form that
 * takes only a string.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/hash_murmur.h"

namespace {

// Reference values of MurmurHash3_x86_32 as published.
TEST(MurmurHash3, MatchesPublishedValues)
{
    // The hash reads blocks of four bytes, so the lengths cover each remainder: 4 leaves none, 13
    // leaves 1, 2 leaves 2, and 43 leaves 3.
    struct Case {
        const char* text;
        size_t length;
        uint32_t seed;
        uint32_t expected;
    } cases[] = {
        {"", 0, 0, 0x00000000u},
        {"", 0, 1, 0x514E28B7u},
        {"", 0, 0xffffffffu, 0x81F16F39u},
        {"\xff\xff\xff\xff", 4, 0, 0x76293B50u},
        {"\x21\x43\x65\x87", 4, 0, 0xF55B516Bu},
        {"\x21\x43\x65\x87", 4, 0x5082EDEEu, 0x2362F9DEu},
        {"\x21\x43\x65", 3, 0, 0x7E4A8634u},
        {"\x21\x43", 2, 0, 0xA0F7B07Au},
        {"\x21", 1, 0, 0x72661CF4u},
        {"Hello, world!", 13, 1234, 0xFAF6CDB3u},
        {"The quick brown fox jumps over the lazy dog", 43, 0x9747b28cu, 0x2FA826CDu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hash_MurmurHash3(c.text, c.length, c.seed), c.expected) << c.text;
    }
}

TEST(MurmurHash3, StringFormUsesSeedZero)
{
    // No text and seed 0 give 0, as in the first row above.
    EXPECT_EQ(Hash_MurmurHash3String(""), 0u);
    EXPECT_EQ(Hash_MurmurHash3String("Hello, world!"), Hash_MurmurHash3("Hello, world!", 13, 0));
}

}  // namespace
