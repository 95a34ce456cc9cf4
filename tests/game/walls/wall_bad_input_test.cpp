// Levels at the limits: a group number past the controller's groups is the runner's array error,
// and a level of 16 layers with every group populated spawns and comes down without one.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/value_string.h"
#include "game/level_reader/level_text.h"
#include "runner/event_test_support.h"
#include "runner/instances/instance_commands.h"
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
