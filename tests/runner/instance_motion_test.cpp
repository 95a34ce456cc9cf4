/*
 * Checks how an instance's motion fields stay consistent: setting a component speed recomputes
 * direction and speed, and setting direction or speed recomputes the components. The y axis points
 * down, so a vspeed of -2 reads as direction 90 and a vspeed of 2 as 270. Wrapping and snapping to
 * whole numbers are tested directly as well as through the setters. Friction, gravity and added
 * motions are then run on instances whose starting fields decide the expected result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/instance.h"
#include "runner/instances/instance_motion.h"
#include "instance_world.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

class InstanceMotionTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the world outlives the
    // instance.
    FakeWorld world;
    instance_test::InstancePtr instance = MakeInstance(0, 0);
};

TEST_F(InstanceMotionTest, SpeedAndDirectionFollowTheComponentSpeeds)
{
    struct Case {
        float h, v, direction, speed;
    } cases[] = {
        {3, -4, 53.1301f, 5},   // atan2(-4, 3) = -53.130 degrees
        {0, 2, 270, 2},
        {0, -2, 90, 2},
        {-1, 0, 180, 1},
        {1, 1, 315, std::sqrt(2.0f)},
        {-3, -4, 126.8699f, 5},
    };
    // A fresh instance per case starts from zero motion. The first setter computes an intermediate
    // direction with the other component still 0, and the second has to replace it.
    for (const Case& c : cases) {
        auto i = MakeInstance(0, 0);
        Instance_SetHspeed(*i, c.h);
        Instance_SetVspeed(*i, c.v);
        EXPECT_NEAR(i->direction, c.direction, 1e-4) << c.h << "," << c.v;
        EXPECT_EQ(i->speed, c.speed) << c.h << "," << c.v;
        EXPECT_EQ(i->hspeed, c.h);
        EXPECT_EQ(i->vspeed, c.v);
    }
}

TEST_F(InstanceMotionTest, NoMotionGivesDirectionAndSpeedZero)
{
    // The nonzero speed first makes the second call a real change. Setting 0 on a resting instance
    // would be skipped as unchanged and would test nothing.
    Instance_SetHspeed(*instance, 2);
    Instance_SetHspeed(*instance, 0);
    EXPECT_EQ(instance->direction, 0.0f);
    EXPECT_EQ(instance->speed, 0.0f);
}

TEST_F(InstanceMotionTest, ComponentSpeedsFollowSpeedAndDirectionSnappedToWholeNumbers)
{
    // The direction is set while the speed is still 0, so it has to be kept for the later speed
    // call to turn 2 into a vspeed of -2.
    Instance_SetDirection(*instance, 90);
    Instance_SetSpeed(*instance, 2);
    EXPECT_EQ(instance->hspeed, 0.0f);   // cos of the single-precision right angle is -4.4e-8
    EXPECT_FALSE(std::signbit(instance->hspeed));
    EXPECT_EQ(instance->vspeed, -2.0f);

    Instance_SetDirection(*instance, 180);
    EXPECT_EQ(instance->hspeed, -2.0f);
    EXPECT_EQ(instance->vspeed, 0.0f);

    // At 30 degrees the horizontal part is about 1.732, too far from a whole number to snap, while
    // the vertical part is 2 * 0.5 and comes out as -1.
    Instance_SetDirection(*instance, 30);
    EXPECT_FLOAT_EQ(instance->hspeed, 2.0f * std::cos(30.0f * 3.1415927f / 180.0f));
    EXPECT_FLOAT_EQ(instance->vspeed, -1.0f);
}

TEST_F(InstanceMotionTest, DirectionsWrapIntoOneTurn)
{
    struct Case {
        float given, stored;
    } cases[] = {{-30, 330}, {725, 5}, {360, 0}, {-720, 0}, {0, 0}, {359.5f, 359.5f}, {-0.25f, 359.75f}};
    for (const Case& c : cases) {
        Instance_SetDirection(*instance, c.given);
        EXPECT_EQ(instance->direction, c.stored) << c.given;
    }
}

TEST_F(InstanceMotionTest, HugeAndInfiniteDirectionsFinish)
{
    // Near 1e30 neighbouring floats lie far more than 360 apart, so adding or subtracting one turn
    // at a time would change nothing and loop forever. Infinity has no remainder, hence the NaN
    // below.
    Instance_SetSpeed(*instance, 1);
    Instance_SetDirection(*instance, 1e30f);
    EXPECT_GE(instance->direction, 0.0f);
    EXPECT_LT(instance->direction, 360.0f);
    Instance_SetDirection(*instance, INFINITY);
    EXPECT_TRUE(std::isnan(instance->direction));
    Instance_SetDirection(*instance, -INFINITY);
    EXPECT_TRUE(std::isnan(instance->direction));
}

TEST_F(InstanceMotionTest, WrapMatchesSteppingByWholeTurns)
{
    // The loop is the reference result, compared exactly, so the wrap must also round as the loop
    // does. For example, -7777777 needs 21605 added turns, 7777800 degrees, and ends at 23.
    for (float d : {-1234.567f, -360.001f, -0.0001f, 0.0001f, 719.999f, 100000.3f, -7777777.0f}) {
        float stepped = d;
        while (stepped < 0)
            stepped += 360;
        while (stepped > 360)
            stepped -= 360;
        // The loops leave a value of exactly 360 alone, and this folds it to 0.
        stepped = std::fmod(stepped, 360.0f);
        EXPECT_EQ(Motion_WrapDegrees(d), stepped) << d;
    }
}

// A direction whole turns below zero comes up to +0, as adding turns to it does; a game sees the
// sign (1 / direction is +infinity, not -infinity). -0 itself is not below zero and stays -0.
TEST_F(InstanceMotionTest, WholeTurnsBelowZeroWrapToPositiveZero)
{
    struct Case {
        float given;
        bool negativeZero;
    } cases[] = {{-360.0f, false}, {-720.0f, false}, {-3600.0f, false}, {-0.0f, true}, {360.0f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(std::signbit(Motion_WrapDegrees(c.given)), c.negativeZero) << c.given;
        Instance_SetDirection(*instance, c.given);
        // Equality treats -0 and +0 as the same value, which is why the sign bit is checked
        // separately.
        EXPECT_EQ(instance->direction, 0.0f) << c.given;
        EXPECT_EQ(std::signbit(instance->direction), c.negativeZero) << c.given;
    }
}

TEST_F(InstanceMotionTest, SnapsOnlyWithinATenThousandth)
{
    // 1.00005 is 0.00005 away from 1 and snaps; 1.0002 is 0.0002 away and stays. A tiny negative
    // value must become +0, not -0.
    EXPECT_EQ(Motion_SnapToWhole(1.00005f), 1.0f);
    EXPECT_EQ(Motion_SnapToWhole(-2.99995f), -3.0f);
    EXPECT_EQ(Motion_SnapToWhole(1.0002f), 1.0002f);
    EXPECT_EQ(Motion_SnapToWhole(0.5f), 0.5f);
    EXPECT_FALSE(std::signbit(Motion_SnapToWhole(-1e-8f)));
}

TEST_F(InstanceMotionTest, FrictionSlowsAndStopsWithoutCrossingZero)
{
    // Friction pulls the speed towards 0 from either side: -2 becomes -1.5, and 0.3 less 0.5 stops
    // at 0 instead of turning into -0.2. Negative friction speeds the instance up.
    struct Case {
        float speed, friction, expected;
    } cases[] = {{0.3f, 0.5f, 0}, {2, 0.5f, 1.5f}, {-2, 0.5f, -1.5f}, {-0.3f, 0.5f, 0}, {2, -0.5f, 2.5f}};
    for (const Case& c : cases) {
        auto i = MakeInstance(0, 0);
        // With direction 0 the signed speed equals hspeed, so one expected value serves both
        // checks.
        Instance_SetDirection(*i, 0);
        Instance_SetSpeed(*i, c.speed);
        i->friction = c.friction;
        Instance_ApplyFrictionAndGravity(*i);
        EXPECT_EQ(i->speed, c.expected) << c.speed << " " << c.friction;
        EXPECT_EQ(i->hspeed, c.expected) << c.speed << " " << c.friction;
    }
}

TEST_F(InstanceMotionTest, FrictionLeavesARestingInstanceAlone)
{
    instance->hspeed = 1;   // stale components: a resting instance does not recompute them
    instance->friction = 0.5f;
    // Cleared by hand so that an unwanted recompute would show as a dirty box.
    instance->bboxDirty = false;
    Instance_ApplyFrictionAndGravity(*instance);
    EXPECT_EQ(instance->speed, 0.0f);
    EXPECT_EQ(instance->hspeed, 1.0f);
    EXPECT_FALSE(instance->bboxDirty);
}

TEST_F(InstanceMotionTest, GravityAddsMotionEachStep)
{
    // The gravity direction is left at the instance's default, which the result shows to be 270,
    // straight down. Two steps of 0.5 add up to a vspeed of 1.
    instance->gravity = 0.5f;
    Instance_ApplyFrictionAndGravity(*instance);
    Instance_ApplyFrictionAndGravity(*instance);
    // The components are not snapped: cos 270 degrees leaves a trace; direction and speed are.
    EXPECT_NEAR(instance->hspeed, 0.0f, 1e-7);
    EXPECT_NE(instance->hspeed, 0.0f);
    EXPECT_EQ(instance->vspeed, 1.0f);
    EXPECT_EQ(instance->direction, 270.0f);
    EXPECT_EQ(instance->speed, 1.0f);
}

TEST_F(InstanceMotionTest, AddedMotionsCombine)
{
    // 3 to the right and 4 upwards make a 3-4-5 triangle, so the speed is 5. The tolerance on
    // hspeed allows for the trace that the cosine of 90 degrees leaves.
    Instance_AddMotion(*instance, 0, 3);
    Instance_AddMotion(*instance, 90, 4);
    EXPECT_NEAR(instance->hspeed, 3.0f, 1e-6);
    EXPECT_EQ(instance->vspeed, -4.0f);
    EXPECT_NEAR(instance->direction, 53.1301f, 1e-4);
    EXPECT_EQ(instance->speed, 5.0f);
}

TEST_F(InstanceMotionTest, UnchangedSpeedsDoNotRecompute)
{
    // This leaves hspeed 3, vspeed 0 and speed 3, so the three later calls pass values already
    // stored. The direction written by hand is the marker that survives only if they return early.
    Instance_SetHspeed(*instance, 3);
    instance->direction = 123;   // would be overwritten by a recompute
    Instance_SetHspeed(*instance, 3);
    Instance_SetVspeed(*instance, 0);
    Instance_SetSpeed(*instance, 3);
    EXPECT_EQ(instance->direction, 123.0f);
}

}  // namespace
