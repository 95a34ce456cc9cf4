#pragma once
// Leaderboards by name: a board's handle is found (or created) the first time it is named; posts
// and downloads made before it is known wait in a queue, newest first, and go out when the find
// succeeds. Upload results and downloaded entries reach scripts as Steam events
// ("leaderboard_upload", "leaderboard_download").
#include <cstdint>

// Made and freed by the statistics service.
void Leaderboards_Init();
void Leaderboards_Shutdown();

double Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType);
// The score is already truncated; buffer -1 posts no data; force posts even a worse score.
double Steam_UploadScore(const char* name, int32_t score, int32_t buffer, bool force);
double Steam_DownloadScores(const char* name, int32_t start, int32_t end);
double Steam_DownloadScoresAroundUser(const char* name, int32_t start, int32_t end);
double Steam_DownloadFriendsScores(const char* name);
