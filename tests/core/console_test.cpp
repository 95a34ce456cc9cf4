/*
 * Sends lines through the release and debug consoles and checks the three places they can reach:
 * standard output, a log file per console, and the debugger sink. g_RunnerOptions decides the
 * first two, so the fixture saves it, resets it to defaults and restores it afterwards. Each test
 * sets its options or sink first, prints, and then compares what was captured with the files on
 * disk. The last tests cover failures: no descriptors left and a log path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/console.h"
#include "core/runner_options.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        // The process id keeps test processes that run at once apart. Ids are reused, so a folder
        // left by an earlier run is removed first; otherwise its logs would be appended to.
        directory = fs::path(::testing::TempDir()) / ("console_test_" + std::to_string(getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        releaseLog = directory / "output.txt";
        debugLog = directory / "debugoutput.txt";
    }
    void TearDown() override
    {
        TestConsoleSink_Install(nullptr);
        g_RunnerOptions = saved;
        fs::remove_all(directory);
    }
    // Sets both the switch and the name for each console, since a name alone produces no file. It
    // creates nothing itself: a file appears with the first line logged.
    void UseLogFiles()
    {
        g_RunnerOptions.outputLog = true;
        g_RunnerOptions.outputLogFile = releaseLog.string();
        g_RunnerOptions.debugOutputLog = true;
        g_RunnerOptions.debugOutputLogFile = debugLog.string();
    }

    RunnerOptions saved;
    fs::path directory, releaseLog, debugLog;
};

TEST_F(ConsoleTest, PrintsToStandardOutputUnlessHeadless)
{
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output("value %d\n", 7);
    DebugConsole.Output("%s", "step\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "value 7\nstep\n");

    g_RunnerOptions.headless = true;
    UseLogFiles();
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output("quiet %d\n", 1);
    DebugConsole.Output("quiet %d\n", 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Headless silences standard output only: the log files still get their lines.
    EXPECT_EQ(ReadFile(releaseLog), "quiet 1\n");
    EXPECT_EQ(ReadFile(debugLog), "quiet 2\n");
}

TEST_F(ConsoleTest, EachConsoleAppendsToItsOwnLogFile)
{
    UseLogFiles();
    // The temporary stream is closed at the end of this statement, so its text is on disk before
    // the console appends to the file.
    std::ofstream(releaseLog) << "earlier\n";
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output("ERROR!!! :: %s\n", "bad");
    DebugConsole.Output("Create Window\n");
    ReleaseConsole.Output("second\n");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(releaseLog), "earlier\nERROR!!! :: bad\nsecond\n");
    EXPECT_EQ(ReadFile(debugLog), "Create Window\n");
}

TEST_F(ConsoleTest, NoFileWithoutTheOption)
{
    g_RunnerOptions.outputLogFile = releaseLog.string();   // name given but the option is off
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output("x\n");
    DebugConsole.Output("y\n");
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(releaseLog));
    EXPECT_FALSE(fs::exists(debugLog));
}

TEST_F(ConsoleTest, FormattedTextIsWrittenAsItIsNeverUsedAsAFormatAgain)
{
    UseLogFiles();
    ::testing::internal::CaptureStdout();
    // The percent signs arrive as an argument. If the finished text were used as a format again,
    // %d, %s and %n would look for arguments that were not passed.
    ReleaseConsole.Output("%s\n", "100%d %s %n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "100%d %s %n\n");
    EXPECT_EQ(ReadFile(releaseLog), "100%d %s %n\n");
}

TEST_F(ConsoleTest, LogAndDebuggerLinesAreCutAt4095Characters)
{
    UseLogFiles();
    // A lambda without captures can reach this local only because it is static. It then outlives
    // the test, so it is cleared for the case that tests are repeated in one process.
    static std::vector<std::string> sunk;
    sunk.clear();
    TestConsoleSink_Install([](const char* text) { sunk.emplace_back(text); });
    const std::string longText(5000, 'x');
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output("%s", longText.c_str());
    // Standard output gets the whole text; the fixed line buffer serves the file and the debugger.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), longText);
    EXPECT_EQ(ReadFile(releaseLog), std::string(4095, 'x'));
    // One call for the line: the remaining 905 characters are dropped, not sent as a second piece.
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0], std::string(4095, 'x'));
}

TEST_F(ConsoleTest, DebuggerSinkGetsEveryLineOfBothConsolesEvenHeadless)
{
    static std::vector<std::string> sunk;
    sunk.clear();
    g_RunnerOptions.headless = true;
    TestConsoleSink_Install([](const char* text) { sunk.emplace_back(text); });
    DebugConsole.Output("a%d", 1);
    ReleaseConsole.Output("b%d", 2);
    // The texts arrive without a newline, as none was in the formats, and in the order of the
    // calls across both consoles.
    EXPECT_EQ(sunk, (std::vector<std::string>{"a1", "b2"}));
}

TEST_F(ConsoleTest, NullFormatDoesNothing)
{
    UseLogFiles();
    static int calls;
    calls = 0;
    TestConsoleSink_Install([](const char*) { ++calls; });
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(releaseLog));
}

// Takes every descriptor the process may still open (a few more than it holds now: the rest are
// taken quickly), logs three lines and ends: 0 when the descriptors stay taken after them.
[[noreturn]] void LogWithEveryDescriptorTaken()
{
    rlim_t highest = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
        highest = std::max<rlim_t>(highest, std::stoul(entry.path().filename().string()));
    // The limit is one above the highest number allowed: with 5 as the highest open descriptor it
    // is 21, and numbers up to 20 can be taken. This keeps the loop below short.
    const rlimit fewDescriptors{highest + 16, highest + 16};
    setrlimit(RLIMIT_NOFILE, &fewDescriptors);
    while (open("/dev/null", O_RDONLY) >= 0) {}
    // errno is read before another call can change it. EMFILE shows that the loop ended at the
    // process limit and not for some other reason.
    const bool exhausted = errno == EMFILE;
    ReleaseConsole.Output("released %d\n", 1);
    DebugConsole.Output("debug %d\n", 2);
    ReleaseConsole.Output("released %d\n", 3);
    // One more open must still fail, so logging may not leave a descriptor free for others.
    // std::_Exit ends the process without running exit handlers or static destructors.
    std::_Exit(exhausted && open("/dev/null", O_RDONLY) < 0 ? 0 : 1);
}

// A game that has taken every descriptor the process may hold still has its lines logged: the log
// file is made and written through a descriptor held in reserve.
TEST_F(ConsoleTest, LogFilesGetTheirLinesWithEveryDescriptorTaken)
{
    UseLogFiles();
    // The function runs in a child process, so the lowered limit and the taken descriptors do not
    // affect this one, which can still open the logs to read them.
    EXPECT_EXIT(LogWithEveryDescriptorTaken(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(releaseLog), "released 1\nreleased 3\n");
    EXPECT_EQ(ReadFile(debugLog), "debug 2\n");
}

TEST_F(ConsoleTest, UnopenableLogFileLosesTheLineOnly)
{
    g_RunnerOptions.outputLog = true;
    g_RunnerOptions.outputLogFile = directory.string();   // a directory cannot be opened for appending
    ::testing::internal::CaptureStdout();
    ReleaseConsole.Output("still printed\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "still printed\n");
}

}  // namespace
