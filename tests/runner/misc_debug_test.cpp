/*
 * Checks what the debug built-ins print and which option bits they change. Console output is
 * captured in memory, while the fixture points the two log files of the global options at a
 * private directory, so one message can be compared in both places. The overlay and debug_event
 * tests need no files and do without the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/counted_array.h"
#include "core/runner_options.h"
#include "misc_test_support.h"
#include "runner/builtins/debug_output.h"
#include "runner_test_support.h"
#include "runner/runner_process.h"

using misc_test::Call;
using misc_test::Held;
using misc_test::Real;
using runner_test::ConsoleCapture;

namespace {

namespace fs = std::filesystem;
using runner_test::ReadFileText;

// A one-row array [1, "a"] whose record the holder owns.
ScriptValue MakeRow()
{
    ScriptValue value = ScriptValue::MakeUndefined();
    value.kindWord = ValueKind::Array;
    value.arr = CountedArray_Create(nullptr);
    // The row must exist before its length is set, and the length must be set before values are
    // stored, since each step indexes what the one before it made.
    CountedArray_EnsureRows(value.arr, 1);
    CountedArrayRow_EnsureLength(value.arr->rows[0], 2);
    value.arr->rows[0].values[0] = ScriptValue::MakeReal(1);
    ScriptValue_InitString(value.arr->rows[0].values[1], "a");
    value.arr->rows[0].values[1].flags = 0;
    return value;
}

// Saves the global options before changing them and puts them back afterwards, so the redirected
// logs do not leak into other tests. The process id in the directory name keeps test processes
// running side by side apart.
class DebugOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_RunnerOptions;
        directory = fs::path(::testing::TempDir()) / ("misc_debug_test_" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left, so that both logs
        // start out empty.
        fs::remove_all(directory);
        fs::create_directories(directory);
        g_RunnerOptions.outputLog = true;
        g_RunnerOptions.outputLogFile = (directory / "output.txt").string();
        g_RunnerOptions.debugOutputLog = true;
        g_RunnerOptions.debugOutputLogFile = (directory / "debugoutput.txt").string();
    }
    void TearDown() override
    {
        g_RunnerOptions = saved;
        fs::remove_all(directory);
    }
    std::string ScriptLog() const { return ReadFileText(directory / "output.txt"); }
    std::string RunnerLog() const { return ReadFileText(directory / "debugoutput.txt"); }

    RunnerOptions saved;
    fs::path directory;
};

TEST_F(DebugOutputTest, ShowDebugMessagePrintsTheValueTextAndALineEndOnTheScriptConsole)
{
    ConsoleCapture console;
    Held text("50% of %s");
    Held row(MakeRow());
    struct Case {
        ScriptValue value;
        const char* printed;
    };
    // A whole real prints without decimals and other reals with two, so -0.126 rounds to -0.13. In
    // the array a comma also follows the last row, and strings stand without quotes.
    const Case cases[] = {
        {Real(3), "3\n"},
        {Real(2.5), "2.50\n"},
        {Real(-0.126), "-0.13\n"},
        {text.v, "50% of %s\n"},   // a string is printed as it is, never used as a format
        {ScriptValue::MakeInt32(-7), "-7\n"},
        {ScriptValue::MakeBool(true), "1\n"},
        {ScriptValue::MakeUndefined(), "undefined\n"},
        {row.v, "{ { 1,a },  }\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        Held result;
        Call(result, "show_debug_message", nullptr, {&c.value});
        EXPECT_TRUE(result.v.Is(ValueKind::Undefined));
        expected += c.printed;
    }
    // Comparing the joined text once also checks the order of the messages and that nothing was
    // printed between them. The runner's own log has to stay empty.
    EXPECT_EQ(console.Text(), expected);
    EXPECT_EQ(ScriptLog(), expected);
    EXPECT_EQ(RunnerLog(), "");
}

TEST_F(DebugOutputTest, TheDirectEntryPrintsTheSameAsTheBuiltIn)
{
    ConsoleCapture console;
    Held text("ready");
    show_debug_message_typed(text.v);
    // 1e15 is beyond the int32_t range but still prints as a whole number, with no exponent.
    show_debug_message_typed(Real(1e15));
    EXPECT_EQ(console.Text(), "ready\n1000000000000000\n");
    EXPECT_EQ(ScriptLog(), "ready\n1000000000000000\n");
}

TEST(DebugOverlay, SetsAndClearsOnlyItsOwnBitOfTheFlagWord)
{
    const uint32_t savedFlags = g_RunnerOptions.debugOverlayFlags;
    // Bit 0x10 stands for a flag the built-in must leave alone. Its own bit is 0x02: turning it on
    // gives 0x12, turning it on again still gives 0x12, so it is set and not toggled, and turning
    // it off returns 0x10.
    g_RunnerOptions.debugOverlayFlags = 0x10;
    const ScriptValue on = ScriptValue::MakeBool(true);
    const ScriptValue off = Real(0);
    Held result;
    Call(result, "show_debug_overlay", nullptr, {&on});
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x12u);
    Call(result, "show_debug_overlay", nullptr, {&on});
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x12u);
    Call(result, "show_debug_overlay", nullptr, {&off});
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x10u);
    g_RunnerOptions.debugOverlayFlags = savedFlags;
}

TEST(DebugEvent, ATextBeginningWithTheFirstSixLettersOfDumpMemoryPrintsTheMemoryTotal)
{
    const struct {
        const char* text;
        // "DumpMe" is exactly the six letters needed and "Dump" is two short. Case counts, and the
        // last text would read arguments that do not exist if it were used as a format.
        bool dumps;
    } cases[] = {{"DumpMemory", true}, {"DumpMe", true}, {"DumpMemoryNow", true}, {"Dump", false},
                 {"dumpmemory", false}, {"%s%s%n", false}};
    for (const auto& c : cases) {
        // A new capture for each case keeps a total printed by an earlier one from being found
        // again.
        ConsoleCapture console;
        Held text(c.text);
        Held result;
        Call(result, "debug_event", nullptr, {&text.v});
        EXPECT_EQ(console.Contains("Total memory used = "), c.dumps) << c.text;
        EXPECT_TRUE(result.v.Is(ValueKind::Undefined));
    }
}

}  // namespace
