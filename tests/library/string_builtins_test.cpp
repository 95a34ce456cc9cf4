/*
 * Checks the string built-ins as a script sees them and, where sharing or caching matters, the
 * counted records beneath. Calls go by name through the fixture, which copies the arguments and
 * releases the results, so leftover references show up as leaked blocks at teardown. Positions and
 * lengths count characters from 1, while the byte functions count bytes, hence the many texts with
 * two- and three-byte characters. The later tests grow or split a text step by step and compare
 * the character count kept with a record against a fresh count, and the shared storage against its
 * limits.
 */
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/counted_string.h"
#include "library/string_builtins.h"
#include "core/value_memory.h"
#include "math_library_support.h"

namespace mathlib_test {
namespace {

class StringBuiltins : public MathLibraryTest {};

// The literal is split before the b because b is a hex digit and would otherwise be read as part
// of the escape \xAC.
const char* const kEuroWord = "a\xE2\x82\xAC" "b";  // a€b

TEST_F(StringBuiltins, ThreeByteCharacterCountsAsOne)
{
    EXPECT_EQ(CallReal("string_length", {kEuroWord}), 3);
    EXPECT_EQ(CallReal("string_byte_length", {kEuroWord}), 5);
    EXPECT_EQ(CallText("string_char_at", {kEuroWord, 2}), "\xE2\x82\xAC");
    // 8364 is the code point put together from the three bytes: 2 * 4096 + 2 * 64 + 44.
    EXPECT_EQ(CallReal("string_ord_at", {kEuroWord, 2}), 8364);
    EXPECT_EQ(CallText("string_char_at", {kEuroWord, 0}), "a");  // below 1 reads as 1
    EXPECT_EQ(CallText("string_char_at", {kEuroWord, 4}), "");
    // Past the end string_ord_at gives -1, whereas ord of an empty text gives 0.
    EXPECT_EQ(CallReal("string_ord_at", {kEuroWord, 4}), -1);
    EXPECT_EQ(CallReal("string_ord_at", {"", 1}), -1);
    // Just the first character is read: the bytes C3 A9 give 3 * 64 + 41 = 233, and the x is
    // ignored.
    EXPECT_EQ(CallReal("ord", {"\xC3\xA9x"}), 233);
    EXPECT_EQ(CallReal("ord", {""}), 0);
}

TEST_F(StringBuiltins, PositionsCopiesDeletesAndInserts)
{
    EXPECT_EQ(CallReal("string_pos", {"", "abc"}), 0);
    EXPECT_EQ(CallReal("string_pos", {"c", "abc"}), 3);
    EXPECT_EQ(CallReal("string_pos", {"C", "abc"}), 0);  // case-sensitive
    // The answer is the character position 3, although the b is the fifth byte.
    EXPECT_EQ(CallReal("string_pos", {"b", kEuroWord}), 3);

    struct Copy {
        const char* text;
        int index;
        int count;
        const char* expected;
    };
    // An index below 1 is raised to 1 without shortening the count, so index 0 with count 2 gives
    // "he". A count that runs past the end is cut, and zero or a negative count gives no text.
    const Copy copies[] = {
        {"hello", 0, 2, "he"}, {"hello", 4, 10, "lo"}, {"hello", 9, 2, ""}, {"hello", 2, 0, ""},
        {"hello", 2, -3, ""},  {kEuroWord, 2, 2, "\xE2\x82\xAC" "b"},
    };
    for (const Copy& c : copies)
        EXPECT_EQ(CallText("string_copy", {c.text, c.index, c.count}), c.expected) << c.text << " " << c.index;

    // Unlike string_copy, an index outside the text is not moved into range: 0 and 6 leave "hello"
    // as it was. A count that is too large removes everything up to the end.
    const Copy deletes[] = {
        {"hello", 2, 2, "hlo"},   {"hello", 3, 0, "hello"}, {"hello", 0, 2, "hello"},
        {"hello", 6, 1, "hello"}, {"hello", 4, 99, "hel"},  {kEuroWord, 2, 1, "ab"},
    };
    for (const Copy& c : deletes)
        EXPECT_EQ(CallText("string_delete", {c.text, c.index, c.count}), c.expected) << c.text << " " << c.index;

    // The piece to insert comes first, then the text and the position. The position is clamped, so
    // 99 appends and -3 puts the piece in front.
    EXPECT_EQ(CallText("string_insert", {"XY", "abc", 99}), "abcXY");
    EXPECT_EQ(CallText("string_insert", {"XY", "abc", -3}), "XYabc");
    EXPECT_EQ(CallText("string_insert", {"XY", kEuroWord, 3}), "a\xE2\x82\xAC" "XYb");
}

TEST_F(StringBuiltins, BytesAreSignedAndSetByteChecksTheIndex)
{
    // The byte C3 is 195 unsigned and comes back as 195 - 256 = -61.
    EXPECT_EQ(CallReal("string_byte_at", {"\xC3\xA9", 1}), -61);
    EXPECT_EQ(CallReal("string_byte_at", {"abc", 0}), 'a');   // clamped to the first byte
    EXPECT_EQ(CallReal("string_byte_at", {"abc", 50}), 'c');  // and to the last
    EXPECT_EQ(CallReal("string_byte_at", {"", 1}), 0);

    // 0x158 keeps its low byte 0x58, the code of X.
    EXPECT_EQ(CallText("string_set_byte_at", {"abc", 2, 0x158}), "aXc");  // the low byte
    EXPECT_EQ(Reports("string_set_byte_at : index beyond end of string"), 0);
    // Reading clamps a bad index, but writing refuses it: the text comes back unchanged and a
    // non-fatal report is printed. The reports add up over the test, so the expected count goes
    // from 0 to 1 to 2.
    EXPECT_EQ(CallText("string_set_byte_at", {"abc", 4, 65}), "abc");
    EXPECT_EQ(Reports("string_set_byte_at : index beyond end of string"), 1);
    EXPECT_EQ(CallText("string_set_byte_at", {"abc", 0, 65}), "abc");
    EXPECT_EQ(Reports("string_set_byte_at : index beyond end of string"), 2);

    Held cut(Call("string_set_byte_at", {"abc", 2, 0}));
    EXPECT_EQ(TextOf(*cut), "a");
    // The stored length must shrink with the text, because string_byte_length below gives 1 too; a
    // stale 3 would count bytes that can no longer be seen.
    EXPECT_EQ(cut->str->length, 1) << "a zero byte ends the string, and its length says so";
    EXPECT_EQ(CallReal("string_byte_length", {Arg::Of(*cut)}), 1);
}

TEST_F(StringBuiltins, StringPrintsValuesAsTheValueTextDoes)
{
    // A number with a fraction is printed with two decimals and a whole number without any.
    EXPECT_EQ(CallText("string", {0.1}), "0.10");
    EXPECT_EQ(CallText("string", {5}), "5");
    EXPECT_EQ(CallText("string", {-0.5}), "-0.50");
    EXPECT_EQ(CallText("string", {"text"}), "text");
    EXPECT_EQ(CallText("string", {Arg::Of(ScriptValue::MakeUndefined())}), "undefined");
    EXPECT_EQ(CallText("string", {Arg::Of(ScriptValue::MakeBool(true))}), "1");
    EXPECT_EQ(CallText("string", {Arg::Of(ScriptValue::MakeInt64(-(int64_t{1} << 40)))}), "-1099511627776");
    ArrayVariable a({{1, 2.5}, {3}});
    // Each row's closing brace is followed by a comma and a space, the last row's too, which is
    // why two spaces stand before the final brace.
    EXPECT_EQ(CallText("string", {Arg::Of(a.v)}), "{ { 1,2.50 }, { 3 },  }");

    char* text = ScriptValue_ToNewText(ScriptValue::MakeReal(2.25));
    EXPECT_STREQ(text, "2.25");
    // The caller owns this text. Without the free, the block count checked at teardown would be
    // off.
    Code_Main_Free(text);
}

// string() of a number, of every kind and at every edge (the switch from the integer form to two
// decimals, the 64-bit limits, NaN, infinities, -0), gives the text of the value text's own walk
// (ScriptValue_ToNewText) in a record that holds exactly that text.
TEST_F(StringBuiltins, StringOfANumberIsTheValueTextInARecordOfItsLength)
{
    // The largest finite real in the two-decimal form: 309 digits plus ".00", so 312 characters,
    // too many for a small fixed buffer.
    const std::string largest = "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.00";
    struct Case {
        ScriptValue value;
        std::string expected;
    };
    // The nearest real to 0.005 lies just above it and rounds up to 0.01, while 0.125 is an exact
    // tie and goes to the even digit, 0.12. A whole number uses the integer form while it fits in
    // 64 bits: -2^63 fits, but 2^63 and the next real below -2^63 do not and get two decimals. A
    // tiny negative number keeps its sign as "-0.00", yet -0 prints as "0".
    const Case cases[] = {
        {ScriptValue::MakeReal(0), "0"},
        {ScriptValue::MakeReal(-0.0), "0"},
        {ScriptValue::MakeReal(99999), "99999"},
        {ScriptValue::MakeReal(-42), "-42"},
        {ScriptValue::MakeReal(2.5), "2.50"},
        {ScriptValue::MakeReal(-2.5), "-2.50"},
        {ScriptValue::MakeReal(1.0 / 3), "0.33"},
        {ScriptValue::MakeReal(123456.789), "123456.79"},
        {ScriptValue::MakeReal(0.005), "0.01"},
        {ScriptValue::MakeReal(0.125), "0.12"},
        {ScriptValue::MakeReal(1e-7), "0.00"},
        {ScriptValue::MakeReal(-1e-7), "-0.00"},
        {ScriptValue::MakeReal(5e-324), "0.00"},
        {ScriptValue::MakeReal(4503599627370495.5), "4503599627370495.50"},
        {ScriptValue::MakeReal(1e15), "1000000000000000"},
        {ScriptValue::MakeReal(1e16), "10000000000000000"},
        {ScriptValue::MakeReal(1e17), "100000000000000000"},
        {ScriptValue::MakeReal(9007199254740992.0), "9007199254740992"},
        {ScriptValue::MakeReal(9223372036854774784.0), "9223372036854774784"},  // the largest below 2^63
        {ScriptValue::MakeReal(9223372036854775808.0), "9223372036854775808.00"},
        {ScriptValue::MakeReal(-9223372036854775808.0), "-9223372036854775808"},
        {ScriptValue::MakeReal(-9223372036854777856.0), "-9223372036854777856.00"},
        {ScriptValue::MakeReal(1e21), "1000000000000000000000.00"},
        {ScriptValue::MakeReal(1.7976931348623157e308), largest},
        {ScriptValue::MakeReal(-1.7976931348623157e308), "-" + largest},
        {ScriptValue::MakeReal(std::nan("")), "NaN"},
        {ScriptValue::MakeReal(-std::nan("")), "NaN"},
        {ScriptValue::MakeReal(HUGE_VAL), "inf"},
        {ScriptValue::MakeReal(-HUGE_VAL), "-inf"},
        {ScriptValue::MakeInt32(0), "0"},
        {ScriptValue::MakeInt32(-7), "-7"},
        {ScriptValue::MakeInt32(INT32_MAX), "2147483647"},
        {ScriptValue::MakeInt32(INT32_MIN), "-2147483648"},
        {ScriptValue::MakeInt64(0), "0"},
        {ScriptValue::MakeInt64(9007199254740993), "9007199254740993"},  // no real holds it
        {ScriptValue::MakeInt64(INT64_MAX), "9223372036854775807"},
        {ScriptValue::MakeInt64(INT64_MIN), "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The expected text is checked against the plain converter first and then against the
        // built-in, so a failure shows which of the two paths went wrong.
        char* plain = ScriptValue_ToNewText(c.value);
        EXPECT_EQ(plain, c.expected);
        Code_Main_Free(plain);
        Held result(Call("string", {Arg::Of(c.value)}));
        ASSERT_TRUE(result->Is(ValueKind::String));
        EXPECT_EQ(TextOf(*result), c.expected);
        EXPECT_EQ(result->str->length, static_cast<int32_t>(c.expected.size()));
        // The record is made to measure, with no spare room, and the result is its single holder.
        EXPECT_EQ(result->str->capacity, result->str->length);
        EXPECT_EQ(result->str->refCount, 1);
    }
}

TEST_F(StringBuiltins, StringShareTheRecordOfAStringArgument)
{
    Arg text("shared");
    Held result(Call("string", {text}));
    EXPECT_EQ(result->str, text.v.str);
    // The argument list held a copy of its own during the call. It is gone by now, which leaves
    // the test's text and the result.
    EXPECT_EQ(text.v.str->refCount, 2);
}

TEST_F(StringBuiltins, FormatPrintsFixedDecimalsInAField)
{
    struct Case {
        double value;
        int total;
        int decimals;
        const char* expected;
    };
    // The field is total + decimals wide: 3 and 2 put "3.14" in five columns. A negative width
    // aligns to the left, so -6 and 1 give "-2.5 ". Decimals of -1 still count in the width, 4 - 1
    // = 3, but print as none. A number wider than its field is not cut, and ties such as 2.5 round
    // to even.
    const Case cases[] = {
        {3.14159, 3, 2, " 3.14"}, {1234.5678, 0, 2, "1234.57"}, {-2.5, -6, 1, "-2.5 "},
        {2.5, 0, 0, "2"},         {0.125, 1, 2, "0.12"},        {7, 4, -1, "  7"},
        {1e20, 0, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallText("string_format", {c.value, c.total, c.decimals}), c.expected) << c.value;
    EXPECT_EQ(CallText("string_format", {"text", 3, 2}), "text");
    // The digit would stand in column 1000, so the cut leaves nothing but spaces.
    const std::string wide = CallText("string_format", {1, 1000, 0});
    EXPECT_EQ(wide.size(), 255u) << "cut to 255 characters";
    EXPECT_EQ(wide.find_first_not_of(' '), std::string::npos);
}

TEST_F(StringBuiltins, CharacterCodesToText)
{
    // The code's size picks the number of bytes: 65 takes one, 233 two and 8364 three. 0x10041
    // also takes three although its low 16 bits are just 0x41, hence the over-long E0 81 81.
    // ansi_char writes one raw byte instead.
    EXPECT_EQ(CallText("chr", {0}), "");
    EXPECT_EQ(CallText("chr", {65}), "A");
    EXPECT_EQ(CallText("chr", {233}), "\xC3\xA9");
    EXPECT_EQ(CallText("chr", {8364}), "\xE2\x82\xAC");
    EXPECT_EQ(CallText("chr", {-1}), "\x7F");            // the low seven bits
    EXPECT_EQ(CallText("chr", {0x10041}), "\xE0\x81\x81"); // three bytes of the low 16 bits
    EXPECT_EQ(CallText("ansi_char", {233}), "\xE9");
    EXPECT_EQ(CallText("ansi_char", {256}), "");
}

TEST_F(StringBuiltins, ReplaceCountAndRepeat)
{
    // Text that was put in is not searched again; otherwise replacing X by XX would not end.
    EXPECT_EQ(CallText("string_replace_all", {"aXbXc", "X", "XX"}), "aXXbXXc");
    EXPECT_EQ(CallText("string_replace", {"aaa", "a", "b"}), "baa");
    EXPECT_EQ(CallText("string_replace", {"abc", "", "b"}), "abc");
    EXPECT_EQ(CallText("string_replace_all", {"", "a", "b"}), "");

    // Overlapping matches count: "aa" is found in "aaaa" at positions 1, 2 and 3.
    EXPECT_EQ(CallReal("string_count", {"aa", "aaaa"}), 3);
    EXPECT_EQ(CallReal("string_count", {"", "abc"}), 3);
    EXPECT_EQ(CallReal("string_count", {"x", "abc"}), 0);
    EXPECT_EQ(CallReal("string_count", {"\xE2\x82\xAC", "\xE2\x82\xAC" "x\xE2\x82\xAC"}), 2);

    EXPECT_EQ(CallText("string_repeat", {"ab", 0}), "");
    EXPECT_EQ(CallText("string_repeat", {"ab", 3}), "ababab");
    // In the refused call below the size would be 4 * (2^31 - 1) = 8589934588 bytes, which wraps
    // to -4 in 32 bits, so the size must be checked before it is used.
    EXPECT_EQ(CallText("string_repeat", {"ab", -2}), "");
    // A result beyond what a string can hold is refused, not squeezed into a short buffer.
    EXPECT_EQ(CallText("string_repeat", {"abcd", 0x7FFFFFFF}), "");
}

TEST_F(StringBuiltins, FiltersKeepAsciiLettersAndDigits)
{
    // The accented letter and the full-width A at the end are letters in Unicode but fall outside
    // ASCII, so the filters drop them along with the hyphen and the space.
    const char* mixed = "a1-B2 \xC3\xA9" "c3\xEF\xBC\xA1";  // a1-B2 éc3Ａ
    EXPECT_EQ(CallText("string_letters", {mixed}), "aBc");
    EXPECT_EQ(CallText("string_digits", {mixed}), "123");
    EXPECT_EQ(CallText("string_lettersdigits", {mixed}), "a1B2c3");
}

TEST_F(StringBuiltins, CaseChangesUseOurTablesWhateverTheLocale)
{
    // The sharp s has no single capital in the tables and stays as it is. The letter C8 BA takes
    // two bytes, but its small form E2 B1 A5 takes three, so the lower-case text may be longer
    // than its source and needs room for that.
    const char* word = "Stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9 \xC8\xBA \xD0\xAF";  // Straße été Ⱥ Я
    const std::string upper = "STRA\xC3\x9F" "E \xC3\x89T\xC3\x89 \xC8\xBA \xD0\xAF";
    const std::string lower = "stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9 \xE2\xB1\xA5 \xD1\x8F";
    EXPECT_EQ(CallText("string_upper", {word}), upper);
    EXPECT_EQ(CallText("string_lower", {word}), lower);

    const char* savedLang = getenv("LANG");
    // Both settings are copied into strings of their own, because later calls to setenv, unsetenv
    // and setlocale may overwrite or free what these pointers refer to.
    const std::string lang = savedLang != nullptr ? savedLang : "";
    const char* savedLocale = setlocale(LC_ALL, nullptr);
    const std::string locale = savedLocale != nullptr ? savedLocale : "C";
    unsetenv("LANG");
    setlocale(LC_ALL, "");
    EXPECT_EQ(CallText("string_upper", {"\xC3\xA9"}), "\xC3\x89");
    setenv("LANG", "C.UTF-8", 1);
    setlocale(LC_ALL, "");
    EXPECT_EQ(CallText("string_upper", {"\xC3\xA9"}), "\xC3\x89");
    EXPECT_EQ(CallText("string_lower", {"\xC3\x89"}), "\xC3\xA9");
    // The environment and the locale belong to the whole process, so both are put back for the
    // tests that run after this one.
    if (savedLang != nullptr)
        setenv("LANG", lang.c_str(), 1);
    else
        unsetenv("LANG");
    setlocale(LC_ALL, locale.c_str());
}

TEST_F(StringBuiltins, ANonStringArgumentIsATypeErrorAndReadsAsNoText)
{
    // The call goes on after the type error, with the number read as a text of length 0.
    EXPECT_EQ(CallReal("string_length", {5}), 0);
    EXPECT_EQ(OnlyMessage(), "string_length argument 1 incorrect type (0) expecting a String (QMGS)");
    // Clears the first message, so that the count of 2 below stands for the next two calls, one
    // message each.
    RaisedMessages().clear();
    EXPECT_EQ(CallText("string_copy", {5, 1, 2}), "");
    EXPECT_EQ(CallText("string_upper", {Arg::Of(ScriptValue::MakeUndefined())}), "");
    EXPECT_EQ(Raised().size(), 2u);
}

// The count a text keeps after its first measure follows the text as it grows in place, and
// texts that differ in their bytes are never given each other's count.
TEST_F(StringBuiltins, AKeptLengthFollowsATextThatGrowsInPlace)
{
    Arg text("a\xE2\x82\xAC");   // a€
    EXPECT_EQ(CallReal("string_length", {text}), 2);
    // The first call measures the text and the second may use the kept count; both must agree.
    EXPECT_EQ(CallReal("string_length", {text}), 2);
    // The seven bytes are b and two euro signs, which takes the count from 2 to 5. A count left
    // over from before the append would still say 2.
    ASSERT_TRUE(CountedString_AppendInPlace(text.v.str, "b\xE2\x82\xAC\xE2\x82\xAC", 7));
    EXPECT_EQ(CallReal("string_length", {text}), 5);
    // A truncated sequence at the join counts as the new whole text does.
    Arg broken("x\xE2\x82");
    EXPECT_EQ(CallReal("string_length", {broken}), CallReal("string_length", {"x\xE2\x82"}));
    // The added byte completes the cut euro sign, so the text is now x and one character. Adding
    // the appended part's own count to the old one would go wrong here.
    ASSERT_TRUE(CountedString_AppendInPlace(broken.v.str, "\xAC", 1));
    EXPECT_EQ(CallReal("string_length", {broken}), 2);
    EXPECT_EQ(CallReal("string_length", {"y"}), 1);
}

// A text taken apart from its start (string_delete from the first character, string_copy to the
// end) gives rests that share the text's block instead of copying it at every step, while no rest
// keeps alive a block more than twice its own bytes: a short rest of a long text is copied.
TEST_F(StringBuiltins, ASplitsRestsShareTheTextButKeepNoLongTextAlive)
{
    constexpr int kFields = 500;
    // The fields have 4, 4 and 3 characters in 4, 8 and 9 bytes, so character positions and byte
    // offsets agree for the first field and drift apart for the others.
    const std::string fields[] = {"abcd", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"};
    for (const std::string& field : fields) {
        const int32_t fieldCharacters = static_cast<int32_t>(CallReal("string_length", {field}));
        std::string expected;
        for (int i = 0; i < kFields; ++i)
            expected += field + ",";
        // A count of 0x7FFFFFFF means up to the end. Added to a start position it exceeds 32 bits,
        // so the built-in must limit it without overflowing.
        Held current(Call("string_copy", {expected, 1, 0x7FFFFFFF}));
        int steps = 0;
        int shared = 0;
        for (;;) {
            const int32_t pos = static_cast<int32_t>(CallReal("string_pos", {",", Arg::Of(*current)}));
            if (pos <= 0)
                break;
            ASSERT_EQ(pos, fieldCharacters + 1) << field << " step " << steps;
            EXPECT_EQ(CallText("string_copy", {Arg::Of(*current), 1, pos - 1}), field) << "step " << steps;
            // Even steps drop the front with string_delete and odd steps copy the tail, so both
            // ways of taking a rest meet texts that are themselves rests of the other kind.
            Held next(steps % 2 == 0 ? Call("string_delete", {Arg::Of(*current), 1, pos})
                                     : Call("string_copy", {Arg::Of(*current), pos + 1, 0x7FFFFFFF}));
            expected.erase(0, field.size() + 1);
            ++steps;
            ASSERT_EQ(TextOf(*next), expected) << field << " step " << steps;
            // What remains is whole fields with their commas: after the first step on "abcd" that
            // is 499 * 5 = 2495 characters.
            EXPECT_EQ(CallReal("string_length", {Arg::Of(*next)}), (kFields - steps) * (fieldCharacters + 1));
            const CountedString* rest = next->str;
            EXPECT_EQ(rest->length, static_cast<int32_t>(expected.size()));
            if (const CountedString* owner = rest->textOwner) {
                ++shared;
                // A rest refers straight to the text that holds the bytes, not to another rest, so
                // there is no chain of owners to follow or to keep alive.
                EXPECT_EQ(owner->textOwner, nullptr);
                // A shared rest must reach to the owner's very end, since it has no end byte of
                // its own.
                EXPECT_EQ(rest->text + rest->length, owner->text + owner->length) << "step " << steps;
                // For an owner with a capacity of 2500, a rest of 1251 bytes may still share it
                // (2502 against 2501), but one of 1250 may not and has to be copied. The sum is
                // done in 64 bits so that doubling a long length cannot overflow.
                EXPECT_GE(2 * int64_t(rest->length), int64_t(owner->capacity) + 1) << field << " step " << steps;
            }
            // next ends with this pass of the loop and releases the old rest. The new one must
            // stay valid afterwards, even if it shares its bytes with an owner that the test no
            // longer holds.
            std::swap(current.v, next.v);   // the old rest goes with next
        }
        EXPECT_EQ(steps, kFields) << field;
        // Copies come as the rests halve (some twenty of the 500 steps), not at every step.
        EXPECT_GE(shared, kFields * 9 / 10) << field;
    }
}

// A measured text that grows in place by ASCII keeps its count only where it ended with a whole
// character in its own form: after a lead cut short, an over-long form or a stray continuation byte
// the first appended byte may belong to the character before, so the text is counted again.
TEST_F(StringBuiltins, ACountKeptThroughAnAsciiAppendMatchesAFreshCount)
{
    // The first three heads end in a whole character. The others end in a lone lead byte, a
    // sequence one byte short, an over-long form and a stray continuation byte. Together with the
    // tails this gives 35 pairs; "x\xC3" followed by "\xA9", for one, becomes two characters, with
    // the tail joining the head's last byte.
    const std::string heads[] = {"", "abc", "a\xE2\x82\xAC\xC3\xA9", "x\xC3", "x\xE2\x82", "\xC1\x81", "q\xAC"};
    const std::string tails[] = {"", "A", "zz,12", "\xA9", "\xC3\xA9" "b"};
    for (const std::string& head : heads) {
        for (const std::string& tail : tails) {
            // Built anew for each pair, since the append changes the record itself.
            Arg text(head);
            // string_pos looks the text through; string_length then reads the count it kept.
            CallReal("string_pos", {"?", text});
            ASSERT_EQ(CallReal("string_length", {text}), CallReal("string_length", {head}));
            ASSERT_TRUE(CountedString_AppendInPlace(text.v.str, tail.data(), static_cast<int32_t>(tail.size())));
            // The first round may count again after the append and the second may read what the
            // first one kept. Both must match a text built whole from the same bytes.
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(CallReal("string_length", {text}), CallReal("string_length", {head + tail}))
                    << "'" << head << "' + '" << tail << "' " << again;
        }
    }
}

TEST_F(StringBuiltins, FewerArgumentsThanReadLeaveTheResultUndefined)
{
    // string_copy reads three arguments. Given two, it leaves the result alone and does not look
    // beyond the array of arguments.
    Held result(Call("string_copy", {"abc", 1}));
    EXPECT_TRUE(result->Is(ValueKind::Undefined));
    Held none(Call("string_insert", {}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
}

}  // namespace
}  // namespace mathlib_test
