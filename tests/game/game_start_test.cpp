// Start-up of the game program from its embedded container: with no display and no -headless,
// it finds the game without a file, loads every chunk, enters the first room with its placed
// instances and keeps running frames.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game_child.h"
#include "core/room_instances.h"
#include "core/instance_list.h"
#include "core/runner_options.h"
#include "platform/environment.h"
#include "runner/app/frame_tick.h"
#include "runner/app/startup.h"
#include "runner/app/wiring.h"
#include "runner/load/game_data.h"
#include "runner/load/game_link_record.h"
#include "runner/load/load_state.h"
#include "runner/load/runner_load_game.h"
#include "runner/rooms/rooms_state.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game started as the program starts it runs a few frames in its first room, room_load_save,
// with its placed instances: obj_load_save (335) with id 100000 and obj_incomplete_game_message
// (131) with id 100001.
TEST(GameStart, TheFirstRoomIsEnteredWithItsPlacedInstances)
{
    game_test::ExpectInGameChild([](game_test::GameChild& game) {
        game.RunFrames(5);
        game.CheckEqual(game.CurrentRoom(), 0, "room");
        for (const auto& [object, id] : {std::pair{335, 100000}, std::pair{131, 100001}}) {
            const CInstance* instance = game.Find(object);
            game.Check(instance != nullptr, "an instance of object " + std::to_string(object));
            if (instance) game.CheckEqual(instance->id, id, "the id of object " + std::to_string(object));
            game.CheckEqual(game.CountOf(object), 1, "instances of object " + std::to_string(object));
        }
    });
}

struct Run {
    int exitCode = -1;
    std::string log;
};

// Runs a built program in a scratch folder with no display and stops it with SIGTERM two seconds
// after its log says it entered the main loop (exit code 124, as `timeout` reports a stopped run).
// Start-up opens the OpenGL device offscreen and decodes the texture pages, which takes seconds in a
// sanitizer build and far longer on a busy machine: the wait for the main loop is capped at two
// minutes, after which the run is stopped as it is. A program that ends by itself gives its own code.
Run RunStopped(const fs::path& program, const std::string& arguments)
{
    const fs::path root = fs::path(::testing::TempDir()) / ("gelshape_run_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string command =
        "cd '" + root.string() + "' || exit 1; env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + root.string() + "' '" +
        program.string() + "' " + arguments +
        " -debugoutput log.txt > printed.txt 2>&1 & pid=$!; n=0; "
        "while [ $n -lt 600 ] && kill -0 $pid 2>/dev/null && ! grep -qs 'Entering main loop' log.txt; do "
        "sleep 0.2; n=$((n+1)); done; "
        "sleep 2; if kill -0 $pid 2>/dev/null; then kill -TERM $pid; wait $pid; exit 124; fi; wait $pid";
    const int status = std::system(command.c_str());
    Run run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.log = ReadText(root / "log.txt") + ReadText(root / "printed.txt");
    fs::remove_all(root);
    return run;
}

void ExpectLines(const Run& run, const std::vector<std::string>& lines)
{
    EXPECT_EQ(run.exitCode, 124) << "it runs until it is stopped\n" << run.log;
    for (const std::string& line : lines) EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;
    EXPECT_EQ(run.log.find("Unable to find game"), std::string::npos) << run.log;
}

const fs::path kBuild = fs::path(Platform_ExecutablePath()).parent_path().parent_path();

// The program itself, with no display, no arguments but its log, and no -headless: it reads the
// container from its own image, looks for options.ini beside itself and runs frames until stopped.
TEST(GameStart, TheProgramRunsItsOwnContainerWithoutADisplay)
{
    const fs::path program = kBuild / "gelshape";
    const std::string folder = program.parent_path().string();
    ExpectLines(RunStopped(program, ""), {"Checking if INIFile " + folder + "/options.ini Exists\n",
                                          "Reading File " + program.string() + "\nIFF wad found\n",
                                          "Process Chunk: OBJT", "Process Chunk: ROOM",
                                          "Finished PrepareGame() \nRun_Start\n", "Entering main loop.\n"});
}

// The engine alone takes the same container as a file.
TEST(GameStart, TheRunnerRunsTheSameContainerAsAFile)
{
    const fs::path container = kBuild / "game" / "gelshape.win";
    ASSERT_TRUE(fs::exists(container)) << container;
    ExpectLines(RunStopped(kBuild / "runner", "-game '" + container.string() + "'"),
                {"Reading File " + container.string() + "\n", "Process Chunk: OBJT", "Process Chunk: ROOM",
                 "Finished PrepareGame() \nRun_Start\n", "Entering main loop.\n"});
}

// The container embedded in the program is mapped from the program's file, not copied: the loaders
// write into the mapping, and the program's own bytes stay as built for the next pass.
TEST(GameStart, TheEmbeddedContainerIsMappedFromTheProgramFileAndStaysAsBuilt)
{
    EXPECT_EXIT(
        {
            Runner_Wire();
            g_RunnerOptions.headless = true;
            const GameLinkRecord* link = CompiledGame_LinkRecord();
            const size_t size = size_t(link->containerSize);
            int failures = 0;
            for (int pass = 0; pass < 2; ++pass) {
                if (!RunnerLoadGame(link)) std::_Exit(2);
                GameData& data = LoadState_Get().gameData;
                if (!data.Mapped() || data.bytes == link->container || data.size != size) failures |= 4;
                if (std::memcmp(data.bytes, link->container, size) != 0) failures |= 8;
                for (size_t i = 0; i < size; i += 4096) data.bytes[i] ^= 0xA5;
                if (data.bytes[0] == link->container[0]) failures |= 16;
                Runner_FreeGameData();
            }
            std::_Exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
