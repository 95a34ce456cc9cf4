/*
 * Registers the two groups of unsupported built-ins on an emptied function table and calls their
 * handlers directly through the table rows, checking name, argument count, result and printed
 * text. The fixture points the runner console and the script console at separate files in a
 * scratch directory, so a test can tell which of the two a notice reached. The global options and
 * the function table are shared with the rest of the process, so the fixture sets them before each
 * test and puts the options back and empties the table afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "library/unsupported_builtins.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWin8Notice = "Windows8 functionality not supported\n";
constexpr const char* kPushNotice = "Push notification functionality not supported on this platform\n";

// A file that was never created reads as an empty string, so an empty result means nothing was
// logged, whether or not the file exists.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The two registrars on an empty table, the runner console's log in a file, the script console's
// in another.
class UnsupportedBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the first change below, since TearDown puts this copy back whole.
        saved = g_RunnerOptions;
        g_RunnerOptions.headless = true;
        // The process id keeps test processes running at the same time out of each other's logs.
        directory = fs::path(::testing::TempDir()) / ("unsupported_test_" + std::to_string(getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        g_RunnerOptions.debugOutputLog = true;
        g_RunnerOptions.debugOutputLogFile = (directory / "runner.txt").string();
        g_RunnerOptions.outputLog = true;
        g_RunnerOptions.outputLogFile = (directory / "script.txt").string();
        // Row ids are used as positions from 0 in the tests, which holds only if the registrar
        // starts on an empty table.
        Code_Function_FreeAll();
    }
    void TearDown() override
    {
        Code_Function_FreeAll();
        // Restored before the directory goes, so the options no longer name files inside it.
        g_RunnerOptions = saved;
        fs::remove_all(directory);
    }
    std::string RunnerLog() const { return ReadFile(directory / "runner.txt"); }
    std::string ScriptLog() const { return ReadFile(directory / "script.txt"); }

    // Calls a row's handler with null for both instance pointers and every argument the real 1.
    // The result starts undefined, so a test that finds a real knows the handler wrote it.
    static ScriptValue CallRow(int32_t id, int32_t argumentCount)
    {
        std::vector<ScriptValue> arguments(static_cast<size_t>(argumentCount), ScriptValue::MakeReal(1));
        ScriptValue result = ScriptValue::MakeUndefined();
        Code_Function_Row(id)->handler(result, nullptr, nullptr, argumentCount, arguments.data());
        return result;
    }

    RunnerOptions saved;
    fs::path directory;
};

TEST_F(UnsupportedBuiltinsTest, EveryTileBarShareCharmAndSearchBuiltInPrintsTheNoticeAndAnswersZero)
{
    Win8_RegisterBuiltins();
    // In registration order: entry i is compared with row i, so a reordered registration fails
    // too.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"win8_livetile_tile_notification", 4}, {"win8_livetile_tile_clear", 0},
        {"win8_livetile_badge_notification", 1}, {"win8_livetile_badge_clear", 0},
        {"win8_livetile_queue_enable", 1}, {"win8_appbar_enable", 1}, {"win8_appbar_add_element", 6},
        {"win8_appbar_remove_element", 1}, {"win8_share_image", 3}, {"win8_share_screenshot", 2},
        {"win8_share_file", 3}, {"win8_share_url", 3}, {"win8_share_text", 3},
        {"win8_settingscharm_add_entry", 2}, {"win8_settingscharm_add_html_entry", 3},
        {"win8_settingscharm_add_xaml_entry", 4}, {"win8_settingscharm_set_xaml_property", 4},
        {"win8_settingscharm_get_xaml_property", 3}, {"win8_settingscharm_remove_entry", 1},
        {"win8_search_enable", 1}, {"win8_search_disable", 0}, {"win8_search_add_suggestions", 1},
        {"win8_device_touchscreen_available", 0}, {"win8_secondarytile_pin", 8},
        {"win8_secondarytile_delete", 1}, {"win8_secondarytile_badge_notification", 2},
        {"win8_livetile_notification_begin", 1}, {"win8_livetile_notification_secondary_begin", 2},
        {"win8_livetile_notification_expiry", 1}, {"win8_livetile_notification_tag", 1},
        {"win8_livetile_notification_text_add", 1}, {"win8_livetile_notification_image_add", 1},
        {"win8_livetile_notification_end", 0},
    };
    // Stops the test on a mismatch, because the loop indexes the expected list by row id and a
    // longer table would run past its end.
    ASSERT_EQ(Code_Function_Count(), static_cast<int32_t>(expected.size()));
    std::string notices;
    for (int32_t id = 0; id < Code_Function_Count(); ++id) {
        const BuiltinFunction* row = Code_Function_Row(id);
        EXPECT_EQ(row->name, expected[static_cast<size_t>(id)].first);
        EXPECT_EQ(row->argumentCount, expected[static_cast<size_t>(id)].second) << row->name;
        const ScriptValue result = CallRow(id, row->argumentCount);
        EXPECT_TRUE(result.Is(ValueKind::Real)) << row->name;
        EXPECT_EQ(result.real, 0.0) << row->name;
        notices += kWin8Notice;
    }
    // One notice per call and nothing else, so registration itself must have printed nothing.
    EXPECT_EQ(RunnerLog(), notices);
    EXPECT_EQ(ScriptLog(), "");

    // Each call prints again.
    int32_t touch = -1;
    // The id stays -1 when the name isn't found, and the assertion ends the test before it is used
    // as a row.
    ASSERT_TRUE(Code_Function_IdFromName("win8_device_touchscreen_available", touch));
    CallRow(touch, 0);
    CallRow(touch, 0);
    EXPECT_EQ(RunnerLog(), notices + kWin8Notice + kWin8Notice);
}

// Only the first row prints the notice and answers 0; the other three answer -1 silently.
TEST_F(UnsupportedBuiltinsTest, PushNotificationsAnnounceTheirRegistrationAndFindNoNotification)
{
    Push_RegisterBuiltins();
    // There is no line break after this text, so the first notice follows it on the same line of
    // the log.
    EXPECT_EQ(RunnerLog(), "InitPushFunctions...");
    const struct {
        const char* name;
        int32_t argumentCount;
        double result;
        bool notice;
    } rows[] = {
        {"push_local_notification", 4, 0.0, true},
        {"push_get_first_local_notification", 1, -1.0, false},
        {"push_get_next_local_notification", 1, -1.0, false},
        {"push_cancel_local_notification", 1, -1.0, false},
    };
    ASSERT_EQ(Code_Function_Count(), 4);
    std::string expectedLog = "InitPushFunctions...";
    for (int32_t id = 0; id < 4; ++id) {
        const auto& row = rows[id];
        // Compares the characters; a plain equality on C strings would compare pointers.
        EXPECT_STREQ(Code_Function_Row(id)->name, row.name);
        EXPECT_EQ(Code_Function_Row(id)->argumentCount, row.argumentCount);
        const ScriptValue result = CallRow(id, row.argumentCount);
        EXPECT_TRUE(result.Is(ValueKind::Real)) << row.name;
        EXPECT_EQ(result.real, row.result) << row.name;
        if (row.notice) expectedLog += kPushNotice;
        // Read after each call, so a missing or extra notice is reported against the row that
        // caused it.
        EXPECT_EQ(RunnerLog(), expectedLog) << row.name;
    }
    // Polling after the calls above, one of which asked for a local notification, must leave the
    // log as it was.
    Push_Poll();
    EXPECT_EQ(RunnerLog(), expectedLog);
}

}  // namespace
