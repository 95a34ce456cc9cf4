// The lethal boundary, the following circles, the straight and bouncing circles, the growing
// square, and the Draw fades of the circle family.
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

Room Movers(int speed = 120)
{
    return {.name = "room_insidetwocircles",
            .speed = speed,
            .objects = {oa::obj_lethal_boundary, oa::obj_circ_follows_soft, oa::obj_circ_follows_soft180,
                        oa::obj_obst_circ_straight, oa::obj_bouncing_circ, oa::obj_grow_square_topleft,
                        obj::obj_obstacle_parent}};
}

// Lethal from creation while invisible; a body beyond a corner fails two tests in one step; the
// margin is the tested body's own moveSpeed.
TEST(LethalBoundary, SidesAreLethalFromCreation)
{
    const struct {
        double x, y;
        int calls;
    } rows[] = {{960, 540, 0}, {288 + 4.5, 540, 0}, {288 + 4, 540, 0}, {288 + 3.5, 540, 1}, {1632 - 3.5, 540, 1},
                {960, 160 + 3.5, 1}, {960, 928 - 3.5, 1}, {100, 100, 2}, {1900, 1000, 2}};
    for (int32_t body : {int32_t(obj::obj_player), int32_t(obj::obj_gelShape_2)}) {
        ObstacleWorld one(Movers());
        CInstance* boundary = one.Make(oa::obj_lethal_boundary, 0, 0);
        EXPECT_EQ(Var(boundary, slot::x2), 1920.0 - 288);
        EXPECT_EQ(Var(boundary, slot::y2), 1080.0 - 152);
        EXPECT_DOUBLE_EQ(Var(boundary, slot::shrink_y), 0.45);
        CInstance* instance = one.Body(body, 960, 540);
        // With the head alone the box would close in every step (a missing hard body's x ranks
        // above every number): a hard body at x 0 keeps it full, and only the head's calls count.
        if (body == obj::obj_player) one.Body(obj::obj_gelShape_2, 0, 540);
        for (const auto& row : rows) {
            Place(instance, row.x, row.y);
            SetVar(instance, slot::moveSpeed, 4.0);   // a hit leaves the head at 2.5
            one.ClearCalls();
            Event(ksl_Object_obj_lethal_boundary_Step_0, boundary);
            EXPECT_EQ(one.CallsOf(body == obj::obj_player ? kDeath : kPop), row.calls) << body << " at " << row.x << "," << row.y;
            if (body == obj::obj_gelShape_2) {
                EXPECT_EQ(one.Hits().size(), size_t(row.calls));
            }
            EXPECT_LT(Var(boundary, slot::alpha), 0.5) << "still nearly invisible";
            EXPECT_EQ(Var(boundary, slot::moveSpeed), 4.0);
            EXPECT_EQ(Var(boundary, slot::player), double(obj::obj_gelShape_2)) << "the hard body's tests come last";
        }
    }
}

// Shrinks only while the head's x is strictly less than the hard body's; shrunk n steps it needs
// 2n growing steps and one snap. With no hard body it shrinks; with no head it stays full.
TEST(LethalBoundary, BreathesWithTheBodies)
{
    ObstacleWorld world(Movers());
    CInstance* head = world.Body(obj::obj_player, 900, 540);
    CInstance* hard = world.Body(obj::obj_gelShape_2, 1000, 540);
    CInstance* box = world.Make(oa::obj_lethal_boundary, 0, 0);
    world.Frames(10);
    EXPECT_NEAR(Var(box, slot::x1), 288 + 8.0, 1e-9);
    EXPECT_NEAR(Var(box, slot::y2), 928 - 4.5, 1e-9);
    Place(head, 1000 + 1e-11, 540);
    world.Frames(19);
    EXPECT_GT(Var(box, slot::x1), 288.0) << "still growing after 19 of 20 steps";
    world.Frame();
    EXPECT_NEAR(Var(box, slot::x1), 288.0, 1e-9);
    world.Frame();
    EXPECT_EQ(Var(box, slot::x1), 288.0) << "snapped";
    EXPECT_EQ(Var(box, slot::y1), 160.0);

    Game_Call(hard, hard, game_function::instance_destroy);
    world.Frames(3);
    EXPECT_NEAR(Var(box, slot::x1), 288 + 2.4, 1e-9) << "no hard body: shrinks";
    Game_Call(head, head, game_function::instance_destroy);
    world.Frames(10);
    EXPECT_EQ(Var(box, slot::x1), 288.0) << "neither: full";
}

// alpha: in by 0.01 a step; at "complete" 1 -> 0.98, then down 0.01 a step below 0.
TEST(LethalBoundary, FadesAndKeepsDrawnBoundOnItsEnd)
{
    ObstacleWorld world(Movers());
    CInstance* box = world.Make(oa::obj_lethal_boundary, 0, 0);
    world.Frames(100);
    EXPECT_NEAR(Var(box, slot::alpha), 1.0, 1e-9);
    world.Frame();
    SetGameState("complete");
    world.Frame();
    EXPECT_NEAR(Var(box, slot::alpha), 0.98, 1e-9);
    world.Frames(100);
    EXPECT_NEAR(Var(box, slot::alpha), -0.02, 1e-9);
    Cell_Set(Global_Cell(global_slot::drawn_bound), 1.0);
    Event(ksl_Object_obj_lethal_boundary_Other_5, box);
    EXPECT_EQ(Global_Real(global_slot::drawn_bound), 0.0);
    Cell_Set(Global_Cell(global_slot::drawn_bound), 1.0);
    Event(ksl_Object_obj_lethal_boundary_Destroy_0, box);
    EXPECT_EQ(Global_Real(global_slot::drawn_bound), 0.0);
}

// The gel head is hurt when its 8 x 8 box, not its centre, comes within 384 of the fixed point;
// the hard body at exactly rad from the inner centre is not popped; the 180 twin's inner circle
// lies away from the head; with no head dir keeps its last value.
TEST(FollowingCircles, TestTheHeadsBoxAndTheHardBodyInTheInnerCircle)
{
    ObstacleWorld world(Movers());
    CInstance* near = world.Make(oa::obj_circ_follows_soft, 960, 540);
    CInstance* far = world.Make(oa::obj_circ_follows_soft180, 960, 540);
    EXPECT_TRUE(TextIs(near, slot::state, "active"));
    EXPECT_NEAR(Var(near, slot::rad_shrink), 192.0 / 360, 1e-12);
    EXPECT_NEAR(Var(near, slot::alpha_fade), 1.0 / 60, 1e-12);
    // The bodies here have no sprite, so their box is their position (the game child checks the
    // 8 x 8 box).
    CInstance* head = world.Body(obj::obj_player, 960 + 383.5, 540);
    world.ClearCalls();
    Event(ksl_Object_obj_circ_follows_soft_Step_0, near);
    EXPECT_EQ(world.CallsOf(kDeath), 1);
    EXPECT_EQ(Var(near, slot::dir), 0.0);
    Event(ksl_Object_obj_circ_follows_soft180_Step_0, far);
    EXPECT_EQ(Var(far, slot::dir), 180.0);
    Place(head, 960 + 384, 540);
    world.ClearCalls();
    Event(ksl_Object_obj_circ_follows_soft_Step_0, near);
    EXPECT_EQ(world.CallsOf(kDeath), 0);

    // Inner circle of `near` centred at (1152, 540): the hard body exactly 192 from it, then past.
    CInstance* hard = world.Body(obj::obj_gelShape_2, 1152, 540 + 192);
    world.ClearCalls();
    Event(ksl_Object_obj_circ_follows_soft_Step_0, near);
    EXPECT_EQ(world.CallsOf(kPop), 0);
    Place(hard, 1152, 540 + 192.01);
    world.ClearCalls();
    Event(ksl_Object_obj_circ_follows_soft_Step_0, near);
    EXPECT_EQ(world.CallsOf(kPop), 1);

    Place(head, 960, 540 - 500);
    Event(ksl_Object_obj_circ_follows_soft_Step_0, near);
    EXPECT_NEAR(Var(near, slot::dir), 90.0, 1e-9);
    Game_Call(head, head, game_function::instance_destroy);
    world.Frame();
    EXPECT_NEAR(Var(near, slot::dir), 90.0, 1e-9) << "kept with no head";
}

// After "destroy" nothing is hurt; invisible from half a second, gone after about three.
TEST(FollowingCircles, GoWhenToldToDestroy)
{
    ObstacleWorld world(Movers());
    CInstance* circle = world.Make(oa::obj_circ_follows_soft, 960, 540);
    world.Body(obj::obj_player, 960, 540);
    world.Make(obj::obj_destroy_obstacles, 0, 0);
    EXPECT_TRUE(TextIs(circle, slot::state, "destroy"));
    world.ClearCalls();
    world.Frames(60);
    EXPECT_TRUE(world.Hits().empty());
    EXPECT_LE(Var(circle, slot::alpha), 1e-9);
    world.Frames(298);
    EXPECT_EQ(world.enemies.CountOf(oa::obj_circ_follows_soft), 1);
    world.Frames(3);
    EXPECT_EQ(world.enemies.CountOf(oa::obj_circ_follows_soft), 0);
}

// Still until alarm 0 (but dangerous), then up to 135 and a rest that re-arms alarm 1 before its
// creation value fires: room_speed frames to the alarm, whose frame already moves, then 203 of
// motion in a 1080-pixel room (frame 322 at 120, 262 at 60); then down.
TEST(StraightCircle, LegsAndRests)
{
    for (const auto& [speed, firstRest] : {std::pair{120, 322}, std::pair{60, 262}}) {
        ObstacleWorld world(Movers(speed));
        CInstance* circle = world.Make(oa::obj_obst_circ_straight, 10, 10);
        EXPECT_EQ(BuiltinOf(circle, var::y), 540.0);
        EXPECT_EQ(Alarm(circle, 1), 5.0 * speed);
        world.Frames(firstRest - 1);
        EXPECT_TRUE(TextIs(circle, slot::state, "up")) << speed;
        world.Frame();
        EXPECT_TRUE(TextIs(circle, slot::state, "pause")) << speed;
        EXPECT_EQ(BuiltinOf(circle, var::y), 135.0);
        EXPECT_EQ(Alarm(circle, 1), 0.2 * speed);
        world.Frames(int(0.2 * speed) - 1);
        EXPECT_TRUE(TextIs(circle, slot::state, "pause"));
        world.Frame();
        EXPECT_TRUE(TextIs(circle, slot::state, "down"));
        EXPECT_EQ(Var(circle, slot::move_speed), 2.0);
        EXPECT_EQ(BuiltinOf(circle, var::y), 137.0) << "the alarm's frame moves";
    }
}

// The bouncing circle: a head at 128 is safe, at 128.01 hurt; no head, no test; of two bounces in
// a corner only the first sounds.
TEST(BouncingCircle, HeadInsideAndBouncesInACorner)
{
    ObstacleWorld world(Movers());
    CInstance* circle = world.Make(oa::obj_bouncing_circ, 960, 540);
    EXPECT_EQ(std::fabs(BuiltinOf(circle, var::hspeed)), 1.6f);
    EXPECT_EQ(world.enemies.CountOf(obj::obj_flashWall), 1);
    EXPECT_EQ(Var(world.enemies.Instances(obj::obj_flashWall).front(), slot::size), 30.0);
    world.ClearCalls();
    Event(ksl_Object_obj_bouncing_circ_Step_0, circle);
    EXPECT_TRUE(world.Hits().empty()) << "no head, no test";
    CInstance* head = world.Body(obj::obj_player, 960 + 128, 540);
    Event(ksl_Object_obj_bouncing_circ_Step_0, circle);
    EXPECT_TRUE(world.Hits().empty());
    Place(head, 960 + 128.01, 540);
    Event(ksl_Object_obj_bouncing_circ_Step_0, circle);
    EXPECT_EQ(world.CallsOf(kDeath), 1);

    // Into the bottom-right corner of the room (view 0 shows the whole room).
    Place(circle, 1920 - 127, 1080 - 127);
    SetBuiltin(circle, var::hspeed, 1.6);
    SetBuiltin(circle, var::vspeed, 1.6);
    SetVar(circle, slot::count, 20);
    world.enemies.builtins.clear();
    Event(ksl_Object_obj_bouncing_circ_Step_0, circle);
    EXPECT_EQ(BuiltinOf(circle, var::x), 1920 - 129.0);
    EXPECT_EQ(BuiltinOf(circle, var::y), 1080 - 129.0);
    EXPECT_LT(BuiltinOf(circle, var::hspeed), 0.0);
    EXPECT_LT(BuiltinOf(circle, var::vspeed), 0.0);
    EXPECT_EQ(world.enemies.CallsTo("audio_play_sound").size(), 1u);
}

// The square: a full first square and an empty second one in the first Draw; it turns at 256
// after room_speed Draws and comes back.
TEST(GrowingSquare, RollsOutAndBackOnItsDraws)
{
    ObstacleWorld world(Movers(60));
    BuiltinSpy draws({"draw_rectangle", "draw_set_colour", "draw_set_alpha"});
    CInstance* square = world.Make(oa::obj_grow_square_topleft, 100, 50);
    Event(ksl_Object_obj_grow_square_topleft_Draw_0, square);
    const std::vector<BuiltinCall> first = draws.CallsTo("draw_rectangle");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].arguments, (std::vector<double>{100, 50, 356, 306, 0}));
    EXPECT_EQ(first[1].arguments, (std::vector<double>{356, 306, 356, 306, 0}));
    EXPECT_EQ(draws.CallsTo("draw_set_alpha").front().arguments, std::vector<double>{1});
    for (int k = 1; k < 60; ++k) Event(ksl_Object_obj_grow_square_topleft_Draw_0, square);
    EXPECT_NEAR(Var(square, slot::grow), 256.0, 1e-9);
    EXPECT_EQ(Var(square, slot::grow_switch), 1.0);
    Event(ksl_Object_obj_grow_square_topleft_Draw_0, square);
    EXPECT_EQ(Var(square, slot::grow), 256.0);
    EXPECT_EQ(Var(square, slot::grow_switch), 0.0);
    draws.calls.clear();
    Event(ksl_Object_obj_grow_square_topleft_Draw_0, square);
    const std::vector<BuiltinCall> turned = draws.CallsTo("draw_rectangle");
    EXPECT_EQ(turned[0].arguments, (std::vector<double>{356, 306, 356, 306, 0}));
    EXPECT_EQ(turned[1].arguments, (std::vector<double>{356, 306, 612, 562, 0}));
    for (int k = 0; k < 59; ++k) Event(ksl_Object_obj_grow_square_topleft_Draw_0, square);
    EXPECT_GT(Var(square, slot::grow), -1e-9);
    EXPECT_LT(Var(square, slot::grow), 1e-9);
    EXPECT_EQ(Var(square, slot::grow_switch), 0.0);
    Event(ksl_Object_obj_grow_square_topleft_Draw_0, square);
    EXPECT_EQ(Var(square, slot::grow), 0.0);
    EXPECT_EQ(Var(square, slot::grow_switch), 1.0);
}

// The circle family's Draw fade at "complete": 1 / room_speed a Draw, nothing before.
TEST(CircleFamily, FadeInDrawAtComplete)
{
    for (int speed : {60, 120}) {
        ObstacleWorld world(Movers(speed));
        BuiltinSpy draws({"draw_set_alpha", "draw_set_colour", "draw_circle"});
        CInstance* circle = world.Make(oa::obj_obst_circ_straight, 0, 0);
        Event(ksl_Object_obj_obst_circ_straight_Draw_0, circle);
        EXPECT_EQ(Var(circle, slot::alpha), 1.0);
        SetGameState("complete");
        for (int k = 0; k < speed / 2; ++k) Event(ksl_Object_obj_obst_circ_straight_Draw_0, circle);
        EXPECT_NEAR(Var(circle, slot::alpha), 0.5, 1e-9);
        EXPECT_NEAR(draws.CallsTo("draw_set_alpha").back().arguments[0], 0.5 + 1.0 / speed, 1e-9);
        for (int k = 0; k < speed; ++k) Event(ksl_Object_obj_obst_circ_straight_Draw_0, circle);
        EXPECT_NEAR(Var(circle, slot::alpha), 0.0, 1e-9);
        const BuiltinCall circleCall = draws.CallsTo("draw_circle").back();
        EXPECT_EQ(circleCall.arguments, (std::vector<double>{960, 540, 135, 1}));
    }
}

}  // namespace
