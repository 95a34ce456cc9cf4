#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/environment.h"
#include "runner/app/runner_main.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using runner_test::ReadFileText;
using runner_test::Quoted;

const std::string kBanner =
    "\n***************************************\n*     Qumo Games Runner v1.0(999)[r32908]    *\n"
    "***************************************\t \n";

// The smallest game-data container: "FORM" and a size of 0, no chunks. It has no room to enter,
// which is a fatal error: the runs below end with exit code 1 after the game data was chosen.
void WriteEmptyContainer(const fs::path& path) { std::ofstream(path, std::ios::binary).write("FORM\0\0\0\0", 8); }

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs a private copy of the built runner, so that what lies beside it is up to the test.
class RunnerProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path built = runner_test::BuiltRunner();
        ASSERT_TRUE(fs::exists(built)) << "the runner program is built with the tests: " << built;
        root = fs::path(::testing::TempDir()) / ("entry_test_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "work");
        program = root / "bin" / "runner";
        fs::copy_file(built, program);
    }
    void TearDown() override { fs::remove_all(root); }

    // No display and no way to get one: a message box would otherwise wait for a person.
    RunResult Run(const std::string& arguments)
    {
        const fs::path outFile = root / "stdout.txt";
        const std::string command = "cd " + Quoted(root / "work") +
                                    " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " + Quoted(program) +
                                    " " + arguments + " > " + Quoted(outFile) + " 2>/dev/null";
        const int status = std::system(command.c_str());
        RunResult result;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = ReadFileText(outFile);
        return result;
    }

    fs::path root, program;
};

TEST_F(RunnerProcessTest, NoGameHeadlessEndsWithCode1AndPrintsNothing)
{
    const RunResult result = Run("-headless");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
}

TEST_F(RunnerProcessTest, NoGameHeadlessStillWritesTheLogFiles)
{
    const RunResult result = Run("-headless -output out.txt -debugoutput dbg.txt");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFileText(root / "work" / "dbg.txt"), kBanner + "RunnerLoadGame: (null)\n");
    EXPECT_FALSE(fs::exists(root / "work" / "out.txt"));   // nothing went to the error console
}

TEST_F(RunnerProcessTest, NoGameWithoutADisplayPrintsAndEndsWithCode1)
{
    const RunResult result = Run("");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, kBanner + "RunnerLoadGame: (null)\n");
}

TEST_F(RunnerProcessTest, GamePathIsMadeAbsoluteAndChosen)
{
    fs::create_directories(root / "work" / "sub dir");
    WriteEmptyContainer(root / "work" / "sub dir" / "game.win");
    const RunResult result = Run("-headless -debugoutput dbg.txt -game './sub dir/../sub dir/game.win'");
    const std::string absolute = (root / "work" / "sub dir" / "game.win").string();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(StartsWith(ReadFileText(root / "work" / "dbg.txt"),
                           kBanner + "RunnerLoadGame: " + absolute + "\nRunnerLoadGame() - " + absolute + "\n"));
}

TEST_F(RunnerProcessTest, DataFileBesideTheProgramIsTheDefaultGameAndGameOptionWins)
{
    WriteEmptyContainer(root / "bin" / "data.win");
    RunResult result = Run("-debugoutput dbg.txt");
    const std::string beside = (root / "bin" / "data.win").string();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(StartsWith(result.out, kBanner + "RunnerLoadGame: " + beside + "\nRunnerLoadGame() - " + beside + "\n"));

    WriteEmptyContainer(root / "work" / "other.win");
    result = Run("-headless -game other.win");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    result = Run("-game other.win");
    const std::string other = (root / "work" / "other.win").string();
    EXPECT_NE(result.out.find("RunnerLoadGame: " + other + "\n"), std::string::npos);
}

// Libraries only some games need are opened when first used, so that start-up does not pay for
// loading them and the many libraries they bring.
TEST_F(RunnerProcessTest, LibrariesOpenedOnDemandAreNotLoadedAtStart)
{
    // The dynamic loader lists what the program loads at start and exits without running it.
    const fs::path listFile = root / "loaded.txt";
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 " + Quoted(program) + " > " + Quoted(listFile) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string loaded = ReadFileText(listFile);
    ASSERT_NE(loaded.find("libc.so.6"), std::string::npos) << loaded;
    for (const char* library : {"libcurl.so", "libzip.so", "libSDL2"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " is loaded at start:\n" << loaded;
}

void RunHeadlessWithoutGame()
{
    char program[] = "runner";
    char headless[] = "-headless";
    char* argv[] = {program, headless, nullptr};
    Runner_Main(2, argv, nullptr);
}

TEST(RunnerMainTest, NoGameHeadlessEndsTheProcessWithCode1)
{
    // The test program has no "data.win" beside it.
    ASSERT_FALSE(fs::exists(fs::path(Platform_ExecutablePath()).parent_path() / "data.win"));
    // Earlier tests of this program leave threads running (audio mixing, loaders); a forked child
    // could find one of their locks held, so the child runs this test alone in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunHeadlessWithoutGame(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
