#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/random.h"
#include "motion_test_support.h"
#include "runner/game_library/motion_builtins.h"

using motion_test::Call;
using motion_test::CallReal;
using motion_test::MotionWorld;

namespace {

class MotionBuiltins : public MotionWorld {};

TEST_F(MotionBuiltins, MoveWrapComesBackOverTheOtherEdgeOnlyPastTheMargin)
{
    struct Case {
        float x, y;
        double horizontal, vertical, margin;
        float wrappedX, wrappedY;
    };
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
    CInstance* ball = Make(kBall, 100, 100);   // box 100..115: x from 0 to 624, y from 0 to 464
    Random_SetSeed(7);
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
        EXPECT_LE(ball->x + 15, 639.0f);
        EXPECT_LE(ball->y + 15, 479.0f);
    }
}

TEST_F(MotionBuiltins, MoveRandomInABlockedRoomStaysAfterAHundredTries)
{
    CInstance* cover = Make(kWall, 0, 0);
    cover->SetXScale(40);
    cover->SetYScale(30);
    CInstance* ball = Make(kBall, 50, 60);
    Random_SetSeed(11);
    Call("move_random", ball, {0, 0});
    EXPECT_EQ(ball->x, 50.0f);
    EXPECT_EQ(ball->y, 60.0f);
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
    for (const Case& c : {Case{32.0005f, 0, 16, 0, 1}, Case{32.002f, 0, 16, 0, 0}, Case{32, 7, 16, 16, 0},
                          Case{32, 48, 16, 16, 1}, Case{13, 7, -5, 0, 1}, Case{-24, 10, 8, 5, 1},
                          Case{24, 0, 16, 0, 0}}) {   // 1.5 goes to 2 (halves to even): 24 is 8 from 32
        CInstance* ball = Make(kBall, c.x, c.y);
        EXPECT_EQ(CallReal("place_snapped", ball, {c.hsnap, c.vsnap}), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(MotionBuiltins, MoveSnapGoesToTheNearestGridPoint)
{
    CInstance* ball = Make(kBall, 24, 7);
    EXPECT_TRUE(Call("move_snap", ball, {16, 16}).Is(ValueKind::Undefined));
    EXPECT_EQ(ball->x, 32.0f);
    EXPECT_EQ(ball->y, 0.0f);
}

TEST_F(MotionBuiltins, PlaceTestsAskForSolidsAllInstancesOrTheTarget)
{
    CInstance* ball = Make(kBall, 0, 0);
    CInstance* wall = Make(kWall, 20, 0);
    Make(kPost, 0, 40);
    // Other is the wall throughout.
    EXPECT_EQ(CallReal("place_free", ball, {10, 0}, wall), 0.0);
    EXPECT_EQ(CallReal("place_free", ball, {0, 30}, wall), 1.0);
    EXPECT_EQ(CallReal("place_empty", ball, {0, 30}, wall), 0.0);
    EXPECT_EQ(CallReal("place_empty", ball, {0, 100}, wall), 1.0);
    struct Case {
        float x, y;
        double target, expected;
    };
    for (const Case& c : {Case{10, 0, kWall, 1}, Case{0, 30, kWall, 0}, Case{0, 30, -3, 1},
                          Case{10, 0, double(wall->id), 1}, Case{0, 0, -1, 0}, Case{10, 0, -4, 0},
                          Case{10, 0, -2, 1}})
        EXPECT_EQ(CallReal("place_meeting", ball, {c.x, c.y, c.target}, wall), c.expected) << c.target;
    EXPECT_EQ(ball->x, 0.0f);
    EXPECT_EQ(ball->y, 0.0f);
}

TEST_F(MotionBuiltins, ContactAndOutsideMovesStopAtSolidsOrAtAnyInstance)
{
    Make(kWall, 20, 0);
    Make(kPost, 200, 40);
    CInstance* free = Make(kBall, 0, 0);
    Call("move_contact", free, {0});
    EXPECT_EQ(free->x, 4.0f);   // covering 4..19, next to the wall
    CInstance* inside = Make(kBall, 25, 0);
    Call("move_contact", inside, {0});
    EXPECT_EQ(inside->x, 36.0f);   // out of the wall on its right

    CInstance* solid = Make(kBall, 200, 0);
    Call("move_contact_solid", solid, {270, 100});
    EXPECT_NEAR(solid->y, 100.0f, 1e-3);   // the post is not solid
    CInstance* all = Make(kBall, 200, 0);
    Call("move_contact_all", all, {270, 100});
    EXPECT_NEAR(all->y, 24.0f, 1e-3);
    CInstance* open = Make(kBall, 0, 300);
    Call("move_contact_solid", open, {0, 0});
    EXPECT_EQ(open->x, 1000.0f);

    CInstance* inPost = Make(kBall, 200, 50);
    Call("move_outside_solid", inPost, {270, 0});
    EXPECT_EQ(inPost->y, 50.0f);   // already free of solids
    Call("move_outside_all", inPost, {270, 0});
    EXPECT_NEAR(inPost->y, 56.0f, 1e-3);
}

TEST_F(MotionBuiltins, BouncesNegateTheBlockedAxisAndShareTheSolidHandler)
{
    EXPECT_EQ(motion_test::Row("move_bounce")->handler, motion_test::Row("move_bounce_solid")->handler);
    Make(kWall, 18, 0);
    Make(kPost, 0, 18);
    CInstance* ball = Make(kBall, 0, 0);
    ball->SetHspeed(5);
    ball->SetVspeed(3);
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
    Call("motion_add", ball, {0, 3});
    EXPECT_NEAR(ball->hspeed, 3.0f, 1e-5);
    EXPECT_NEAR(ball->vspeed, -5.0f, 1e-5);
    EXPECT_NEAR(ball->speed, std::sqrt(34.0f), 1e-5);
    Call("move_towards_point", ball, {0, 10, 2});
    EXPECT_FLOAT_EQ(ball->direction, 270.0f);
    EXPECT_FLOAT_EQ(ball->speed, 2.0f);
}

TEST_F(MotionBuiltins, DistancesMeasureFromTheBoundingBox)
{
    CInstance* ball = Make(kBall, 100, 100);   // box 100..115
    EXPECT_DOUBLE_EQ(CallReal("distance_to_point", ball, {90, 105}), 10.0);
    EXPECT_DOUBLE_EQ(CallReal("distance_to_point", ball, {120, 120}), std::sqrt(50.0));
    EXPECT_DOUBLE_EQ(CallReal("distance_to_point", ball, {105, 115}), 0.0);

    EXPECT_EQ(CallReal("distance_to_object", ball, {kWall}), 1000000.0);
    CInstance* near = Make(kWall, 119, 100);   // 4 to the right
    CInstance* below = Make(kWall, 100, 130);  // 15 below
    CInstance* touching = Make(kPost, 115, 100);
    EXPECT_EQ(CallReal("distance_to_object", ball, {kWall}), 4.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {double(below->id)}), 15.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {-2}, below), 15.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {-3}), 0.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {kPost}), 0.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {-1}), 1000000.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {-4}), 1000000.0);
    near->markedForDestruction = true;
    touching->markedForDestruction = true;
    EXPECT_EQ(CallReal("distance_to_object", ball, {-3}), 15.0);
    EXPECT_EQ(CallReal("distance_to_object", ball, {double(near->id)}), 1000000.0);
}

TEST_F(MotionBuiltins, FarApartBoxesGiveTheirTrueDistance)
{
    CInstance* a = Make(kBall, -2000000, 0);
    CInstance* b = Make(kBall, 2000000, 0);
    EXPECT_FLOAT_EQ(Instance_BoxDistance(a, *b), 3999985.0f);
}

TEST_F(MotionBuiltins, PathStartFollowsAbsoluteOrRelativeAndPathEndStops)
{
    const int32_t path = Path_Add();
    CMotionPath* motionPath = Path_Get(path);
    motionPath->SetClosed(false);
    motionPath->AddPoint(10, 20, 100);
    motionPath->AddPoint(110, 20, 100);

    CInstance* ball = Make(kBall, 300, 300);
    Call("path_start", ball, {double(path), 4, 1, 1});
    EXPECT_EQ(ball->pathIndex, path);
    EXPECT_EQ(ball->x, 10.0f);
    EXPECT_EQ(ball->y, 20.0f);
    EXPECT_EQ(ball->pathSpeed, 4.0f);
    EXPECT_EQ(ball->pathEndAction, 1);

    CInstance* relative = Make(kBall, 300, 300);
    Call("path_start", relative, {double(path), -2, 3, 0});
    EXPECT_EQ(relative->x, 300.0f);
    EXPECT_EQ(relative->pathOriginX, 300.0f);
    EXPECT_EQ(relative->pathPosition, 1.0f);   // a negative speed starts at the end
    Call("path_end", relative, {});
    EXPECT_EQ(relative->pathIndex, -1);

    Call("path_start", ball, {7, 4, 0, 1});   // no such path
    EXPECT_EQ(ball->pathIndex, -1);
}

TEST_F(MotionBuiltins, WithoutSelfOrWithTooFewArgumentsNothingHappens)
{
    for (const char* name : {"move_random", "place_free", "place_empty", "place_meeting", "place_snapped", "move_wrap",
                             "move_contact", "distance_to_point", "distance_to_object", "path_start", "path_end"})
        EXPECT_TRUE(Call(name, nullptr, {1, 1, 1, 1}).Is(ValueKind::Undefined)) << name;
    CInstance* ball = Make(kBall, 5, 5);
    EXPECT_TRUE(Call("place_meeting", ball, {1, 1}).Is(ValueKind::Undefined));
    Call("move_wrap", ball, {1, 1});
    Call("motion_set", ball, {90});
    EXPECT_EQ(ball->speed, 0.0f);
    EXPECT_EQ(ball->x, 5.0f);
}

}  // namespace
