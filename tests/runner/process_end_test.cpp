// How the runner process begins and ends, seen from outside: it leaves the files of the folder it
// was started from alone, and every end (the end of a headless run after its first room creation
// code, game_end, a fatal error, SIGTERM, while the game runs or while it starts) tears the engine down one way, with no crash at exit, and
// removes its temporary folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "container_writer/container_writer.h"
#include "graphics/images/png_writer.h"
#include "platform/environment.h"
#include "runner_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

// Reads temp_directory (which makes the runner's temporary folder), adds a sprite from a PNG strip
// of four frames, then `rest`.
std::string CreationCode(const std::string& rest)
{
    return R"(
    push.v self.temp_directory
    popz.v
    push.i.e 0
    conv.i.v
    push.i.e 0
    conv.i.v
    push.i.e 0
    conv.i.v
    push.i.e 0
    conv.i.v
    push.i.e 4
    conv.i.v
    push.s "strip.png"
    conv.s.v
    call.i sprite_add 6
    popz.v
)" + rest + "    exit.i\n";
}

// Runs on for a second and a half of the clock (its loop pumps messages as any long loop does).
constexpr const char* kWaitInCreationCode = R"(
    push.v self.current_time
    push.i 1500
    add.i.v
    pop.v.v global.until
wait:
    push.v self.current_time
    push.v global.until
    set.v.v lt
    bt wait
)";

Bytes Game(const std::string& creationCode)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "ends", .gameName = "ends", .roomOrder = {0}});
    w.Rooms({{.name = "room0", .speed = 60, .creationCodeId = 0}});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_RoomCC_room0_Create", .source = creationCode}},
                               .builtinVariables = {"temp_directory", "current_time"}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    runner_test::WriteFileBytes(path, bytes);
}

// A 4-frame strip of 8 x 8 frames.
Bytes Strip()
{
    std::vector<uint8_t> rgba(32 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(i);
        rgba[i + 1] = 0x80;
        rgba[i + 2] = 0x40;
        rgba[i + 3] = 0xFF;
    }
    Bytes png;
    EXPECT_TRUE(Png_Encode(rgba.data(), 32, 8, png));
    return png;
}

class ProcessEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        built = runner_test::BuiltRunner();
        ASSERT_TRUE(fs::exists(built)) << built;
        root = fs::path(::testing::TempDir()) / ("process_end_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directories(root / "start");
        fs::create_directories(root / "tmp");
        WriteBytes(root / "game" / "strip.png", Strip());
    }
    void TearDown() override
    {
        if (!HasFailure()) fs::remove_all(root);
    }

    // The runner's temporary folders still in the run's TMPDIR.
    std::vector<std::string> TempFolders() const
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(root / "tmp")) left.push_back(entry.path().filename().string());
        return left;
    }

    // Starts the runner in root/start with no display on root/game/t.win.
    pid_t Start(const std::string& mode, const std::string& game = "../game/t.win")
    {
        const std::string command = "cd '" + (root / "start").string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY HOME='" +
                                    root.string() + "' TMPDIR='" + (root / "tmp").string() + "' '" + built.string() + "' " +
                                    mode + " -noaudio -game " + game + " > '" + (root / "out.txt").string() + "' 2> '" +
                                    (root / "err.txt").string() + "'";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        return pid;
    }

    int Wait(pid_t pid)
    {
        // A run that hangs is stopped after a minute.
        for (int waited = 0; waited < 600; ++waited) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    std::string Errors() const { return runner_test::ReadFileText(root / "err.txt"); }

    fs::path built;
    fs::path root;
};

TEST_F(ProcessEndTest, FilesWithAtSignsOutsideTheGameFolderAreLeftWhereTheyAre)
{
    for (const char* name : {"user@example.com.txt", "photo@2x.png"}) std::ofstream(root / "start" / name) << name;
    std::ofstream(root / "game" / "levels@one.ini") << "[walls]\n";
    WriteBytes(root / "game" / "t.win", Game(CreationCode("")));
    // One run finds no game at all, the next finds one in another folder.
    for (const std::string game : {"missing.win", "../game/t.win"}) {
        const int code = Wait(Start("-headless", game));
        EXPECT_EQ(code, game == "missing.win" ? 1 : 0) << game << "\n" << Errors();
        for (const char* name : {"user@example.com.txt", "photo@2x.png"}) {
            EXPECT_TRUE(fs::is_regular_file(root / "start" / name)) << name << " after " << game;
            EXPECT_EQ(runner_test::ReadFileText(root / "start" / name), name);
        }
        EXPECT_FALSE(fs::exists(root / "start" / "user")) << game;
        EXPECT_FALSE(fs::exists(root / "start" / "photo")) << game;
    }
    // The game's own folder is put back into shape.
    EXPECT_FALSE(fs::exists(root / "game" / "levels@one.ini"));
    EXPECT_EQ(runner_test::ReadFileText(root / "game" / "levels" / "one.ini"), "[walls]\n");
}

TEST_F(ProcessEndTest, EveryEndTearsDownOnceAndRemovesTheTemporaryFolder)
{
    struct Case {
        const char* what;
        const char* mode;
        std::string rest;     // after the sprite is added
        bool terminate;       // SIGTERM once the run is going
        int exitCode;
    };
    const Case cases[] = {
        {"the headless end after the room creation code", "-headless", "", false, 0},
        {"game_end", "", "    call.i game_end 0\n    popz.v\n", false, 0},
        {"a fatal error", "", "    call.i room_goto_next 0\n    popz.v\n", false, 1},
        {"SIGTERM", "", "", true, 0},
        // The signal is taken by the message pump of the creation code's loop, before the main
        // loop starts: the game must still end.
        {"SIGTERM while the game starts", "", kWaitInCreationCode, true, 0},
    };
    for (const Case& c : cases) {
        WriteBytes(root / "game" / "t.win", Game(CreationCode(c.rest)));
        const pid_t pid = Start(c.mode);
        if (c.terminate) {
            // The temporary folder appears once the room creation code has run.
            for (int waited = 0; waited < 600 && TempFolders().empty(); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_FALSE(TempFolders().empty()) << c.what;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(pid, SIGTERM);
        }
        const int code = Wait(pid);
        const std::string errors = Errors();
        EXPECT_EQ(code, c.exitCode) << c.what << "\n" << errors;
        EXPECT_EQ(errors.find("double free"), std::string::npos) << c.what << "\n" << errors;
        EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << c.what << "\n" << errors;
        EXPECT_TRUE(TempFolders().empty()) << c.what << ": " << (TempFolders().empty() ? "" : TempFolders().front());
        for (const std::string& left : TempFolders()) fs::remove_all(root / "tmp" / left);
    }
}

}  // namespace
