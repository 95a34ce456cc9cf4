/*
 * Checks the UTF-8 text helpers and the case mappings with tables of inputs and exact results. The
 * decoding tests come first, because counting, comparing, searching and cutting all work in
 * decoded characters. The editing tests hand over the address of a memory-manager text, which the
 * called function may replace, and an owner struct releases whatever is there at the end.
 * Malformed and cut-short sequences have fixed results here too, so a stricter decoder would fail
 * these tests.
 */
#include "library/utf8_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/memory_manager.h"
#include "library/utf8_case.h"

namespace {

// A memory-manager text the test owns.
struct Owned {
    char* text = nullptr;
    // Whatever pointer is held at scope end goes to MemFree, so tests that need a starting text
    // copy it into a MemAlloc block and never store a literal here.
    ~Owned() { MemFree(text); }
    // A std::string cannot be built from null. The marker also keeps a missing text apart from an
    // empty one in the comparisons.
    std::string Str() const { return text != nullptr ? text : "(null)"; }
};

TEST(Utf8Text, DecodesByTheFirstByteAndEncodesBack)
{
    struct Case {
        const char* bytes;
        uint32_t codePoint;
        int size;
    };
    // The first byte alone sets the length and each later byte gives its low six bits. C3 41 is 3
    // << 6 | 1 = 0xC1. F0 9F 98 gives 0 << 12 | 0x1F << 6 | 0x18 = 0x7D8, and the fourth byte
    // stays unread.
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},           // é
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},     // €
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xC3\x41", 0xC1, 2},           // continuation bytes are not checked
        {"\xF0\x9F\x98\x80", 0x7D8, 3},  // a 4-byte lead has bit 5 set: three bytes, 16 bits kept
    };
    for (const Case& c : cases) {
        const char* p = c.bytes;
        EXPECT_EQ(UTF8_ReadChar(p), c.codePoint) << c.bytes;
        EXPECT_EQ(p - c.bytes, c.size) << c.bytes;
        // Only well-formed rows can come back byte for byte: 0xC1 would be written as C3 81, not
        // C3 41, and 0x7D8 as the two bytes DF 98.
        if (c.codePoint == 0x41 || c.codePoint == 0xE9 || c.codePoint == 0x7FF || c.codePoint == 0x20AC ||
            c.codePoint == 0xFFFF) {
            char out[4] = {};
            char* o = out;
            UTF8_WriteChar(o, c.codePoint);
            // The writer moves o past what it wrote, so the range from out to o checks the byte
            // count as well and needs no terminator.
            EXPECT_EQ(std::string(out, o), std::string(c.bytes)) << c.bytes;
            EXPECT_EQ(UTF8_CharSize(c.codePoint), c.size);
        }
    }
    // Only the low 16 bits are encoded.
    char out[4] = {};
    char* o = out;
    UTF8_WriteChar(o, 0x10041);
    EXPECT_EQ(std::string(out, o), "A");
}

TEST(Utf8Text, ASequenceCutShortByTheTerminatorNeverReadsPastIt)
{
    // Each text is a block of exactly its bytes and terminator, so a read past the end would be
    // caught by the address sanitizer.
    const std::string texts[] = {"\xE2", "\xE2\x82", "a\xC3", "\xC3"};
    for (const std::string& t : texts) {
        char* block = static_cast<char*>(MemAlloc(t.size() + 1));
        memcpy(block, t.c_str(), t.size() + 1);
        const char* p = block;
        int32_t steps = 0;
        // The step limit turns a reader that fails to advance into a failed check instead of an
        // endless loop.
        while (*p != '\0' && steps < 10) {
            UTF8_ReadChar(p);
            ++steps;
        }
        EXPECT_EQ(p, block + t.size()) << "stopped on the terminator";
        // A cut-short sequence counts as one character, so only "a\xC3" has two.
        EXPECT_EQ(UTF8_Length(block), t[0] == 'a' ? 2 : 1);
        MemFree(block);
    }
    // E2 gives 0x2000, 82 gives 2 << 6 = 0x80 and the terminator adds nothing.
    EXPECT_EQ(UTF8_DecodeChar("\xE2\x82"), 0x2080u);  // the missing byte reads as 0
}

TEST(Utf8Text, LengthAdvanceAndCompare)
{
    // The literal is split before b because a hex escape takes every hex digit that follows, and
    // \xACb would be one escape.
    EXPECT_EQ(UTF8_Length("a\xE2\x82\xAC" "b"), 3);
    EXPECT_EQ(UTF8_Length(nullptr), 0);
    EXPECT_STREQ(UTF8_Advance("a\xE2\x82\xAC" "b", 2), "b");
    EXPECT_STREQ(UTF8_Advance("ab", 9), "");

    EXPECT_EQ(UTF8_CompareN("abc", "abd", 2), 0);
    EXPECT_EQ(UTF8_CompareN("abc", "abd", 3), 'c' - 'd');
    EXPECT_EQ(UTF8_CompareN("ab", "abc", 3), -'c');  // the end counts as code point 0
    EXPECT_EQ(UTF8_CompareN("x", "y", 0), 0);
    // The result is the difference of code points, 8364 - 233 = 8131; comparing lead bytes would
    // give 0xE2 - 0xC3 = 31.
    EXPECT_EQ(UTF8_CompareN("\xE2\x82\xAC", "\xC3\xA9", 1), 0x20AC - 0xE9);
    EXPECT_EQ(UTF8_CompareN("ab", "ab", 10), 0);

    EXPECT_EQ(UTF8_CompareNoCase("Content-Length", "content-length"), 0);
    // Both sides are folded to lower case before subtracting, so the result is -1 and not 'C' -
    // 'd'.
    EXPECT_EQ(UTF8_CompareNoCase("ABC", "abd"), 'c' - 'd');
    EXPECT_EQ(UTF8_CompareNoCase("abc", "ab"), 'c');
    // Only A-Z fold, so the answer cannot change with the locale.
    EXPECT_EQ(UTF8_CompareNoCase("\xC3\x89", "\xC3\xA9"), 0xC9 - 0xE9);
}

TEST(Utf8Text, FindCountsCharactersAndRefusesEmptyTexts)
{
    // UTF8_Find takes the needle first, while UTF8_FindFrom below takes the text first.
    struct Case {
        const char* needle;
        const char* text;
        int32_t index;
    };
    const Case cases[] = {
        {"c", "abc", 2},       {"\xE2\x82\xAC" "b", "a\xE2\x82\xAC" "b", 1},
        {"x", "abc", -1},      {"", "abc", -1},
        {"a", "", -1},         {nullptr, "abc", -1},
        {"a", nullptr, -1},    {"abcd", "abc", -1},
        {"bc", "abcbc", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UTF8_Find(c.needle, c.text), c.index) << (c.needle ? c.needle : "null");

    const char* text = "xxab";
    EXPECT_EQ(UTF8_FindFrom(text, "ab"), text + 2);
    // An empty needle matches at the start here, although UTF8_Find answers -1 for it.
    EXPECT_EQ(UTF8_FindFrom(text, ""), text);
    EXPECT_EQ(UTF8_FindFrom(text, "q"), nullptr);
}

TEST(Utf8Text, SubstringDeleteAndAppendMakeNewTexts)
{
    Owned sub;
    sub.text = static_cast<char*>(MemAlloc(4));
    strcpy(sub.text, "old");
    // Start and count are in characters: three from index 1 are é, l and l, which take four bytes.
    UTF8_Substring(&sub.text, "h\xC3\xA9llo", 1, 3);
    EXPECT_EQ(sub.Str(), "\xC3\xA9ll");
    // A start past the end stores an empty text, not null; Str would show null as "(null)".
    UTF8_Substring(&sub.text, "abc", 5, 2);
    EXPECT_EQ(sub.Str(), "");
    UTF8_Substring(&sub.text, "abc", 1, 99);
    EXPECT_EQ(sub.Str(), "bc");

    Owned edited;
    edited.text = static_cast<char*>(MemAlloc(8));
    strcpy(edited.text, "h\xC3\xA9llo");
    // Removes é and the first l, three bytes in all. A count beyond the end, as in the last call,
    // removes just what is there.
    UTF8_DeleteInPlace(&edited.text, 1, 2);
    EXPECT_EQ(edited.Str(), "hlo");
    UTF8_DeleteInPlace(&edited.text, 3, 1);  // past the end
    EXPECT_EQ(edited.Str(), "hlo");
    UTF8_DeleteInPlace(&edited.text, 0, 0);
    EXPECT_EQ(edited.Str(), "hlo");
    UTF8_DeleteInPlace(&edited.text, 1, 50);
    EXPECT_EQ(edited.Str(), "h");

    Owned joined;
    // Appending to a null text creates it, and appending null leaves it as it was.
    String_AppendOwned(&joined.text, "ab");
    String_AppendOwned(&joined.text, nullptr);
    String_AppendOwned(&joined.text, "\xE2\x82\xAC");
    EXPECT_EQ(joined.Str(), "ab\xE2\x82\xAC");
}

TEST(Utf8Text, DeletedRestIsReEncodedCharacterByCharacter)
{
    // The moved-up rest goes through decode and encode: an over-long 'A' (C1 81) comes back as one
    // byte, and an over-long zero (C0 80) ends the text.
    char out[16] = {};
    // Dropping x leaves y, C1 81, b and the over-long zero. C1 81 decodes to 1 << 6 | 1 = 0x41,
    // and c is never reached.
    const size_t bytes = UTF8_WriteDeleted(out, "xy\xC1\x81" "b\xC0\x80" "c", 0, 1);
    EXPECT_EQ(std::string(out, bytes), "yAb");
    // With no output buffer the function only measures. The rest is four bytes in the source but
    // three once re-encoded, without the terminator, so a buffer size must come from this call.
    EXPECT_EQ(UTF8_WriteDeleted(nullptr, "xy\xC1\x81" "b", 0, 1), 3u);
}

TEST(Utf8Text, ReplaceFirstOrEveryOccurrence)
{
    struct Case {
        const char* text;
        const char* needle;
        const char* replacement;
        bool all;
        const char* expected;
    };
    // The search goes on in the source after each match: "aaaa" holds two separate "aa", giving
    // "aa", not a further collapse to "a". A null replacement deletes the match, and a null text
    // gives an empty result.
    const Case cases[] = {
        {"aXbXc", "X", "XX", true, "aXXbXXc"},  // never searches the inserted text
        {"aaa", "a", "b", false, "baa"},
        {"aaa", "a", "b", true, "bbb"},
        {"aaaa", "aa", "a", true, "aa"},
        {"X", "X", "", false, ""},
        {"abc", "", "Z", true, "abc"},
        {"abc", nullptr, "Z", true, "abc"},
        {"abc", "q", "Z", true, "abc"},
        {nullptr, "a", "b", true, ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", true, "ete"},
        {"ab", "b", nullptr, false, "a"},
    };
    for (const Case& c : cases) {
        Owned out;
        String_ReplaceUTF8(&out.text, c.text, c.needle, c.replacement, c.all);
        EXPECT_EQ(out.Str(), c.expected) << (c.text ? c.text : "null") << " / " << (c.needle ? c.needle : "null");
    }
}

TEST(Utf8Case, SimpleMappingsOfTheBasicPlane)
{
    struct Case {
        uint32_t c;
        uint32_t lower;
        uint32_t upper;
    };
    // The mappings are not inverses: 0x3C2 goes up to 0x3A3, which comes down as 0x3C3. The
    // encoded size can change as well, so a text cannot be assumed to keep its length.
    const Case cases[] = {
        {'A', 'a', 'A'},        {'z', 'z', 'Z'},        {'1', '1', '1'},
        {0xE9, 0xE9, 0xC9},     // é
        {0xFF, 0xFF, 0x178},    // ÿ
        {0xDF, 0xDF, 0xDF},     // ß has no one-character upper case
        {0x130, 'i', 0x130},    // İ
        {0x131, 0x131, 'I'},    // ı
        {0x17F, 0x17F, 'S'},    // ſ
        {0x100, 0x101, 0x100},  {0x101, 0x101, 0x100},  // Latin Extended-A alternates
        {0x1C5, 0x1C6, 0x1C4},  // the title-case digraph
        {0x23A, 0x2C65, 0x23A}, // Ⱥ's lower case needs three bytes
        {0x3A3, 0x3C3, 0x3A3},  {0x3C2, 0x3C2, 0x3A3},  // Σ, final ς
        {0x42F, 0x44F, 0x42F},  {0x44F, 0x44F, 0x42F},  // Я я
        {0x1F80, 0x1F80, 0x1F88},
        {0xFF21, 0xFF41, 0xFF21},  // full-width A
        {0x4E2D, 0x4E2D, 0x4E2D},
        {0x10400, 0x10400, 0x10400},  // beyond 16 bits: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Char_ToLower(c.c), c.lower) << std::hex << c.c;
        EXPECT_EQ(Char_ToUpper(c.c), c.upper) << std::hex << c.c;
    }
}

TEST(Utf8Case, MappingsDoNotDependOnTheLocale)
{
    const uint32_t before = Char_ToUpper(0xE9);
    const char* saved = setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the storage its returned name points to.
    const std::string savedName = saved != nullptr ? saved : "C";
    // A system without this locale returns null, and then only the "C" locale is checked.
    if (setlocale(LC_ALL, "C.UTF-8") != nullptr) {
        EXPECT_EQ(Char_ToUpper(0xE9), before);
        EXPECT_EQ(Char_ToLower(0x130), static_cast<uint32_t>('i'));
    }
    setlocale(LC_ALL, "C");
    EXPECT_EQ(Char_ToUpper(0xE9), 0xC9u);
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    setlocale(LC_ALL, savedName.c_str());
}

}  // namespace
