#pragma once
// The achievement, leaderboard, challenge, social-feed and cloud built-ins. Each checks its
// arguments and hands the request to the platform's achievement service; this platform has none
// and achievements count as unavailable, so posts stop after their checks and the cloud built-ins
// answer a request id that no result follows.
#include <cstdint>

#include "core/builtin_registry.h"

// The rows' handlers, by the name of their first row.
namespace AchievementBuiltins {
extern const BuiltinHandler Login, Logout, Available, LoginStatus, Post, Increment, PostScore, Event, Show,
    ShowAchievements, ShowLeaderboards, LoadFriends, LoadLeaderboard, GetPic, GetInfo, LoadProgress, SendChallenge,
    GetChallenges, ShowChallengeNotifications, Reset, MapAchievement, MapLeaderboard, OpenfeintStart,
    OpenfeintSendChallenge, OpenfeintSendInvite, OpenfeintSendSocial, OpenfeintSetUrl, OpenfeintAcceptChallenge,
    OpenfeintSendResult, CloudFileSave, CloudStringSave, CloudSynchronise;
}  // namespace AchievementBuiltins
