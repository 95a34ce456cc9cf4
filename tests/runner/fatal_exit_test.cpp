// A run that ends in a fatal error report ends the process with exit code 1, wherever the report
// came from; a run that ends without one ends with 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "runner_process.h"
#include "platform/environment.h"

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

std::string CallThenEnd(const std::string& builtin)
{
    // The 0 after the name is the argument count, so nothing is pushed first. popz.v drops the
    // result the call leaves on the stack before the code exits.
    return "    call.i " + builtin + " 0\n    popz.v\n    exit.i\n";
}

// One room (none when the room order is empty) whose single instance runs `stepCode` in its first step.
Bytes OneRoomGame(const std::vector<int32_t>& roomOrder, const std::string& stepCode)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "exit_test", .gameName = "exit_test", .roomOrder = roomOrder});
    ObjectRecord actor{.name = "obj_actor"};
    // Code id 0 names the first bytecode entry, the single one written below; adding an entry
    // before it would give the step event other code.
    actor.events[3] = {{.number = 0, .actionCodeIds = {0}}};   // Step
    w.Objects({actor});
    RoomRecord room{.name = "room_only", .speed = 60};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}};
    // Without the room record its instance is not written either, so with an empty order nothing
    // in the file places an actor that could run stepCode.
    if (!roomOrder.empty()) w.Rooms({room});
    w.Bytecode(BytecodeProgram{.entries = {{.name = "ksl_Object_obj_actor_Step_0", .source = stepCode}}});
    Bytes bytes = w.Finish();
    // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
    // function that returns Bytes.
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

runner_test::ProcessResult RunGame(const Bytes& game) { return runner_test::RunRunnerOn(game, "fatal_exit", ""); }

TEST(FatalExitTest, AFatalErrorReportEndsTheProcessWithCode1)
{
    struct Case {
        const char* what;
        std::vector<int32_t> roomOrder;
        std::string stepCode;
        // Null where the run must report no error; the loop then checks that none was printed.
        const char* reported;
        int exitCode;
    };
    // With the order {0} the one room is both first and last, so a move in either direction leaves
    // the order.
    const Case cases[] = {
        {"room_goto_next in the last room", {0}, CallThenEnd("room_goto_next"),
         "Moving to next room after the last room.", 1},
        {"room_goto_previous in the first room", {0}, CallThenEnd("room_goto_previous"),
         "Moving to previous room before the first room.", 1},
        {"an empty room order and no rooms", {}, CallThenEnd("game_end"), "Unexisting room number: 0", 1},
        {"game_end without an error", {0}, CallThenEnd("game_end"), nullptr, 0},
    };
    for (const Case& c : cases) {
        const runner_test::ProcessResult result = RunGame(OneRoomGame(c.roomOrder, c.stepCode));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.log;
        if (c.reported) {
            // The heading and the message are searched for separately, so text printed between
            // them doesn't matter.
            EXPECT_NE(result.output.find("FATAL ERROR"), std::string::npos) << c.what << "\n" << result.output;
            EXPECT_NE(result.output.find(c.reported), std::string::npos) << c.what << "\n" << result.output;
        } else {
            // The shorter word also catches error reports that are not headed as fatal.
            EXPECT_EQ(result.output.find("ERROR"), std::string::npos) << c.what << "\n" << result.output;
        }
    }
}

}  // namespace
