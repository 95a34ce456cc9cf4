// obj_turtle_multi in a playing room: its count in the level, its grid and speed, the body it aims
// at, the head's scoring, the frozen panic, the pooled rings, the wall it stands in for, the
// bounds of its edge check, and its contacts with the player's bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_assets.h"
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
using world_kit::Element;


// Runs just this handler, not a whole frame, with the turtle as both self and other because a Step
// event has no second instance.
void Step(CInstance* turtle) { ksl_Object_obj_turtle_multi_Step_0(turtle, turtle); }

TEST(LayeredTurtle, CountsInTheLevelOutsideTheRoosterRoomAndSetsUpItsGrid)
{
    for (const char* room : {"room_art", "rooster"}) {
        SCOPED_TRACE(room);
        // Neither 1000 nor 700 is a multiple of 32, so the grid size checked below shows the
        // rounding up: 31.25 becomes 32 columns and 21.875 becomes 22 rows.
        TurtleWorld world(60, 1000, 700, room);
        // An arbitrary starting total; it must still be 5 after the turtle has been made and
        // destroyed.
        Cell_Set(Global_Cell(global::totalEnemies), 5.0);
        Cell_Set(Global_Cell(global::numParticlePaint), 2.0);
        const bool rooster = std::string(room) == "rooster";
        CInstance* turtle = nullptr;
        // The recording has to surround the creation, since the burst is fired while the turtle is
        // being made.
        const auto bursts = world_kit::ScriptArgumentsDuring(ksl_Script_particle_burst, [&] { turtle = world.Make(obj::obj_turtle_multi, 100, 200); });
        EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), rooster ? 0 : 1);
        EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 0);
        EXPECT_EQ(VarOf(turtle, slot::grow), 32);
        EXPECT_EQ(VarOf(turtle, slot::shrinkSize), 0.4);
        EXPECT_EQ(VarOf(turtle, slot::max_grid), 12);
        EXPECT_EQ(VarOf(turtle, slot::grid_size), 32);
        EXPECT_EQ(VarOf(turtle, slot::grid_width), 32);
        EXPECT_EQ(VarOf(turtle, slot::grid_height), 22);
        EXPECT_EQ(VarOf(turtle, slot::draw), 1);
        // Either sign is accepted; only the size of the turn is fixed.
        EXPECT_EQ(std::abs(VarOf(turtle, slot::inner_shape_rot_var)), 0.005);
        // The border of a 4 x 4 block, row by row: the whole top row, the two ends of each middle
        // row, then the whole bottom row. The order matters, as each offset is compared by its
        // index.
        const double xs[] = {0, 1, 2, 3, 0, 3, 0, 3, 0, 1, 2, 3};
        const double ys[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3};
        for (int n = 0; n < 12; ++n) {
            EXPECT_EQ(Element(turtle, slot::grid_x_mod, n), xs[n]);
            EXPECT_EQ(Element(turtle, slot::grid_y_mod, n), ys[n]);
        }
        const auto flashes = world.Instances(obj::obj_flashWall);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0]->x, 164);
        EXPECT_EQ(VarOf(flashes[0], slot::size), 64);
        ASSERT_EQ(bursts.size(), 1u);
        // The burst starts at the middle of the 128-pixel shell: 100 + 64 and 200 + 64.
        EXPECT_EQ(bursts[0], (std::vector<double>{164, 264, 64, 8, Global_Real(global::first_colour + 5)}));
        Command_DestroyInstance(turtle);
        // Destruction takes back only what creation counted: 1 falls to 0 elsewhere, and in the
        // rooster room the count stays at 0 rather than going to -1.
        EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), 0);
        EXPECT_EQ(Global_Real(global::totalEnemies), 5);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(LayeredTurtle, RunsAtTwiceItsSpeedBelow120StepsASecond)
{
    for (int speed : {60, 120}) {
        TurtleWorld world(speed);
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 500, 300);
        SetVar(turtle, slot::moveSpeed, 0.2);
        SetVar(turtle, slot::mode, 3);
        Step(turtle);
        // The built-in speed is held as a float, so the wanted 0.4 or 0.2 must be rounded the same
        // way or the exact comparison would fail.
        EXPECT_EQ(BuiltinOf(turtle, var::speed), float(speed == 60 ? 0.4 : 0.2)) << speed;
    }
}

TEST(LayeredTurtle, AimsAtTheNearerBody)
{
    struct Case {
        // Both are written as the turtle's right side, 400 + 128, plus a gap. Gaps of 500 and 300
        // make the second body nearer and give 163; equal gaps of 300 give 161, so a tie goes to
        // the head.
        double headX, hardX;
        double player;
    };
    for (const Case& c : {Case{400 + 128 + 500, 400 + 128 + 300, 163}, Case{400 + 128 + 300, 400 + 128 + 300, 161}}) {
        TurtleWorld world;
        CInstance* turtle = world.Make(obj::obj_turtle_multi, 400, 300, turtle_asset::spr_turtle);
        world.Make(obj::obj_player, c.headX, 350, 0);
        world.Make(obj::obj_gelShape_2, c.hardX, 350, 0);
        Step(turtle);
        EXPECT_EQ(VarOf(turtle, slot::player), c.player);
    }
}

TEST(LayeredTurtle, TheHeadScoresAQuarterFromWithin28Pixels)
{
    struct Case {
        // The shell's left side is at 400, so the head's x is 20 pixels short of it in the first
        // case and 30 in the second, on either side of the limit of 28.
        double headX;
        bool scored;
    };
    for (const Case& c : {Case{380, true}, Case{370, false}}) {
        SCOPED_TRACE(c.headX);
        TurtleWorld world;
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 400, 300);
        world.Make(obj::obj_player, c.headX, 332, 0);
        world.Make(obj::obj_body, 410, 310, 0);   // a segment inside quarter 0 counts for nothing
        const auto bursts = world_kit::ScriptArgumentsDuring(ksl_Script_particle_burst, [&] { Step(turtle); });
        EXPECT_EQ(Element(turtle, slot::shellScored, 0), c.scored ? 1 : 0);
        for (int q = 1; q < 4; ++q) EXPECT_EQ(Element(turtle, slot::shellScored, q), 0);
        // Without a score there is no burst, and the checks on the note and the particles below do
        // not apply.
        if (!c.scored) {
            EXPECT_TRUE(bursts.empty());
            continue;
        }
        ASSERT_EQ(bursts.size(), 1u);
        // Quarter 0 covers 400 to 464 by 300 to 364, so its centre is (432, 332) and its half side
        // 32, which is also the note's size below.
        EXPECT_EQ(bursts[0], (std::vector<double>{432, 332, 32, 12, Global_Real(global::first_colour + 5)}));
        const auto notes = world.Instances(obj::obj_growing_note);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(VarOf(notes[0], slot::size), 32);
        EXPECT_EQ(VarOf(notes[0], slot::alpha), 1);
        EXPECT_EQ(VarOf(notes[0], slot::color), Global_Real(global::first_colour + 6));
        EXPECT_EQ(world.CountOf(obj::obj_bulletWall), 1);
        // Matches the fourth number of the burst above.
        EXPECT_EQ(world.CountOf(obj::obj_wallParticles), 12);
    }
}

TEST(LayeredTurtle, ThePanicFreezesItUntilTheAlarmStartsTheFrenzy)
{
    TurtleWorld world;
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 400, 300);
    // The global Element makes an array index. It needs the leading colons because the using
    // declaration above brings in world_kit's Element, which reads an array entry instead.
    for (int q = 0; q < 4; ++q) Cell_SetElement(Self_Cell(turtle, slot::shellScored), ::Element(q), 1.0);
    SetVar(turtle, slot::moveSpeed, 0.2);
    // This step finds all four quarters scored and starts the panic: the speed of 0.2 is dropped
    // to 0 and alarm 0 is set to 90.
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::panic), 1);
    EXPECT_EQ(VarOf(turtle, slot::mode), 5);
    EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 0);
    EXPECT_EQ(BuiltinOf(turtle, var::alarm, ::Element(0)), 90);
    // A second step while frozen must not set the turtle moving again.
    Step(turtle);
    EXPECT_EQ(BuiltinOf(turtle, var::speed), 0);
    // A value other than 0, so that the alarm's reset of the counter can be seen.
    SetVar(turtle, slot::counter, 40);
    // The alarm event is called directly instead of running 90 steps.
    ksl_Object_obj_turtle_multi_Alarm_0(turtle, turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 2);
    EXPECT_EQ(VarOf(turtle, slot::counter), 0);
    EXPECT_EQ(BuiltinOf(turtle, var::image_speed), float(0.08));
    // A panicking turtle leaves a bounce for the frenzy after one second.
    SetVar(turtle, slot::mode, 3);
    // Starting at 59 holds the limit to a single step: the first step still keeps mode 3 and the
    // second goes over to mode 2.
    SetVar(turtle, slot::counter, 59);
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 3);
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 2);
}

TEST(LayeredTurtle, RingsGoIntoThePoolOutsideTheRoosterRoom)
{
    for (const char* room : {"room_art", "rooster"}) {
        SCOPED_TRACE(room);
        const bool rooster = std::string(room) == "rooster";
        TurtleWorld world(60, 1280, 720, room);
        // Laid out in both rooms, so the missing grid check in the rooster room comes from the
        // room and not from a missing grid.
        world.WallGrid();
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 400, 300);
        // The frenzy's ring at counter 61.
        SetVar(turtle, slot::mode, 2);
        SetVar(turtle, slot::panic, 1);
        SetVar(turtle, slot::wallsDestroyed, 4);
        SetVar(turtle, slot::counter, 60);
        std::vector<GameScriptCall> calls;
        // The recorder keeps a pointer to the local vector, so it is detached with nullptr after
        // each step, before the calls are read.
        GameScriptCalls_Record(&calls);
        Step(turtle);
        GameScriptCalls_Record(nullptr);
        std::vector<std::vector<double>> pooled;
        int gridChecks = 0;
        for (const GameScriptCall& call : calls) {
            if (call.script == ksl_Script_turtle_wall_collision_controller) ++gridChecks;
            if (call.script != ksl_Script_projectile_spawn_small) continue;
            pooled.push_back({});
            for (const HeldValue& argument : call.arguments) pooled.back().push_back(argument.Real());
        }
        EXPECT_EQ(gridChecks, rooster ? 0 : 1);
        if (rooster) {
            EXPECT_TRUE(pooled.empty());
            // The rooster room makes real projectile instances and never calls the pool script, so
            // here the shots are counted as objects.
            EXPECT_EQ(world.CountOf(obj::obj_smallProjectile), 6);
        } else {
            // Six shots from the shell's centre, 400 + 64 and 300 + 64, one every 60 degrees.
            // Their order is part of the check.
            EXPECT_EQ(pooled, (std::vector<std::vector<double>>{{464, 364, 0.3, 0},
                                                                {464, 364, 0.3, 60},
                                                                {464, 364, 0.3, 120},
                                                                {464, 364, 0.3, 180},
                                                                {464, 364, 0.3, 240},
                                                                {464, 364, 0.3, 300}}));
            EXPECT_EQ(world.CountOf(obj::obj_smallProjectile), 0);
        }
        // The charge's volley: a shot cue before each shot.
        SetVar(turtle, slot::mode, 1);
        SetVar(turtle, slot::growth, 0);
        // One step short of the volley, which the next step fires at 120.
        SetVar(turtle, slot::counter, 119);
        GameScriptCalls_Record(&calls);
        // Drops the ring's calls, so that only the volley's are put in order below.
        calls.clear();
        Step(turtle);
        GameScriptCalls_Record(nullptr);
        // Cues and shots go into one list because their interleaving is what is tested; separate
        // counts would also accept six cues followed by six shots.
        std::vector<std::string> order;
        for (const GameScriptCall& call : calls) {
            if (call.script == ksl_Script_enemy_particle_shotcue) order.push_back("cue");
            if (call.script == ksl_Script_projectile_spawn_small)
                order.push_back("shot " + std::to_string(int(call.arguments[3].Real())) + " at " +
                                std::to_string(call.arguments[2].Real()));
        }
        if (rooster) {
            EXPECT_EQ(order, std::vector<std::string>(6, "cue"));
            // The six shots of the ring are still there, and the volley adds six more.
            EXPECT_EQ(world.CountOf(obj::obj_smallProjectile), 12);
        } else {
            std::vector<std::string> expected;
            for (int n = 0; n < 6; ++n) {
                expected.push_back("cue");
                // to_string writes a double with six decimals, hence 0.500000 for a speed of 0.5.
                expected.push_back("shot " + std::to_string(n * 60) + " at 0.500000");
            }
            EXPECT_EQ(order, expected);
        }
        EXPECT_NEAR(VarOf(turtle, slot::growth), 0.2666 - 8, 1e-9);   // below 0: no decay
    }
}

TEST(LayeredTurtle, ATurtleStandingInForAWallReportsItOnceWhenDestroyed)
{
    // Serves both as the flag and as the number of reports wanted: 0 gives none, 1 gives exactly
    // one.
    for (double standIn : {0.0, 1.0}) {
        TurtleWorld world;
        CInstance* walls = world.WallGrid();
        world.AddWall({600, 600, 33, 2}, {{18, 18}});
        SetVar(walls, slot::active_walls, 5);
        // All sixteen groups get the same values, so the result does not hang on which of them is
        // looked up.
        for (int group = 0; group < 16; ++group) {
            Cell_SetElement(Self_Cell(walls, slot::group_num), ::Element(group), 3.0);
            Cell_SetElement(Self_Cell(walls, slot::group_sub), ::Element(group), -1.0);
        }
        CInstance* turtle = world.Make(obj::obj_turtle_multi, 400, 300, turtle_asset::spr_turtle);
        SetVar(turtle, slot::turtle_wall, standIn);
        SetVar(turtle, slot::spawn_spot, 0);
        // The turtle is destroyed inside the recorded call, because the report is sent during its
        // destruction.
        const auto reports = world_kit::ScriptArgumentsDuring(ksl_Script_enemy_wall_destroy_logic, [&] { Command_DestroyInstance(turtle); });
        EXPECT_EQ(reports.size(), size_t(standIn));
    }
}

TEST(LayeredTurtle, ItBouncesAtViewZeroUnlessTheViewFollowsThePlayerCamera)
{
    // With the view moved to x 100, a turtle at 50 is outside it and bounces. With view object 168
    // the left bound is 0 instead, so 50 is inside and only -1 bounces. The speed is read only for
    // cases that bounce.
    struct Case {
        double viewObject;
        double x;
        bool bounces;
        double panic;
        double speed;
    };
    // View 0 is the room's 1280 x 720 from (0, 0) in this world; move it to start at x 100.
    for (const Case& c : {Case{-1, 50, true, 0, 0.3}, Case{-1, 50, true, 1, 1}, Case{168, 50, false, 0, 0},
                          Case{168, -1, true, 0, 0.3}}) {
        SCOPED_TRACE(::testing::Message() << "view object " << c.viewObject << " x " << c.x);
        TurtleWorld world;
        CInstance* turtle = world.Make(obj::obj_turtle_multi, c.x, 300, turtle_asset::spr_turtle);
        SetBuiltin(turtle, var::view_xview, 100, ::Element(0));
        SetBuiltin(turtle, var::view_object, c.viewObject, ::Element(0));
        SetVar(turtle, slot::panic, c.panic);
        Step(turtle);
        EXPECT_EQ(VarOf(turtle, slot::mode), c.bounces ? 3 : 0);
        if (c.bounces) {
            // Direction 0 points right, back from the left edge that was crossed.
            EXPECT_EQ(BuiltinOf(turtle, var::direction), 0);
            EXPECT_EQ(VarOf(turtle, slot::moveSpeed), c.speed);
        }
        // Checked without a bounce too, since the bound is set whether or not the turtle is beyond
        // it.
        EXPECT_EQ(VarOf(turtle, slot::x_min), c.viewObject == 168 ? 0 : 100);
    }
}

TEST(LayeredTurtle, TheHeadIsHurtOnlyInTheInnerSquareAndTheSecondBodyBreaksThroughTheMiddle)
{
    struct Case {
        double x, y;   // the head's corner; the turtle at (100, 200); the head's box covers 16 x 16 pixels
        // Wanted calls of the death script. A head at x 122 ends at 122 + 16 = 138, short of
        // 138.4, while one at 123 ends at 139 and is hurt. On the far side 189 is still below
        // 189.6 and 190 is past it.
        int deaths;
    };
    // The inner rectangle runs from (138.4, 238.4) to (189.6, 289.6).
    for (const Case& c : {Case{122, 222, 0}, Case{123, 224, 1}, Case{189, 289, 1}, Case{190, 290, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        TurtleWorld world;
        CInstance* head = world.Make(obj::obj_player, c.x, c.y, 0);
        // Kept far from the turtle, so that it plays no part in the head's contact; the head only
        // refers to it by id.
        CInstance* second = world.Make(obj::obj_player2, -300, -300, 0);
        SetVar(head, slot::player2, second->id);
        // With these at 0 the head's position alone decides whether it is hurt.
        for (int32_t cleared : {slot::stun, slot::player2_powerup, slot::invulnerability}) SetVar(head, cleared, 0);
    SetVar(head, slot::life, 3);
        Cell_Set(Self_Cell(second, slot::state), "free");
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 100, 200);
        SetVar(turtle, slot::wallsDestroyed, 4);
        // Not an object the event would store, so the 161 checked below must have been written by
        // the event, and it is wanted even when the head is not hurt.
        SetVar(turtle, slot::player, -4);
        const auto deaths =
            world_kit::ScriptArgumentsDuring(ksl_Script_player_death, [&] { ksl_Object_obj_turtle_multi_Collision_161(turtle, head); });
        EXPECT_EQ(int(deaths.size()), c.deaths);
        EXPECT_EQ(VarOf(turtle, slot::player), 161);
    }
    // The second body is pushed by twice its speed while a quarter is unscored.
    TurtleWorld world;
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 100, 200);
    // One quarter short of four, so the shell still pushes the body out.
    SetVar(turtle, slot::wallsDestroyed, 3);
    CInstance* second = world.Make(obj::obj_player2, 81, 240, 0);
    SetVar(second, slot::moveSpeed, 4);
    ksl_Object_obj_turtle_multi_Collision_162(turtle, second);
    // The body stands at the turtle's left and is pushed further left by 2 x 4 pixels: 81 - 8 =
    // 73.
    EXPECT_EQ(second->x, 73);
    SetVar(turtle, slot::wallsDestroyed, 4);
    second->x = 133;
    // Writing x directly does not refresh the stored bounding box. Without this mark the contact
    // could be tested at the old place.
    second->bboxDirty = true;
    ksl_Object_obj_turtle_multi_Collision_162(turtle, second);
    // With all four quarters gone, the same contact destroys the turtle instead of pushing the
    // body.
    EXPECT_FALSE(turtle->IsLive());
}

}  // namespace
