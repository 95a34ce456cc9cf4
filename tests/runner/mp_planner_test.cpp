#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/error_variables.h"

#include "motion_test_support.h"
#include "runner/app/game_pass.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/instances_state.h"
#include "runner/instances/motion_grid.h"

using motion_test::Call;
using motion_test::CallReal;
using motion_test::LastErrorHas;
using motion_test::MotionWorld;

namespace {

class MotionPlanning : public MotionWorld {
protected:
    // The path's control points as (x, y) pairs.
    static std::vector<std::pair<float, float>> PointsOf(int32_t path)
    {
        std::vector<std::pair<float, float>> points;
        const CMotionPath* p = Path_Get(path);
        for (int32_t i = 0; p != nullptr && i < p->Count(); ++i)
            points.emplace_back(p->GetPoint(i).x, p->GetPoint(i).y);
        return points;
    }
};

using Points = std::vector<std::pair<float, float>>;

TEST(MotionPlanningMaths, PointDirectionIsCounterClockwiseWithYDown)
{
    struct Case {
        double x2, y2, degrees;
    };
    for (const Case& c : {Case{10, 0, 0}, Case{0, 10, 270}, Case{0, -10, 90}, Case{-10, 0, 180}, Case{0, 0, 0},
                          Case{10, -10, 45}, Case{10, 10, 315}, Case{-10, 10, 225}})
        EXPECT_NEAR(Motion_PointDirection(0, 0, c.x2, c.y2), c.degrees, 1e-9) << c.x2 << "," << c.y2;
}

TEST(MotionPlanningMaths, AngleDifferenceIsTheShorterWayRound)
{
    EXPECT_DOUBLE_EQ(Motion_AngleDifference(350, 10), 20.0);
    EXPECT_DOUBLE_EQ(Motion_AngleDifference(10, 350), 20.0);
    EXPECT_DOUBLE_EQ(Motion_AngleDifference(-90, 450), 180.0);
    EXPECT_DOUBLE_EQ(Motion_AngleDifference(720, 30), 30.0);
    // Far too large to take whole turns off one at a time, yet it answers.
    EXPECT_LE(Motion_AngleDifference(1e30, 0), 180.0);
}

TEST_F(MotionPlanning, ALinearStepWithinReachLandsOnTheGoalOrAnswersReachedWhileBlocked)
{
    CInstance* ball = Make(kBall, 100, 100);
    EXPECT_EQ(CallReal("mp_linear_step", ball, {103, 100, 4, 0}), 1.0);
    EXPECT_EQ(ball->x, 103.0f);
    EXPECT_EQ(ball->direction, 0.0f);

    CInstance* blocked = Make(kBall, 100, 200);
    Make(kWall, 118, 200);
    EXPECT_EQ(CallReal("mp_linear_step", blocked, {103, 200, 4, 0}), 1.0);
    EXPECT_EQ(blocked->x, 100.0f);

    // A step short of the goal: along the line, facing it.
    CInstance* walker = Make(kBall, 300, 300);
    EXPECT_EQ(CallReal("mp_linear_step", walker, {300, 200, 4, 0}), 0.0);
    EXPECT_EQ(walker->y, 296.0f);
    EXPECT_EQ(walker->direction, 90.0f);
    EXPECT_EQ(CallReal("mp_linear_step", walker, {300, 296, 4, 0}), 1.0);   // already there
}

TEST_F(MotionPlanning, CheckAllAndObjectFormsChooseTheObstacles)
{
    Make(kPost, 110, 0);   // not solid
    CInstance* ball = Make(kBall, 100, 0);
    EXPECT_EQ(CallReal("mp_linear_step", ball, {200, 0, 2, 0}), 0.0);
    EXPECT_EQ(ball->x, 102.0f);   // only solids block
    EXPECT_EQ(CallReal("mp_linear_step", ball, {200, 0, 2, 1}), 0.0);
    EXPECT_EQ(ball->x, 102.0f);   // every instance blocks
    EXPECT_EQ(CallReal("mp_linear_step_object", ball, {200, 0, 2, kWall}), 0.0);
    EXPECT_EQ(ball->x, 104.0f);   // only walls block
    EXPECT_EQ(CallReal("mp_linear_step_object", ball, {200, 0, 2, kPost}), 0.0);
    EXPECT_EQ(ball->x, 104.0f);

    // The potential forms likewise: the post ahead blocks every way when all instances count, so
    // the ball turns on the spot; against walls only it steps straight on.
    CInstance* second = Make(kBall, 0, 400);
    Make(kPost, 10, 400);
    EXPECT_EQ(CallReal("mp_potential_step", second, {200, 400, 2, 1}), 0.0);
    EXPECT_EQ(second->x, 0.0f);
    EXPECT_FLOAT_EQ(second->direction, 30.0f);
    Instance_SetDirection(*second, 0);
    EXPECT_EQ(CallReal("mp_potential_step_object", second, {200, 400, 2, kWall}), 0.0);
    EXPECT_EQ(second->x, 2.0f);
    EXPECT_EQ(second->y, 400.0f);
}

TEST_F(MotionPlanning, PotentialSettingsAreRaisedToAtLeastOne)
{
    Call("mp_potential_settings", nullptr, {0.5, 0, 0, 0});
    const PotentialSettings& settings = Motion_GetPotentialSettings();
    EXPECT_EQ(settings.maxRotation, 1.0f);
    EXPECT_EQ(settings.rotationStep, 1.0f);
    EXPECT_EQ(settings.lookAhead, 1.0f);
    EXPECT_FALSE(settings.rotateOnTheSpot);
    Call("mp_potential_settings", nullptr, {45, 15, 2.5, 1});
    EXPECT_EQ(settings.maxRotation, 45.0f);
    EXPECT_EQ(settings.rotationStep, 15.0f);
    EXPECT_EQ(settings.lookAhead, 2.5f);
    EXPECT_TRUE(settings.rotateOnTheSpot);
    Call("mp_potential_settings", nullptr, {90, 90, 90});   // too few: unchanged
    EXPECT_EQ(settings.maxRotation, 45.0f);
}

// A new pass of the restart loop starts with fresh instances' state: the grids go with the old
// pass, the process-wide potential settings stay.
TEST_F(MotionPlanning, PotentialSettingsOutliveAPassAndTheGridsDoNot)
{
    Call("mp_potential_settings", nullptr, {45, 15, 2.5, 0});
    ASSERT_EQ(CallReal("mp_grid_create", nullptr, {0, 0, 2, 2, 8, 8}), 0.0);
    GamePass_Begin();
    EXPECT_EQ(Motion_Grid_TableLength(), 0);
    const PotentialSettings& settings = Motion_GetPotentialSettings();
    EXPECT_EQ(settings.maxRotation, 45.0f);
    EXPECT_EQ(settings.rotationStep, 15.0f);
    EXPECT_EQ(settings.lookAhead, 2.5f);
    EXPECT_FALSE(settings.rotateOnTheSpot);
}

TEST_F(MotionPlanning, APotentialStepTriesTheRightHandSideFirst)
{
    Call("mp_potential_settings", nullptr, {60, 45, 3, 1});
    Make(kWall, 140, 100);   // ahead, clear of both 45-degree look-aheads
    CInstance* ball = Make(kBall, 100, 100);
    EXPECT_EQ(CallReal("mp_potential_step", ball, {300, 100, 10, 0}), 0.0);
    EXPECT_FLOAT_EQ(ball->direction, 315.0f);
    EXPECT_NEAR(ball->x, 100 + 10 * std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(ball->y, 100 + 10 * std::sqrt(0.5), 1e-4);
}

TEST_F(MotionPlanning, APotentialStepAvoidsTheBlockedSideWithinTheTurningLimit)
{
    struct Case {
        float wallY;
        float direction;
    };
    // With the default 10-degree steps: a wall reaching into the lower half of the way ahead turns
    // the ball anticlockwise (upwards), one reaching into the upper half clockwise.
    for (const Case& c : {Case{111, 10}, Case{89, 350}}) {
        CInstance* wall = Make(kWall, 130, c.wallY);
        CInstance* ball = Make(kBall, 100, 100);
        EXPECT_EQ(CallReal("mp_potential_step", ball, {300, 100, 10, 0}), 0.0);
        EXPECT_FLOAT_EQ(ball->direction, c.direction) << c.wallY;
        EXPECT_NE(ball->x, 100.0f);
        wall->markedForDestruction = true;
        ball->markedForDestruction = true;
    }
}

TEST_F(MotionPlanning, APotentialStepWithEveryWayBlockedTurnsOnTheSpotWhenAllowed)
{
    Make(kWall, 120, 100);
    CInstance* ball = Make(kBall, 100, 100);
    EXPECT_EQ(CallReal("mp_potential_step", ball, {300, 100, 4, 0}), 0.0);
    EXPECT_EQ(ball->x, 100.0f);
    EXPECT_EQ(ball->y, 100.0f);
    EXPECT_FLOAT_EQ(ball->direction, 30.0f);

    Call("mp_potential_settings", nullptr, {30, 10, 3, 0});
    EXPECT_EQ(CallReal("mp_potential_step", ball, {300, 100, 4, 0}), 0.0);
    EXPECT_FLOAT_EQ(ball->direction, 30.0f);

    // Within one step the potential step is the linear one.
    CInstance* close = Make(kBall, 300, 300);
    EXPECT_EQ(CallReal("mp_potential_step", close, {302, 300, 4, 0}), 1.0);
    EXPECT_EQ(close->x, 302.0f);
}

TEST_F(MotionPlanning, ALinearPathRecordsEveryStepAndRestoresTheInstance)
{
    const int32_t path = Path_Add();
    CInstance* ball = Make(kBall, 0, 0);
    Instance_SetDirection(*ball, 45);
    EXPECT_EQ(CallReal("mp_linear_path", ball, {double(path), 10, 0, 4, 0}), 1.0);
    EXPECT_EQ(PointsOf(path), (Points{{0, 0}, {4, 0}, {8, 0}, {10, 0}}));
    EXPECT_EQ(Path_Get(path)->Kind(), PathKind::Straight);
    EXPECT_FALSE(Path_Get(path)->Closed());
    EXPECT_EQ(Path_Get(path)->GetPoint(2).speed, 100.0f);
    EXPECT_EQ(ball->x, 0.0f);
    EXPECT_EQ(ball->direction, 45.0f);

    // Into a wall: the walk stops where a step no longer moves.
    Make(kWall, 30, 0);
    EXPECT_EQ(CallReal("mp_linear_path", ball, {double(path), 100, 0, 4, 0}), 0.0);
    EXPECT_EQ(PointsOf(path), (Points{{0, 0}, {4, 0}, {8, 0}, {12, 0}}));
    EXPECT_EQ(ball->x, 0.0f);
    EXPECT_EQ(ball->direction, 45.0f);

    EXPECT_EQ(CallReal("mp_linear_path", ball, {double(path), 10, 0, 0, 0}), 0.0);   // no step size
    EXPECT_EQ(PointsOf(path).size(), 4u);
}

TEST_F(MotionPlanning, APotentialPathGoesRoundAnObstacleOrGivesUp)
{
    const int32_t path = Path_Add();
    Make(kWall, 60, 0);
    CInstance* ball = Make(kBall, 0, 0);
    EXPECT_EQ(CallReal("mp_potential_path", ball, {double(path), 150, 0, 4, 4, 0}), 1.0);
    const Points around = PointsOf(path);
    ASSERT_GE(around.size(), 3u);
    EXPECT_EQ(around.front(), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(around.back(), (std::pair<float, float>{150, 0}));
    bool leftTheLine = false;
    for (const auto& [x, y] : around)
        leftTheLine = leftTheLine || y != 0.0f;
    EXPECT_TRUE(leftTheLine);
    EXPECT_EQ(ball->x, 0.0f);
    EXPECT_EQ(ball->direction, 0.0f);

    // A factor of 1 leaves no room for the way round.
    EXPECT_EQ(CallReal("mp_potential_path", ball, {double(path), 150, 0, 4, 1, 0}), 0.0);
    EXPECT_EQ(CallReal("mp_potential_path", ball, {double(path), 150, 0, 4, 0.5, 0}), 0.0);

    // Walled in without turning on the spot: no progress for more than 100 steps.
    Call("mp_potential_settings", nullptr, {30, 10, 3, 0});
    CInstance* boxed = Make(kBall, 300, 300);
    for (const auto& [x, y] : {std::pair{316, 300}, std::pair{284, 300}, std::pair{300, 316}, std::pair{300, 284}})
        Make(kWall, x, y);
    EXPECT_EQ(CallReal("mp_potential_path", boxed, {double(path), 400, 300, 2, 10, 0}), 0.0);
    EXPECT_EQ(PointsOf(path).size(), 1u + 101u);   // the start, then one point per stalled step
    EXPECT_EQ(boxed->x, 300.0f);
}

TEST_F(MotionPlanning, APathBuiltInNamingNoPathReportsItAndChangesNothing)
{
    const int32_t path = Path_Add();
    Path_Get(path)->AddPoint(5, 5, 100);
    CInstance* ball = Make(kBall, 0, 0);
    for (const char* name : {"mp_linear_path", "mp_linear_path_object"}) {
        ErrorVariables_Clear();
        EXPECT_TRUE(Call(name, ball, {double(path + 1), 10, 0, 4, 0}).Is(ValueKind::Undefined)) << name;
        EXPECT_TRUE(LastErrorHas("Trying to assign to a non-existing path.")) << name;
    }
    for (const char* name : {"mp_potential_path", "mp_potential_path_object"}) {
        ErrorVariables_Clear();
        EXPECT_TRUE(Call(name, ball, {-1, 10, 0, 4, 2, 0}).Is(ValueKind::Undefined)) << name;
        EXPECT_TRUE(LastErrorHas("Trying to assign to a non-existing path.")) << name;
    }
    EXPECT_EQ(PointsOf(path), (Points{{5, 5}}));
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

}  // namespace
