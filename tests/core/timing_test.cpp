#include <gtest/gtest.h>

#include <vector>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "core/timing.h"

namespace {

// A clock that advances only when the sleep waits or pumps, so the plan can be checked exactly.
struct FakeClock {
    static inline int64_t now = 0;
    static inline int64_t pumpStep = 0;
    static inline std::vector<int64_t> coarseWaits;
    static inline int pumps = 0;

    static int64_t Now() { return now; }
    static void CoarseWait(int64_t ms)
    {
        coarseWaits.push_back(ms);
        now += ms * 1000;
    }
    static void Pump()
    {
        ++pumps;
        now += pumpStep;
    }
};

class TimingSleepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeClock::now = 1000;
        FakeClock::pumpStep = 100;
        FakeClock::coarseWaits.clear();
        FakeClock::pumps = 0;
        g_RunnerOptions.sleepMarginMs = 10;
        TestSleep_Install(FakeClock::Now, FakeClock::CoarseWait, FakeClock::Pump);
    }
    void TearDown() override
    {
        TestSleep_Install(nullptr, nullptr, nullptr);
        g_RunnerOptions.sleepMarginMs = 10;
    }
};

TEST_F(TimingSleepTest, ZeroAndNegativeReturnAtOnce)
{
    Timing_Sleep(0);
    Timing_Sleep(-1);
    EXPECT_EQ(FakeClock::pumps, 0);
    EXPECT_TRUE(FakeClock::coarseWaits.empty());
    EXPECT_EQ(FakeClock::now, 1000);
}

TEST_F(TimingSleepTest, ShortSleepWithinMarginOnlyPumps)
{
    Timing_Sleep(8000);
    EXPECT_TRUE(FakeClock::coarseWaits.empty());
    EXPECT_EQ(FakeClock::pumps, 80);
    EXPECT_EQ(FakeClock::now, 9000);
}

TEST_F(TimingSleepTest, LongerSleepWaitsCoarselyUpToTheMargin)
{
    Timing_Sleep(25000);
    ASSERT_EQ(FakeClock::coarseWaits.size(), 1u);
    EXPECT_EQ(FakeClock::coarseWaits[0], 15);
    EXPECT_EQ(FakeClock::now, 26000);
}

TEST_F(TimingSleepTest, SleepIsCappedAtThreeSeconds)
{
    FakeClock::pumpStep = 1000;
    Timing_Sleep(5000000);
    ASSERT_EQ(FakeClock::coarseWaits.size(), 1u);
    EXPECT_EQ(FakeClock::coarseWaits[0], 2990);
    EXPECT_EQ(FakeClock::now, 1000 + 3000000);
}

TEST_F(TimingSleepTest, MarginFromOptionsIsUsed)
{
    g_RunnerOptions.sleepMarginMs = 4;
    Timing_Sleep(25000);
    ASSERT_EQ(FakeClock::coarseWaits.size(), 1u);
    EXPECT_EQ(FakeClock::coarseWaits[0], 21);
}

TEST_F(TimingSleepTest, ClockGoingBackwardsEndsTheWait)
{
    FakeClock::pumpStep = -5000;
    Timing_Sleep(2000);
    EXPECT_EQ(FakeClock::pumps, 1);
}

// Between pumps the fine wait waits for a message up to the last millisecond instead of spinning,
// and pumps through that millisecond: with a wait that runs its whole time (no message comes), an
// 8 ms sleep pumps once, waits all but the last millisecond, and pumps on to the target.
TEST_F(TimingSleepTest, FineWaitWaitsForMessagesBetweenPumps)
{
    static std::vector<int64_t> waits;
    waits.clear();
    TestSleep_Install(FakeClock::Now, FakeClock::CoarseWait, FakeClock::Pump, [](int64_t us) {
        waits.push_back(us);
        FakeClock::now += us;
    });
    Timing_Sleep(8000);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0], 8000 - FakeClock::pumpStep - kTimingFinePumpMicros);
    EXPECT_EQ(FakeClock::pumps, 1 + kTimingFinePumpMicros / FakeClock::pumpStep);
    EXPECT_EQ(FakeClock::now, 9000);

    // A message that arrives 3 ms into the wait ends it early: it is pumped and the wait goes on
    // for the rest.
    waits.clear();
    FakeClock::pumps = 0;
    FakeClock::now = 1000;
    TestSleep_Install(FakeClock::Now, FakeClock::CoarseWait, FakeClock::Pump, [](int64_t us) {
        waits.push_back(us);
        FakeClock::now += waits.size() == 1 ? 3000 : us;
    });
    Timing_Sleep(8000);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0], 7900 - kTimingFinePumpMicros);
    EXPECT_EQ(waits[1], 8000 - 3000 - 2 * FakeClock::pumpStep - kTimingFinePumpMicros);
    EXPECT_EQ(FakeClock::now, 9000);
}

// A wait that wakes late, as the system's do by their wake-up latency, does not make the sleep
// late: the time it runs over falls in the millisecond that is pumped.
TEST_F(TimingSleepTest, AWaitThatWakesLateDoesNotLengthenTheSleep)
{
    constexpr int64_t kWakeLate = 300;
    TestSleep_Install(FakeClock::Now, FakeClock::CoarseWait, FakeClock::Pump, [](int64_t us) { FakeClock::now += us + kWakeLate; });
    for (const int64_t asked : {int64_t(2500), int64_t(8000), int64_t(16667)}) {
        FakeClock::now = 1000;
        Timing_Sleep(asked);
        EXPECT_GE(FakeClock::now, 1000 + asked) << asked;
        EXPECT_LT(FakeClock::now, 1000 + asked + FakeClock::pumpStep) << asked;
    }
}

TEST(TimingClock, StartsNearZeroAndNeverGoesBack)
{
    Timing_Init();
    int64_t first = Timing_SystemMicros();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000000);
    EXPECT_GE(Timing_SystemMicros(), first);
}

}  // namespace
