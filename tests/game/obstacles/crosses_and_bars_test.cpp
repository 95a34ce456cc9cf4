// The rotating crosses, the homing cross and the stick-turned bars.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "obstacle_world.h"

namespace {

using namespace obstacle_test;
namespace obj = game_object;
namespace oa = obstacle_asset;
namespace slot = instance_slot;
namespace var = game_variable;

using Entry = void (*)(CInstance*, CInstance*);
constexpr GameScriptEntry kDeath = ksl_Script_player_death;
constexpr GameScriptEntry kPop = ksl_Script_hardbody_popcollision;
constexpr GameScriptEntry kSecond = ksl_Script_player2_collision_projectiles;

Room Crosses(int speed = 120)
{
    return {.name = "room_evil_line",
            .speed = speed,
            .objects = {obj::obj_obst_cross_540, obj::obj_obst_cross_540_clockwise, oa::obj_lethal_cross1,
                        oa::obj_lethal_cross2, oa::obj_obst_hard_rotater, oa::obj_obst_soft_rotater}};
}

struct CrossRow {
    int32_t object;
    Entry step;
    double turn;   // change of direction per turning step
};
const CrossRow kCrosses[] = {{obj::obj_obst_cross_540, ksl_Object_obj_obst_cross_540_Step_0, 0.3},
                             {obj::obj_obst_cross_540_clockwise, ksl_Object_obj_obst_cross_540_clockwise_Step_0, -0.3}};

// Still for seven seconds (image_angle 0, direction 90), then turning 0.3 a step from the frame in
// which alarm 1 fires.
TEST(RotatingCrosses, TurnFromTheFrameOfTheirAlarmSevenSecondsOn)
{
    for (int speed : {60, 120}) {
        for (const CrossRow& row : kCrosses) {
            ObstacleWorld world(Crosses(speed));
            CInstance* cross = world.Make(row.object, 500, 400);
            EXPECT_EQ(Var(cross, slot::rot), -row.turn);
            EXPECT_EQ(Var(cross, slot::length), 270.0);
            EXPECT_EQ(Var(cross, slot::alpha), 0.0);
            EXPECT_EQ(Alarm(cross, 1), 7.0 * speed);
            world.Frames(7 * speed - 1);
            EXPECT_EQ(BuiltinOf(cross, var::direction), 90.0);
            EXPECT_EQ(BuiltinOf(cross, var::image_angle), 0.0);
            EXPECT_EQ(Var(cross, slot::active), 0.0);
            world.Frame();
            EXPECT_NEAR(BuiltinOf(cross, var::direction), 90.0 + row.turn, 1e-5) << row.object << " at " << speed;
            EXPECT_EQ(BuiltinOf(cross, var::image_angle), BuiltinOf(cross, var::direction));
            world.Frames(300);
            EXPECT_NEAR(BuiltinOf(cross, var::direction), std::fmod(90.0 + 301 * row.turn + 360.0, 360.0), 1e-3);
        }
    }
}

// At 120: alpha 7.5 after 36,000 active steps; then at "complete" opaque for 650 steps and gone
// within the last 100 of 750. Outside "active" and "complete" it stands.
TEST(RotatingCrosses, FadeInWithoutACapAndOutAtComplete)
{
    ObstacleWorld world(Crosses());
    CInstance* cross = world.Make(obj::obj_obst_cross_540, 500, 400);
    for (int k = 0; k < 36000; ++k) Event(ksl_Object_obj_obst_cross_540_Step_0, cross);
    EXPECT_NEAR(Var(cross, slot::alpha), 7.5, 1e-9);
    SetGameState("dead");
    for (int k = 0; k < 50; ++k) Event(ksl_Object_obj_obst_cross_540_Step_0, cross);
    EXPECT_NEAR(Var(cross, slot::alpha), 7.5, 1e-9);
    SetGameState("complete");
    for (int k = 0; k < 650; ++k) Event(ksl_Object_obj_obst_cross_540_Step_0, cross);
    EXPECT_GE(Var(cross, slot::alpha), 1.0 - 1e-9);
    for (int k = 0; k < 99; ++k) Event(ksl_Object_obj_obst_cross_540_Step_0, cross);
    EXPECT_GT(Var(cross, slot::alpha), 0.0);
    EXPECT_LT(Var(cross, slot::alpha), 0.02);
    for (int k = 0; k < 5; ++k) Event(ksl_Object_obj_obst_cross_540_Step_0, cross);
    EXPECT_NEAR(Var(cross, slot::alpha), 0.0, 1e-9);
}

// The contact handlers, whatever the cross's alpha: the head passes; the hard body is popped; a
// second body runs the second-body script on every second and hard body. After "complete" the
// scripts hurt nobody, but the second-body script still ends the game in hard or co-op play.
TEST(RotatingCrosses, ContactHandlers)
{
    const struct {
        const char* difficulty;
        double coop;
        const char* stateAfter;   // after the second body's contact, in an active level and a complete one
        const char* completeAfter;
    } rows[] = {{"normal", 0, "active", "complete"}, {"hard", 0, "dead", "dead"}, {"normal", 1, "dead", "dead"}};
    for (const auto& row : rows) {
        ObstacleWorld world(Crosses());
        Cell_Set(Global_Cell(global_slot::difficulty_mode), row.difficulty);
        Cell_Set(Global_Cell(global_slot::coop_mode), row.coop);
        CInstance* cross = world.Make(obj::obj_obst_cross_540_clockwise, 500, 400);
        CInstance* head = world.Body(obj::obj_player, 500, 400);
        world.Body(obj::obj_player2, 500, 400);
        CInstance* hard = world.Body(obj::obj_gelShape_2, 500, 400);
        world.ClearCalls();
        ksl_Object_obj_obst_cross_540_clockwise_Collision_161(cross, head);
        EXPECT_TRUE(world.Hits().empty()) << "the head passes through";
        ksl_Object_obj_obst_cross_540_clockwise_Collision_163(cross, hard);
        ksl_Object_obj_obst_cross_540_clockwise_Collision_162(cross, head);
        EXPECT_EQ(world.Hits(), (std::vector<GameScriptEntry>{kPop, kSecond, kSecond}));
        EXPECT_TRUE(GameStateIs(row.stateAfter)) << row.difficulty << " coop " << row.coop;
        SetGameState("complete");
        ksl_Object_obj_obst_cross_540_clockwise_Collision_162(cross, head);
        EXPECT_TRUE(GameStateIs(row.completeAfter)) << row.difficulty << " coop " << row.coop;
    }
}

// The homing cross: the anchor makes its cross, links it and creeps a pixel a step towards the
// head; the cross turns a quarter degree a step from its first, fades in by 0.01 and takes the
// anchor's position a step behind. Its inherited head contact sets `player` itself.
TEST(HomingCross, AnchorLeadsAndTheCrossTrails)
{
    ObstacleWorld world(Crosses());
    CInstance* head = world.Body(obj::obj_player, 800, 400);
    CInstance* anchor = world.Make(oa::obj_lethal_cross1, 400, 400);
    ASSERT_EQ(world.enemies.CountOf(oa::obj_lethal_cross2), 1);
    CInstance* cross = world.enemies.Instances(oa::obj_lethal_cross2).front();
    EXPECT_EQ(Var(anchor, slot::cross1), double(cross->id));
    EXPECT_EQ(Var(cross, slot::ID), double(anchor->id));
    EXPECT_EQ(Var(cross, slot::length), 540.0);
    EXPECT_EQ(Var(cross, slot::alpha), 0.0);
    EXPECT_EQ(BuiltinOf(cross, var::direction), 0.0);
    world.Frame();
    EXPECT_NEAR(BuiltinOf(cross, var::direction), 359.75, 1e-4);
    EXPECT_EQ(BuiltinOf(cross, var::image_angle), BuiltinOf(cross, var::direction));
    EXPECT_NEAR(Var(cross, slot::alpha), 0.01, 1e-12);
    EXPECT_EQ(BuiltinOf(anchor, var::x), 401.0);
    EXPECT_EQ(BuiltinOf(cross, var::x), 400.0) << "one step behind";
    world.Frames(9);
    EXPECT_EQ(BuiltinOf(anchor, var::x), 410.0);
    EXPECT_EQ(BuiltinOf(cross, var::x), 409.0);

    EXPECT_FALSE(Self_Cell(cross, slot::player).Is(ValueKind::Real)) << "its Create sets no player";
    world.ClearCalls();
    ksl_Object_obj_line_enemy_540_Collision_161(cross, head);
    EXPECT_EQ(Var(cross, slot::player), double(obj::obj_player));
    EXPECT_EQ(world.CallsOf(kDeath), 1);
    EXPECT_EQ(Var(head, slot::life), 2.0) << "hurt while almost transparent";

    // With no head the anchor stops instead of aiming at nothing.
    Game_Call(head, head, game_function::instance_destroy);
    world.Frames(3);
    const double x = BuiltinOf(anchor, var::x);
    world.Frames(3);
    EXPECT_EQ(BuiltinOf(anchor, var::x), x);
}

// The bars: the stick's deflection must pass the left-stick dead zone strictly; the horizontal
// axis × 0.5 × room_speed × dt_steady comes off direction, which wraps below 0 to under 360.
TEST(StickBars, TurnWithTheirStickPastTheDeadZone)
{
    std::map<double, double> axes;
    const auto answer = [&](const std::string&, const std::vector<double>& arguments) {
        return arguments[0] == 0 && axes.count(arguments[1]) ? axes[arguments[1]] : 0.0;
    };
    const struct {
        int32_t object;
        Entry step;
        double h, v;
    } bars[] = {{oa::obj_obst_hard_rotater, ksl_Object_obj_obst_hard_rotater_Step_0, oa::gp_axisrh, oa::gp_axisrv},
                {oa::obj_obst_soft_rotater, ksl_Object_obj_obst_soft_rotater_Step_0, oa::gp_axislh, oa::gp_axislv}};
    for (const auto& bar : bars) {
        ObstacleWorld world(Crosses(120));
        BuiltinSpy pad({"gamepad_axis_value"}, answer);   // the world's set-up registers the built-ins anew
        CInstance* instance = world.Make(bar.object, 10, 10);
        EXPECT_EQ(BuiltinOf(instance, var::x), 960.0);
        EXPECT_EQ(BuiltinOf(instance, var::y), 540.0);
        EXPECT_EQ(Var(instance, slot::length), 540.0);
        // point_distance works in single precision: the exact-dead-zone row uses a dead zone that
        // single precision holds exactly.
        const struct {
            double h, v, deadZone, dtSteady, turn;
        } rows[] = {
            {0, 0, 0.15, 1.0 / 120, 0},            // no pad
            {0.25, 0, 0.25, 1.0 / 120, 0},         // exactly the dead zone
            {0.2500001, 0, 0.25, 1.0 / 120, -0.125},
            {0.7, 0.7, 0.15, 1.0 / 120, -0.35},    // diagonal, f = 1
            {0.7, 0.7, 0.15, 1.0 / 60, -0.7},      // f = 2
            {0, 1, 0.15, 1.0 / 120, 0},            // straight up: past the dead zone, no turn
            {-1, 0, 0.15, 1.0 / 120, 0.5},
        };
        for (const auto& row : rows) {
            axes = {{bar.h, row.h}, {bar.v, row.v}};
            Cell_Set(Global_Cell(global_slot::left_stick_deadzone), row.deadZone);
            Cell_Set(Global_Cell(global_slot::dt_steady), row.dtSteady);
            SetBuiltin(instance, var::direction, 90.0);
            Event(bar.step, instance);
            EXPECT_NEAR(BuiltinOf(instance, var::direction), 90.0 + row.turn, 1e-5) << bar.object << " " << row.h << "," << row.v;
            EXPECT_NEAR(Var(instance, slot::stickInput), std::hypot(row.h, row.v), 1e-6);
        }
        // The other stick turns nothing.
        axes = {{bar.h == oa::gp_axisrh ? double(oa::gp_axislh) : double(oa::gp_axisrh), 1.0}};
        SetBuiltin(instance, var::direction, 90.0);
        Event(bar.step, instance);
        EXPECT_EQ(BuiltinOf(instance, var::direction), 90.0);
        axes = {{bar.h, 1.0}};
        Cell_Set(Global_Cell(global_slot::left_stick_deadzone), 0.15);
        Cell_Set(Global_Cell(global_slot::dt_steady), 1.0 / 120);
        SetBuiltin(instance, var::direction, 0.2);
        Event(bar.step, instance);
        EXPECT_NEAR(BuiltinOf(instance, var::direction), 359.7, 1e-4);
    }
}

}  // namespace
