/*
 * Crashes child processes on purpose and checks that the installed handler prints its line and
 * ends the process with code 1. Each child sends its standard output to a file, which the parent
 * reads once the child is gone. One test raises the fatal signals directly, the other runs out of
 * stack.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/crash_handlers.h"

namespace {

namespace fs = std::filesystem;

TEST(CrashHandlersTest, FatalSignalsPrintTheLineOnStandardOutputAndExitWith1)
{
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        const fs::path out = fs::path(::testing::TempDir()) /
                             ("crash_" + std::to_string(getpid()) + "_" + std::to_string(signal) + ".txt");
        // The death test runs this block in a child and matches only its standard error, so the
        // line has to go through a file.
        EXPECT_EXIT(
            {
                const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(fd, STDOUT_FILENO);
                Platform_InstallCrashHandlers("Exception detected during the unit tests!\n");
                std::raise(signal);
            },
            ::testing::ExitedWithCode(1), "")
            << "signal " << signal;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "Exception detected during the unit tests!\n") << "signal " << signal;
        fs::remove(out);
    }
}

// Recursion the compiler cannot turn into a loop: each level keeps a buffer live across the call.
volatile bool g_keepRecursing = true;

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char buffer[1024];
    buffer[0] = char(depth);
    if (!g_keepRecursing) return buffer[0];
    // The addition after the call keeps it from being a tail call.
    return Recurse(depth + 1) + buffer[0];
}

// A handler can run here only on an alternate stack, since the normal one is used up.
TEST(CrashHandlersTest, StackOverflowPrintsTheLineAndExitsWith1)
{
    const fs::path out = fs::path(::testing::TempDir()) / ("crash_" + std::to_string(getpid()) + "_overflow.txt");
    EXPECT_EXIT(
        {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, STDOUT_FILENO);
            Platform_InstallCrashHandlers("Exception detected during the unit tests!\n");
            Recurse(0);
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Exception detected during the unit tests!\n");
    fs::remove(out);
}

}  // namespace
