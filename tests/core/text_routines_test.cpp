/*
 * Checks text helpers against tables of input and expected output, and checks that a platform
 * sleep goes through the installable sleep hooks. Routines that write into their text get a
 * writable copy, since string literals must not be modified. What a routine allocates goes back
 * through MemFree. The null cases set null input apart from empty text: where one answers zero or
 * null, the other may give one field or an allocated empty string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/memory_manager.h"
#include "core/text_routines.h"
#include "core/timing.h"

namespace {

TEST(StringHashToNewline, RewritesInPlace)
{
    const struct {
        const char* text;
        const char* result;
        // Counted on the result, not the input: the six characters of the first case become five
        // because the escaping backslash is dropped.
        int characters;
    } cases[] = {
        {"a#b\\#c", "a\rb#c", 5},
        {"", "", 0},
        {"#", "\r", 1},
        {"##", "\r\r", 2},
        {"\\#", "#", 1},
        {"\\##", "#\r", 2},
        {"\\\\#", "\\#", 2},        // only the backslash right before "#" is taken
        {"a\\b", "a\\b", 3},        // a backslash before anything else stays
        {"x\\", "x\\", 2},
        {"\xC3\xA9#\xE2\x82\xAC", "\xC3\xA9\r\xE2\x82\xAC", 3},  // counts characters, not bytes
    };
    for (const auto& c : cases) {
        // The extra byte copies the terminator, so even the empty case hands over a valid one-byte
        // buffer.
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        EXPECT_EQ(String_HashToNewline(text.data()), c.characters) << c.text;
        EXPECT_STREQ(text.data(), c.result) << c.text;
    }
    EXPECT_EQ(String_HashToNewline(nullptr), 0);
}

TEST(StringSetTrimmed, ReplacesTheHeldText)
{
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"  name\t", "name"},
        {"name", "name"},
        {"\x01\x1f inner  space \r\n", "inner  space"},
        {"   ", ""},
        {"", ""},
        {"\xC3\xA9", "\xC3\xA9"},  // bytes above 127 are not blanks
    };
    for (const auto& c : cases) {
        // The routine gets the pointer's address because the text may not fit the old block:
        // "inner  space" needs 13 bytes and this block has 8. The pointer must therefore be read
        // again after the call, and the final free goes through it.
        char* held = static_cast<char*>(MemAlloc(8));
        std::strcpy(held, "old");
        String_SetTrimmed(&held, c.text);
        ASSERT_NE(held, nullptr) << c.text;
        EXPECT_STREQ(held, c.result);
        MemFree(held);
    }
    char* held = static_cast<char*>(MemAlloc(8));
    String_SetTrimmed(&held, nullptr);
    EXPECT_EQ(held, nullptr);
}

TEST(CommonWideToNarrow, KeepsTheLowByteOfEachUnit)
{
    const char16_t wide[] = {u'a', u'B', 0x00E9, 0x20AC, u'1', 0};
    char* narrow = Common_WideToNarrow(wide);
    ASSERT_NE(narrow, nullptr);
    // The literal is split before "1" because a hex escape takes every hex digit that follows, so
    // "\xAC1" would be read as one escape. The unit 0x20AC keeps only 0xAC.
    EXPECT_EQ(std::string(narrow), std::string("aB\xE9\xAC" "1"));
    MemFree(narrow);

    char* empty = Common_WideToNarrow(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    MemFree(empty);
    EXPECT_EQ(Common_WideToNarrow(nullptr), nullptr);
}

// A clock in microseconds that moves only when the sleep waits or pumps. Pump must advance it too,
// or a sleep that finishes by pumping would never reach its target.
struct SleepRecorder {
    static inline int64_t now = 0;
    static inline std::vector<int64_t> waits;
    static int64_t Now() { return now; }
    static void Wait(int64_t ms)
    {
        waits.push_back(ms);
        now += ms * 1000;
    }
    static void Pump() { now += 100; }
};

TEST(PlatformSleep, ForwardsToTheFrameSleep)
{
    SleepRecorder::now = 0;
    SleepRecorder::waits.clear();
    TestSleep_Install(SleepRecorder::Now, SleepRecorder::Wait, SleepRecorder::Pump);
    Platform_Sleep(50000);
    // The fakes are removed before the checks, so a failed check can't leave them installed for
    // later tests.
    TestSleep_Install(nullptr, nullptr, nullptr);
    EXPECT_GE(SleepRecorder::now, 50000);
    EXPECT_FALSE(SleepRecorder::waits.empty());
}

TEST(PlatformNeedsVertexByteSwap, IsFalse) { EXPECT_FALSE(Platform_NeedsVertexByteSwap()); }

TEST(TextCountLineBreaks, CountsCrLfAsOne)
{
    // A CR directly before an LF joins it, but the reverse order does not: "\r\r\n\n" is CR, CRLF,
    // LF and gives 3, while "\n\r" gives 2.
    const struct {
        const char* text;
        int breaks;
    } cases[] = {
        {"a\r\nb\nc\rd", 3},
        {"", 0},
        {"no breaks", 0},
        {"\n\r", 2},
        {"\r\r\n\n", 3},
        {"end\r\n", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Text_CountLineBreaks(c.text), c.breaks) << c.text;
    EXPECT_EQ(Text_CountLineBreaks(nullptr), 0);
}

// Splits a copy of `text` into `n` slots and answers the slots as strings ("<null>" for null).
std::vector<std::string> Split(const char* text, int n)
{
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    char** lines = Text_SplitLines(buffer.data(), n);
    std::vector<std::string> slots;
    if (!lines) return slots;
    for (int i = 0; i < n; ++i) slots.push_back(lines[i] ? lines[i] : "<null>");
    // Only the array is freed, not the lines in it. The slots were copied into strings first, so
    // the result doesn't depend on the local buffer.
    MemFree(lines);
    return slots;
}

TEST(TextSplitLines, CutsAtEveryBreak)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Split("a\r\nbb\nc\rd", 4), (Lines{"a", "bb", "c", "d"}));
    // An empty line leaves its slot null but still uses it up, so "b" lands in the third slot, not
    // the second.
    EXPECT_EQ(Split("a\n\nb", 3), (Lines{"a", "<null>", "b"}));
    EXPECT_EQ(Split("a\n", 2), (Lines{"a", "<null>"}));
    EXPECT_EQ(Split("\n\r", 3), (Lines{"<null>", "<null>", "<null>"}));
    EXPECT_EQ(Split("one", 3), (Lines{"one", "<null>", "<null>"}));
}

// More lines than slots: the extra lines are not stored rather than written past the array.
TEST(TextSplitLines, StopsAtTheSlotCount)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Split("a\nb\nc\nd", 2), (Lines{"a", "b"}));
    EXPECT_EQ(Split("a\r\nb\r\nc", 1), (Lines{"a"}));
}

TEST(TextSplitLines, NothingToSplit)
{
    char empty[] = "";
    char text[] = "a\nb";
    EXPECT_EQ(Text_SplitLines(nullptr, 2), nullptr);
    EXPECT_EQ(Text_SplitLines(empty, 2), nullptr);
    EXPECT_EQ(Text_SplitLines(text, 0), nullptr);
    EXPECT_EQ(Text_SplitLines(text, -1), nullptr);
    // The calls with no usable slot count must leave the text uncut.
    EXPECT_STREQ(text, "a\nb");
}

TEST(CSVCountFields, CountsCommasOutsideQuotedFields)
{
    // In the case ending in "next", the second quote after "hi" stands before a comma and closes
    // the quoted part. That comma counts, the quote after "ok" is then plain text, and the comma
    // behind it counts as well, giving 3 fields.
    const struct {
        const char* line;
        int fields;
    } cases[] = {
        {"1,\"a,b\",\"say \"\"hi\"\"\"", 3},
        {"", 1},
        {"a", 1},
        {"a,b,c", 3},
        {",,", 3},
        {"\"a,b\"", 1},
        {"\"\",x", 2},          // an empty quoted field
        {"x,\"\"", 2},
        {"a\"b,c", 2},          // a quote inside an unquoted field is text
        {"\"open,never closed", 1},
        // A quote right before a comma closes the quoted part, even the second of a pair.
        {"\"a\"\",b\"", 2},
        {"\"he said \"\"hi\"\",ok\",next", 3},
        {"\"x,\"y\",z", 2},  // a quote after a comma inside a quoted part does not reopen
    };
    for (const auto& c : cases) EXPECT_EQ(CSV_CountFields(c.line), c.fields) << c.line;
    EXPECT_EQ(CSV_CountFields(nullptr), 0);
}

}  // namespace
