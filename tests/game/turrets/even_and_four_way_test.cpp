// The even-shot and four-way turrets in a playing room: the doubled step below 120, the count's
// wrap, the sweep of a firing phase and its rhythm at 60 and 120, the cross's volleys, its turn and
// the states that silence it or leave it turning.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turrets/turret_assets.h"
#include "../path_enemies/draw_calls.h"
#include "turret_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turret_test::ScriptCallsTo;
using turret_test::SetGameState;
using turret_test::TurretWorld;

const std::vector<int32_t> kFamily = {obj::obj_turret_evenshot_mult, obj::obj_turret_evenshot_quicker,
                                       obj::obj_turret_4way_multi};

TEST(EvenShotTurret, CountWrapsWithoutBreakingTheRhythm)
{
    struct Case {
        int32_t object;
        double last;   // the last count before the wrap to 240
    };
    for (const Case& test : {Case{obj::obj_turret_evenshot_mult, 2099}, Case{obj::obj_turret_evenshot_quicker, 899}}) {
        SCOPED_TRACE(test.object);
        TurretWorld world(kFamily, 60);
        CInstance* turret = world.Make(test.object, 500, 500);
        EXPECT_EQ(VarOf(turret, slot::count), 0);
        world.Frame();
        EXPECT_EQ(VarOf(turret, slot::count), 2) << "two step runs a frame at 60";
        SetVar(turret, slot::count, test.last - 1);
        const auto step = test.object == obj::obj_turret_evenshot_mult ? ksl_Object_obj_turret_evenshot_mult_Step_0
                                                                       : ksl_Object_obj_turret_evenshot_quicker_Step_0;
        step(turret, turret);
        EXPECT_EQ(VarOf(turret, slot::count), test.last);
        step(turret, turret);
        EXPECT_EQ(VarOf(turret, slot::count), 240);
    }
}

// A firing phase: the barrel jumps 30 degrees beside the body and sweeps back 6 degrees a shot,
// one shot every 10 step runs (12 a second at either speed), 10 or 11 shots.
TEST(EvenShotTurret, SweepsAcrossTheBodyTwelveShotsASecondAtEitherSpeed)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        TurretWorld world(kFamily, speed);
        world.Body(obj::obj_player, 500, 200);   // straight up: 90 degrees
        CInstance* turret = world.Make(obj::obj_turret_evenshot_quicker, 500, 500);
        std::vector<int> frames;
        for (int frame = 1; frame <= speed * 5; ++frame) {
            const size_t before = ScriptCallsTo(ksl_Script_projectile_spawn).size();
            world.Frame();
            if (ScriptCallsTo(ksl_Script_projectile_spawn).size() > before) frames.push_back(frame);
        }
        const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn);
        ASSERT_TRUE(shots.size() == 10 || shots.size() == 11) << shots.size();
        ASSERT_EQ(frames.size(), shots.size()) << "one shot a frame at most";
        for (size_t n = 1; n < frames.size(); ++n) EXPECT_EQ(frames[n] - frames[n - 1], speed / 12);
        EXPECT_GE(frames[0], int(speed * 3.5));
        const double side = VarOf(turret, slot::rotDir);
        for (size_t n = 0; n < shots.size(); ++n) {
            EXPECT_NEAR(shots[n][3], 90 - std::copysign(30, side) + side * double(n + 1), 1e-3) << n;
            EXPECT_EQ(shots[n][2], 2) << "the quicker turret's speed";
            EXPECT_NEAR(shots[n][0], 500 + 32 * std::cos(shots[n][3] * M_PI / 180), 1e-3);
        }
    }
}

TEST(FourWayTurret, CrossesEvery1Point8SecondsTurning45DegreesBetween)
{
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(obj::obj_turret_4way_multi, 500, 500);
    world.Frames(107);
    EXPECT_TRUE(ScriptCallsTo(ksl_Script_projectile_spawn).empty());
    world.Frame();
    auto shots = ScriptCallsTo(ksl_Script_projectile_spawn);
    ASSERT_EQ(shots.size(), 4u) << "1.8 s after the creation";
    for (size_t n = 0; n < 4; ++n) {
        const double d = 90.0 * double(n);
        EXPECT_EQ(shots[n][3], d);
        EXPECT_EQ(shots[n][2], 0.8);
        EXPECT_NEAR(shots[n][0], 500 + 30 * std::cos(d * M_PI / 180), 1e-3);
        EXPECT_NEAR(shots[n][1], 500 - 30 * std::sin(d * M_PI / 180), 1e-3);
    }
    // Alarm 1 fires in the alarm stage, after that frame's begin-step run and before its step run.
    world.Frames(28);
    EXPECT_EQ(turret->direction, 0.0f) << "no turn before 0.5 s";
    world.Frame();
    EXPECT_EQ(turret->direction, 0.375f);
    world.Frames(79);
    EXPECT_NEAR(turret->direction, 45, 1e-4) << "0.375 a step run, two runs a frame, for one second";
    shots = ScriptCallsTo(ksl_Script_projectile_spawn);
    ASSERT_EQ(shots.size(), 8u);
    EXPECT_EQ((std::vector<double>{shots[4][3], shots[5][3], shots[6][3], shots[7][3]}),
              (std::vector<double>{45, 135, 225, 315}));
    EXPECT_FALSE(Error_Occurred());
}

TEST(FourWayTurret, DirectionsPassUnreducedAndStatesOutsidePlay)
{
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(obj::obj_turret_4way_multi, 500, 500);
    turret->direction = 300;
    ksl_Object_obj_turret_4way_multi_Alarm_0(turret, turret);
    std::vector<double> directions;
    for (const auto& shot : ScriptCallsTo(ksl_Script_projectile_spawn)) directions.push_back(shot[3]);
    EXPECT_EQ(directions, (std::vector<double>{300, 390, 480, 570}));
    // Alarm 2 outside play leaves the cross turning.
    SetVar(turret, slot::rotate, 1);
    SetGameState("dead");
    ksl_Object_obj_turret_4way_multi_Alarm_2(turret, turret);
    EXPECT_EQ(VarOf(turret, slot::rotate), 1);
    // Alarm 0 outside play arms nothing again: silent for good.
    turret->alarm[0] = 1;
    world.Frame();
    EXPECT_LE(turret->alarm[0], 0);
    SetGameState("active");
    world.Frames(400);
    EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn).size(), 4u);
}

// The turrets' draws: a filled disc of radius 32 in turretBaseColor, then in turretColor the
// barrel (10 wide, from the centre 32 along direction) or, for the four-way turret, two bars of 64
// across the centre at direction + 90 / + 270 and + 180 / + 0; at alpha 1 for the even-shot
// turrets, at their alpha for the others. Nothing at "complete" or while draw is off.
TEST(TurretDrawing, DiscAndBarrelOrCrossInTheTurretColours)
{
    using enemy_test::BuiltinCall;
    struct Row {
        int32_t object;
        void (*draw)(CInstance*, CInstance*);
        bool cross, ownAlpha;
    };
    const Row rows[] = {
        {obj::obj_turret_evenshot_mult, ksl_Object_obj_turret_evenshot_mult_Draw_0, false, false},
        {obj::obj_turret_evenshot_quicker, ksl_Object_obj_turret_evenshot_quicker_Draw_0, false, false},
        {obj::obj_turret_4way_multi, ksl_Object_obj_turret_4way_multi_Draw_0, true, true},
        {obj::obj_spinburst_turret, ksl_Object_obj_spinburst_turret_Draw_0, false, true},
        {turret_asset::obj_spinburst_infinite, ksl_Object_obj_spinburst_infinite_Draw_0, false, true},
    };
    const double base = 4321, barrel = 8765;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        TurretWorld world({row.object}, 60);
        Cell_Set(Global_Cell(global_slot::first_colour + palette::turretBaseColor), base);
        Cell_Set(Global_Cell(global_slot::first_colour + palette::turretColor), barrel);
        CInstance* turret = world.Make(row.object, 400, 300);
        SetVar(turret, slot::draw, 1);
        SetVar(turret, slot::alpha, 0.35);
        enemy_test::SetBuiltin(turret, game_variable::direction, 20);
        SetGameState("active");
        const auto end = [](double degrees) {
            return std::vector<double>{400 + 32 * std::cos(degrees * M_PI / 180), 300 - 32 * std::sin(degrees * M_PI / 180)};
        };
        const auto bar = [&](double from, double to) {
            std::vector<double> arguments = end(from);
            for (double value : end(to)) arguments.push_back(value);
            arguments.push_back(10);
            return BuiltinCall{"draw_line_width", arguments};
        };
        std::vector<BuiltinCall> expected = {{"draw_set_alpha", {row.ownAlpha ? 0.35 : 1}},
                                             {"draw_set_colour", {base}},
                                             {"draw_circle", {400, 300, 32, 0}},
                                             {"draw_set_colour", {barrel}}};
        if (row.cross) {
            expected.push_back(bar(110, 290));
            expected.push_back(bar(200, 20));
        } else {
            BuiltinCall line = bar(0, 20);
            line.arguments[0] = 400;
            line.arguments[1] = 300;
            expected.push_back(line);
        }
        const auto drawn = [&] {
            world.ClearCalls();
            row.draw(turret, turret);
            std::vector<BuiltinCall> calls;
            for (const BuiltinCall& call : world.enemies.builtins)
                if (call.function.rfind("draw_", 0) == 0) calls.push_back(call);
            return calls;
        };
        enemy_test::ExpectCallsNear(drawn(), expected, 1e-3);
        SetGameState("complete");
        EXPECT_TRUE(drawn().empty()) << "nothing at complete";
        SetGameState("active");
        SetVar(turret, slot::draw, 0);
        EXPECT_TRUE(drawn().empty()) << "nothing out of view";
    }
}

}  // namespace
