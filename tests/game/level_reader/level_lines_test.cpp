// The source lines the reader reports: every entry kind appends to the controller's `painted`
// list, so a controller whose `painted` list is gone makes that statement fail, and the report
// names its line. Layers 0 and 1 hold 186 (the wall controller's object index) in current_wall,
// so the reader does not make a controller of its own and addresses the one made here.
#include <gtest/gtest.h>

#include <string>

#include "core/counted_array.h"
#include "core/instance.h"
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

TEST(LevelLines, AFailingPaintedAppendReportsItsEntrysLine)
{
    struct Case {
        const char* kind;
        LevelText text;
        int line;
    };
    const Case cases[] = {
        {"plain wall", LevelText().Walls(0, 0, {{1, 1, 0}}), 25},
        {"typed wall", LevelText().Walls(0, 0, {{1, 1, 2}}), 45},
        {"type 8 on layer 0", LevelText().Walls(0, 0, {{1, 1, 8}}), 86},
        {"type 8 on layer 1", LevelText().Walls(1, 0, {{1, 1, 8}}), 98},
        {"type 9", LevelText().Walls(0, 0, {{1, 1, 9}}), 112},
        {"type 11", LevelText().Walls(0, 0, {{1, 1, 11}}), 133},
        {"type 12", LevelText().Walls(0, 0, {{1, 1, 12}}), 146},
        {"type 13", LevelText().Walls(0, 0, {{1, 1, 13}}), 156},
        {"type 14", LevelText().Walls(0, 0, {{1, 1, 14}}), 169},
        {"type 16", LevelText().Walls(0, 0, {{1, 1, 16}}), 185},
        {"type 18", LevelText().Walls(0, 0, {{1, 1, 18}}), 203},
        {"enemy", LevelText().Enemies(0, 0, {{1, 1, 4}}), 235},
        {"up triangle", LevelText().Triangles(Direction::Up, 0, 0, {{1, 1}}), 266},
        {"down triangle", LevelText().Triangles(Direction::Down, 0, 0, {{1, 1}}), 292},
        {"left triangle", LevelText().Triangles(Direction::Left, 0, 0, {{1, 1}}), 318},
        {"right triangle", LevelText().Triangles(Direction::Right, 0, 0, {{1, 1}}), 344},
        {"path", LevelText().Path(0, 0, 1, 1, 1, 2, 0, 0), 373},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 0.0f, 0.0f);
        ASSERT_NE(controller, nullptr);
        g_DataStructures.listPool.Destroy(int32_t(controller->GetSlot(instance_slot::painted)->real));
        for (int layer : {0, 1})
            ScriptValue_WriteIndexed(*world.levelController->GetSlot(instance_slot::current_wall),
                                     ScriptValue::MakeReal(game_object::obj_wall_controller), ArrayIndex_Pack(0, layer));
        runner_test::ConsoleCapture console;
        world.Read(c.text.Build());
        const std::string expected =
            "called from - ksl_Script_level_controller_read_level (line " + std::to_string(c.line) + ")";
        EXPECT_TRUE(console.Contains(expected)) << c.kind << "\n" << console.Text();
        EXPECT_EQ(world.ControllerCount(), 1) << c.kind;
    }
}

}  // namespace
