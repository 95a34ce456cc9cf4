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

TEST(TimingClock, StartsNearZeroAndNeverGoesBack)
{
    Timing_Init();
    int64_t first = Timing_SystemMicros();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000000);
    EXPECT_GE(Timing_SystemMicros(), first);
}

}  // namespace
