// The growing lethal circles and the seekers: their growth, following and view limits, the head's
// pull or death, the hard body's tests by distance, the tick ring, and the shrink at the end.
#include <gtest/gtest.h>

#include <cmath>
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

constexpr GameScriptEntry kDeath = ksl_Script_player_death;
constexpr GameScriptEntry kPop = ksl_Script_hardbody_popcollision;

const std::vector<int32_t> kGrowing = {obj::obj_lethal_circle, oa::obj_lethal_circle_304, oa::obj_lethal_circle_avg};
const std::vector<int32_t> kSeekers = {oa::obj_lethal_circle_seeker, oa::obj_lethal_seeker_slow,
                                       oa::obj_lethal_circle_seeker_line};

Room Growing(int speed = 120, int width = 1920, int height = 1080)
{
    return {.name = "room_lethal_circle", .width = width, .height = height, .speed = speed, .objects = kGrowing};
}
Room Seeking(int speed = 120) { return {.name = "room_stareatthecircle", .speed = speed, .objects = kSeekers}; }

// Growth from 0 by 3: 192 reached exactly in 64 steps; 304 passes to 306 in its 102nd step and is
// set back to 304 in the next. The ticks follow the radius (8 inside, 4 outside).
TEST(GrowingCircles, GrowBy3ToTheirFullRadius)
{
    const struct {
        int32_t object;
        int stepsToFull;
        double full;
        double overshoot;
    } rows[] = {{obj::obj_lethal_circle, 64, 192, 192}, {oa::obj_lethal_circle_avg, 64, 192, 192}, {oa::obj_lethal_circle_304, 102, 304, 306}};
    for (const auto& row : rows) {
        ObstacleWorld world(Growing());
        world.Body(obj::obj_player, 960, 540);
        world.Body(obj::obj_gelShape_2, 960, 560);
        CInstance* circle = world.Make(row.object, 100, 100);
        EXPECT_EQ(Var(circle, slot::rad), 0.0);
        EXPECT_EQ(Var(circle, slot::length_start), -4.0);
        EXPECT_EQ(Var(circle, slot::length_end), 8.0);
        EXPECT_EQ(Alarm(circle, 0), 1.0);
        EXPECT_DOUBLE_EQ(Var(circle, slot::rad_shrink), row.full == 304 ? 304.0 / 480 : 0.4);
        world.Frames(row.stepsToFull - 1);
        EXPECT_EQ(Var(circle, slot::rad), 3.0 * (row.stepsToFull - 1)) << row.object;
        world.Frame();
        EXPECT_EQ(Var(circle, slot::rad), row.overshoot) << row.object;
        world.Frame();
        EXPECT_EQ(Var(circle, slot::rad), row.full) << row.object;
        EXPECT_EQ(Var(circle, slot::length_start), row.full - 8);
        EXPECT_EQ(Var(circle, slot::length_end), row.full + 4);
        EXPECT_EQ(Var(circle, slot::active), 1.0);
    }
}

// The circle waits for its alarm (no move, no test, no ticks), then sits on the head; the tick
// ring turns 0.1 a step only while it follows.
TEST(GrowingCircles, WaitForTheAlarmThenFollowTheHead)
{
    ObstacleWorld world(Growing());
    CInstance* head = world.Body(obj::obj_player, 700, 500);
    world.Body(obj::obj_gelShape_2, 1000, 500);   // far from the head: nothing touches
    CInstance* circle = world.Make(obj::obj_lethal_circle, 100, 100);
    Event(ksl_Object_obj_lethal_circle_Step_0, circle);
    EXPECT_EQ(BuiltinOf(circle, var::x), 100.0) << "a step before the alarm does not move";
    EXPECT_EQ(Var(circle, slot::rot), 0.0);
    EXPECT_EQ(Var(circle, slot::rad), 3.0) << "but grows";
    world.Frame();
    EXPECT_EQ(Var(circle, slot::ID), double(obj::obj_player));
    EXPECT_EQ(BuiltinOf(circle, var::x), 700.0);
    EXPECT_EQ(BuiltinOf(circle, var::y), 500.0);
    EXPECT_NEAR(Var(circle, slot::rot), 0.1, 1e-12);
    Place(head, 800, 520);
    world.Frames(10);
    EXPECT_EQ(BuiltinOf(circle, var::x), 800.0);
    EXPECT_EQ(BuiltinOf(circle, var::y), 520.0);
    EXPECT_NEAR(Var(circle, slot::rot), 1.1, 1e-9);
    SetVar(circle, slot::rot, 359.95);
    world.Frame();
    EXPECT_NEAR(Var(circle, slot::rot), 0.05, 1e-9) << "wraps back by 360 above 360";
}

// Near a corner the view limits keep the centre off the head: a head farther than 192 is pulled
// straight towards the centre to 0.1 inside; exactly 192 is left alone. The 304 twin kills
// instead, every step the head stays out.
TEST(GrowingCircles, HeadBeyondTheFullRadiusIsPulledBackOrKilled)
{
    {
        ObstacleWorld world(Growing());
        CInstance* head = world.Body(obj::obj_player, 0, 540);
        CInstance* circle = world.Make(obj::obj_lethal_circle, 0, 0);
        world.Frames(70);
        EXPECT_EQ(BuiltinOf(circle, var::x), 192.0);
        EXPECT_EQ(BuiltinOf(head, var::x), 0.0) << "exactly rad_max away: not pulled";
        Place(head, 2, 2);
        world.Frame();
        const double cx = BuiltinOf(circle, var::x);
        const double cy = BuiltinOf(circle, var::y);
        EXPECT_EQ(cx, 192.0);
        EXPECT_EQ(cy, 192.0);
        const double before = std::hypot(2 - cx, 2 - cy);
        EXPECT_NEAR(Var(circle, slot::dist), before, 1e-4);   // point_distance is single precision
        EXPECT_NEAR(std::hypot(BuiltinOf(head, var::x) - cx, BuiltinOf(head, var::y) - cy), 191.9, 1e-4);
        EXPECT_NEAR(BuiltinOf(head, var::x), BuiltinOf(head, var::y), 1e-9) << "straight towards the centre";
        EXPECT_EQ(world.CallsOf(kDeath), 0);
    }
    {
        ObstacleWorld world(Growing());
        CInstance* head = world.Body(obj::obj_player, 960, 540);
        CInstance* circle = world.Make(oa::obj_lethal_circle_304, 0, 0);
        world.Frames(110);
        Place(head, 0, 540);
        world.ClearCalls();
        world.Frames(2);
        EXPECT_EQ(BuiltinOf(circle, var::x), 304.0);
        EXPECT_EQ(world.CallsOf(kDeath), 0) << "exactly 304 away";
        Place(head, 0, 0);
        world.ClearCalls();
        world.Frames(3);
        EXPECT_EQ(world.CallsOf(kDeath), 3);
        EXPECT_EQ(BuiltinOf(head, var::x), 0.0) << "not pulled";
        EXPECT_EQ(Var(circle, slot::player), double(obj::obj_player));
    }
}

// A circle wider than the view: the later limits win, x at the right limit and y at rad.
TEST(GrowingCircles, WiderThanTheViewEndsAtTheRightLimitAndRadDown)
{
    ObstacleWorld world(Growing(120, 300, 300));
    world.Body(obj::obj_player, 150, 150);
    CInstance* circle = world.Make(obj::obj_lethal_circle, 0, 0);
    world.Frames(70);
    EXPECT_EQ(BuiltinOf(circle, var::x), 300.0 - 192.0);
    EXPECT_EQ(BuiltinOf(circle, var::y), 192.0);
}

// The average circle sits midway, and each body dies or is popped beyond 192 + grow, in every step
// it stays there; with no hard body it measures 1,000,000 to it and grow becomes 156220; with a
// hard body but no head it stands where it is.
TEST(GrowingCircles, AverageCircleFollowsTheMidpointAndWidensWithTheBodiesApart)
{
    ObstacleWorld world(Growing());
    CInstance* head = world.Body(obj::obj_player, 900, 500);
    CInstance* hard = world.Body(obj::obj_gelShape_2, 1000, 500);
    CInstance* circle = world.Make(oa::obj_lethal_circle_avg, 0, 0);
    world.Frames(70);
    EXPECT_EQ(BuiltinOf(circle, var::x), 950.0);
    EXPECT_EQ(BuiltinOf(circle, var::y), 500.0);
    // The nearer body is the head (a tie keeps it), so the hard body is measured (here a body has
    // no sprite, so its box is its position).
    EXPECT_EQ(Var(circle, slot::dist), 50.0);
    EXPECT_NEAR(Var(circle, slot::grow), Var(circle, slot::dist) / 6.4 - 30.0, 1e-12);
    EXPECT_EQ(world.CallsOf(kDeath) + world.CallsOf(kPop), 0);
    // Apart by 600: each is 300 from the centre, beyond 192 + grow (grow from about 296: 16).
    Place(head, 650, 500);
    Place(hard, 1250, 500);
    world.ClearCalls();
    world.Frames(3);
    EXPECT_EQ(world.CallsOf(kDeath), 3);
    EXPECT_EQ(world.CallsOf(kPop), 3);

    Game_Call(hard, hard, game_function::instance_destroy);
    world.Frame();
    EXPECT_EQ(Var(circle, slot::dist), 1000000.0);
    EXPECT_EQ(Var(circle, slot::grow), 156220.0);
    const double x = BuiltinOf(circle, var::x);
    Place(head, 100, 100);
    world.ClearCalls();
    world.Frames(2);
    EXPECT_EQ(BuiltinOf(circle, var::x), x) << "no midpoint without a hard body";
    EXPECT_EQ(world.CallsOf(kDeath), 0);
}

TEST(GrowingCircles, AverageCircleWithAHardBodyButNoHeadStandsStill)
{
    ObstacleWorld world(Growing());
    world.Body(obj::obj_gelShape_2, 1000, 500);
    CInstance* circle = world.Make(oa::obj_lethal_circle_avg, 400, 300);
    world.Frames(70);   // its alarm jumped onto the missing head's 0, 0 and the view limits moved it to rad
    const double x = BuiltinOf(circle, var::x), y = BuiltinOf(circle, var::y), rot = Var(circle, slot::rot);
    EXPECT_EQ(x, 192.0);
    world.Frames(10);
    EXPECT_EQ(BuiltinOf(circle, var::x), x);
    EXPECT_EQ(BuiltinOf(circle, var::y), y);
    EXPECT_NEAR(Var(circle, slot::rot) - rot, 1.0, 1e-9) << "its ticks still turn while a hard body exists";
}

// At "complete" the outline shrinks by rad_shrink a step inside ticks that keep their radii, and
// the circle goes in the first step below 0; one made at "complete" goes in its first step.
TEST(GrowingCircles, ShrinkAwayAtComplete)
{
    for (int speed : {60, 120}) {
        ObstacleWorld world(Growing(speed));
        world.Body(obj::obj_player, 900, 500);
        CInstance* circle = world.Make(obj::obj_lethal_circle, 0, 0);
        world.Frames(70);
        SetGameState("complete");
        const int steps = speed * 4;
        world.Frames(steps - 1);
        ASSERT_EQ(world.enemies.CountOf(obj::obj_lethal_circle), 1);
        EXPECT_NEAR(Var(circle, slot::rad), 192.0 / steps, 1e-9);
        EXPECT_EQ(Var(circle, slot::length_start), 184.0);
        EXPECT_EQ(Var(circle, slot::length_end), 196.0);
        world.Frames(2);
        EXPECT_EQ(world.enemies.CountOf(obj::obj_lethal_circle), 0) << speed;
    }
    ObstacleWorld world(Growing());
    SetGameState("complete");
    world.Make(oa::obj_lethal_circle_304, 0, 0);
    world.Frame();
    EXPECT_EQ(world.enemies.CountOf(oa::obj_lethal_circle_304), 0);
}

// A seeker grows from 64 by 1.5 for 86 steps, is set to 192 and becomes active in the 87th; its
// ticks stay at 186 to 195 and turn only while it is active.
TEST(Seekers, GrowThenBecomeActive)
{
    for (int32_t object : kSeekers) {
        ObstacleWorld world(Seeking());
        CInstance* seeker = world.Make(object, 640, 360);
        EXPECT_EQ(Var(seeker, slot::rad), 64.0);
        EXPECT_EQ(Var(seeker, slot::alpha), 1.0);
        EXPECT_DOUBLE_EQ(Var(seeker, slot::rad_shrink), 0.4);
        world.Frames(86);
        EXPECT_EQ(Var(seeker, slot::rad), 193.0) << object;
        EXPECT_EQ(Var(seeker, slot::active), 0.0);
        world.Frame();
        EXPECT_EQ(Var(seeker, slot::rad), 192.0);
        EXPECT_EQ(Var(seeker, slot::active), 1.0);
        if (object == oa::obj_lethal_circle_seeker_line) continue;
        EXPECT_EQ(Var(seeker, slot::rot), 0.0) << "no turn while growing";
        EXPECT_EQ(Var(seeker, slot::length_start), 186.0);
        EXPECT_EQ(Var(seeker, slot::length_end), 195.0);
        world.Frames(10);
        EXPECT_NEAR(Var(seeker, slot::rot), 1.0, 1e-9);
    }
}

// The head's test runs from the first step, from its position against the previous step's radius.
TEST(Seekers, HeadOutsideIsHurtFromTheFirstStep)
{
    for (const auto& [distance, calls] : {std::pair{64.5, 1}, std::pair{64.0, 0}, std::pair{63.5, 0}}) {
        ObstacleWorld world(Seeking());
        world.Body(obj::obj_player, 640 + distance, 360);
        world.Make(oa::obj_lethal_circle_seeker, 640, 360);
        world.Frame();
        EXPECT_EQ(world.CallsOf(kDeath), calls) << distance;
    }
}

// Active, a seeker chases the hard body at a speed rising by 1 / room_speed a step to its cap.
TEST(Seekers, ChaseTheHardBodyUpToTheirCap)
{
    for (const auto& [object, cap] : {std::pair{oa::obj_lethal_circle_seeker, 3.0}, std::pair{oa::obj_lethal_seeker_slow, 1.5}}) {
        ObstacleWorld world(Seeking());
        world.Body(obj::obj_gelShape_2, 1800, 360);
        CInstance* seeker = world.Make(object, 640, 360);
        world.Frames(87);
        EXPECT_EQ(BuiltinOf(seeker, var::x), 640.0) << "still while growing";
        world.Frame();
        EXPECT_NEAR(Var(seeker, slot::move_speed), 1.0 + 1.0 / 120, 1e-12);
        EXPECT_NEAR(BuiltinOf(seeker, var::x), 640.0 + 1.0 + 1.0 / 120, 1e-4);
        world.Frames(400);
        EXPECT_EQ(Var(seeker, slot::move_speed), cap);
        EXPECT_EQ(BuiltinOf(seeker, var::y), 360.0);
    }
}

// With no hard body an active seeker stands still, and the spoke seeker aims nowhere new: no
// error, no chase.
TEST(Seekers, WithNoHardBodyTheyDoNotChase)
{
    for (int32_t object : kSeekers) {
        ObstacleWorld world(Seeking());
        CInstance* seeker = world.Make(object, 640, 360);
        world.Frames(100);
        EXPECT_EQ(Var(seeker, slot::active), 1.0);
        EXPECT_EQ(BuiltinOf(seeker, var::x), 640.0);
        EXPECT_EQ(BuiltinOf(seeker, var::speed), 0.0);
    }
    ObstacleWorld world(Seeking());
    CInstance* line = world.Make(oa::obj_lethal_circle_seeker_line, 640, 360);
    EXPECT_EQ(Var(line, slot::dir), 0.0) << "a start value before any aim";
    CInstance* hard = world.Body(obj::obj_gelShape_2, 640, 900);
    world.Frame();
    EXPECT_NEAR(Var(line, slot::dir), 270.0, 1e-9);
    Game_Call(hard, hard, game_function::instance_destroy);
    world.Frames(3);
    EXPECT_NEAR(Var(line, slot::dir), 270.0, 1e-9) << "kept without a hard body";
}

// From full size the radius reaches 0 after room_speed × 4 steps; the seeker goes in the first
// step below 0, the slow seeker stays at 0.
TEST(Seekers, ShrinkAtCompleteAndGoOrStay)
{
    for (int32_t object : {oa::obj_lethal_circle_seeker, oa::obj_lethal_seeker_slow}) {
        ObstacleWorld world(Seeking());
        CInstance* seeker = world.Make(object, 640, 360);
        world.Frames(90);
        SetGameState("complete");
        world.Frames(479);
        EXPECT_NEAR(Var(seeker, slot::rad), 0.4, 1e-9);
        EXPECT_EQ(Var(seeker, slot::move_speed), 0.0);
        world.Frames(2);
        if (object == oa::obj_lethal_seeker_slow) {
            ASSERT_EQ(world.enemies.CountOf(object), 1);
            EXPECT_EQ(Var(seeker, slot::rad), 0.0);
            world.Frames(5);
            EXPECT_EQ(Var(seeker, slot::rad), 0.0);
        } else {
            EXPECT_EQ(world.enemies.CountOf(object), 0);
        }
    }
}

// Drawn only once active (the blend mode is set every frame): 120 pieces of outline and 30 ticks
// of width 2 from 184 to 196. The spoke seeker draws no ticks and, with no hard body, no spoke.
TEST(LethalCircleDrawing, OutlineTicksAndSpoke)
{
    const std::vector<std::string> names = {"draw_line_width", "draw_set_blend_mode", "draw_set_alpha", "draw_set_colour"};
    {
        ObstacleWorld world(Growing());
        world.Body(obj::obj_player, 900, 500);
        CInstance* circle = world.Make(obj::obj_lethal_circle, 0, 0);
        BuiltinSpy draws(names);
        Event(ksl_Object_obj_lethal_circle_Draw_0, circle);
        EXPECT_EQ(draws.CallsTo("draw_set_blend_mode").size(), 1u);
        EXPECT_TRUE(draws.CallsTo("draw_line_width").empty()) << "not drawn before its alarm";
        world.Frames(70);
        draws.calls.clear();
        Event(ksl_Object_obj_lethal_circle_Draw_0, circle);
        const std::vector<BuiltinCall> lines = draws.CallsTo("draw_line_width");
        ASSERT_EQ(lines.size(), 150u);
        const BuiltinCall tick = lines[120];
        EXPECT_EQ(tick.arguments[4], 2.0);
        EXPECT_NEAR(std::hypot(tick.arguments[0] - 900, tick.arguments[1] - 500), 184.0, 1e-4);   // lengthdir in single precision
        EXPECT_NEAR(std::hypot(tick.arguments[2] - 900, tick.arguments[3] - 500), 196.0, 1e-4);
        EXPECT_EQ(draws.CallsTo("draw_set_alpha").front().arguments, std::vector<double>{1});
    }
    {
        ObstacleWorld world(Seeking());
        CInstance* line = world.Make(oa::obj_lethal_circle_seeker_line, 640, 360);
        BuiltinSpy draws(names);
        Event(ksl_Object_obj_lethal_circle_seeker_line_Draw_0, line);
        EXPECT_EQ(draws.CallsTo("draw_line_width").size(), 120u) << "the outline, no ticks, no spoke";
        world.Body(obj::obj_gelShape_2, 640, 0);
        draws.calls.clear();
        Event(ksl_Object_obj_lethal_circle_seeker_line_Draw_0, line);
        const std::vector<BuiltinCall> lines = draws.CallsTo("draw_line_width");
        ASSERT_EQ(lines.size(), 121u);
        EXPECT_EQ(lines.back().arguments[0], 640.0);
        EXPECT_EQ(lines.back().arguments[1], 360.0);
        EXPECT_NEAR(lines.back().arguments[2], 640.0, 1e-4);
        EXPECT_NEAR(lines.back().arguments[3], 360.0 - 128.0, 1e-4) << "twice the radius towards the hard body";
        EXPECT_EQ(lines.back().arguments[4], 3.0);
        EXPECT_NEAR(Var(line, slot::dir), 90.0, 1e-9);
    }
}

}  // namespace
