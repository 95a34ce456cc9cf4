#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "runner_process.h"
#include "platform/environment.h"

// An instance of obj_a changes itself into obj_b with instance_change, and in some cases destroys
// itself right after, in one of its events (create in the first room, step, room start). The
// runner program runs the game headless; obj_ctl's end step prints the counts once the stage's
// changes are applied and ends the game. The runner is built with the sanitizers in test builds,
// so a read of a freed instance ends it with a report and a failing exit code.

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kObjA = 0;
constexpr int32_t kObjB = 1;

std::string PrintText(const std::string& text)
{
    return "    push.s \"" + text + "\"\n    conv.s.v\n    call.i show_debug_message 1\n    popz.v\n";
}

// Prints instance_number(obj_a), then instance_number(obj_b).
std::string PrintCounts()
{
    std::string code;
    for (int32_t object : {kObjA, kObjB})
        code += "    push.i.e " + std::to_string(object) +
                "\n    conv.i.v\n    call.i instance_number 1\n    call.i show_debug_message 1\n    popz.v\n";
    return code;
}

std::string ChangeEvent(bool destroy)
{
    // instance_change(obj_b, false): the first argument is pushed last.
    std::string code = "    push.i.e 0\n    conv.i.v\n    push.i.e " + std::to_string(kObjB) +
                       "\n    conv.i.v\n    call.i instance_change 2\n    popz.v\n";
    code += PrintText("changed") + PrintCounts();
    if (destroy)
        code += "    call.i instance_destroy 0\n    popz.v\n" + PrintText("destroyed") + PrintCounts();
    return code + "    exit.i\n";
}

std::string ControlEndStep()
{
    return PrintText("end step") + PrintCounts() + "    call.i game_end 0\n    popz.v\n    exit.i\n";
}

struct EventSlot {
    const char* name;
    int32_t type;
    int32_t number;
};

Bytes Game(const EventSlot& slot, bool destroy)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "change_test", .gameName = "change_test", .roomOrder = {0}});
    ObjectRecord a{.name = "obj_a"};
    a.events[slot.type] = {{.number = slot.number, .actionCodeIds = {0}}};
    ObjectRecord b{.name = "obj_b"};
    ObjectRecord control{.name = "obj_ctl"};
    control.events[3] = {{.number = 2, .actionCodeIds = {1}}};   // End Step
    w.Objects({a, b, control});
    RoomRecord room{.name = "room0", .speed = 60};
    room.instances = {{.x = 10, .y = 20, .objectIndex = kObjA, .id = 100001},
                      {.x = 0, .y = 0, .objectIndex = 2, .id = 100002}};
    w.Rooms({room});
    w.Bytecode(BytecodeProgram{.entries = {{.name = std::string("ksl_Object_obj_a_") + slot.name, .source = ChangeEvent(destroy)},
                                           {.name = "ksl_Object_obj_ctl_Step_2", .source = ControlEndStep()}}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

runner_test::ProcessResult RunGame(const Bytes& game) { return runner_test::RunRunnerOn(game, "instance_change_e2e", "-headless"); }

TEST(InstanceChangeEndToEndTest, ChangeAndDestroyInAnEventCountAsThePartsSayWithNoFreedInstanceRead)
{
    // Right after the change the instance is still in obj_a's lists and is counted for obj_b
    // through the object-changed list; once the stage ends it is filed under obj_b only. A
    // destroyed instance counts nowhere, then and after.
    const std::string changed = "changed\n1\n1\n";
    const std::string destroyed = "destroyed\n0\n0\n";
    const EventSlot slots[] = {{"Create_0", 0, 0}, {"Step_0", 3, 0}, {"Other_4", 7, 4}};
    for (const EventSlot& slot : slots) {
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(slot.name) + (destroy ? " with destroy" : " without destroy"));
            const runner_test::ProcessResult result = RunGame(Game(slot, destroy));
            EXPECT_EQ(result.exitCode, 0) << result.log;
            const std::string expected =
                destroy ? changed + destroyed + "end step\n0\n0\n" : changed + "end step\n0\n1\n";
            EXPECT_EQ(result.output, expected) << result.log;
        }
    }
}

}  // namespace
