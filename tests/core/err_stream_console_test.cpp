/*
 * Exercises a console that appends printf-style output to one growing text block: its first size,
 * its growth and the cut of a single long output. Text, length and capacity are checked after the
 * appends, so a grow that loses text is noticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/err_stream_console.h"
#include "core/memory_manager.h"

namespace {

TEST(ErrStreamConsoleTest, StartsEmptyWithAManagedBlockOf102400Bytes)
{
    TErrStreamConsole console;
    EXPECT_STREQ(console.Text(), "");
    EXPECT_EQ(console.Capacity(), 102400);
    EXPECT_TRUE(MemoryManager::IsAllocated(console.Text()));
}

TEST(ErrStreamConsoleTest, AppendsFormattedOutputs)
{
    TErrStreamConsole console;
    console.Output("called from - %s (line %d)\n", "ksl_Script_a", 3);
    console.Output("%s", "called from - b\n");
    EXPECT_STREQ(console.Text(), "called from - ksl_Script_a (line 3)\ncalled from - b\n");
    // 36 characters from the first output and 16 from the second, line breaks included.
    EXPECT_EQ(console.Length(), 52u);
}

TEST(ErrStreamConsoleTest, KeepsEverythingBeyondTheFirstBlockAndGrowsByLengthPlus1024)
{
    TErrStreamConsole console;
    std::string expected;
    const std::string chunk(16383, 'a');
    // Six chunks fit (6 * 16383 + 16383 + 2 < 102400); the seventh grows the block by 16383 + 1024.
    for (int i = 0; i < 6; ++i) {
        console.Output("%s", chunk.c_str());
        expected += chunk;
    }
    EXPECT_EQ(console.Capacity(), 102400);
    for (int i = 0; i < 4; ++i) {
        // A new letter for each chunk, so text that is overwritten or out of order shows in the
        // comparison.
        const std::string piece(16383, char('b' + i));
        console.Output("%s", piece.c_str());
        expected += piece;
    }
    // Each further chunk would fill the block again: four grows of 16383 + 1024.
    EXPECT_EQ(console.Capacity(), 102400 + 4 * (16383 + 1024));
    EXPECT_EQ(console.Text(), expected);
    EXPECT_EQ(console.Length(), expected.size());
}

TEST(ErrStreamConsoleTest, ASmallFirstBlockGrowsByTheSameRuleAndKeepsEverything)
{
    TErrStreamConsole console(64);
    EXPECT_EQ(console.Capacity(), 64);
    const std::string first(61, 'a');   // 61 + 2 < 64: fits
    console.Output("%s", first.c_str());
    EXPECT_EQ(console.Capacity(), 64);
    // 61 + 2 + 2 = 65 no longer stays below 64.
    console.Output("%s", "bc");          // would fill the block: it grows by 2 + 1024
    EXPECT_EQ(console.Capacity(), 64 + 2 + 1024);
    EXPECT_EQ(console.Text(), first + "bc");
    EXPECT_TRUE(MemoryManager::IsAllocated(console.Text()));
}

TEST(ErrStreamConsoleTest, OneOutputIsCutAt16383Characters)
{
    TErrStreamConsole console;
    const std::string longText(20000, 'z');
    console.Output("%s", longText.c_str());
    EXPECT_EQ(console.Text(), std::string(16383, 'z'));
    // Lands directly behind the cut text, which shows that the limit applies to one output and not
    // to the whole console.
    console.Output("!");
    EXPECT_EQ(console.Length(), 16384u);
    EXPECT_EQ(console.Text()[16383], '!');
}

}  // namespace
