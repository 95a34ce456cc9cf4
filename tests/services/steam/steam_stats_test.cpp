// Statistics and achievements behind the link, and the per-frame store.
#include "steam_test_support.h"

namespace {

using steam_test::SteamTest;

// Calls the statistics and achievement functions by their registered names and checks three
// things: the value returned, the fake client's record of calls, and the captured console text.
// Notifications queued with Notify take effect in StoreStats, which also sends pending changes, so
// a test must run StoreStats before it looks for an outcome. Until a successful statistics
// notification for this game has been delivered, reads give 0, changes are refused and nothing is
// stored.
TEST_F(SteamTest, NothingIsReadOrChangedBeforeTheStatisticsArrive)
{
    Start();
    fake->achievements["ACH_WIN"] = true;
    EXPECT_EQ(Call("steam_stats_ready").real, 0.0);
    EXPECT_EQ(Call("steam_get_achievement", {Text("ACH_WIN")}).real, 0.0);
    EXPECT_EQ(Call("steam_set_achievement", {Text("ACH_WIN")}).real, 0.0);
    EXPECT_FALSE(fake->Called("SetAchievement:ACH_WIN"));
    StoreStats();
    EXPECT_FALSE(fake->Called("StoreStats"));
}

// The foreign notification carries a success code and the failed one carries this game's id, so
// each check is exercised alone.
TEST_F(SteamTest, StatisticsArriveOnlyForThisGameAndOnlyOnSuccess)
{
    Start();
    UserStatsReceived_t other{};
    other.m_nGameID = 999;
    other.m_eResult = kSteamResultOK;
    fake->Notify(other);
    UserStatsReceived_t failed{};
    failed.m_nGameID = fake->appId;
    failed.m_eResult = 2;
    fake->Notify(failed);
    // Clearing after Notify and before StoreStats shows that the failure line is written on
    // delivery, and the exact match shows that the foreign notification logs nothing.
    ClearLog();
    StoreStats();
    EXPECT_EQ(Log(), "RequestStats - failed: 2\n");
    EXPECT_EQ(Call("steam_stats_ready").real, 0.0);
    UserStatsReceived_t received{};
    received.m_nGameID = fake->appId;
    received.m_eResult = kSteamResultOK;
    fake->Notify(received);
    StoreStats();
    EXPECT_TRUE(Logged("Received stats and achievements from Steam\n"));
    EXPECT_EQ(Call("steam_stats_ready").real, 1.0);
}

TEST_F(SteamTest, ChangesInOneFrameLeadToOneStoreAndARefusedStoreIsRetried)
{
    StartWithStats();
    EXPECT_EQ(Call("steam_set_achievement", {Text("ACH_WIN")}).real, 1.0);
    EXPECT_EQ(Call("steam_set_achievement", {Text("ACH_WIN")}).real, 1.0);   // already unlocked: still 1
    EXPECT_EQ(Call("steam_set_stat_int", {Text("kills"), Real(2.9)}).real, 1.0);
    EXPECT_EQ(Call("steam_get_achievement", {Text("ACH_WIN")}).real, 1.0);
    fake->storeAccepts = false;
    fake->calls.clear();
    ClearLog();
    // Several changes are pending but one request goes out. The client refuses it, so the set
    // stays marked as changed and the next call tries again.
    StoreStats();
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "StoreStats"), 1);
    EXPECT_EQ(Log(), "StoreStats called\n");
    StoreStats();
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "StoreStats"), 2);
    fake->storeAccepts = true;
    // The third request is accepted and clears the mark, so the fourth StoreStats sends nothing
    // and the count stays at 3.
    StoreStats();
    StoreStats();
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "StoreStats"), 3);
}

TEST_F(SteamTest, StatisticsPassTheirValuesAsTheirTypes)
{
    StartWithStats();
    // Integer statistics drop the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    EXPECT_EQ(Call("steam_set_stat_int", {Text("a"), Real(2.9)}).real, 1.0);
    EXPECT_EQ(Call("steam_set_stat_int", {Text("b"), Real(-2.9)}).real, 1.0);
    EXPECT_EQ(Call("steam_set_stat_float", {Text("c"), Real(0.1)}).real, 1.0);
    EXPECT_EQ(Call("steam_set_stat_avg_rate", {Text("d"), Real(3), Real(1.5)}).real, 1.0);
    EXPECT_TRUE(fake->Called("SetStatInt:a:2"));
    EXPECT_TRUE(fake->Called("SetStatInt:b:-2"));
    // The double 0.1 is narrowed to float, which shows at nine significant digits. The getters
    // below therefore compare with double(0.1f), not 0.1.
    EXPECT_TRUE(fake->Called("SetStatFloat:c:0.100000001"));
    EXPECT_TRUE(fake->Called("UpdateAvgRateStat:d:3:1.5"));
    EXPECT_EQ(Call("steam_get_stat_int", {Text("a")}).real, 2.0);
    EXPECT_EQ(Call("steam_get_stat_float", {Text("c")}).real, double(0.1f));
    EXPECT_EQ(Call("steam_get_stat_avg_rate", {Text("c")}).real, double(0.1f));
    EXPECT_EQ(Call("steam_get_stat_int", {Text("missing")}).real, 0.0);
    fake->statCallsSucceed = false;
    EXPECT_EQ(Call("steam_set_stat_int", {Text("a"), Real(5)}).real, 0.0);
    EXPECT_EQ(Call("steam_clear_achievement", {Text("x")}).real, 0.0);
}

TEST_F(SteamTest, AResetMarksTheSetChangedEvenWhenRefusedAndLeavesTheResultUndefined)
{
    StartWithStats();
    fake->statCallsSucceed = false;
    // Call starts with an undefined result, so this holds only while the handler writes nothing to
    // it.
    EXPECT_TRUE(Call("steam_reset_all_stats").Is(ValueKind::Undefined));
    EXPECT_TRUE(Call("steam_reset_all_stats_achievements").Is(ValueKind::Undefined));
    EXPECT_TRUE(fake->Called("ResetAllStats:0"));
    EXPECT_TRUE(fake->Called("ResetAllStats:1"));
    StoreStats();
    EXPECT_TRUE(fake->Called("StoreStats"));
}

TEST_F(SteamTest, StoreOutcomesAreLoggedForThisGameOnly)
{
    StartWithStats();
    const struct {
        int32_t result;
        const char* line;
    } cases[] = {{1, "StoreStats - success\n"}, {8, "StoreStats - some failed to validate\n"}, {5, "Error storing stats\n"}};
    for (const auto& c : cases) {
        UserStatsStored_t stored{};
        stored.m_nGameID = fake->appId;
        stored.m_eResult = c.result;
        fake->Notify(stored);
        // No change is pending here, so the log holds just the line for the delivered result.
        ClearLog();
        StoreStats();
        EXPECT_EQ(Log(), c.line);
    }
    UserStatsStored_t other{};
    other.m_nGameID = 1;
    fake->Notify(other);
    UserAchievementStored_t achievement{};
    achievement.m_nGameID = fake->appId;
    // The name fills its whole field with no terminator, so code that read it as a plain C string
    // would run past the end.
    std::memset(achievement.m_rgchAchievementName, 'A', sizeof achievement.m_rgchAchievementName);
    fake->Notify(achievement);
    ClearLog();
    StoreStats();
    EXPECT_EQ(Log(), "achievement store SUCCESS\n");
}

}  // namespace
