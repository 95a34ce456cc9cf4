/*
 * Builds a small game in memory, writes it to a scratch folder and lets the built runner play it
 * in a process of its own. PrintText and the counter sources are the bytecode texts that
 * TwoRoomGame assembles into the container; the test then passes that file to the runner through a
 * shell command. Nothing is read from the runner directly: the exit code, the game's output file
 * and the debug log are what the test judges.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "platform/environment.h"
#include "runner/runner_process.h"

namespace {

namespace fs = std::filesystem;
using runner_test::ReadFileText;
using runner_test::Quoted;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

// A persistent counter counts the steps in global.frames and prints each count; at 2 it moves
// to the next room, at 4 it ends the game. Each room's creation code prints the room's name.
const char* const kCounterCreate = R"(
    push.i.e 0
    conv.i.v
    pop.v.v global.frames
    exit.i
)";

// bf jumps over a call when the comparison is false, and popz drops a call's unused result. Both
// comparisons are made in each step, so a count of 2 also goes through the test against 4.
const char* const kCounterStep = R"(
    push.g.v frames
    push.i.e 1
    add.i.v
    pop.v.v global.frames
    push.g.v frames
    call.i show_debug_message 1
    popz.v
    push.g.v frames
    push.i.e 2
    set.i.v eq
    bf not_two
    call.i room_goto_next 0
    popz.v
not_two:
    push.g.v frames
    push.i.e 4
    set.i.v eq
    bf done
    call.i game_end 0
    popz.v
done:
    exit.i
)";

std::string PrintText(const std::string& text)
{
    return "    push.s \"" + text + "\"\n    conv.s.v\n    call.i show_debug_message 1\n    popz.v\n    exit.i\n";
}

Bytes TwoRoomGame()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "rooms_test", .gameName = "rooms_test", .roomOrder = {0, 1}});
    // Room b has no instances of its own; only because the counter is persistent does it go along
    // and print 3 and 4 there.
    ObjectRecord counter{.name = "obj_counter", .persistent = true};
    counter.events[0] = {{.number = 0, .actionCodeIds = {0}}};   // Create
    counter.events[3] = {{.number = 0, .actionCodeIds = {1}}};   // Step
    w.Objects({counter});
    RoomRecord roomA{.name = "room_a", .speed = 60, .creationCodeId = 2};
    roomA.instances = {{.x = 10, .y = 20, .objectIndex = 0, .id = 100001}};
    RoomRecord roomB{.name = "room_b", .speed = 60, .creationCodeId = 3};
    w.Rooms({roomA, roomB});
    // The order matters: the action code ids 0 and 1 and the creation code ids 2 and 3 are
    // positions in this list.
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_counter_Create_0", .source = kCounterCreate},
                                           {.name = "ksl_Object_obj_counter_Step_0", .source = kCounterStep},
                                           {.name = "ksl_RoomCC_room_a_Create", .source = PrintText("room a")},
                                           {.name = "ksl_RoomCC_room_b_Create", .source = PrintText("room b")}}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// The runner program, with no display and not headless, plays a game from its first room through
// frames and a room change to game_end, and ends with exit code 0.
TEST(GameEndToEndTest, GamePlaysThroughItsRoomsToGameEnd)
{
    const fs::path built = runner_test::BuiltRunner();
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("game_e2e_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes game = TwoRoomGame();
    runner_test::WriteFileBytes(root / "test.win", game);

    // The relative file names land in root because of the cd. timeout ends a hung game with code
    // 124, which fails the exit code check.
    const std::string command = "cd " + Quoted(root) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(root) +
                                " timeout 60 " + Quoted(built) + " -game test.win -debugoutput log.txt -output out.txt" +
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string log = ReadFileText(root / "log.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_EQ(ReadFileText(root / "out.txt"), "room a\n1\n2\nroom b\n3\n4\n") << log;
    const size_t entered = log.find("Entering main loop.");
    const size_t stats = log.find("minFPS, maxFPS, avgFPS\n");
    // A text not found gives npos, the largest size_t, so the order check alone would pass with
    // the statistics missing.
    EXPECT_NE(entered, std::string::npos) << log;
    EXPECT_NE(stats, std::string::npos) << log;
    EXPECT_LT(entered, stats) << log;
    fs::remove_all(root);
}

}  // namespace
