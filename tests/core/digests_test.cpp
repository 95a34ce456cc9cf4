/*
 * Checks MD5, SHA-1, Base64 and the narrowing of file positions to 32 bits against fixed expected
 * values. The digest tests take a context through start, feed and finish in that order, then turn
 * the result into lowercase hex so that a failure prints readable text. Messages go in whole or
 * cut into uneven pieces, and both ways must give the right digest. The Base64 table tests fill
 * the output with a marker first, so that a write past the allowed end shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/file_position.h"
#include "core/md5.h"
#include "core/sha1.h"

namespace {

// Each byte gives exactly two digits, with a leading zero where needed, so 16 bytes make 32
// characters.
std::string Hex(const uint8_t* bytes, size_t count)
{
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char pair[3];
    for (size_t i = 0; i < count; ++i) {
        snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// The digest bytes are read only after MD5_Final has added the padding. The length is passed
// separately, so a zero byte would count as part of the message.
std::string Md5Hex(const std::string& message)
{
    MD5Context context;
    MD5_Init(&context);
    MD5_Update(&context, message.data(), message.size());
    MD5_Final(&context);
    return Hex(context.digest, 16);
}

// Prints the state words as numbers, highest digit first, so the text does not depend on the byte
// order of the machine.
std::string Sha1Words(const SHA1Context& context)
{
    std::string text;
    char word[9];
    for (uint32_t h : context.intermediateHash) {
        snprintf(word, sizeof word, "%08x", h);
        text += word;
    }
    return text;
}

// `repeat` feeds the same piece again into one context, so a very long message needs no large
// buffer. The result is checked with EXPECT because an ASSERT cannot be used in a function that
// returns a value.
std::string Sha1Hex(const std::string& message, int repeat = 1)
{
    SHA1Context context;
    SHA1_Reset(&context);
    for (int i = 0; i < repeat; ++i) SHA1_Input(&context, message.data(), message.size());
    EXPECT_TRUE(SHA1_Result(&context));
    return Sha1Words(context);
}

// A message whose bytes are not periodic in 64, so a misplaced block boundary shows.
std::vector<uint8_t> PatternMessage()
{
    std::vector<uint8_t> bytes(1000);
    // The step 131 is odd, so the values repeat only after 256 bytes: byte 0 is 7 while byte 64 is
    // 8391 mod 256 = 199.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131 + 7);
    return bytes;
}

// Sizes chosen around the 64-byte block: 1 then 63 fill a block exactly, 64 passes one whole, 65
// leaves a byte over. One round of the list covers 723 bytes, so the 1000-byte pattern message
// starts it a second time.
const std::vector<size_t> kOddChunkSizes = {1, 63, 64, 65, 3, 127, 2, 55, 9, 200, 5, 1, 128};

// The 62 and 80 character messages need a second block once padded; the shorter ones, the empty
// message included, fit in one.
TEST(MD5, Rfc1321TestSuite)
{
    const struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.message), c.digest) << '"' << c.message << '"';
}

// Lengths around the 56-byte padding boundary and the 64-byte block size, for both digests.
TEST(Digests, PaddingBoundaries)
{
    // Padding adds at least one marker byte and an 8-byte length. 55 + 9 = 64 still fits one block
    // while 56 needs a second; 119 + 9 = 128 fits two while 120 needs a third.
    const struct {
        size_t length;
        const char* md5;
        const char* sha1;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65", "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {56, "3b0c8ac703f828b04c6c197006d17218", "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {57, "652b906d60af96844ebd21b674f35e93", "f08f24908d682555111be7ff6f004e78283d989a"},
        {63, "b06521f39153d618550606be297466d5", "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "014842d480b571495a4a0363793f7367", "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {65, "c743a45e0d2e6a95cb859adae0248435", "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {119, "8a7bd0732ed6a28ce75f6dabc90e1613", "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {120, "5f61c0ccad4cac44c75ff505e1f1e537", "f34c1488385346a55709ba056ddd08280dd4c6d6"},
    };
    for (const auto& c : cases) {
        const std::string message(c.length, 'a');
        EXPECT_EQ(Md5Hex(message), c.md5) << c.length;
        EXPECT_EQ(Sha1Hex(message), c.sha1) << c.length;
    }
}

TEST(MD5, ChunkedUpdatesMatchTheWholeMessage)
{
    const std::vector<uint8_t> message = PatternMessage();
    MD5Context context;
    MD5_Init(&context);
    size_t offset = 0;
    for (size_t i = 0; offset < message.size(); ++i) {
        // The list is reused from its start when it runs out, and the last piece is cut to what
        // remains: 81 bytes instead of 127.
        const size_t take = std::min(kOddChunkSizes[i % kOddChunkSizes.size()], message.size() - offset);
        MD5_Update(&context, message.data() + offset, take);
        MD5_Update(&context, message.data() + offset, 0);  // empty pieces change nothing
        offset += take;
    }
    MD5_Final(&context);
    // A fixed value rather than a second hash made here, so a mistake shared by whole and chunked
    // hashing would still show.
    EXPECT_EQ(Hex(context.digest, 16), "0b8ae90ded6089334e353eb2669ab5e6");
}

TEST(SHA1, Rfc3174Tests)
{
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million one-byte inputs, which fill the blocks byte by byte.
    EXPECT_EQ(Sha1Hex("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // Each piece is exactly one block, so after 640 bytes the padding has to go into a block of
    // its own.
    EXPECT_EQ(Sha1Hex("0123456701234567012345670123456701234567012345670123456701234567", 10),
              "dea356a2cddd90c7a7ecedc5ebb563934f460452");
}

// The pointer is valid but the length is zero, so none of the text may reach the digest.
TEST(SHA1, EmptyMessage)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, "ignored", 0);
    ASSERT_TRUE(SHA1_Result(&context));
    EXPECT_EQ(Sha1Words(context), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(SHA1, ChunkedInputMatchesTheWholeMessage)
{
    const std::vector<uint8_t> message = PatternMessage();
    SHA1Context context;
    SHA1_Reset(&context);
    size_t offset = 0;
    for (size_t i = 0; offset < message.size(); ++i) {
        const size_t take = std::min(kOddChunkSizes[i % kOddChunkSizes.size()], message.size() - offset);
        SHA1_Input(&context, message.data() + offset, take);
        offset += take;
    }
    ASSERT_TRUE(SHA1_Result(&context));
    EXPECT_EQ(Sha1Words(context), "425b5f2d2d344f4f6467cda9065cdc840619dc2d");
}

// The words are read straight from the context, so hashing another padding block would change
// them.
TEST(SHA1, ResultIsComputedOnce)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, "abc", 3);
    ASSERT_TRUE(SHA1_Result(&context));
    ASSERT_TRUE(SHA1_Result(&context));  // a second call must not pad again
    EXPECT_EQ(Sha1Words(context), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// Once finished, the state words are a digest and can take no more message bytes. Late input marks
// the context, the result is refused, and only a reset makes the context usable again.
TEST(SHA1, InputAfterResultCorruptsTheContext)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, "abc", 3);
    ASSERT_TRUE(SHA1_Result(&context));
    SHA1_Input(&context, "d", 1);
    EXPECT_TRUE(context.corrupted);
    EXPECT_FALSE(SHA1_Result(&context));
    SHA1_Reset(&context);
    EXPECT_FALSE(context.corrupted);
}

TEST(SHA1, CorruptedContextIgnoresInput)
{
    SHA1Context context;
    SHA1_Reset(&context);
    // Set by hand, so the unchanged length below shows that input is dropped because of the flag
    // alone.
    context.corrupted = 1;
    const uint32_t lengthBefore = context.lengthLow;
    SHA1_Input(&context, "abc", 3);
    EXPECT_EQ(context.lengthLow, lengthBefore);
    EXPECT_FALSE(SHA1_Result(&context));
}

// Null bytes with a non-zero length cannot be hashed; the context is marked rather than
// answering a digest of something other than what was asked.
TEST(SHA1, NullInputWithLengthCorrupts)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, nullptr, 4);
    EXPECT_FALSE(SHA1_Result(&context));
}

TEST(SHA1, MessageLongerThan64BitsOfLengthCorrupts)
{
    SHA1Context context;
    SHA1_Reset(&context);
    // The message length is counted in bits over two 32-bit words. One more byte adds 8, which
    // carries out of the low word and then out of the high one.
    context.lengthLow = 0xFFFFFFF8u;  // one byte short of 2^64 bits
    context.lengthHigh = 0xFFFFFFFFu;
    SHA1_Input(&context, "a", 1);
    EXPECT_TRUE(context.corrupted);
    EXPECT_FALSE(SHA1_Result(&context));
}

TEST(Base64, EncodeTable)
{
    const struct {
        // A std::string because one row starts with a zero byte; its explicit length of 4 keeps
        // that byte from ending the data.
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},   {"ab", "YWI="},
        {std::string("\x00\xff\xfe\x01", 4), "AP/+AQ=="},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        // Four characters for each group of three bytes, a started one included, and the
        // terminating zero: "foob" needs 4 * 2 + 1 = 9.
        const size_t capacity = 4 * ((c.bytes.size() + 2) / 3) + 1;
        std::vector<char> out(capacity + 4, '#');
        Base64_Encode(c.bytes.data(), c.bytes.size(), out.data());
        EXPECT_STREQ(out.data(), c.text);
        EXPECT_EQ(out[capacity], '#') << "wrote past 4 * ceil(n / 3) + 1 for " << c.text;
    }
}

// The returned count leaves out the terminating zero. Decoding stops at the first character
// outside the alphabet and keeps the whole bytes gathered so far: "Zm" carries 12 bits, enough for
// "f", while a lone character carries only 6.
TEST(Base64, DecodeTable)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"AP/+AQ==", std::string("\x00\xff\xfe\x01", 4)},
        {"+/8=", "\xfb\xff"},
        {"Zm9vYg", "foob"},      // unpadded final group of two characters
        {"Zm9vYmE", "fooba"},    // and of three
        {"Zm9vY", "foo"},        // a lone final character gives nothing
        {"Zm9v YmFy", "foo"},    // a blank ends the data
        {"Zm9v=YmFy", "foo"},    // so does the fill character
        {"Zm9v\nYmFy", "foo"},   // no line breaks in this form
        {"Zm-v", "f"},           // URL-safe "-" is outside the alphabet: "Zm" is a final pair
        {"_m9v", ""},
    };
    for (const auto& c : cases) {
        uint8_t out[32];
        // With no zeros in the buffer beforehand, the zero found after the data must come from the
        // decoder.
        std::memset(out, 0xAA, sizeof out);
        const int count = Base64_Decode(c.text, out, sizeof out);
        EXPECT_EQ(count, int(c.bytes.size())) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(count)), c.bytes) << c.text;
        EXPECT_EQ(out[count], 0) << c.text;
    }
}

// The size includes the terminating zero, so at most size - 1 bytes are decoded. Size 5 stops
// "foobar" inside its second group, after "foob".
TEST(Base64, DecodeIsBoundedBySize)
{
    const struct {
        const char* text;
        int size;
        std::string written;  // bytes before the terminating zero
    } cases[] = {
        {"YWI=", 3, "ab"},
        {"YWI=", 2, "a"},
        {"YWI=", 1, ""},
        {"Zm9vYmFy", 5, "foob"},
        {"Zm9vYmFy", 4, "foo"},
        {"Zm9vYmFy", 7, "foobar"},
    };
    for (const auto& c : cases) {
        uint8_t out[16];
        std::memset(out, 0xAA, sizeof out);
        const int count = Base64_Decode(c.text, out, c.size);
        EXPECT_EQ(count, int(c.written.size())) << c.text << " into " << c.size;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(count)), c.written);
        EXPECT_EQ(out[count], 0);
        for (int i = c.size; i < int(sizeof out); ++i) EXPECT_EQ(out[i], 0xAA) << "byte " << i << " written";
    }
}

// With size 0 there is no room even for the terminating zero, so the buffer stays as it was. A
// null text with room counts as empty and does get its zero.
TEST(Base64, DecodeIntoNothingWritesNothing)
{
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(Base64_Decode("YWJj", out, 0), 0);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(Base64_Decode(nullptr, out, 4), 0);
    EXPECT_EQ(out[0], 0);
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[size_t(i)] = uint8_t(255 - i);
    // These lengths leave 2, 0 and 1 bytes in the final group, which covers each form of padding;
    // only 256 includes all the values.
    for (size_t length : {254u, 255u, 256u}) {
        std::vector<char> text(4 * ((length + 2) / 3) + 1);
        Base64_Encode(bytes.data(), length, text.data());
        std::vector<uint8_t> back(length + 1);
        ASSERT_EQ(Base64_Decode(text.data(), back.data(), int(back.size())), int(length));
        EXPECT_EQ(0, std::memcmp(back.data(), bytes.data(), length));
    }
}

// The high half is dropped and bit 31 becomes the sign, so 0x80000000 turns into the lowest
// int32_t.
TEST(FilePos, ToIntKeepsTheLow32BitsSigned)
{
    EXPECT_EQ(FilePos_ToInt(0), 0);
    EXPECT_EQ(FilePos_ToInt(123456), 123456);
    EXPECT_EQ(FilePos_ToInt(0x100000005LL), 5);
    EXPECT_EQ(FilePos_ToInt(0x80000000LL), INT32_MIN);
    EXPECT_EQ(FilePos_ToInt(0xFFFFFFFFLL), -1);
}

}  // namespace
