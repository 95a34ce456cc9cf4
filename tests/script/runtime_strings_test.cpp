/*
 * Checks that duplicating and joining C strings gives new blocks the caller must free, with null
 * kept apart from empty text, and that the bounded length never counts past its limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/memory_manager.h"
#include "script/runtime_strings.h"

namespace {

// A copied text as a std::string ("<null>" for null), freeing the copy.
std::string Take(char* text)
{
    std::string s = text ? text : "<null>";
    MemFree(text);
    return s;
}

TEST(RuntimeStrings, DuplicateAndConcatMakeNewTexts)
{
    const char* original = "abc";
    char* copy = String_Duplicate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(Take(copy), "abc");
    // An empty text still gets a block of its own, while null stays null.
    EXPECT_EQ(Take(String_Duplicate("")), "");
    EXPECT_EQ(Take(String_Duplicate(nullptr)), "<null>");

    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    const Case cases[] = {
        {"left", "right", "leftright"}, {"", "b", "b"},       {"a", "", "a"},
        {nullptr, "only b", "only b"},  {"only a", nullptr, "only a"}, {nullptr, nullptr, "<null>"},
    };
    for (const Case& c : cases) {
        char* joined = String_Concat(c.a, c.b);
        // Joining with null or an empty text must still copy, or Take would free a literal. Null
        // comes back just when both inputs are null.
        EXPECT_TRUE(joined == nullptr || (joined != c.a && joined != c.b)) << "always a new block";
        EXPECT_EQ(Take(joined), c.joined);
    }
}

TEST(RuntimeStrings, LengthWithinStopsAtTheZeroOrTheBound)
{
    const char buffer[8] = {'a', 'b', 'c', 0, 'd', 'e', 'f', 'g'};
    EXPECT_EQ(String_LengthWithin(buffer, 8), 3u);
    EXPECT_EQ(String_LengthWithin(buffer, 2), 2u);
    EXPECT_EQ(String_LengthWithin(buffer + 4, 4), 4u) << "no zero within the bound: never reads past it";
    EXPECT_EQ(String_LengthWithin(buffer, 0), 0u);
    // Starting on the zero itself gives length 0, whatever follows it.
    EXPECT_EQ(String_LengthWithin(buffer + 3, 5), 0u);
}

}  // namespace
