#pragma once
// Statistics and achievements of the current user: asked for when the link starts, readable and
// changeable once they have arrived, and stored by the per-frame step while marked changed. The
// service also owns the leaderboard table (steam_leaderboards.h).
#include <cstdint>

void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
// The per-frame store: when received and changed, StoreStats, and changed stays set while Steam
// refuses the store.
void Steam_UserStats_StoreChanged();

double Steam_SetAchievement(const char* name);
double Steam_GetAchievement(const char* name);
double Steam_ClearAchievement(const char* name);
// The built-in truncates the value toward zero when it reads it.
double Steam_SetStatInt(const char* name, int32_t value);
double Steam_SetStatFloat(const char* name, double value);
double Steam_SetStatAvgRate(const char* name, double count, double length);
double Steam_GetStatInt(const char* name);
double Steam_GetStatFloat(const char* name);
double Steam_GetStatAvgRate(const char* name);
double Steam_ResetAllStats();
double Steam_ResetAllStatsAchievements();
double Steam_StatsReady();
