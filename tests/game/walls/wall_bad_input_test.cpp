// Levels at the limits: a group number past the controller's groups is the runner's array error,
// and a level of 16 layers with every group populated spawns and comes down without one.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/value_string.h"
#include "game/level_reader/level_text.h"
#include "runner/event_test_support.h"
#include "runner/instances/instance_commands.h"
#include "runner/runner_test_support.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using wall_test::Wall;
using wall_test::WallWorld;

TEST(WallBadInput, AGroupPastTheLastIsAnArrayErrorNotAMemoryFault)
{
    struct Case {
        double group;
        bool error;
    };
    for (const Case c : {Case{15, false}, Case{16, true}, Case{40, true}, Case{-1, true}}) {
        WallWorld world;
        event_test::ErrorsReturn errorsReturn;
        world.Add({200, 200, 33, c.group, 0, 0, 0});
        world.SetState("active");
        world.Step();
        EXPECT_EQ(Error_Occurred(), c.error) << c.group << ": " << Error_LastText();
        if (c.error) {
            EXPECT_NE(Error_LastText().find("index"), std::string::npos) << c.group << ": " << Error_LastText();
        }
    }
}

// A held group's subgroup master from a level file that names no group (a hand-edited or shared
// level: 16, -1, 1e9, 1e999, nan) lists the group under none, with a line, where it ended the game with
// an array error; a master that names a group lists it there.
TEST(WallBadInput, ASubgroupMasterNamingNoGroupIsSkipped)
{
    struct Case {
        const char* master;
        double listedUnder;   // -1: under none
    };
    for (const Case c : {Case{"16", -1}, Case{"-1", -1}, Case{"1e9", -1}, Case{"1e999", -1}, Case{"3", 3}, Case{"nan", -1}}) {
        WallWorld world;
        event_test::ErrorsReturn errorsReturn;
        runner_test::ConsoleCapture console;
        world.world.Read(level_kit::LevelText()
                             .Text("subgroup 0,0", "0", "1")
                             .Text("subgroup master 0,0", "0", c.master)
                             .Walls(0, 0, {{200, 200, 0}, {260, 200, 0}})
                             .Build());
        ASSERT_FALSE(Error_Occurred()) << c.master << ": " << Error_LastText();
        CInstance* layer = Instance_FindById(int32_t(world.world.ControllerOf(0).id));
        ASSERT_NE(layer, nullptr) << c.master;
        ksl_Object_obj_wall_controller_Alarm_0(layer, layer);
        Cell_Set(Self_Cell(layer, slot::state), "active");
        for (int step = 0; step < 10; ++step) ksl_Object_obj_wall_controller_Step_0(layer, layer);
        EXPECT_FALSE(Error_Occurred()) << c.master << ": " << Error_LastText();
        EXPECT_EQ(Cell_Real(Self_Cell(layer, slot::spawn_count)), 2) << c.master;
        for (int group = 0; group < 16; ++group) {
            const double subs = Cell_ElementReal(Self_Cell(layer, slot::group_sub), Element(group));
            const double size = Game_Call(layer, layer, game_function::ds_list_size, subs).Real();
            EXPECT_EQ(size, group == c.listedUnder ? 1 : 0) << c.master << ", group " << group;
        }
        EXPECT_EQ(console.Contains("wall_spawn_controller: group 0's subgroup master"), c.listedUnder < 0)
            << c.master << ": " << console.Text();
    }
    // A wall painted before the walk reached it joins its master's list the same way.
    WallWorld world;
    event_test::ErrorsReturn errorsReturn;
    runner_test::ConsoleCapture console;
    const int wall = world.Add({200, 200, 33, 2, 1, 0, 0});
    world.SetGroup(slot::group_master, 2, 16);
    world.RunOnWall(ksl_Script_wall_painted_control, wall);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    EXPECT_TRUE(console.Contains("wall_painted_control: group 2's subgroup master 16 names no group")) << console.Text();
}

// Every layer and group holds a square and a circle; the groups take the three animation types in
// turn. Nothing lies within reach of (0, 0), where the contact tests look for an absent head.
std::string SixteenLayers()
{
    level_kit::LevelText text;
    for (int k = 0; k < 16; ++k) {
        for (int g = 0; g < 16; ++g) {
            const double x = 160 + 28 * g;
            const double y = 160 + 18 * k;
            text.Walls(k, g, {{x, y, 0}, {x + 14, y + 9, 1}});
            level_kit::GroupSettings settings;
            settings.animationType = g % 3;
            text.Group(k, g, settings);
        }
        text.RoomType(k, 3);
    }
    return text.Build();
}

TEST(WallBadInput, SixteenLayersOfSixteenGroupsSpawnAndComeDown)
{
    WallWorld world;
    event_test::ErrorsReturn errorsReturn;
    world.View(0, 0, 640, 480);
    world.world.Read(SixteenLayers());
    ASSERT_FALSE(Error_Occurred()) << Error_LastText();
    const std::vector<double> layers = world.world.Layers();
    ASSERT_EQ(layers.size(), 16u);
    for (size_t k = 0; k < layers.size(); ++k) {
        CInstance* layer = Instance_FindById(int32_t(world.world.ControllerOf(int(layers[k])).id));
        ASSERT_NE(layer, nullptr) << k;
        const auto var = [&](int32_t variable) { return Cell_Real(Self_Cell(layer, variable)); };
        EXPECT_EQ(var(slot::num), 32) << k;
        ksl_Object_obj_wall_controller_Alarm_0(layer, layer);
        EXPECT_EQ(var(slot::active_walls), 32) << k;
        Cell_Set(Self_Cell(layer, slot::state), "active");
        int steps = 0;
        for (; steps < 100 && var(slot::spawn_cycle_complete) == 0; ++steps) ksl_Object_obj_wall_controller_Step_0(layer, layer);
        EXPECT_EQ(steps, 33) << "layer " << k << ": one entry per step, then the cycle completes";
        EXPECT_EQ(var(slot::spawn_count), 32) << k;
        for (int more = 0; more < 5; ++more) ksl_Object_obj_wall_controller_Step_0(layer, layer);
        Cell_Set(Self_Cell(layer, slot::state), "destroy");
        steps = 0;
        for (; steps < 100 && std::string(ScriptValue_GetText(Self_Cell(layer, slot::state))) == "destroy"; ++steps)
            ksl_Object_obj_wall_controller_Step_0(layer, layer);
        EXPECT_EQ(steps, 32) << "layer " << k << ": one entry per step";
        EXPECT_EQ(std::string(ScriptValue_GetText(Self_Cell(layer, slot::state))), "complete") << k;
        EXPECT_EQ(var(slot::spawn_count), 0) << k;
        ASSERT_FALSE(Error_Occurred()) << "layer " << k << ": " << Error_LastText();
    }
}

}  // namespace
