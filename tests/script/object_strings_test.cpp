// Strings of the object runtime: UTF-8 reading, UTF-16 units and back, white space, digits and the
// text builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/value.h"
#include "core/value_string.h"
#include "script/object/strings.h"

namespace {

// Copies the units into a vector bounded by Length(), because the array behind Units() belongs to
// the local string and can't be used after the return.
std::vector<uint16_t> UnitsOf(const char* text)
{
    C_UTF16String units(text);
    return std::vector<uint16_t>(units.Units(), units.Units() + units.Length());
}

std::string Substring(const char* text, int32_t start, int32_t count)
{
    C_UTF16String units(text);
    ScriptValue value = ScriptValue::MakeUndefined();
    units.SubstringToValue(value, start, count);
    std::string out = ScriptValue_GetText(value) ? ScriptValue_GetText(value) : "<none>";
    value.Release();
    return out;
}

TEST(ObjectStrings, AstralCodePointsBecomeSurrogatePairs)
{
    const char* text = "a\xF0\x9F\x98\x80" "b";
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(UnitsOf(text), (std::vector<uint16_t>{0x61, 0xD83D, 0xDE00, 0x62}));
    ScriptValue value = ScriptValue::MakeUndefined();
    ScriptValue_SetString(value, text);
    // The fifth entry is one past the last unit, where the read must give 0.
    const uint16_t expected[] = {0x61, 0xD83D, 0xDE00, 0x62, 0};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(UTF8_CharCodeAt(value, i), expected[i]) << "index " << i;
    value.Release();
}

TEST(ObjectStrings, TwoByteSequencesReadOneCodePointEach)
{
    // 0xD0 0x9F carries the bits 0x10 and 0x1F, so 0x10 * 64 + 0x1F = 0x41F.
    UTF8Cursor cursor("\xD0\x9F\xD1\x80");   // Cyrillic capital Pe, small er
    EXPECT_EQ(cursor.Next(), 0x41Fu);
    EXPECT_EQ(cursor.Next(), 0x440u);
    EXPECT_EQ(cursor.Next(), 0u);
}

TEST(ObjectStrings, SequenceCutShortByTheTerminatorStopsThere)
{
    // 0xE2 announces three bytes but only one more precedes the zero. A cursor that skipped all
    // three would step over the terminator and read on past the text.
    UTF8Cursor cursor("\xE2\x82");
    cursor.Next();
    EXPECT_EQ(*cursor.position, '\0');
}

TEST(ObjectStrings, UnitsWrittenBackAsUtf8)
{
    struct Case {
        const char* text;
        int32_t start, count;
        std::string expected;
    };
    const Case cases[] = {
        // A lone high surrogate at the end of the range: three bytes of its own value.
        {"\xF0\x9F\x98\x80", 0, 1, "\xED\xA0\xBD"},
        // A lone low surrogate.
        {"\xF0\x9F\x98\x80", 1, 1, "\xED\xB8\x80"},
        // A high surrogate followed by a letter is dropped.
        {"\xED\xA0\xBD" "x", 0, 2, "x"},
        {"\x7F", 0, 1, "\x7F"},
        {"\xDF\xBF", 0, 1, "\xDF\xBF"},
        {"\xEE\x80\x80", 0, 1, "\xEE\x80\x80"},
        {"a\xF0\x9F\x98\x80" "b", 1, 3, "\xF0\x9F\x98\x80" "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Substring(c.text, c.start, c.count), c.expected) << c.text;
}

TEST(ObjectStrings, IndexOf)
{
    C_UTF16String hay("abcabc");
    C_UTF16String empty("");
    C_UTF16String bc("bc");
    C_UTF16String missing("cab!");
    // An empty needle matches where the search starts, clamped to the length: 10 becomes 6.
    EXPECT_EQ(hay.IndexOf(empty, 10), 6);
    EXPECT_EQ(hay.IndexOf(empty, 2), 2);
    EXPECT_EQ(hay.IndexOf(bc, 0), 1);
    EXPECT_EQ(hay.IndexOf(bc, 2), 4);
    EXPECT_EQ(hay.IndexOf(bc, 6), -1);
    // "cab" matches at index 2 and only the fourth unit differs, so a partial match must not
    // count.
    EXPECT_EQ(hay.IndexOf(missing, 0), -1);
}

TEST(ObjectStrings, WhiteSpace)
{
    // The set is the runtime's own: 0x200B and 0x0903 count as white space while 0x85 does not.
    // 0x110000 lies just past the last Unicode code point.
    const std::pair<uint32_t, bool> cases[] = {
        {0x20, true},  {0x09, true},  {0x0B, true},    {0xA0, true},    {0x2028, true}, {0x85, false},
        {0x41, false}, {0x200B, true}, {0xFEFF, true}, {0x2029, true},  {0x3000, true}, {0x0903, true},
        {0x4E00, false}, {0x110000, false},
    };
    for (const auto& [codePoint, expected] : cases) EXPECT_EQ(JS_IsWhiteSpace(codePoint), expected) << std::hex << codePoint;
}

TEST(ObjectStrings, Digits)
{
    EXPECT_EQ(JS_DigitValue('f', 16), 15);
    EXPECT_EQ(JS_DigitValue('F', 16), 15);
    EXPECT_EQ(JS_DigitValue('g', 16), -1);
    EXPECT_EQ(JS_DigitValue('z', 36), 35);
    // A digit must be below the radix, so 9 is refused in radix 9.
    EXPECT_EQ(JS_DigitValue('9', 9), -1);
    EXPECT_TRUE(JS_IsDigitInRadix('7', 8));
    EXPECT_FALSE(JS_IsDigitInRadix('8', 8));
}

TEST(ObjectStrings, TextBufferGrowsByHalf)
{
    TextBuffer buffer;
    buffer.Append("0123456789");
    EXPECT_EQ(buffer.capacity, 16);
    EXPECT_EQ(buffer.length, 10);
    buffer.Append("abcdef");
    EXPECT_STREQ(buffer.text, "0123456789abcdef");
    // Sixteen characters and the terminating zero need 17 bytes, so the second append had to grow
    // the buffer.
    EXPECT_GE(buffer.capacity, 17);
    buffer.Append(nullptr);
    EXPECT_EQ(buffer.length, 16);
    buffer.Free();
    EXPECT_EQ(buffer.text, nullptr);
    EXPECT_EQ(buffer.capacity, 0);
}

TEST(ObjectStrings, FixedBuilderStopsAtItsEnd)
{
    JS_TextBuilder builder;
    builder.Append("ab");
    // 0x163 cut to its low byte is 0x63, the letter c.
    builder.AppendChar(0x163);   // the low byte only
    EXPECT_STREQ(builder.Text(), "abc");
    // Longer than the whole buffer, so the append is cut short, leaving one byte for the
    // terminating zero.
    const std::string big(JS_TextBuilder::kCapacity + 10, 'x');
    builder.Append(big.c_str());
    EXPECT_EQ(std::string(builder.Text()).size(), static_cast<size_t>(JS_TextBuilder::kCapacity - 1));
}

TEST(ObjectStrings, MatchLiteral)
{
    JSLiteralMatch* match = JS_MatchLiteralAt("a,b", 1, ",");
    ASSERT_NE(match, nullptr);
    // The end is the index after the match: 1 plus one character. The caller owns the match and
    // deletes it.
    EXPECT_EQ(match->end, 2);
    delete match;
    EXPECT_EQ(JS_MatchLiteralAt("a,b", 0, ","), nullptr);
    EXPECT_EQ(JS_MatchLiteralAt("a,b", 9, ","), nullptr);
}

}  // namespace
