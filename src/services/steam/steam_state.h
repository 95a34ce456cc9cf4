#pragma once
// The Steam link's state for one game pass, a member of the services pass (services/services_pass.h):
// the link itself, the leaderboards, the workshop publish, the statistics and the callback holders
// the services make when the link starts. The link's shutdown deletes the holders; the pass's end
// runs it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/pass_slot.h"
#include "services/steam/steam_link.h"

class CSteamFriendsCallbacks;
class CUGCCallbacks;
class PublishResult;
class ScreenshotCallbacks;
class UserStatCallbacks;

struct SteamLinkState {
    bool initialised = false;
    bool enabled = false;
    const char* errorText = nullptr;
    void* library = nullptr;
    bool entryPointMissing = false;
    SteamEntryPoints api{};
    SteamInterfaces interfaces{};
    SteamAwaitedCall* awaited = nullptr;
};

struct SteamBoard {
    SteamLeaderboard_t handle = 0;
    std::string name;
    bool found = false;
    bool createRequested = false;
};

struct SteamBoardRequest {
    std::string name;
    bool isPost = false;
    int32_t kind = 0;
    int32_t score = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t download = -1;   // the download record's request id
    int32_t postId = 0;
    std::vector<int32_t> details;
};

struct LeaderboardState {
    std::vector<SteamBoard> boards;
    std::vector<SteamBoardRequest> pending;   // newest first
    int32_t nextPostId = 1;
};

struct PublishState {
    bool inProgress = false;
    bool shareFailed = false;
    int32_t pendingShares = 0;
    std::string file;
    std::string preview;
    std::string title;
    std::string description;
    PublishResult* holder = nullptr;
};

struct UserStatsState {
    bool received = false;
    bool changed = false;
    UserStatCallbacks* callbacks = nullptr;
};

struct SteamState {
    SteamLinkState link;
    LeaderboardState boards;
    PublishState publish;
    UserStatsState stats;
    CSteamFriendsCallbacks* friends = nullptr;
    ScreenshotCallbacks* screenshots = nullptr;
    CUGCCallbacks* ugc = nullptr;
};
extern constinit PassSlot<SteamState> SteamPass;
