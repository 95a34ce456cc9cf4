// The child-process helper makes a run again only when the leak checker's own tracer crashed at
// the child's exit, and then only once; every other failure of the child stands as it came.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTracerCrash =
    "Tracer caught signal 11: addr=0x7f21847f8000 pc=0x7f2199e8d0c4 sp=0x7f2182bfed00\n"
    "==27961==LeakSanitizer has encountered a fatal error.\n";
constexpr const char* kLeakReport =
    "==27925==ERROR: LeakSanitizer: detected memory leaks\n"
    "Direct leak of 16 byte(s) in 1 object(s) allocated from:\n";

// A status as std::system gives it for a child that exited with `code`.
int Exited(int code) { return code << 8; }

TEST(RunnerProcess, OnlyAFailedRunWithTheTracersCrashCounts)
{
    struct Case {
        const char* name;
        int status;
        std::string printed;
        bool crashed;
    };
    const Case cases[] = {
        {"the tracer's crash", Exited(1), kTracerCrash, true},
        {"the crash among the child's own lines", Exited(23), std::string("Entering main loop.\n") + kTracerCrash, true},
        {"a leak report", Exited(1), kLeakReport, false},
        {"a fatal error with no tracer crash",
         Exited(1), "==1==Failed suspending threads.\n==1==LeakSanitizer has encountered a fatal error.\n", false},
        {"a tracer line with no fatal error", Exited(1), "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0\n", false},
        {"the crash's lines in a run that ended well", Exited(0), kTracerCrash, false},
        {"a child ended by a signal, printing nothing", SIGKILL, "", false},
        {"nothing printed", Exited(1), "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runner_test::LeakCheckerTracerCrashed(c.status, c.printed), c.crashed) << c.name;
}

// A child stand-in: a shell command that notes each run, with the preparation it found, in a file
// kept outside the folder that each attempt lays out afresh, and prints and exits by its run's number.
class RunChildCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::path(::testing::TempDir()) / ("runner_process_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // `first` and `later` are what the first run and every later run print and how they exit.
    int Run(const std::string& first, int firstCode, const std::string& later, int laterCode)
    {
        std::ofstream(root_ / "first.txt") << first;
        std::ofstream(root_ / "later.txt") << later;
        const std::string r = "'" + root_.string() + "'";
        const std::string command = "cd " + r + "/child && cat prepared.txt >> " + r + "/runs.txt && if [ \"$(wc -l < " + r +
                                    "/runs.txt)\" -eq 1 ]; then cat " + r + "/first.txt > printed.txt; exit " +
                                    std::to_string(firstCode) + "; else cat " + r + "/later.txt > printed.txt; exit " +
                                    std::to_string(laterCode) + "; fi";
        return runner_test::RunChildCommand(command, root_ / "child" / "printed.txt", [this] {
            ++prepared_;
            fs::remove_all(root_ / "child");
            fs::create_directories(root_ / "child");
            std::ofstream(root_ / "child" / "prepared.txt") << "prepared " << prepared_ << "\n";
        });
    }
    // One line per run: the preparation that run found.
    std::string Runs() const { return runner_test::ReadFileText(root_ / "runs.txt"); }

    fs::path root_;
    int prepared_ = 0;
};

TEST_F(RunChildCommandTest, ATracerCrashIsRunOnceMoreFromFreshFiles)
{
    const int status = Run(kTracerCrash, 1, "Entering main loop.\n", 0);
    EXPECT_EQ(Runs(), "prepared 1\nprepared 2\n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(runner_test::ReadFileText(root_ / "child" / "printed.txt"), "Entering main loop.\n");
}

TEST_F(RunChildCommandTest, ASecondTracerCrashStands)
{
    const int status = Run(kTracerCrash, 1, kTracerCrash, 1);
    EXPECT_EQ(Runs(), "prepared 1\nprepared 2\n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(runner_test::ReadFileText(root_ / "child" / "printed.txt"), kTracerCrash);
}

TEST_F(RunChildCommandTest, OtherFailuresAndGoodRunsAreRunOnce)
{
    struct Case {
        const char* name;
        std::string printed;
        int code;
    };
    const Case cases[] = {
        {"a leak report", kLeakReport, 1},
        {"a fatal error with no tracer crash", "==1==LeakSanitizer has encountered a fatal error.\n", 1},
        {"a failure of the child's own", "No OpenGL 3.3 device\n", 3},
        {"a run that ended well", "Entering main loop.\n", 0},
    };
    for (const Case& c : cases) {
        fs::remove(root_ / "runs.txt");
        prepared_ = 0;
        const int status = Run(c.printed, c.code, "Entering main loop.\n", 0);
        EXPECT_EQ(Runs(), "prepared 1\n") << c.name;
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.name;
        EXPECT_EQ(runner_test::ReadFileText(root_ / "child" / "printed.txt"), c.printed) << c.name;
    }
}

}  // namespace
