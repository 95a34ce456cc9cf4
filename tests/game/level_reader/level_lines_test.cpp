// The source lines the reader reports: every entry kind appends to the controller's `xx` and
// `painted` lists, so a controller whose list is gone makes that statement fail, and the report
// names its line (the lines of the reader's line table). Layers 0 and 1 hold 186 (the wall controller's object index) in current_wall,
// so the reader does not make a controller of its own and addresses the one made here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "core/runner_options.h"
#include "core/value_elements.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "runner/instances/instance_commands.h"
#include "runner/runner_test_support.h"

namespace {

using level_kit::Direction;
using level_kit::LevelText;
using level_kit::LevelWorld;

struct EntryCase {
    const char* kind;
    LevelText text;
    int paintedLine;   // the entry's append to `painted`
    int firstLine;     // its first statement, the append to `xx`
};

const std::vector<EntryCase>& EntryCases()
{
    static const std::vector<EntryCase> cases = {
        {"plain wall", LevelText().Walls(0, 0, {{1, 1, 0}}), 25, 21},
        {"typed wall", LevelText().Walls(0, 0, {{1, 1, 2}}), 45, 41},
        {"type 8 on layer 0", LevelText().Walls(0, 0, {{1, 1, 8}}), 86, 80},
        {"type 8 on layer 1", LevelText().Walls(1, 0, {{1, 1, 8}}), 98, 92},
        {"type 9", LevelText().Walls(0, 0, {{1, 1, 9}}), 112, 106},
        {"type 11", LevelText().Walls(0, 0, {{1, 1, 11}}), 133, 127},
        {"type 12", LevelText().Walls(0, 0, {{1, 1, 12}}), 146, 140},
        {"type 13", LevelText().Walls(0, 0, {{1, 1, 13}}), 156, 153},
        {"type 14", LevelText().Walls(0, 0, {{1, 1, 14}}), 169, 166},
        {"type 16", LevelText().Walls(0, 0, {{1, 1, 16}}), 185, 182},
        {"type 18", LevelText().Walls(0, 0, {{1, 1, 18}}), 203, 200},
        {"enemy", LevelText().Enemies(0, 0, {{1, 1, 4}}), 235, 232},
        {"up triangle", LevelText().Triangles(Direction::Up, 0, 0, {{1, 1}}), 266, 262},
        {"down triangle", LevelText().Triangles(Direction::Down, 0, 0, {{1, 1}}), 292, 288},
        {"left triangle", LevelText().Triangles(Direction::Left, 0, 0, {{1, 1}}), 318, 314},
        {"right triangle", LevelText().Triangles(Direction::Right, 0, 0, {{1, 1}}), 344, 340},
        {"path", LevelText().Path(0, 0, 1, 1, 1, 2, 0, 0), 373, 368},
    };
    return cases;
}

// Reads the case's level into a controller made here whose `list` is gone, and checks that the
// report of the failing append names `line`.
void ExpectReportedLine(const EntryCase& c, int32_t list, int line)
{
    LevelWorld world;
    CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 0.0f, 0.0f);
    ASSERT_NE(controller, nullptr);
    DataStructures_Get().listPool.Destroy(int32_t(controller->GetSlot(list)->real));
    for (int layer : {0, 1})
        ScriptValue_WriteIndexed(*world.levelController->GetSlot(instance_slot::current_wall),
                                 ScriptValue::MakeReal(game_object::obj_wall_controller), ArrayIndex_Pack(0, layer));
    runner_test::ConsoleCapture console;
    world.Read(c.text.Build());
    const std::string expected = "called from - ksl_Script_level_controller_read_level (line " + std::to_string(line) + ")";
    EXPECT_TRUE(console.Contains(expected)) << c.kind << "\n" << console.Text();
    EXPECT_EQ(world.ControllerCount(), 1) << c.kind;
}

TEST(LevelLines, AFailingPaintedAppendReportsItsEntrysLine)
{
    for (const EntryCase& c : EntryCases()) ExpectReportedLine(c, instance_slot::painted, c.paintedLine);
}

TEST(LevelLines, AFailingFirstAppendReportsItsEntrysFirstLine)
{
    for (const EntryCase& c : EntryCases()) ExpectReportedLine(c, instance_slot::xx, c.firstLine);
}

// A layer already checked whose controller names no instance: nothing is read for the append, so
// the statement passes the undefined it holds, which the list's add refuses as a fatal error before
// any list gets the record. The game ends with it, so the read runs in a child process.
TEST(LevelLines, AnAppendToAControllerThatNamesNoInstanceIsRefusedBeforeAnyListGetsIt)
{
    EXPECT_EXIT(
        {
            LevelWorld world;
            g_RunnerOptions.headless = true;   // the report goes to standard error
            for (int layer : {0, 1}) {
                ScriptValue_WriteIndexed(*world.levelController->GetSlot(instance_slot::current_wall),
                                         ScriptValue::MakeReal(999999), ArrayIndex_Pack(0, layer));
                ScriptValue_WriteIndexed(*world.levelController->GetSlot(instance_slot::wall_check),
                                         ScriptValue::MakeReal(1), ArrayIndex_Pack(0, layer));
            }
            world.Read(LevelText().Walls(0, 0, {{1, 1, 0}}).Build());
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1),
        "ds_list_add argument 1 incorrect type \\(5\\) expecting a Number \\(QMGI32\\).*"
        "called from - ksl_Script_level_controller_read_level \\(line 21\\)");
}

}  // namespace
