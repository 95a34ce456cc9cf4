// A game run by the runner program reads a level file of its own folder through the INI built-ins
// and writes its changes into its save area under $XDG_DATA_HOME, named after the game; names that
// lead out of both places touch nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "platform/environment.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using runner_test::Quoted;
using namespace container_writer;

// ini_open("LEVELS/Level1.ini"); show_debug_message(ini_read_real("walls", "count", -1));
// ini_write_real("walls", "count", 5); show_debug_message(ini_close());
// ini_open("../escape.ini"); ini_write_string("a", "b", "c"); ini_close()
const char* const kRoomCode = R"(
    push.s "LEVELS/Level1.ini"
    conv.s.v
    call.i ini_open 1
    popz.v
    push.i.e -1
    conv.i.v
    push.s "count"
    conv.s.v
    push.s "walls"
    conv.s.v
    call.i ini_read_real 3
    call.i show_debug_message 1
    popz.v
    push.i.e 5
    conv.i.v
    push.s "count"
    conv.s.v
    push.s "walls"
    conv.s.v
    call.i ini_write_real 3
    popz.v
    call.i ini_close 0
    call.i show_debug_message 1
    popz.v
    push.s "../escape.ini"
    conv.s.v
    call.i ini_open 1
    popz.v
    push.s "c"
    conv.s.v
    push.s "b"
    conv.s.v
    push.s "a"
    conv.s.v
    call.i ini_write_string 3
    popz.v
    call.i ini_close 0
    popz.v
    exit.i
)";

TEST(FilesEndToEndTest, LevelFilesAreReadFromTheGameFolderAndChangesSavedInTheSaveArea)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "files_test", .gameName = "files_test", .roomOrder = {0}});
    w.Rooms({{.name = "room0", .creationCodeId = 0}});
    // The room's creationCodeId 0 picks this entry, so the script runs when the room is created,
    // without any object or instance.
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = kRoomCode}}});
    const std::vector<uint8_t> game = w.Finish();
    ASSERT_FALSE(game.empty()) << w.Error();

    const fs::path built = runner_test::BuiltRunner();
    // The process id keeps test processes running at the same time apart; the folder is cleared
    // first because an earlier process may have had the same id.
    const fs::path root = fs::path(::testing::TempDir()) / ("files_e2e_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path folder = root / "game", data = root / "data";
    // The folder is lower-case while the script asks for LEVELS/Level1.ini, so on a case-sensitive
    // file system the read succeeds only if the runner ignores case.
    fs::create_directories(folder / "levels");
    fs::create_directories(data);
    runner_test::WriteFileBytes(folder / "t.win", game);
    // The value has letters and a remark after its digits; the script must still read it as 12,
    // not as its default of -1.
    std::ofstream(folder / "levels" / "level1.ini", std::ios::binary) << "[walls]\ncount = 12abc ; twelve\n";

    // The file names are relative, so the cd must come first. HOME and XDG_DATA_HOME both point
    // below the test's root, which keeps the user's own folders out of the run. A run that hangs
    // is ended by timeout after 60 seconds, and its non-zero status then fails the check below.
    const std::string command = "cd " + Quoted(folder) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(root) +
                                " XDG_DATA_HOME=" + Quoted(data) + " timeout 60 " + Quoted(built) +
                                " -headless -game t.win -output out.txt > printed.txt 2>&1";
    // std::system returns a wait status, not an exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << runner_test::ReadFileText(folder / "printed.txt");

    // The real 5 is stored quoted with six decimals, and lines end in CR LF. The same text is
    // expected twice: as the result of ini_close and as the saved file.
    const std::string written = "[walls]\r\ncount=\"5.000000\"\r\n";
    EXPECT_EQ(runner_test::ReadFileText(folder / "out.txt"), "12\n" + written + "\n");
    // The save keeps the spelling the script used, not the lower-case one of the file that was
    // read.
    EXPECT_EQ(runner_test::ReadFileText(data / "files_test" / "LEVELS" / "Level1.ini"), written);
    EXPECT_EQ(runner_test::ReadFileText(folder / "levels" / "level1.ini"), "[walls]\ncount = 12abc ; twelve\n");
    // Seen from the game folder, ../escape.ini would be in the root; seen from the save area
    // data/files_test, it would be in data. Both places are checked.
    EXPECT_FALSE(fs::exists(root / "escape.ini"));
    EXPECT_FALSE(fs::exists(data / "escape.ini"));
    fs::remove_all(root);
}

}  // namespace
