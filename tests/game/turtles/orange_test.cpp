// obj_orange_multi in a playing room: its spawn phase and contact square, the charge and its homing
// shot, the counter cap, the edges of its play area, its contact tests with both bodies, its
// drawing and its count in the level.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::TurtleWorld;

void Step(CInstance* orange) { ksl_Object_obj_orange_multi_Step_0(orange, orange); }

// Counts the recorded calls whose entry point is the given script; a match adds 1 and anything
// else 0.
int CallsOf(GameScriptEntry script, const std::vector<GameScriptCall>& calls)
{
    int count = 0;
    for (const GameScriptCall& call : calls) count += call.script == script;
    return count;
}

// The spawn phase takes 0.4 off spawnGrow per step, and 75 * 0.4 = 30 is the half-size that the
// contact square ends with. The counter stands at 120 until the phase is over.
TEST(Orange, ItsSpawnPhaseLasts75StepsAndItsSquareGrowsFromAPoint)
{
    TurtleWorld world;
    CInstance* orange = world.Make(obj::obj_orange_multi, 600, 400);
    EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), 1);
    EXPECT_EQ(VarOf(orange, slot::counter), 120);
    // At half-size 0 a second body beside the centre point does not touch it.
    CInstance* second = world.Make(obj::obj_player2, 601, 401, 0);
    ksl_Object_obj_orange_multi_Step_1(orange, orange);
    EXPECT_TRUE(orange->IsLive());
    // The body beside the centre is removed before the square starts to grow, so that it cannot
    // touch the orange during the next 74 steps.
    Command_DestroyInstance(second);
    for (int step = 1; step < 75; ++step) {
        Step(orange);
        ASSERT_EQ(VarOf(orange, slot::counter), 120) << step;
    }
    EXPECT_NEAR(VarOf(orange, slot::spawnGrow), 0.4, 1e-9);
    Step(orange);
    // Repeated subtraction of 0.4 may leave a tiny remainder instead of an exact 0. The phase must
    // end all the same, and this same step already moves the counter to 121 and sets the speed.
    EXPECT_NEAR(VarOf(orange, slot::spawnGrow), 0, 1e-10);
    EXPECT_EQ(VarOf(orange, slot::counter), 121);
    EXPECT_EQ(BuiltinOf(orange, var::speed), 2);
    // Now the square has half-size 30.
    world.Make(obj::obj_player2, 570, 400 - 35, 0);
    ksl_Object_obj_orange_multi_Step_2(orange, orange);
    EXPECT_FALSE(orange->IsLive());
    EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Running at 60 and 120 steps a second shows what scales with the rate. The cue comes at 0.9 of a
// second, 54 or 108, and the shot at step speed + 2, but grow gains 0.2 per step at either rate.
TEST(Orange, AChargeCuesAt54AndFiresAHomingShotAt61)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        TurtleWorld world(speed);
        world.Make(obj::obj_player, 600 + 300, 400, 0);
        CInstance* orange = world.Make(obj::obj_orange_multi, 600, 400);
        SetVar(orange, slot::spawnGrow, 0);
        SetVar(orange, slot::counter, 2 * speed);   // the first step starts the charge
        SetVar(orange, slot::mode, 0);
        std::vector<GameScriptCall> calls;
        std::vector<int> cues;
        int shotAt = 0;
        for (int step = 1; step <= 2 * speed && shotAt == 0; ++step) {
            // The record is emptied for each step, so a cue found in it belongs to this step and
            // is stored with the counter that the step left.
            calls.clear();
            GameScriptCalls_Record(&calls);
            Step(orange);
            GameScriptCalls_Record(nullptr);
            if (CallsOf(ksl_Script_enemy_particle_shotcue, calls) > 0) cues.push_back(int(VarOf(orange, slot::counter)));
            if (world.CountOf(obj::obj_projectileSeeking) > 0) shotAt = step;
        }
        // Comparing with a list of one value also checks that the cue is given only once in the
        // whole charge.
        EXPECT_EQ(cues, std::vector<int>{speed == 60 ? 54 : 108});
        // At 60 the shot comes in step 62: one step to start the charge and 61 more. The total for
        // grow is then 62 * 0.2 = 12.4, and at 120 it is 122 * 0.2 = 24.4.
        EXPECT_EQ(shotAt, speed + 2);
        ASSERT_EQ(world.CountOf(obj::obj_projectileSeeking), 1);
        EXPECT_EQ(VarOf(world.Instances(obj::obj_projectileSeeking)[0], slot::mode), 1);
        EXPECT_NEAR(VarOf(orange, slot::grow), (speed + 2) * 0.2, 1e-9);   // 12.4 at 60
        EXPECT_EQ(VarOf(orange, slot::mode), 0);
        EXPECT_EQ(VarOf(orange, slot::counter), 0);
    }
}

TEST(Orange, TheCounterCapAndTheEdgesOfThePlayArea)
{
    TurtleWorld world;
    CInstance* orange = world.Make(obj::obj_orange_multi, 600, 400);
    SetVar(orange, slot::spawnGrow, 0);
    // 1501 is just over 25 seconds at 60 steps a second. The cap puts the counter back to 300 and
    // the same step counts on, which gives 301.
    SetVar(orange, slot::counter, 25 * 60 + 1);
    SetVar(orange, slot::mode, 3);   // no state rule: only the cap and the count
    Step(orange);
    EXPECT_EQ(VarOf(orange, slot::counter), 5 * 60 + 1);
    // The left edge: a direction from 290 to 430 stored within 0 to 360.
    for (int n = 0; n < 30; ++n) {
        // Position and mode are put back for each try, so that every step meets the edge afresh
        // and the change of mode from 0 to 2 is seen each time.
        orange->x = -1;
        SetVar(orange, slot::mode, 0);
        Step(orange);
        const double direction = BuiltinOf(orange, var::direction);
        EXPECT_TRUE((direction >= 290 && direction < 360) || (direction >= 0 && direction <= 70)) << direction;
        EXPECT_EQ(VarOf(orange, slot::mode), 2);
        EXPECT_EQ(VarOf(orange, slot::moveSpeed), 1.5);
    }
    // The top edge sets this step's speed only.
    orange->x = 600;
    orange->y = 30;
    // With moveSpeed at 0, a speed of 1.5 after the step can come only from the rule for the top
    // edge.
    SetVar(orange, slot::moveSpeed, 0);
    Step(orange);
    EXPECT_EQ(BuiltinOf(orange, var::speed), 1.5);
    EXPECT_EQ(VarOf(orange, slot::moveSpeed), 0);
}

// Both bodies overlap the orange's full square around (600, 400). One Begin Step must hurt the
// head once and destroy the orange, and the room decides which count is kept and which effects
// follow.
TEST(Orange, TheSecondBodyInTheBeginStepDestroysItAndTheHeadIsHitOnce)
{
    for (bool rooster : {false, true}) {
        SCOPED_TRACE(rooster ? "rooster room" : "art room");
        TurtleWorld world(60, 1280, 720, rooster ? "rooster" : "room_art");
        // In the rooster room the controller's own total falls from 3 to 2, and the scripts that
        // create and destroy an enemy are not called. The controller has to exist before the
        // orange does.
        if (rooster) SetVar(world.Make(obj::obj_control_rooster, -100, -100), slot::total_rooster_enemies, 3);
        CInstance* head = world.Make(obj::obj_player, 590, 390, 0);
        CInstance* second = world.Make(obj::obj_player2, 610, 410, 0);
        SetVar(head, slot::player2, second->id);
        for (int32_t cleared : {slot::stun, slot::player2_powerup, slot::invulnerability}) SetVar(head, cleared, 0);
    SetVar(head, slot::life, 3);
        Cell_Set(Self_Cell(second, slot::state), "free");
        std::vector<GameScriptCall> calls;
        GameScriptCalls_Record(&calls);
        // The orange is made while calls are being recorded, because create_enemy runs at its
        // creation and would otherwise be missed.
        CInstance* orange = world.Make(obj::obj_orange_multi, 600, 400);
        // Ends the spawn phase by hand; at its start the square has half-size 0 and would touch
        // neither body.
        SetVar(orange, slot::spawnGrow, 0);
        ksl_Object_obj_orange_multi_Step_1(orange, orange);
        GameScriptCalls_Record(nullptr);
        EXPECT_FALSE(orange->IsLive());
        EXPECT_EQ(CallsOf(ksl_Script_player_death, calls), 1);
        EXPECT_EQ(CallsOf(ksl_Script_create_enemy, calls), rooster ? 0 : 1);
        EXPECT_EQ(CallsOf(ksl_Script_destroy_enemy, calls), rooster ? 0 : 1);
        // Its own death sound at priority 3 (the head's hurt plays its own sounds at 10 and 5).
        int deathSounds = 0;
        for (const auto& sound : world.CallsTo("audio_play_sound")) deathSounds += sound.arguments[1] == 3;
        EXPECT_EQ(deathSounds, rooster ? 0 : 1);
        // Counts only the instances exactly at the orange's position, so that an effect made
        // somewhere else is left out.
        auto at = [&](int32_t object) {
            int count = 0;
            for (CInstance* instance : world.Instances(object)) count += instance->x == 600 && instance->y == 400;
            return count;
        };
        if (rooster) {
            EXPECT_EQ(VarOf(world.Instances(obj::obj_control_rooster)[0], slot::total_rooster_enemies), 2);
            EXPECT_EQ(at(obj::obj_screenShake), 1);
        }
        EXPECT_EQ(at(obj::obj_flashWall), 2);   // its arrival and its end
    }
}

TEST(Orange, WithDrawOffItDrawsNothingButStillSetsTheBlendMode)
{
    TurtleWorld world;
    Cell_Set(Global_Cell(global::global_blend_mode), 1.0);
    CInstance* orange = world.Make(obj::obj_orange_multi, 600, 400);
    world.enemies.builtins.clear();   // the arrival burst sets the blend mode too
    SetVar(orange, slot::draw, 0);
    SetVar(orange, slot::colorMerge, 0.5);
    ksl_Object_obj_orange_multi_Draw_0(orange, orange);
    // The blend mode is set before the draw flag has any effect, from the global value 1. The
    // colour cycle is part of the drawing, so colorMerge stays at 0.5 while the flag is off.
    const auto blends = world.CallsTo("draw_set_blend_mode");
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_EQ(blends[0].arguments[0], 1);
    EXPECT_TRUE(world.CallsTo("draw_rectangle").empty());
    EXPECT_EQ(VarOf(orange, slot::colorMerge), 0.5);
    SetVar(orange, slot::draw, 1);
    SetVar(orange, slot::grow, 2);
    SetVar(orange, slot::spawnGrow, 0);
    ksl_Object_obj_orange_multi_Draw_0(orange, orange);
    // The log is not cleared between the two draws, but the first one drew no rectangle, so both
    // of these come from the second.
    const auto squares = world.CallsTo("draw_rectangle");
    ASSERT_EQ(squares.size(), 2u);
    // The outer square has half-size 30 + 2 for grow, so 600 - 32 = 568 to 632. The inner one has
    // half-size 20, from 580 to 620.
    EXPECT_EQ(squares[0].arguments, (std::vector<double>{568, 368, 632, 432, 0}));
    EXPECT_EQ(squares[1].arguments, (std::vector<double>{580, 380, 620, 420, 0}));
    EXPECT_EQ(VarOf(orange, slot::colorMerge), 0.505);
}

}  // namespace
