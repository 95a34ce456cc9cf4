#include <gtest/gtest.h>

#include <cmath>

#include "room_test_support.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/motion_commands.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_queries.h"

using event_test::Object;
using room_test::RoomWorld;

namespace {

// Object 0 "wall" (solid) and 1 "ball"; sprite 0 is a 16 x 16 box with its origin at the top-left
// corner, so an instance at (x, y) covers x..x+15, y..y+15. The room is 640 x 480.
class MotionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto wall = Object("wall");
        wall.solid = true;
        wall.spriteIndex = 0;
        auto ball = Object("ball");
        ball.spriteIndex = 0;
        ASSERT_TRUE(world.Load({wall, ball}));
    }

    CInstance* Make(int32_t object, float x, float y) { return world.room.CreateInstance(x, y, object); }

    RoomWorld world;
};

TEST_F(MotionCommands, SnapRoundsToTheNearestMultipleWithHalvesToEven)
{
    struct Case {
        float x, y;
        double hsnap, vsnap;
        float snappedX, snappedY;
    };
    for (const Case& c : {Case{24, 40, 16, 16, 32, 32}, Case{8, 25, 16, 10, 0, 20}, Case{13, 7, 0, -4, 13, 7},
                          Case{-24, 3, 16, 2, -32, 4}}) {
        CInstance* ball = Make(1, c.x, c.y);
        Command_Snap(*ball, c.hsnap, c.vsnap);
        EXPECT_EQ(ball->x, c.snappedX) << c.x;
        EXPECT_EQ(ball->y, c.snappedY) << c.y;
    }
}

TEST_F(MotionCommands, WrapBringsAnInstanceLeavingTheRoomBackOverTheOtherEdge)
{
    CInstance* left = Make(1, -5, 100);
    Instance_SetHspeed(*left, -2);
    Command_Wrap(*left, true, true);
    EXPECT_EQ(left->x, 640.0f - 5.0f + 16.0f);
    EXPECT_EQ(left->y, 100.0f);

    CInstance* down = Make(1, 10, 480);
    Instance_SetVspeed(*down, 3);
    Command_Wrap(*down, true, true);
    EXPECT_EQ(down->y, 480.0f - 480.0f - 16.0f);

    CInstance* standing = Make(1, -5, 500);   // outside, but not moving out
    Command_Wrap(*standing, true, true);
    EXPECT_EQ(standing->x, -5.0f);
    EXPECT_EQ(standing->y, 500.0f);

    CInstance* notAsked = Make(1, 700, 0);
    Instance_SetHspeed(*notAsked, 1);
    Command_Wrap(*notAsked, false, true);
    EXPECT_EQ(notAsked->x, 700.0f);
}

TEST_F(MotionCommands, MoveTowardsAPointSetsBothComponentsAndTheSpeed)
{
    CInstance* ball = Make(1, 10, 10);
    Command_MoveTowardsPoint(*ball, 10, 0, 4);
    EXPECT_FLOAT_EQ(ball->direction, 90.0f);
    EXPECT_FLOAT_EQ(ball->speed, 4.0f);
    EXPECT_NEAR(ball->vspeed, -4.0f, 1e-5);
    EXPECT_NEAR(ball->hspeed, 0.0f, 1e-5);
}

TEST_F(MotionCommands, MoveContactStepsUntilTheNextPixelMeetsAWall)
{
    CInstance* ball = Make(1, 0, 0);
    Make(0, 20, 0);
    Command_MoveContact(*ball, 0, 0, false);
    EXPECT_EQ(ball->x, 4.0f);   // covering 4..19, next to the wall at 20
    EXPECT_EQ(ball->y, 0.0f);

    // With nothing in the way a maximum of 0 means 1000 steps.
    CInstance* open = Make(1, 0, 100);
    Command_MoveContact(*open, 0, 0, false);
    EXPECT_EQ(open->x, 1000.0f);
    Command_MoveContact(*open, 90, 7.4f, true);
    EXPECT_EQ(open->x, 1000.0f);
    EXPECT_NEAR(open->y, 93.0f, 1e-3);

    // Not free where it stands: no move.
    CInstance* stuck = Make(1, 25, 5);
    Command_MoveContact(*stuck, 180, 0, false);
    EXPECT_EQ(stuck->x, 25.0f);
}

// The unit step is single precision and so is each move by it: a slanting course lands on the
// float sums, which a step kept in double precision misses by an ulp within a few steps.
TEST_F(MotionCommands, ContactAndOutsideStepsAreSumsOfASinglePrecisionStep)
{
    float startY = 60.25f;
    for (float direction : {7.0f, 4.0f, 33.0f}) {
        startY += 100.0f;   // each course far from the others
        const float radians = direction * 3.1415927f / 180.0f;
        const float dx = std::cos(radians), dy = -std::sin(radians);
        float x = 0.5f, y = startY, insideX = 300.5f;
        for (int i = 0; i < 5; ++i) {
            x += dx;
            insideX += dx;
            y += dy;
        }
        CInstance* ball = Make(1, 0.5f, startY);
        Command_MoveContact(*ball, direction, 5, false);
        EXPECT_EQ(ball->x, x) << direction;
        EXPECT_EQ(ball->y, y) << direction;
        Make(0, 300.5f, startY);   // five steps do not get the ball out of this wall
        CInstance* inside = Make(1, 300.5f, startY);
        Command_MoveOutside(*inside, direction, 5, false);
        EXPECT_EQ(inside->x, insideX) << direction;
        EXPECT_EQ(inside->y, y) << direction;
    }
}

TEST_F(MotionCommands, MoveOutsideStepsWhileInsideAndTellsWhetherItGotOut)
{
    Make(0, 20, 0);
    CInstance* ball = Make(1, 10, 0);
    EXPECT_TRUE(Command_MoveOutside(*ball, 180, 0, false));
    EXPECT_EQ(ball->x, 4.0f);
    CInstance* deep = Make(1, 30, 0);
    EXPECT_FALSE(Command_MoveOutside(*deep, 180, 3, false));
    EXPECT_EQ(deep->x, 27.0f);
    CInstance* overBall = Make(1, 0, 5);   // only the first ball in the way: free for solid, not for all
    EXPECT_TRUE(Command_MoveOutside(*overBall, 270, 0, false));
    EXPECT_EQ(overBall->y, 5.0f);
    EXPECT_TRUE(Command_MoveOutside(*overBall, 270, 0, true));
    EXPECT_EQ(overBall->y, 16.0f);
}

TEST_F(MotionCommands, ABounceOffAVerticalWallFlipsOnlyTheHorizontalSpeed)
{
    Make(0, 18, 0);
    CInstance* ball = Make(1, 0, 0);
    Instance_SetHspeed(*ball, 5);
    Instance_SetVspeed(*ball, 3);
    Command_MoveBounce(*ball, false, false);
    EXPECT_FLOAT_EQ(ball->hspeed, -5.0f);
    EXPECT_FLOAT_EQ(ball->vspeed, 3.0f);

    CInstance* clear = Make(1, 200, 200);
    Instance_SetHspeed(*clear, 5);
    Instance_SetVspeed(*clear, 3);
    Command_MoveBounce(*clear, false, true);
    EXPECT_FLOAT_EQ(clear->hspeed, 5.0f);
    EXPECT_FLOAT_EQ(clear->vspeed, 3.0f);
}

TEST_F(MotionCommands, ABounceIntoACornerFlipsBoth)
{
    Make(0, 18, 18);
    CInstance* ball = Make(1, 0, 0);
    Instance_SetHspeed(*ball, 5);
    Instance_SetVspeed(*ball, 5);
    Command_MoveBounce(*ball, false, false);
    EXPECT_FLOAT_EQ(ball->hspeed, -5.0f);
    EXPECT_FLOAT_EQ(ball->vspeed, -5.0f);
}

TEST_F(MotionCommands, APreciseBounceTurnsAroundHeadOnAndKeepsAFreeCourse)
{
    Make(0, 18, 0);
    CInstance* ball = Make(1, 0, 0);
    Instance_SetSpeed(*ball, 5);
    Instance_SetDirection(*ball, 0);
    Command_MoveBounce(*ball, true, false);
    EXPECT_FLOAT_EQ(ball->direction, 180.0f);

    CInstance* clear = Make(1, 200, 200);
    Instance_SetSpeed(*clear, 5);
    Instance_SetDirection(*clear, 33);
    Command_MoveBounce(*clear, true, false);
    EXPECT_FLOAT_EQ(clear->direction, 33.0f);
}

// Clockwise the first turn (-10) is free; anticlockwise +10 meets the wall and +20 is free. The
// blocked turn on that side counts as a collision, so the course changes: -10 + 20 + 180 - 0.
TEST_F(MotionCommands, APreciseBounceCountsABlockedTurnOnEitherSide)
{
    Make(0, 300, 190);
    CInstance* ball = Make(1, 200, 200);
    Instance_SetSpeed(*ball, 100);
    Instance_SetDirection(*ball, 0);
    ASSERT_TRUE(Command_PlaceFree(ball, 200, 200));
    Command_MoveBounce(*ball, true, false);
    EXPECT_FLOAT_EQ(ball->direction, 190.0f);
}

TEST_F(MotionCommands, ABounceFromInsideAWallGoesBackToThePreviousPosition)
{
    Make(0, 18, 0);
    CInstance* ball = Make(1, 0, 0);
    Instance_SetHspeed(*ball, 5);
    Instance_SetPosition(*ball, 10, 0);   // moved into the wall; previous position still (0, 0)
    Command_MoveBounce(*ball, false, false);
    EXPECT_EQ(ball->x, 0.0f);
    EXPECT_FLOAT_EQ(ball->hspeed, -5.0f);
}

}  // namespace
