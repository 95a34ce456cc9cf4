/*
 * Tests the movement, path and containment built-ins: first their rows in the table, then their
 * effect on instances placed in a 640 by 480 room. Most tests make instances through the
 * MotionWorld fixture, call a built-in by name and read the position, speed or path fields it
 * changed. Random moves are checked by seeding the generator, drawing the expected numbers, then
 * seeding it again before the call, so the number and order of draws are part of what is tested.
 * The y axis points down, so direction 270 raises y and direction 90 gives a negative vspeed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "motion_test_support.h"
#include "runner/builtins/action_support.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/game_registrar.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_motion.h"

using motion_test::Call;
using motion_test::CallReal;
using motion_test::MotionWorld;

namespace {

class MotionBuiltins : public MotionWorld {};

// Rows are found by their offset from the table's size before registration, so rows entered
// earlier do not matter. The offsets used below follow the list: 1 is place_free, 12 and 13 are
// the two bounce names, 19 is distance_to_object and 42 is the last motion name.
TEST(MotionRegistrar, TheMotionBlockEntersItsNamesInTheirFixedOrder)
{
    const std::vector<std::string> names = {
        "move_random", "place_free", "place_empty", "place_meeting", "place_snapped", "move_snap",
        "move_towards_point", "move_contact", "move_contact_solid", "move_contact_all", "move_outside_solid",
        "move_outside_all", "move_bounce", "move_bounce_solid", "move_bounce_all", "move_wrap", "motion_set",
        "motion_add", "distance_to_point", "distance_to_object", "path_start", "path_end", "mp_linear_step",
        "mp_linear_path", "mp_linear_step_object", "mp_linear_path_object", "mp_potential_settings",
        "mp_potential_step", "mp_potential_path", "mp_potential_step_object", "mp_potential_path_object",
        "mp_grid_create", "mp_grid_destroy", "mp_grid_clear_all", "mp_grid_clear_cell", "mp_grid_clear_rectangle",
        "mp_grid_add_cell", "mp_grid_get_cell", "mp_grid_add_rectangle", "mp_grid_add_instances", "mp_grid_path",
        "mp_grid_draw", "mp_grid_to_ds_grid"};
    // Each count is the sum of the two shapes' numbers: a point takes 2, a circle 3, a rectangle 4
    // and a triangle 6. So rectangle_in_triangle has 4 + 6 = 10.
    const std::vector<std::pair<std::string, int32_t>> containment = {
        {"point_in_rectangle", 6}, {"point_in_triangle", 8},      {"point_in_circle", 5},
        {"rectangle_in_rectangle", 8}, {"rectangle_in_triangle", 10}, {"rectangle_in_circle", 7}};
    const int32_t first = Code_Function_Count();
    Motion_RegisterBuiltins();
    Containment_RegisterBuiltins();
    // Has to stop the test on a mismatch, because the loops below look up rows by these sizes.
    ASSERT_EQ(Code_Function_Count() - first, static_cast<int32_t>(names.size() + containment.size()));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_STREQ(Code_Function_Row(first + static_cast<int32_t>(i))->name, names[i].c_str()) << i;
    for (size_t i = 0; i < containment.size(); ++i) {
        const BuiltinFunction* row = Code_Function_Row(first + static_cast<int32_t>(names.size() + i));
        EXPECT_EQ(row->name, containment[i].first);
        EXPECT_EQ(row->argumentCount, containment[i].second);
    }
    // The rows the query family owns carry its handlers; the two bounce spellings share one.
    EXPECT_EQ(Code_Function_Row(first + 1)->handler, Builtin_place_free);
    EXPECT_EQ(Code_Function_Row(first + 19)->handler, Builtin_distance_to_object);
    EXPECT_EQ(Code_Function_Row(first + 12)->handler, Code_Function_Row(first + 13)->handler);
    EXPECT_EQ(Code_Function_Row(first + 42)->argumentCount, 1);   // mp_grid_to_ds_grid reads two regardless
}

TEST_F(MotionBuiltins, MoveWrapComesBackOverTheOtherEdgeOnlyPastTheMargin)
{
    struct Case {
        float x, y;
        double horizontal, vertical, margin;
        float wrappedX, wrappedY;
    };
    // A wrap shifts the position by the room size plus twice the margin. With margin 10 that is
    // 660 across, so -11 becomes 649 and 655 becomes -5, while -5 is still within the margin and
    // stays. Lying exactly on the edge, as 640 or 0 does, is not past it. The last three cases
    // show that each axis obeys its own flag.
    for (const Case& c : {Case{-1, 0, 1, 0, 0, 639, 0}, Case{641, 0, 1, 0, 0, 1, 0}, Case{640, 0, 1, 0, 0, 640, 0},
                          Case{0, 0, 1, 0, 0, 0, 0}, Case{-5, 0, 1, 0, 10, -5, 0}, Case{-11, 0, 1, 0, 10, 649, 0},
                          Case{655, 0, 1, 0, 10, -5, 0}, Case{-1, -1, 0, 1, 0, -1, 479},
                          Case{-1, 481, 1, 1, 0, 639, 1}, Case{-1, 481, 0, 0, 0, -1, 481}}) {
        CInstance* ball = Make(kBall, c.x, c.y);
        Call("move_wrap", ball, {c.horizontal, c.vertical, c.margin});
        EXPECT_EQ(ball->x, c.wrappedX) << c.x << "," << c.y << " margin " << c.margin;
        EXPECT_EQ(ball->y, c.wrappedY) << c.x << "," << c.y << " margin " << c.margin;
    }
}

TEST_F(MotionBuiltins, MoveRandomDrawsXThenYWithinTheRoomKeepingTheBoxInside)
{
    // The ball is 16 pixels wide, so x 624 puts its last column at 639, the last one in the room.
    // Random_Int(625) yields 0 to 624 and Random_Int(465) yields 0 to 464.
    CInstance* ball = Make(kBall, 100, 100);   // box 100..115: x from 0 to 624, y from 0 to 464
    Random_SetSeed(7);
    // Drawn in separate statements to fix the order, x before y; swapping them would give other
    // numbers from the same seed.
    const auto x = static_cast<float>(static_cast<int32_t>(Random_Int(625)));
    const auto y = static_cast<float>(static_cast<int32_t>(Random_Int(465)));
    Random_SetSeed(7);
    Call("move_random", ball, {0, 0});
    EXPECT_EQ(ball->x, x);
    EXPECT_EQ(ball->y, y);

    for (int i = 0; i < 50; ++i) {
        Call("move_random", ball, {32, 32});
        EXPECT_EQ(std::fmod(ball->x, 32.0f), 0.0f) << ball->x;
        EXPECT_EQ(std::fmod(ball->y, 32.0f), 0.0f) << ball->y;
        // Snapping must not push the box out of the room: rounding an x of 624 up to 640 would
        // fail here.
        EXPECT_LE(ball->x + 15, 639.0f);
        EXPECT_LE(ball->y + 15, 479.0f);
    }
}

// The action's range bounds are the nearest integers with halves to even: at x 100.5 the low bound
// is x - left = 0.5 (or -0.5), which goes to 0, not to 1 (or -1).
TEST_F(MotionBuiltins, TheMoveRandomActionRoundsItsRangeHalvesToEven)
{
    CInstance* ball = Make(kBall, 100.5f, 100);
    Compute_BoundingBox(*ball, true);
    const float low = ball->x - static_cast<float>(ball->bbox.left);
    ASSERT_EQ(std::fabs(low), 0.5f) << "the box must leave a tie to round";
    // The upper bound is a tie as well. A right edge of 116, for example, gives 640 + 100.5 - 116
    // = 624.5, which goes to 624.
    const auto high = static_cast<int32_t>(std::nearbyint(640.0f + ball->x - static_cast<float>(ball->bbox.right)));
    Random_SetSeed(5);
    // Drawing from zero up to the high bound matches the action only if its low bound came out as
    // 0; a low bound of 1 or -1 would shift the range and its length.
    const auto x = static_cast<float>(static_cast<int32_t>(Random_Int(high)));
    Random_SetSeed(5);
    ScriptValue result{};
    ScriptValue args[2] = {ScriptValue::MakeReal(0), ScriptValue::MakeReal(0)};
    // Calls the action's handler directly instead of going through the table by name.
    action::move_random(result, ball, ball, 2, args);
    EXPECT_EQ(ball->x, x) << "drawn from [0, " << high << ")";
}

TEST_F(MotionBuiltins, MoveRandomInABlockedRoomStaysAfterAHundredTries)
{
    // The wall is 16 pixels wide, so a scale of 40 stretches it over the full 640 of the room and
    // leaves no free place to land.
    CInstance* cover = Make(kWall, 0, 0);
    Instance_SetXScale(*cover, 40);
    Instance_SetYScale(*cover, 30);
    CInstance* ball = Make(kBall, 50, 60);
    Random_SetSeed(11);
    Call("move_random", ball, {0, 0});
    EXPECT_EQ(ball->x, 50.0f);
    EXPECT_EQ(ball->y, 60.0f);
    // Takes the number that follows the built-in's draws. It must be read before the generator is
    // seeded again, and is then compared with the 201st number from the same seed: 100 tries of
    // two draws come first.
    const uint32_t next = Random_Next();
    Random_SetSeed(11);
    for (int i = 0; i < 200; ++i)
        Random_Next();
    EXPECT_EQ(Random_Next(), next) << "two draws per try";
}

TEST_F(MotionBuiltins, PlaceSnappedAllowsAThousandthAndPassesAxesWithoutSnap)
{
    struct Case {
        float x, y;
        double hsnap, vsnap, expected;
    };
    // 32.0005 is 0.0005 from a multiple of 16 and passes, while 32.002 is 0.002 away and fails.
    // Both axes must fit, so y 7 spoils an exact x. A snap of zero or less leaves its axis
    // unchecked, and negative positions count too: -24 is -3 times 8.
    for (const Case& c : {Case{32.0005f, 0, 16, 0, 1}, Case{32.002f, 0, 16, 0, 0}, Case{32, 7, 16, 16, 0},
                          Case{32, 48, 16, 16, 1}, Case{13, 7, -5, 0, 1}, Case{-24, 10, 8, 5, 1},
                          Case{24, 0, 16, 0, 0}}) {   // 1.5 goes to 2 (halves to even): 24 is 8 from 32
        CInstance* ball = Make(kBall, c.x, c.y);
        EXPECT_EQ(CallReal("place_snapped", ball, {c.hsnap, c.vsnap}), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(MotionBuiltins, MoveSnapGoesToTheNearestGridPoint)
{
    // 24 / 16 is 1.5, which goes up to 2 and gives 32; 7 / 16 is about 0.44, which goes to 0.
    CInstance* ball = Make(kBall, 24, 7);
    EXPECT_TRUE(Call("move_snap", ball, {16, 16}).Is(ValueKind::Undefined));
    EXPECT_EQ(ball->x, 32.0f);
    EXPECT_EQ(ball->y, 0.0f);
}

TEST_F(MotionBuiltins, ContactAndOutsideMovesStopAtSolidsOrAtAnyInstance)
{
    Make(kWall, 20, 0);
    Make(kPost, 200, 40);
    CInstance* free = Make(kBall, 0, 0);
    Call("move_contact", free, {0});
    EXPECT_EQ(free->x, 4.0f);   // covering 4..19, next to the wall
    // Starting inside an obstacle turns the move around in meaning: the ball travels until it is
    // free. The wall covers 20 to 35, so 36 is the first clear x.
    CInstance* inside = Make(kBall, 25, 0);
    Call("move_contact", inside, {0});
    EXPECT_EQ(inside->x, 36.0f);   // out of the wall on its right

    CInstance* solid = Make(kBall, 200, 0);
    Call("move_contact_solid", solid, {270, 100});
    EXPECT_NEAR(solid->y, 100.0f, 1e-3);   // the post is not solid
    CInstance* all = Make(kBall, 200, 0);
    Call("move_contact_all", all, {270, 100});
    // The post begins at y 40 and the ball is 16 high, so it stops at 24, covering 24 to 39.
    EXPECT_NEAR(all->y, 24.0f, 1e-3);
    CInstance* open = Make(kBall, 0, 300);
    Call("move_contact_solid", open, {0, 0});
    // A maximum distance of 0 stands for 1000 pixels, and the room's edge at 640 does not stop the
    // move.
    EXPECT_EQ(open->x, 1000.0f);

    CInstance* inPost = Make(kBall, 200, 50);
    Call("move_outside_solid", inPost, {270, 0});
    EXPECT_EQ(inPost->y, 50.0f);   // already free of solids
    Call("move_outside_all", inPost, {270, 0});
    // The post counts now, so the ball leaves it downwards: the post ends at 55 and 56 is the
    // first free y.
    EXPECT_NEAR(inPost->y, 56.0f, 1e-3);
}

TEST_F(MotionBuiltins, BouncesNegateTheBlockedAxisOfSolidsOrOfAllInstances)
{
    Make(kWall, 18, 0);
    Make(kPost, 0, 18);
    CInstance* ball = Make(kBall, 0, 0);
    // Each speed reaches one obstacle: 5 to the right makes the ball cover 5 to 20 and hit the
    // wall at 18, and 3 down makes it cover 3 to 18 and touch the post at 18. The post is not
    // solid, so the solid form turns only hspeed.
    Instance_SetHspeed(*ball, 5);
    Instance_SetVspeed(*ball, 3);
    Call("move_bounce_solid", ball, {0});
    EXPECT_FLOAT_EQ(ball->hspeed, -5.0f);
    EXPECT_FLOAT_EQ(ball->vspeed, 3.0f);
    Call("move_bounce_all", ball, {0});   // now the post below counts too, and the wall is behind
    EXPECT_FLOAT_EQ(ball->hspeed, -5.0f);
    EXPECT_FLOAT_EQ(ball->vspeed, -3.0f);
}

TEST_F(MotionBuiltins, MotionSetAndAddChangeSpeedAndDirection)
{
    CInstance* ball = Make(kBall, 0, 0);
    Call("motion_set", ball, {90, 5});
    EXPECT_FLOAT_EQ(ball->direction, 90.0f);
    EXPECT_FLOAT_EQ(ball->speed, 5.0f);
    EXPECT_NEAR(ball->vspeed, -5.0f, 1e-5);
    // Adds a vector to the current motion, unlike motion_set: 3 to the right and 5 up give a speed
    // of the square root of 9 + 25.
    Call("motion_add", ball, {0, 3});
    EXPECT_NEAR(ball->hspeed, 3.0f, 1e-5);
    EXPECT_NEAR(ball->vspeed, -5.0f, 1e-5);
    EXPECT_NEAR(ball->speed, std::sqrt(34.0f), 1e-5);
    // The target lies straight below the ball, so the direction is 270. The old motion is
    // replaced, not added to, which leaves a speed of exactly 2.
    Call("move_towards_point", ball, {0, 10, 2});
    EXPECT_FLOAT_EQ(ball->direction, 270.0f);
    EXPECT_FLOAT_EQ(ball->speed, 2.0f);
}

TEST_F(MotionBuiltins, PathStartFollowsAbsoluteOrRelativeAndPathEndStops)
{
    const int32_t path = Path_Add();
    CMotionPath* motionPath = Path_Get(path);
    motionPath->SetClosed(false);
    motionPath->AddPoint(10, 20, 100);
    motionPath->AddPoint(110, 20, 100);

    CInstance* ball = Make(kBall, 300, 300);
    // The arguments are path, speed, end action and the absolute flag. With the flag set the ball
    // jumps to the path's first point.
    Call("path_start", ball, {double(path), 4, 1, 1});
    EXPECT_EQ(ball->pathIndex, path);
    EXPECT_EQ(ball->x, 10.0f);
    EXPECT_EQ(ball->y, 20.0f);
    EXPECT_EQ(ball->pathSpeed, 4.0f);
    EXPECT_EQ(ball->pathEndAction, 1);

    CInstance* relative = Make(kBall, 300, 300);
    Call("path_start", relative, {double(path), -2, 3, 0});
    EXPECT_EQ(relative->x, 300.0f);
    // Without the flag the path is laid out from where the instance stands, so its own position
    // becomes the origin.
    EXPECT_EQ(relative->pathOriginX, 300.0f);
    EXPECT_EQ(relative->pathPosition, 1.0f);   // a negative speed starts at the end
    Call("path_end", relative, {});
    EXPECT_EQ(relative->pathIndex, -1);

    // The failed start also takes the ball off the path it was following.
    Call("path_start", ball, {7, 4, 0, 1});   // no such path
    EXPECT_EQ(ball->pathIndex, -1);
}

TEST_F(MotionBuiltins, WithoutSelfOrWithTooFewArgumentsNothingHappens)
{
    // Four arguments are enough for names such as place_snapped and move_wrap, so there the null
    // self alone must stop the call.
    for (const char* name : {"move_random", "place_snapped", "move_snap", "move_wrap", "move_contact", "move_bounce_all",
                             "motion_add", "path_start", "path_end", "mp_linear_step", "mp_potential_path_object"})
        EXPECT_TRUE(Call(name, nullptr, {1, 1, 1, 1}).Is(ValueKind::Undefined)) << name;
    CInstance* ball = Make(kBall, 5, 5);
    // An undefined result, not 0, tells a call that was given too little from a real answer of
    // "not snapped".
    EXPECT_TRUE(Call("place_snapped", ball, {1}).Is(ValueKind::Undefined));
    Call("move_wrap", ball, {1, 1});
    Call("motion_set", ball, {90});
    EXPECT_EQ(ball->speed, 0.0f);
    EXPECT_EQ(ball->x, 5.0f);
}

}  // namespace
