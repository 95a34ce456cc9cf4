/*
 * Gates the script calls on two flags kept in the pass's Steam state. Init registers the callbacks
 * and then asks Steam for the user's data; the answer comes later through OnUserStatsReceived,
 * which sets the received flag. Until then the getters, setters and resets answer 0. Accepted
 * changes set the changed flag, and Steam_UserStats_StoreChanged sends them together with one
 * StoreStats call.
 */
#include "services/steam/steam_user_stats.h"

#include <memory>

#include "core/console.h"
#include "services/steam/steam_leaderboards.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_state.h"

// Outside the unnamed namespace: the pass's Steam state (steam_state.h) holds it.
class UserStatCallbacks {
public:
    void OnUserStatsStored(const UserStatsStored_t& record);
    void OnUserAchievementStored(const UserAchievementStored_t& record);
    void OnUserStatsReceived(const UserStatsReceived_t& record);

    // Made in this order, destroyed in the reverse one.
    SteamCallback<UserStatCallbacks, UserStatsStored_t> stored{this, &UserStatCallbacks::OnUserStatsStored};
    SteamCallback<UserStatCallbacks, UserAchievementStored_t> achievementStored{
        this, &UserStatCallbacks::OnUserAchievementStored};
    SteamCallback<UserStatCallbacks, UserStatsReceived_t> received{this, &UserStatCallbacks::OnUserStatsReceived};
};

namespace {

UserStatsState& StatsState() { return SteamPass.Get().stats; }

// The whole 64-bit id is compared with the widened app id, so a record of another game is dropped
// before a handler acts on it.
bool ForThisGame(uint64_t gameId) { return gameId == uint64_t{SteamServices().utils->GetAppID()}; }

}  // namespace

void UserStatCallbacks::OnUserStatsReceived(const UserStatsReceived_t& record)
{
    if (!ForThisGame(record.m_nGameID)) return;
    if (record.m_eResult == kSteamResultOK) {
        DebugConsole.Output("Received stats and achievements from Steam\n");
        // A failed answer leaves this flag as it was, so data received earlier stays usable.
        StatsState().received = true;
    } else {
        DebugConsole.Output("RequestStats - failed: %d\n", record.m_eResult);
    }
}

// Only reports the outcome: the changed flag was already settled by what StoreStats returned.
void UserStatCallbacks::OnUserStatsStored(const UserStatsStored_t& record)
{
    if (!ForThisGame(record.m_nGameID)) return;
    if (record.m_eResult == kSteamResultOK) DebugConsole.Output("StoreStats - success\n");
    else if (record.m_eResult == kSteamResultInvalidParam) DebugConsole.Output("StoreStats - some failed to validate\n");
    else DebugConsole.Output("Error storing stats\n");
}

void UserStatCallbacks::OnUserAchievementStored(const UserAchievementStored_t& record)
{
    if (!ForThisGame(record.m_nGameID)) return;
    DebugConsole.Output("achievement store SUCCESS\n");
}

namespace {

ISteamUserStats& Stats() { return *SteamServices().userStats; }

// A change: 1 when Steam took it (the set is then marked changed), else 0.
double Changed(bool accepted)
{
    // A refusal does not clear the flag, because an earlier accepted change may still wait to be
    // stored.
    if (accepted) StatsState().changed = true;
    return accepted ? 1.0 : 0.0;
}

// Marks the set changed like any accepted change, so the next store step sends the reset.
double Reset(bool achievementsToo)
{
    if (!StatsState().received) return 0.0;
    Stats().ResetAllStats(achievementsToo);
    StatsState().changed = true;
    return 1.0;
}

}  // namespace

void Steam_UserStats_Init()
{
    StatsState().callbacks = new UserStatCallbacks();
    Leaderboards_Init();
    StatsState().received = false;
    StatsState().changed = false;
    // Asked last, when the callbacks exist and both flags are cleared, so the answer finds its
    // handler and is not wiped.
    Stats().RequestCurrentStats();
}

void Steam_UserStats_Shutdown()
{
    delete StatsState().callbacks;
    StatsState().callbacks = nullptr;
    Leaderboards_Shutdown();
    StatsState() = UserStatsState{};
}

void Steam_UserStats_StoreChanged()
{
    if (!StatsState().received || !StatsState().changed) return;
    DebugConsole.Output("StoreStats called\n");
    // Once Steam takes the store the flag falls, and later frames return at the check above until
    // another change is accepted.
    StatsState().changed = !Stats().StoreStats();
}

double Steam_SetAchievement(const char* name)
{
    if (!StatsState().received) return 0.0;
    return Changed(Stats().SetAchievement(name));
}

double Steam_GetAchievement(const char* name)
{
    if (!StatsState().received) return 0.0;
    bool achieved = false;
    // 0 stands alike for a locked achievement, a failed call and data that has not arrived.
    return Stats().GetAchievement(name, &achieved) && achieved ? 1.0 : 0.0;
}

double Steam_ClearAchievement(const char* name)
{
    if (!StatsState().received) return 0.0;
    return Changed(Stats().ClearAchievement(name));
}

double Steam_SetStatInt(const char* name, int32_t value)
{
    if (!StatsState().received) return 0.0;
    return Changed(Stats().SetStat(name, value));
}

double Steam_SetStatFloat(const char* name, double value)
{
    if (!StatsState().received) return 0.0;
    // SetStat is overloaded for int32 and float; a plain double would be ambiguous, so the cast
    // picks the float form.
    return Changed(Stats().SetStat(name, static_cast<float>(value)));
}

double Steam_SetStatAvgRate(const char* name, double count, double length)
{
    if (!StatsState().received) return 0.0;
    return Changed(Stats().UpdateAvgRateStat(name, static_cast<float>(count), length));
}

double Steam_GetStatInt(const char* name)
{
    if (!StatsState().received) return 0.0;
    int32_t value = 0;
    return Stats().GetStat(name, &value) ? value : 0.0;
}

double Steam_GetStatFloat(const char* name)
{
    if (!StatsState().received) return 0.0;
    float value = 0.0f;
    // The float is widened, so a script that stored 0.1 reads back about 0.1000000015.
    return Stats().GetStat(name, &value) ? value : 0.0;
}

double Steam_GetStatAvgRate(const char* name) { return Steam_GetStatFloat(name); }
double Steam_ResetAllStats() { return Reset(false); }
double Steam_ResetAllStatsAchievements() { return Reset(true); }
double Steam_StatsReady() { return StatsState().received ? 1.0 : 0.0; }
