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

}  // namespace
