// The runner as a process. Its arguments reach the option parser whole: a game path holding double
// quotes and blanks is one value, and what the quotes enclose adds no option. A headless run loads
// no GL library: they are opened only when a GL context is made.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "runner/roomless_game.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using runner_test::ReadFileText;
using runner_test::WriteRoomlessGame;

TEST(CommandLineProcessTest, AQuoteInsideAnArgumentNeitherSplitsItNorAddsOptions)
{
    const fs::path built = runner_test::BuiltRunner();
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("command_line_process_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Joined into one text and cut again at blanks outside quotes, this name would become the
    // options "-game", "odd name.win -record x", never the file.
    const std::string name = "odd \" -record x \"name.win";
    WriteRoomlessGame(root / name);
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + built.string() +
                                "' -headless -debugoutput log.txt -game '" + name + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);   // the game ran and ended on its missing first room
    const std::string log = ReadFileText(root / "log.txt");
    EXPECT_NE(log.find("RunnerLoadGame: " + (root / name).string() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Entering main loop."), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(root / "x"));   // no input record was opened
    if (!HasFailure()) fs::remove_all(root);
}

TEST(CommandLineProcessTest, AHeadlessRunLoadsNoGlLibrary)
{
    const fs::path built = runner_test::BuiltRunner();
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("headless_libraries_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    WriteRoomlessGame(root / "game.win");
    // The dynamic loader writes every library it starts to loader.<pid>.
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs " +
                                "LD_DEBUG_OUTPUT=loader '" + built.string() +
                                "' -headless -debugoutput log.txt -game game.win > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);   // the game ran and ended on its missing first room
    EXPECT_NE(ReadFileText(root / "log.txt").find("Entering main loop."), std::string::npos);
    std::string started;
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        if (entry.path().filename().string().rfind("loader.", 0) == 0) started += ReadFileText(entry.path());
    // The list is real: the C library is always among the libraries started.
    ASSERT_NE(started.find("calling init: "), std::string::npos) << started;
    ASSERT_NE(started.find("/libc.so.6"), std::string::npos) << started;
    for (const char* gl : {"libEGL.so", "libOpenGL.so", "libGL.so", "libGLX.so", "libGLdispatch.so"})
        EXPECT_EQ(started.find(gl), std::string::npos) << gl << " was loaded:\n" << started;
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
