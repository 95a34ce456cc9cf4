/*
 * Drives VM_Error through its outcomes: a pending flag when errors are caught, a report and exit
 * code 1 when they are not, or a room change that ends the game when another game started it and
 * can be returned to. The fixture replaces the process exit with a recorder, so control comes back
 * after the error and the test can inspect the report, the dialogs and the room changes asked of
 * the host. An error ends its pass's game, so a second error in one test needs a new
 * CorePass_Begin. The last test keeps the real exit and runs in a child process, whose log the
 * parent reads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/script_trace.h"
#include "platform/scripted_desktop.h"

namespace {

namespace fs = std::filesystem;

// Static, so the records outlast each fixture object and SetUp has to clear them.
struct Seen {
    static inline std::vector<int> exits;
    static inline std::string lastTextAtExit;
};

class RuntimeErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        savedOptions = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;   // nothing on standard output, no dialog
        Seen::exits.clear();
        Seen::lastTextAtExit.clear();
        host = &TestErrorHost_Install();
        // Returns instead of ending the process. The text is copied at the moment of the exit,
        // which shows that the report was already recorded by then.
        TestProcessExit_Install([](int code) {
            Seen::exits.push_back(code);
            Seen::lastTextAtExit = Error_LastText();
        });
    }
    void TearDown() override
    {
        TestProcessExit_Install(nullptr);
        TestErrorHost_Remove();
        g_RunnerOptions = savedOptions;
        CorePass_End();
    }
    RunnerOptions savedOptions;
    TestErrorHost* host = nullptr;
    ScriptedDesktopScope dialogs;   // a display, and a dialog whose user closes it at once
};

TEST_F(RuntimeErrorTest, CaughtModeOnlySetsThePendingFlag)
{
    VM_SetErrorsCaught(true);
    VM_Error("invalid type for %s", "+");
    EXPECT_TRUE(VM_ErrorPending());
    EXPECT_TRUE(Seen::exits.empty());
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(Error_LastText(), "");
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

TEST_F(RuntimeErrorTest, FatalReportIsShownThenTheProcessEndsWithCode1)
{
    g_RunnerOptions.headless = false;
    ::testing::internal::CaptureStdout();
    // The scope must be open when the error is raised, since the report's "called from" line takes
    // its name and line number from it.
    ScriptTraceScope frame("ksl_Script_level_controller_read_level");
    frame.SetLine(158);
    VM_Error("%s argument %d incorrect type (%d) expecting a Number (QMGI32)", "ds_list_add", 1, 5);
    // Ends the capture before the first ASSERT, which could otherwise leave the test with standard
    // output still redirected.
    const std::string printed = ::testing::internal::GetCapturedStdout();

    ASSERT_EQ(Seen::exits, std::vector<int>{1});
    const std::string& report = Seen::lastTextAtExit;   // shown and recorded before the exit
    EXPECT_EQ(report.find(std::string(92, '#') + "\nFATAL ERROR in\naction number 1\n"), 0u);
    EXPECT_NE(report.find("\n\n\nds_list_add argument 1 incorrect type (5) expecting a Number (QMGI32)\n"),
              std::string::npos);
    EXPECT_NE(report.find("called from - ksl_Script_level_controller_read_level (line 158)\n"), std::string::npos);
    ASSERT_EQ(dialogs.desktop.shown.size(), 1u);
    EXPECT_TRUE(ErrorState_Get().endedByError);
    EXPECT_EQ(host->roomChanges, std::vector<int32_t>{kRoomChangeAbort});
    EXPECT_EQ(printed, "ERROR!!! :: " + report + "\n");
}

TEST_F(RuntimeErrorTest, GameStartedByAnotherGameWithExitEndsAtTheNextRoomChangeInstead)
{
    g_RunnerOptions.launchedByPlayer = true;
    g_RunnerOptions.exitGamePath = "/games/menu.win";
    VM_Error("trying to index variable that is not an array");
    EXPECT_TRUE(Seen::exits.empty());
    // The abort is asked for first, as for any fatal error here, and the request to end the game
    // follows in place of the exit.
    EXPECT_EQ(host->roomChanges, (std::vector<int32_t>{kRoomChangeAbort, kRoomChangeEndGame}));
    EXPECT_NE(Error_LastText().find("trying to index variable that is not an array"), std::string::npos);

    // The flag without a game to return to ends the process as usual (in a pass of its own: the error
    // above ended this one's game).
    CorePass_Begin();
    g_RunnerOptions.exitGamePath.reset();
    VM_Error("again");
    // A single entry also confirms that the first error added none.
    EXPECT_EQ(Seen::exits, std::vector<int>{1});
}

TEST_F(RuntimeErrorTest, MessageIsCutAt1023BytesWithoutSplittingACharacter)
{
    const std::string plain(2000, 'a');
    VM_Error("%s", plain.c_str());
    // The line breaks before and the "\n#" after pin both ends, so a text of 1022 or 1024 letters
    // would not match.
    EXPECT_NE(Error_LastText().find("\n\n\n" + std::string(1023, 'a') + "\n#"), std::string::npos);

    CorePass_Begin();   // the error above ended this pass's game
    // 1022 ASCII bytes and a two-byte character: the character does not fit whole and is dropped.
    const std::string accented = std::string(1022, 'b') + "\xC3\xA9" + "tail";
    VM_Error("%s", accented.c_str());
    // The character would need bytes 1023 and 1024. Cutting by bytes alone would leave its first
    // byte between the last 'b' and the line break, and this search would fail.
    EXPECT_NE(Error_LastText().find("\n\n\n" + std::string(1022, 'b') + "\n#"), std::string::npos);
}

TEST(RuntimeErrorExitTest, UncaughtErrorEndsTheProcessWithCode1AfterPrintingTheReport)
{
    const fs::path log = fs::path(::testing::TempDir()) / ("runtime_error_exit_" + std::to_string(getpid()) + ".txt");
    fs::remove(log);
    // The block runs in the child, so the options and host set there do not reach the other tests
    // and need no restoring.
    EXPECT_EXIT(
        {
            TestErrorHost_Install();
            g_RunnerOptions.headless = true;
            g_RunnerOptions.outputLog = true;
            g_RunnerOptions.outputLogFile = log.string();
            ScriptTraceScope frame("ksl_Object_obj_player_Step_0");
            frame.SetLine(9);
            VM_Error("unable to add a number to string");
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Searching backwards from position 0 can match only at the start, so the log must begin with
    // the report.
    EXPECT_EQ(text.str().rfind("ERROR!!! :: " + std::string(92, '#') + "\nFATAL ERROR in\n", 0), 0u);
    EXPECT_NE(text.str().find("unable to add a number to string\n"), std::string::npos);
    EXPECT_NE(text.str().find("called from - ksl_Object_obj_player_Step_0 (line 9)\n"), std::string::npos);
    fs::remove(log);
}

}  // namespace
