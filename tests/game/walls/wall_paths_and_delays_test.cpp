// Path walkers started from the level text, and the wall delays of a layered wall.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "game/level_reader/level_text.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using wall_test::WallWorld;

std::string PathText(const std::string& key, double count, const std::vector<std::pair<double, double>>& points, double type)
{
    level_kit::LevelText text;
    text.Real("max path", "max path " + key, count);
    for (size_t n = 0; n < points.size(); ++n) {
        text.Real("x path " + key, std::to_string(n), points[n].first);
        text.Real("y path " + key, std::to_string(n), points[n].second);
    }
    text.Real("path type " + key, "0", type);
    return text.Build();
}

void UseLevelText(WallWorld& world, const std::string& text, double layer)
{
    Cell_Set(Self_Cell(world.world.levelController, slot::temp_ini), text.c_str());
    Cell_Set(Self_Cell(world.world.levelController, slot::wall_controller), layer);
}

TEST(WallPaths, AWalkerGetsThePointsOfItsLayerAndGroup)
{
    struct Case {
        double layer, group;
        const char* key;
        double count;
        size_t points;
    };
    for (const Case c : {Case{1, 2.5, "1,2.50", 3, 3}, Case{0, 4, "0,4", 2.5, 3}, Case{3, 0, "3,0", 0, 0}}) {
        WallWorld world;
        UseLevelText(world, PathText(c.key, c.count, {{100, 200}, {150, 250}, {300, 50}}, 4), c.layer);
        world.Set(slot::i, 17);
        world.Run(ksl_Script_wall_path_spawn, {c.group, 9});
        const auto walkers = world.Instances(obj::obj_path_multi);
        ASSERT_EQ(walkers.size(), 1u) << c.key;
        EXPECT_EQ(walkers[0]->x, 100);
        EXPECT_EQ(walkers[0]->y, 200);
        const auto points = world.CallsTo("path_add_point");
        ASSERT_EQ(points.size(), c.points) << c.key;
        const double expected[][2] = {{100, 200}, {150, 250}, {300, 50}};
        for (size_t n = 0; n < points.size(); ++n) {
            EXPECT_EQ(points[n].arguments[1], expected[n][0]);
            EXPECT_EQ(points[n].arguments[2], expected[n][1]);
            EXPECT_EQ(points[n].arguments[3], 100) << "every point at speed 100";
        }
        EXPECT_EQ(wall_test::VarOf(walkers[0], slot::path_type), 4);
        EXPECT_EQ(wall_test::VarOf(walkers[0], slot::spawn_spot), 9);
        EXPECT_EQ(world.Var(slot::max_path), c.count);
        EXPECT_EQ(world.Var(slot::i), 17) << "the controller's current wall is left alone";
    }
}

TEST(WallPaths, MissingKeysReadZero)
{
    WallWorld world;
    UseLevelText(world, "", 0);
    world.Run(ksl_Script_wall_path_spawn, {1, 2});
    const auto walkers = world.Instances(obj::obj_path_multi);
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(walkers[0]->x, 0);
    EXPECT_EQ(walkers[0]->y, 0);
    EXPECT_TRUE(world.CallsTo("path_add_point").empty());
    EXPECT_EQ(wall_test::VarOf(walkers[0], slot::path_type), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(WallDelays, TheDelayArmsTheCueAlarmsOnce)
{
    struct Case {
        double delay, leadup, animation, painted;
        double alarm9, alarm10, alpha, outline;
    };
    // The level world's room runs at 30 steps a second; alarm 10 starts at -1 (not set).
    for (const Case c : {Case{500, 250, 1, 0, 15, 8, 0, 1}, Case{1000, 0, 1.5, 1, 30, -1, 0, 0.3},
                         Case{200, 100, 2, 0, 6, 3, 1, 1}}) {
        WallWorld world;
        Cell_Set(Global_Cell(global_slot::outline_walls), 1.0);
        CInstance* wall = Command_CreateInstance(obj::obj_wall32_multi, 0, 0);
        for (auto [variable, value] : {std::pair{slot::delay, c.delay}, std::pair{slot::delay_leadup, c.leadup},
                                       std::pair{slot::animation_type, c.animation}, std::pair{slot::painted, c.painted},
                                       std::pair{slot::outline, 0.3}, std::pair{slot::delay_cue, 0.0}})
            Cell_Set(Self_Cell(wall, variable), value);
        HeldValue unused;
        ksl_Script_wall_delay(wall, wall, unused.value, 0, nullptr);
        EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(9)), c.alarm9) << c.delay;
        EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(10)), c.alarm10) << c.delay;
        EXPECT_EQ(wall_test::VarOf(wall, slot::alpha), c.alpha);
        EXPECT_EQ(wall_test::VarOf(wall, slot::outline), c.outline);
        // A second call changes nothing.
        Cell_Set(Self_Cell(wall, slot::delay), 5000.0);
        ksl_Script_wall_delay(wall, wall, unused.value, 0, nullptr);
        EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(9)), c.alarm9);
    }
}

TEST(WallDelays, TheDelayedDestructionIsArmedOnceForTheNextStep)
{
    WallWorld world;
    CInstance* wall = Command_CreateInstance(obj::obj_wall32_multi, 0, 0);
    Cell_Set(Self_Cell(wall, slot::delay_destroy), 0.0);
    HeldValue unused;
    ksl_Script_wall_delay_destroy(wall, wall, unused.value, 0, nullptr);
    EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(11)), 1);
    EXPECT_EQ(wall_test::VarOf(wall, slot::delay_destroy), 1);
    Builtin_SetReal(wall, game_variable::alarm, 7, Element(11));
    ksl_Script_wall_delay_destroy(wall, wall, unused.value, 0, nullptr);
    EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(11)), 7);
}

}  // namespace
