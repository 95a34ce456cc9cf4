/*
 * Follows instances along paths held in the global path table, from starting a path, through
 * single steps, to what happens at its ends. Starting sets the path fields and, for an absolute
 * start, moves the instance; advancing then moves the position by the path speed and reports
 * whether an end was reached. Positions run from 0 to 1 over the path's length, and the origin is
 * the room point where the path's first point lies. The table is rebuilt for each test because the
 * path numbers depend on the order of adding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/instance.h"
#include "instance_world.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/instance_path.h"
#include "draw/path_table.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

// These are indices into the path table and must match the order in which SetUp adds the paths.
constexpr int32_t kLine = 0;     // (0, 0) to (100, 0), length 100
constexpr int32_t kCorner = 1;   // (10, 10), (110, 10), (110, 60)
constexpr int32_t kPoint = 2;    // one point: length 0

class InstancePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptying the table first makes numbering start at 0 again, without which the constants
        // above would name the wrong paths.
        PathTable_Reset();
        AddOpenPath({{0, 0, 100}, {100, 0, 100}});
        AddOpenPath({{10, 10, 100}, {110, 10, 100}, {110, 60, 100}});
        AddOpenPath({{5, 5, 100}});
    }
    // The table outlives the fixture, so the paths are dropped here rather than left for later
    // tests.
    void TearDown() override { PathTable_Reset(); }

    // Paths are numbered in the order they are added.
    static void AddOpenPath(const std::vector<PathPoint>& points)
    {
        CMotionPath* path = Path_Get(Path_Add());
        path->SetClosed(false);
        for (const PathPoint& point : points)
            path->AddPoint(point.x, point.y, point.speed);
    }

    FakeWorld world;
    instance_test::InstancePtr instance = MakeInstance(50, 50);
};

TEST_F(InstancePathTest, StartRefusesMissingEmptyAndNegativelyScaledPaths)
{
    // A negative path number is stored as given, here -3, whereas the refused starts below store
    // -1.
    Instance_StartPath(*instance, -3, 2, 1, 0, false, 0);
    EXPECT_EQ(instance->pathIndex, -3);
    // Number 7 was not added, the single point has length 0, and the third case has a negative
    // scale. In each, the instance must stay where it was.
    for (auto [path, scale] : {std::pair{7, 1.0f}, std::pair{kPoint, 1.0f}, std::pair{kLine, -1.0f}}) {
        Instance_StartPath(*instance, path, 2, scale, 0, false, 0);
        EXPECT_EQ(instance->pathIndex, -1) << path << " " << scale;
        EXPECT_EQ(instance->x, 50.0f);
        EXPECT_EQ(instance->pathSpeed, 0.0f);
    }
    EXPECT_FALSE(Instance_AdvancePath(*instance));
}

TEST_F(InstancePathTest, AbsoluteStartMovesToThePathAndRelativeStartStays)
{
    // Scale and orientation act about the path's first point, so they do not alter where a forward
    // start puts the instance.
    Instance_StartPath(*instance, kCorner, 2, 1.5f, 30, false, 3);
    EXPECT_EQ(instance->pathIndex, kCorner);
    EXPECT_EQ(instance->x, 10.0f);
    EXPECT_EQ(instance->y, 10.0f);
    EXPECT_EQ(instance->pathOriginX, 10.0f);
    EXPECT_EQ(instance->pathOriginY, 10.0f);
    EXPECT_EQ(instance->pathPosition, 0.0f);
    EXPECT_EQ(instance->pathScale, 1.5f);
    EXPECT_EQ(instance->pathOrientation, 30.0f);
    EXPECT_EQ(instance->pathEndAction, 3);

    auto relative = MakeInstance(50, 50);
    // A relative start takes the instance's own position as the origin, so the path's (10, 10)
    // corner is not used.
    Instance_StartPath(*relative, kCorner, 2, 1, 0, true, 0);
    EXPECT_EQ(relative->x, 50.0f);
    EXPECT_EQ(relative->pathOriginX, 50.0f);
    EXPECT_EQ(relative->pathOriginY, 50.0f);
}

TEST_F(InstancePathTest, BackwardsPathsStartAtTheirEnd)
{
    // NaN compares false with everything, and it has to end up with the negative speeds. The
    // instance goes to the last point, (110, 60), but the origin remains at the first point, (10,
    // 10).
    for (float speed : {-2.0f, NAN}) {
        auto i = MakeInstance(0, 0);
        Instance_StartPath(*i, kCorner, speed, 1, 0, false, 0);
        EXPECT_EQ(i->pathPosition, 1.0f);
        EXPECT_EQ(i->pathPositionPrevious, 1.0f);
        EXPECT_EQ(i->x, 110.0f);
        EXPECT_EQ(i->y, 60.0f);
        EXPECT_EQ(i->pathOriginX, 10.0f);
    }
}

TEST_F(InstancePathTest, StepsMoveBySpeedInPixelsWhateverTheScale)
{
    // At scale 2 the line spans 200 pixels, so a step of 2 pixels moves the position by 0.01; at
    // scale 0.5 it spans 50 and the position moves by 0.04. In both cases x ends at 2.
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        auto i = MakeInstance(0, 0);
        Instance_StartPath(*i, kLine, 2, scale, 0, true, 0);
        Instance_SetSpeed(*i, 3);   // a path step leaves no speed behind
        EXPECT_FALSE(Instance_AdvancePath(*i));
        EXPECT_NEAR(i->x, 2.0f, 1e-5) << scale;
        EXPECT_EQ(i->y, 0.0f);
        EXPECT_EQ(i->direction, 0.0f);
        EXPECT_EQ(i->speed, 0.0f);
        EXPECT_EQ(i->hspeed, 0.0f);
        EXPECT_TRUE(i->bboxDirty);
    }
}

TEST_F(InstancePathTest, OrientationTurnsThePathAboutItsStart)
{
    // Turning the rightward line by 90 degrees makes it point up, so 5 pixels of travel take y
    // from 50 to 45 and leave x in place.
    Instance_StartPath(*instance, kLine, 5, 1, 90, true, 0);
    Instance_AdvancePath(*instance);
    EXPECT_NEAR(instance->x, 50.0f, 1e-5);
    EXPECT_EQ(instance->y, 45.0f);
    EXPECT_EQ(instance->direction, 90.0f);
}

// The expected state after the third step: whether that step reported an end, then the path
// position, path index, x and path speed.
struct EndCase {
    int32_t action;
    bool reached;
    float position;
    int32_t pathIndex;
    float x;
    float speed;
};

// At 1.2 the overshoot is 0.2 of the path. Restart places it from the old origin, x = 20; Continue
// moves the origin on by 100, x = 120; Reverse reflects it to 0.8 and negates the speed. An
// unknown action, here 7, ends the path like Stop, and both keep the path speed at 40.
TEST_F(InstancePathTest, EndActions)
{
    // Speed 40 on a path of length 100: positions 0.4, 0.8, then 1.2 at the third step.
    const EndCase cases[] = {
        {PathEndAction::Stop, true, 1.0f, -1, 100, 40},
        {PathEndAction::Restart, true, 0.2f, kLine, 20, 40},
        {PathEndAction::Continue, true, 0.2f, kLine, 120, 40},
        {PathEndAction::Reverse, true, 0.8f, kLine, 80, -40},
        {7, true, 1.0f, -1, 100, 40},
    };
    for (const EndCase& c : cases) {
        auto i = MakeInstance(0, 0);
        Instance_StartPath(*i, kLine, 40, 1, 0, false, c.action);
        EXPECT_FALSE(Instance_AdvancePath(*i));
        EXPECT_FALSE(Instance_AdvancePath(*i));
        EXPECT_EQ(Instance_AdvancePath(*i), c.reached) << c.action;
        EXPECT_NEAR(i->pathPosition, c.position, 1e-6) << c.action;
        EXPECT_EQ(i->pathIndex, c.pathIndex) << c.action;
        EXPECT_NEAR(i->x, c.x, 1e-4) << c.action;
        EXPECT_EQ(i->pathSpeed, c.speed) << c.action;
    }
}

TEST_F(InstancePathTest, ContinuingBackwardsShiftsTheOriginBack)
{
    // The start is at position 1, x = 100, and the steps go to 0.6, 0.2 and -0.2. Adding a lap
    // gives 0.8 and moves the origin to -100, so x is -100 + 80 = -20.
    Instance_StartPath(*instance, kLine, -40, 1, 0, false, PathEndAction::Continue);
    EXPECT_EQ(instance->x, 100.0f);
    Instance_AdvancePath(*instance);
    Instance_AdvancePath(*instance);
    EXPECT_TRUE(Instance_AdvancePath(*instance));   // position -0.2 becomes 0.8 of the previous lap
    EXPECT_NEAR(instance->pathPosition, 0.8f, 1e-6);
    EXPECT_EQ(instance->pathOriginX, -100.0f);
    EXPECT_NEAR(instance->x, -20.0f, 1e-4);
}

TEST_F(InstancePathTest, AStoppedPathAtItsStartStaysWithoutReportingAnEnd)
{
    // Speed 0 does not count as backwards, so the path starts at position 0. Standing there must
    // not be taken for reaching an end, or the Stop action would drop the path.
    Instance_StartPath(*instance, kLine, 0, 1, 0, false, PathEndAction::Stop);
    EXPECT_FALSE(Instance_AdvancePath(*instance));
    EXPECT_EQ(instance->pathIndex, kLine);
    EXPECT_EQ(instance->pathPosition, 0.0f);
    EXPECT_EQ(instance->x, 0.0f);
}

TEST_F(InstancePathTest, ReversingPathBouncesBetweenTheEnds)
{
    Instance_StartPath(*instance, kLine, -2, 1, 0, false, PathEndAction::Reverse);
    EXPECT_EQ(instance->pathPosition, 1.0f);
    float previousX = instance->x;
    float previousSpeed = instance->pathSpeed;
    int bounces = 0;
    // A step of 2 pixels crosses the 100-pixel line in 50 steps, so 400 steps make about 8 laps.
    // The final check asks for 7, which leaves room for rounding at the ends.
    for (int step = 0; step < 400; ++step) {
        const bool reached = Instance_AdvancePath(*instance);
        // Bouncing must not jump: the reflected position stays within one step of the last, with a
        // little slack for float rounding.
        EXPECT_LE(std::fabs(instance->x - previousX), 2.0001f) << step;
        EXPECT_GE(instance->x, 0.0f);
        EXPECT_LE(instance->x, 100.0f);
        // The speed has already been flipped when the step returns, so the speed from before the
        // step tells which end was hit.
        if (reached) {
            EXPECT_EQ(instance->pathSpeed, -previousSpeed) << step;
            // Backwards speeds bounce at the start, forward ones at the end.
            EXPECT_NEAR(instance->x, previousSpeed < 0 ? 0.0f : 100.0f, 2.0f) << step;
            ++bounces;
        } else {
            EXPECT_EQ(instance->pathSpeed, previousSpeed) << step;
        }
        previousX = instance->x;
        previousSpeed = instance->pathSpeed;
    }
    EXPECT_GE(bounces, 7);
}

}  // namespace
