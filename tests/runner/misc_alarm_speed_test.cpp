/*
 * Calls the alarm and game-speed built-ins by name and compares their results with the instance's
 * alarms or with the shared frame timer. The speed built-ins work on that one timer, so a target
 * set through game_set_speed shows up both in game_get_speed and in Runner_FrameTimer(). Because
 * that state outlives a test, the fixture resets it on both sides of each one. The last test
 * drives a timer of its own from a hand-set clock, so its microsecond counts are exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/instance.h"
#include "event_test_support.h"
#include "misc_test_support.h"
#include "core/error_report.h"
#include "runner/app/game_pass.h"
#include "runner/load/frame_timer.h"
#include "runner/rooms/rooms_state.h"
#include "runner_test_support.h"

using event_test::EventWorld;
using event_test::Object;
using misc_test::Call;
using misc_test::Held;
using misc_test::Real;
using runner_test::ConsoleCapture;

namespace {

constexpr const char* kBackwardsMessage = "game_set_speed() - game time can't run backwards";

TEST(AlarmBuiltins, SetAndGetReachAlarmsZeroToElevenOfSelfOnly)
{
    EventWorld world;
    ASSERT_TRUE(world.Load({Object("timer")}));
    CInstance* self = world.Make(0);
    CInstance* bystander = world.Make(0);

    Held result;
    // Each alarm gets its own value, 100 to 111, so a write that lands on the wrong index shows up
    // when they are read back.
    for (int32_t index = 0; index < kInstanceAlarmCount; ++index) {
        const ScriptValue at = Real(index);
        const ScriptValue value = Real(100 + index);
        Call(result, "alarm_set", self, {&at, &value});
        EXPECT_TRUE(result.v.Is(ValueKind::Undefined));
    }
    // 12 is one past the last alarm and 1e12 does not fit an int32_t. The value 55 must turn up
    // nowhere, which the loop below proves by finding 100 to 111 unchanged.
    const ScriptValue outside[] = {Real(12), Real(-1), Real(1e12)};
    const ScriptValue value = Real(55);
    for (const ScriptValue& at : outside) Call(result, "alarm_set", self, {&at, &value});

    for (int32_t index = 0; index < kInstanceAlarmCount; ++index) {
        EXPECT_EQ(self->GetAlarm(index), 100 + index);
        // The bystander is of the same object, so its -1, the value of an alarm never set, shows
        // that alarms belong to the instance.
        EXPECT_EQ(bystander->GetAlarm(index), -1);
        const ScriptValue at = Real(index + 0.75);   // indices are truncated
        Held read;
        Call(read, "alarm_get", self, {&at});
        ASSERT_TRUE(read.v.Is(ValueKind::Real));
        EXPECT_EQ(read.v.real, 100 + index);
    }
    // An index out of range reads as -1, the same as an alarm that is not set, so a script cannot
    // tell the two apart.
    for (const ScriptValue& at : outside) {
        Held read;
        Call(read, "alarm_get", self, {&at});
        ASSERT_TRUE(read.v.Is(ValueKind::Real));
        EXPECT_EQ(read.v.real, -1.0);
    }
}

class GameSpeedTest : public ::testing::Test {
protected:
    // The game-speed timer, the pending room change and the error shown, back to a new run's.
    static void Reset()
    {
        GamePass_Begin();
    }
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void SetSpeed(double value, double type)
    {
        const ScriptValue v = Real(value);
        const ScriptValue t = Real(type);
        Held result;
        Call(result, "game_set_speed", nullptr, {&v, &t});
        EXPECT_TRUE(result.v.Is(ValueKind::Undefined));
    }
    static double GetSpeed(double type)
    {
        const ScriptValue t = Real(type);
        // The surplus argument is nonzero on purpose: if it were taken for the type, a query for
        // type 0 would return microseconds.
        const ScriptValue ignored = Real(1);
        Held result;
        Call(result, "game_get_speed", nullptr, {&t, &ignored});
        EXPECT_TRUE(result.v.Is(ValueKind::Real));
        return result.v.real;
    }
};

TEST_F(GameSpeedTest, FramesPerSecondAndMicrosecondsPerFrameAreTwoViewsOfOneTarget)
{
    SetSpeed(60, 0);
    EXPECT_EQ(Runner_FrameTimer().TargetFps(), 60.0);
    EXPECT_EQ(GetSpeed(0), 60.0);
    EXPECT_EQ(GetSpeed(1), 1000000.0 / 60.0);
    EXPECT_EQ(GetSpeed(5), 1000000.0 / 60.0);   // any type but 0 reads microseconds

    SetSpeed(16666, 1);
    // The target is kept as frames per second: 1000000 / 16666 gives about 60.0024. Reading
    // microseconds divides again, so the expected value below repeats both divisions instead of
    // naming 16666, which rounding might miss.
    EXPECT_EQ(Runner_FrameTimer().TargetFps(), 1000000.0 / 16666.0);
    EXPECT_NEAR(GetSpeed(0), 60.0024, 1e-4);
    EXPECT_EQ(GetSpeed(1), 1000000.0 / (1000000.0 / 16666.0));
}

TEST_F(GameSpeedTest, ZeroClearsTheTargetWhateverTheTypeAndOtherTypesChangeNothing)
{
    SetSpeed(30, 0);
    // Types 2 and -1 are neither view, so a nonzero speed leaves the 30 in place.
    SetSpeed(30, 2);
    SetSpeed(5, -1);
    EXPECT_EQ(GetSpeed(0), 30.0);

    // Zero takes effect before the type matters: type 7 would have been ignored with any of the
    // speeds above.
    SetSpeed(0, 7);
    EXPECT_EQ(Runner_FrameTimer().TargetFps(), 0.0);
    // Without a target both views read 0, even though the clock measures a rate of its own.
    EXPECT_EQ(GetSpeed(0), 0.0);
    EXPECT_EQ(GetSpeed(1), 0.0);
    EXPECT_EQ(Runner_FrameTimer().CurrentFps(), 30.0);
}

TEST_F(GameSpeedTest, ANegativeSpeedIsShownAsAnErrorAndKeepsTheOldSpeed)
{
    ConsoleCapture console;
    SetSpeed(45, 0);
    SetSpeed(-1, 0);
    EXPECT_TRUE(console.Contains(std::string("ERROR!!! :: ") + kBackwardsMessage));
    EXPECT_EQ(GetSpeed(0), 45.0);
    EXPECT_NE(GameState_Get().pendingRoomChange, kRoomChangeAbort);   // shown without ending the game

    // NaN is not below 0 and not 0: it is stored as it comes.
    SetSpeed(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_TRUE(std::isnan(Runner_FrameTimer().TargetFps()));
    EXPECT_EQ(GetSpeed(0), 0.0);   // a NaN target is not above 0
}

TEST_F(GameSpeedTest, TheTimerAdvancesByWholeFramesWithATargetAndByTheClockWithout)
{
    runner_test::ManualClock clock;
    CFrameTimer timer;
    clock.time = 5000;
    timer.SetTargetFps(30.0);
    timer.Advance();
    timer.Advance();
    // 1000000 / 30 is cut to 33333 whole microseconds, so two frames make 66666. The clock's 5000
    // plays no part while a target is set.
    EXPECT_EQ(timer.LastDelta(), 33333);
    EXPECT_EQ(timer.Accumulated(), 66666);
    EXPECT_EQ(timer.CurrentFps(), 30.0);

    timer.SetTargetFps(0.0);
    // Changing the target starts the accumulated time again from 0.
    EXPECT_EQ(timer.Accumulated(), 0);
    EXPECT_EQ(timer.CurrentFps(), 30.0);   // nothing measured yet
    clock.time = 40000;
    timer.Advance();   // from 0 to now
    clock.time = 60000;
    timer.Advance();
    // The second step is 60000 - 40000 = 20000 microseconds, and 1000000 / 20000 gives the 50
    // frames per second below.
    EXPECT_EQ(timer.LastDelta(), 20000);
    EXPECT_EQ(timer.CurrentFps(), 50.0);
    timer.SetPaused(true);
    clock.time = 70000;
    timer.Advance();
    // 40000 + 20000 from before the pause; the clock's move to 70000 adds nothing.
    EXPECT_EQ(timer.Accumulated(), 60000);

    // A target so small that one frame outlasts the clock's range stops the clock at its end.
    timer.SetTargetFps(1e-300);
    timer.Advance();
    timer.Advance();
    // The first advance already used up the range, so the second has nothing left to add. The end
    // lies clock.time below the int64_t maximum, which keeps the sum of the two from overflowing.
    EXPECT_EQ(timer.LastDelta(), 0);
    EXPECT_EQ(timer.Accumulated(), std::numeric_limits<int64_t>::max() - clock.time);
}

}  // namespace
