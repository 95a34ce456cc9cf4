// A start whose path gives no game names the path, on standard error when no box can be shown (a
// headless run and a run without a display both print what the box would hold), and logs why it
// was refused on the debug console; a start given no path at all shows nothing. Both end with exit
// code 1.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/environment.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using runner_test::ReadFileText;

struct Refusal {
    const char* name;
    void (*make)(const fs::path& path);   // lays out what -game names
    const char* reason;
};

void MakeNothing(const fs::path&) {}
void MakeDirectory(const fs::path& path) { fs::create_directories(path); }
void MakeEmptyFile(const fs::path& path) { std::ofstream(path, std::ios::binary).flush(); }
void MakeTextFile(const fs::path& path) { std::ofstream(path, std::ios::binary) << "[General]\nname=not a game\n"; }

const Refusal kRefusals[] = {
    {"missing.win", MakeNothing, "There is no such file."},
    {"folder.win", MakeDirectory, "It is a directory, not a game file."},
    {"empty.win", MakeEmptyFile, "The file is empty."},
    {"notes.txt", MakeTextFile, "It is not a game-data container (it does not begin with FORM)."},
};

TEST(RefusedGameTest, EachRefusalOfTheGamePathNamesItAndLogsWhy)
{
    const fs::path built = runner_test::BuiltRunner();
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("refused_game_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const Refusal& refusal : kRefusals) {
        const fs::path game = root / refusal.name;
        refusal.make(game);
        // Headless, and a run with no display at all: neither can show the box.
        for (const char* mode : {"-headless", ""}) {
            const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null " +
                                        "SDL_VIDEODRIVER=offscreen '" + built.string() + "' " + mode + " -game '" +
                                        refusal.name + "' -debugoutput debug.txt > /dev/null 2> err.txt";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status)) << refusal.name;
            EXPECT_EQ(WEXITSTATUS(status), 1) << refusal.name << " " << mode;
            const std::string expected = "Error: Unable to find game!!: " + game.string() + "\n";
            EXPECT_EQ(ReadFileText(root / "err.txt"), expected) << refusal.name << " " << mode;
            EXPECT_NE(ReadFileText(root / "debug.txt").find(std::string(refusal.reason) + "\n"), std::string::npos)
                << refusal.name << " " << mode;
        }
    }
    if (!HasFailure()) fs::remove_all(root);
}

TEST(RefusedGameTest, NoGameGivenEndsWithoutAMessage)
{
    const fs::path built = runner_test::BuiltRunner();
    const fs::path root = fs::path(::testing::TempDir()) / ("refused_game_none_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::copy_file(built, root / "bin" / "runner");   // nothing beside this copy: no data.win
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null '" +
                                (root / "bin" / "runner").string() + "' -headless > /dev/null 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFileText(root / "err.txt"), "");
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
