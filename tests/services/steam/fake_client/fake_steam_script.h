#pragma once
// The script of a stand-in Steam client library: what each interface method answers, the calls
// it has seen, the callback holders registered with it, and the results it will deliver at the
// next SteamAPI_RunCallbacks. The library exports it as FakeSteam_Script; the tests fill it in.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/steam/steam_api.h"

struct FakeSteamDelivery {
    bool isCallResult = false;
    int32_t callbackId = 0;
    SteamAPICall_t registered = 0;   // the call whose holder receives it
    SteamAPICall_t passed = 0;       // the call handle handed to the holder
    bool ioFailure = false;
    std::vector<uint8_t> record;
};

struct FakeSteamEntry {
    LeaderboardEntry_t entry{};
    std::vector<int32_t> details;
};

struct FakeSteamScript {
    // Start-up.
    bool initSafe = true;
    bool clientMissing = false;
    std::string missingVersion;   // the interface of this version string is not available
    // User, friends, utilities and applications.
    bool loggedOn = true;
    uint64_t steamId = 0x0110000180000001ull;
    uint32_t appId = 480;
    bool overlayEnabled = true;
    std::string personaName = "Player One";
    std::map<uint64_t, std::string> friendNames;
    bool nameUnknown = false;   // RequestUserInformation answers true: Steam must fetch the name
    std::string language = "english";
    std::string languages = "english,german";
    // Statistics and achievements.
    bool statCallsSucceed = true;
    bool storeAccepts = true;
    std::map<std::string, int32_t> intStats;
    std::map<std::string, float> floatStats;
    std::map<std::string, bool> achievements;
    // Leaderboards.
    std::map<SteamLeaderboard_t, std::string> boardNames;
    std::vector<FakeSteamEntry> entries;
    // Cloud files and screenshots.
    std::map<std::string, std::string> files;
    bool writeAccepts = true;
    bool cloudForApp = true;
    bool cloudForAccount = false;
    int32_t quotaTotal = 1000000;
    int32_t quotaFree = 750000;
    ScreenshotHandle screenshot = 77;
    // Workshop items.
    std::vector<PublishedFileId_t> subscribed;
    uint32_t subscribedExtra = 0;   // GetSubscribedItems claims this many more than it was asked for
    std::map<PublishedFileId_t, uint32_t> itemState;
    std::map<PublishedFileId_t, std::string> installFolder;
    std::vector<SteamUGCDetails_t> queryResults;
    int32_t updateStatus = 3;
    uint64_t bytesProcessed = 1024;
    uint64_t bytesTotal = 4096;
    UGCQueryHandle_t nextQuery = 0x5000000000000001ull;
    UGCUpdateHandle_t nextUpdate = 0x6000000000000001ull;
    bool settersAccept = true;
    // Calls that start asynchronous work answer 0 (refused) while set.
    bool refuseCalls = false;

    // What happened.
    std::vector<std::string> calls;
    std::vector<SteamAPICall_t> issued;
    SteamAPICall_t nextCall = 0x1000;
    std::vector<std::pair<int32_t, CCallbackBase*>> callbacks;
    std::map<SteamAPICall_t, CCallbackBase*> callResults;
    std::vector<FakeSteamDelivery> queue;
    SteamWarningHook warningHook = nullptr;
    int32_t dropped = 0;   // deliveries that found no holder
    int32_t runs = 0;
    bool shutDown = false;

    SteamAPICall_t StartCall(const std::string& call)
    {
        calls.push_back(call);
        if (refuseCalls) return 0;
        issued.push_back(++nextCall);
        return nextCall;
    }
    SteamAPICall_t LastCall() const { return issued.empty() ? 0 : issued.back(); }
    bool Called(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    template <class Record>
    void Notify(const Record& record)
    {
        NotifyRaw(Record::k_iCallback, &record, sizeof record);
    }
    void NotifyRaw(int32_t callbackId, const void* bytes, size_t size)
    {
        FakeSteamDelivery delivery;
        delivery.callbackId = callbackId;
        delivery.record.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
        queue.push_back(std::move(delivery));
    }
    template <class Record>
    void Complete(SteamAPICall_t call, const Record& record, bool ioFailure = false, SteamAPICall_t passed = 0)
    {
        FakeSteamDelivery delivery;
        delivery.isCallResult = true;
        delivery.callbackId = Record::k_iCallback;
        delivery.registered = call;
        delivery.passed = passed != 0 ? passed : call;
        delivery.ioFailure = ioFailure;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        delivery.record.assign(bytes, bytes + sizeof record);
        queue.push_back(std::move(delivery));
    }
};

extern "C" FakeSteamScript* FakeSteam_Script();
