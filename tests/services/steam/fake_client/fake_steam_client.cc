// A stand-in for the Steam client library: the entry points and interfaces of steam_api.h,
// answering from the script that the tests fill in (fake_steam_script.h). Built as a shared
// object and copied beside the test program under the client library's name. (Its extension
// keeps it out of the test program's own sources.)
#include <algorithm>
#include <cstdio>
#include <string>

#include "fake_steam_script.h"

namespace {

// Answers Steam calls from one shared script object and leaves a trail of what was asked. The
// interface classes hold no state of their own: they read canned values from the script, and many
// append a line such as "SetAchievement:WIN" to its call list, which tests compare as exact text.
// A client object hands these interfaces out by version string. Asynchronous calls return a handle
// at once, and their result reaches a registered holder when the test has queued it and
// SteamAPI_RunCallbacks runs. Tests therefore set answers first, run the code, queue results, pump
// callbacks, then inspect the script.
FakeSteamScript g_script;
FakeSteamScript& S() { return g_script; }

// Keeps a null argument visible in the call text and avoids building a std::string from null,
// which is undefined. Stat, achievement and file names pass through here before lookup too, so a
// null name shares the key "(null)" with that literal text.
std::string Str(const char* text) { return text != nullptr ? text : "(null)"; }
// For unsigned ids and handles. Signed arguments go through std::to_string directly, because a -1
// widened to uint64_t would be logged as 18446744073709551615.
std::string Num(uint64_t value) { return std::to_string(value); }

class FakeUser final : public ISteamUser {
public:
    bool BLoggedOn() override { return S().loggedOn; }
    uint64_t GetSteamID() override { return S().steamId; }
};

class FakeFriends final : public ISteamFriends {
public:
    // The pointer refers into the script's own string, so it holds until a test changes
    // personaName.
    const char* GetPersonaName() override { return S().personaName.c_str(); }
    const char* GetFriendPersonaName(uint64_t id) override
    {
        // Uses find rather than operator[] so that asking about an unknown id does not add it to
        // friendNames. Such an id gets an empty string, not null.
        auto found = S().friendNames.find(id);
        return found != S().friendNames.end() ? found->second.c_str() : "";
    }
    void ActivateGameOverlay(const char* dialog) override { S().calls.push_back("ActivateGameOverlay:" + Str(dialog)); }
    void ActivateGameOverlayToUser(const char* dialog, uint64_t id) override
    {
        S().calls.push_back("ActivateGameOverlayToUser:" + Str(dialog) + ":" + Num(id));
    }
    void ActivateGameOverlayToWebPage(const char* url) override
    {
        S().calls.push_back("ActivateGameOverlayToWebPage:" + Str(url));
    }
    void ActivateGameOverlayToStore(uint32_t appId, int32_t flag) override
    {
        S().calls.push_back("ActivateGameOverlayToStore:" + Num(appId) + ":" + std::to_string(flag));
    }
    // The flag is logged as 0 or 1, so a name-only request for id 5 reads
    // "RequestUserInformation:5:1". The answer does not depend on the id and no callback is
    // queued; a test that wants one to follow calls Notify.
    bool RequestUserInformation(uint64_t id, bool nameOnly) override
    {
        S().calls.push_back("RequestUserInformation:" + Num(id) + ":" + std::to_string(nameOnly));
        return S().nameUnknown;
    }
};

class FakeUtils final : public ISteamUtils {
public:
    uint32_t GetAppID() override { return S().appId; }
    bool IsOverlayEnabled() override { return S().overlayEnabled; }
};

// Integer and float statistics live in separate maps, so a name set through one SetStat overload
// is not found by the other type's GetStat. Setters log the call before looking at
// statCallsSucceed, which means a refused call still shows in the list although the stored value
// stays as it was.
class FakeUserStats final : public ISteamUserStats {
public:
    // Accepts the request without queuing an answer. Code that waits for the statistics to arrive
    // sees nothing until the test queues that callback itself.
    bool RequestCurrentStats() override
    {
        S().calls.push_back("RequestCurrentStats");
        return true;
    }
    bool GetStat(const char* name, int32_t* value) override
    {
        auto found = S().intStats.find(Str(name));
        // Fails for an unknown name as well as when the script makes statistics calls fail. In
        // both cases *value is left untouched, so callers must not read it after false.
        if (!S().statCallsSucceed || found == S().intStats.end()) return false;
        *value = found->second;
        return true;
    }
    bool GetStat(const char* name, float* value) override
    {
        auto found = S().floatStats.find(Str(name));
        if (!S().statCallsSucceed || found == S().floatStats.end()) return false;
        *value = found->second;
        return true;
    }
    bool SetStat(const char* name, int32_t value) override
    {
        S().calls.push_back("SetStatInt:" + Str(name) + ":" + std::to_string(value));
        if (S().statCallsSucceed) S().intStats[Str(name)] = value;
        return S().statCallsSucceed;
    }
    bool SetStat(const char* name, float value) override
    {
        char text[64];
        // Nine significant digits are enough to tell any two floats apart, so the logged text
        // identifies the exact value: 0.5f gives "0.5" and 0.1f gives "0.100000001". Tests must
        // spell the expected text the same way.
        std::snprintf(text, sizeof text, "%.9g", double(value));
        S().calls.push_back("SetStatFloat:" + Str(name) + ":" + text);
        if (S().statCallsSucceed) S().floatStats[Str(name)] = value;
        return S().statCallsSucceed;
    }
    bool UpdateAvgRateStat(const char* name, float count, double length) override
    {
        char text[96];
        // The count is a float and needs nine digits, the length is a double and needs seventeen.
        // A count of 2.5 over a length of 0.1 is logged as "2.5:0.10000000000000001".
        std::snprintf(text, sizeof text, "%.9g:%.17g", double(count), length);
        S().calls.push_back("UpdateAvgRateStat:" + Str(name) + ":" + text);
        return S().statCallsSucceed;
    }
    bool GetAchievement(const char* name, bool* achieved) override
    {
        auto found = S().achievements.find(Str(name));
        if (!S().statCallsSucceed || found == S().achievements.end()) return false;
        *achieved = found->second;
        return true;
    }
    bool SetAchievement(const char* name) override
    {
        S().calls.push_back("SetAchievement:" + Str(name));
        if (S().statCallsSucceed) S().achievements[Str(name)] = true;
        return S().statCallsSucceed;
    }
    bool ClearAchievement(const char* name) override
    {
        S().calls.push_back("ClearAchievement:" + Str(name));
        // Stores false instead of erasing the entry, so GetAchievement afterwards succeeds and
        // reports a locked achievement. An erased entry would make it fail as for an unknown name.
        if (S().statCallsSucceed) S().achievements[Str(name)] = false;
        return S().statCallsSucceed;
    }
    // Has its own switch, storeAccepts, so a test can let the setters succeed and refuse the store
    // that follows.
    bool StoreStats() override
    {
        S().calls.push_back("StoreStats");
        return S().storeAccepts;
    }
    // Logs the request but leaves the three maps as they are; values set earlier can still be read
    // back.
    bool ResetAllStats(bool achievementsToo) override
    {
        S().calls.push_back("ResetAllStats:" + std::to_string(achievementsToo));
        return S().statCallsSucceed;
    }
    // StartCall logs the text, then hands out the next handle, or 0 when refuseCalls is set. With
    // the default counter the first handle is 0x1001, as the counter is raised before use. The
    // outcome is not worked out from the arguments: the test supplies it with Complete for that
    // handle.
    SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) override
    {
        return S().StartCall("FindOrCreateLeaderboard:" + Str(name) + ":" + std::to_string(sort) + ":" +
                         std::to_string(display));
    }
    SteamAPICall_t FindLeaderboard(const char* name) override { return S().StartCall("FindLeaderboard:" + Str(name)); }
    const char* GetLeaderboardName(SteamLeaderboard_t board) override
    {
        auto found = S().boardNames.find(board);
        return found != S().boardNames.end() ? found->second.c_str() : "";
    }
    SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, int32_t kind, int32_t start,
                                              int32_t end) override
    {
        return S().StartCall("DownloadLeaderboardEntries:" + Num(board) + ":" + std::to_string(kind) + ":" +
                         std::to_string(start) + ":" + std::to_string(end));
    }
    // Ignores the entries handle, so one list in the script serves every download. The valid index
    // range is 0 to entries.size() - 1; outside it the outputs are not written.
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t, int32_t index, LeaderboardEntry_t* entry,
                                       int32_t* details, int32_t maxDetails) override
    {
        if (index < 0 || size_t(index) >= S().entries.size()) return false;
        const FakeSteamEntry& source = S().entries[size_t(index)];
        *entry = source.entry;
        // Copies no more than the caller has room for: three scripted details with maxDetails 2
        // give the first two. The entry itself is copied as scripted, so a detail count inside it
        // is not adjusted to the number copied here.
        const size_t count = std::min(source.details.size(), size_t(maxDetails));
        std::copy_n(source.details.begin(), count, details);
        return true;
    }
    SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, int32_t method, int32_t score,
                                          const int32_t* details, int32_t count) override
    {
        std::string call = "UploadLeaderboardScore:" + Num(board) + ":" + std::to_string(method) + ":" +
                           std::to_string(score) + ":" + std::to_string(count);
        // The details follow their count, so a score of 250 with details 4 and 9 ends in
        // ":250:2:4:9". With a count of 0 the pointer is not read and may be null.
        for (int32_t i = 0; i < count; ++i) call += ":" + std::to_string(details[i]);
        return S().StartCall(call);
    }
};

class FakeApps final : public ISteamApps {
public:
    const char* GetCurrentGameLanguage() override { return S().language.c_str(); }
    const char* GetAvailableGameLanguages() override { return S().languages.c_str(); }
};

// Cloud files are kept in memory as name and bytes, with std::string as a byte buffer that may
// contain zeros. FileWrite, FileRead and FileDelete work on the same map, so a test can prepare a
// file there or check what was written.
class FakeRemoteStorage final : public ISteamRemoteStorage {
public:
    bool FileWrite(const char* name, const void* data, int32_t size) override
    {
        // Logs the size but not the content, and does so before the refusal check. A refused write
        // is therefore visible in the list while an earlier file of that name keeps its bytes.
        S().calls.push_back("FileWrite:" + Str(name) + ":" + std::to_string(size));
        if (!S().writeAccepts) return false;
        S().files[Str(name)].assign(static_cast<const char*>(data), size_t(size));
        return true;
    }
    // Returns the number of bytes copied, limited by the buffer: a 10-byte file read with size 4
    // gives 4. A missing file and an empty one both give 0; FileExists tells them apart. Reads are
    // not logged.
    int32_t FileRead(const char* name, void* data, int32_t size) override
    {
        auto found = S().files.find(Str(name));
        if (found == S().files.end()) return 0;
        const int32_t count = std::min(size, int32_t(found->second.size()));
        std::memcpy(data, found->second.data(), size_t(count));
        return count;
    }
    // Leaves the entry in files, so the file still exists and can be read afterwards, unlike after
    // FileDelete.
    bool FileForget(const char* name) override
    {
        S().calls.push_back("FileForget:" + Str(name));
        return true;
    }
    // True if there was something to remove, so a second delete of the same name answers false. It
    // is not logged; tests see the effect in the files map.
    bool FileDelete(const char* name) override { return S().files.erase(Str(name)) > 0; }
    SteamAPICall_t FileShare(const char* name) override { return S().StartCall("FileShare:" + Str(name)); }
    bool SetSyncPlatforms(const char* name, int32_t platforms) override
    {
        S().calls.push_back("SetSyncPlatforms:" + Str(name) + ":" + std::to_string(platforms));
        return true;
    }
    bool FileExists(const char* name) override { return S().files.count(Str(name)) > 0; }
    // Same lookup as FileExists: a file counts as persisted as soon as it is written, with no
    // upload step in between.
    bool FilePersisted(const char* name) override { return S().files.count(Str(name)) > 0; }
    int32_t GetFileSize(const char* name) override
    {
        auto found = S().files.find(Str(name));
        return found != S().files.end() ? int32_t(found->second.size()) : 0;
    }
    // Reports the scripted figures as they are. Writing or deleting files does not change them, so
    // a test for a full quota sets quotaFree itself.
    bool GetQuota(int32_t* total, int32_t* available) override
    {
        *total = S().quotaTotal;
        *available = S().quotaFree;
        return true;
    }
    bool IsCloudEnabledForAccount() override { return S().cloudForAccount; }
    bool IsCloudEnabledForApp() override { return S().cloudForApp; }
    // Nothing is written to the location. The call is logged and given a handle, and the test
    // decides how it ends.
    SteamAPICall_t UGCDownloadToLocation(UGCHandle_t file, const char* location, uint32_t priority) override
    {
        return S().StartCall("UGCDownloadToLocation:" + Num(file) + ":" + Str(location) + ":" + Num(priority));
    }
    // Tags are reduced to "tags" or "none" in the log, which shows whether a list was passed but
    // not its content. SetItemTags logs the tags themselves.
    SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, uint32_t appId, const char* title,
                                       const char* description, int32_t visibility,
                                       const SteamParamStringArray_t* tags, int32_t fileType) override
    {
        return S().StartCall("PublishWorkshopFile:" + Str(file) + ":" + Str(preview) + ":" + Num(appId) + ":" +
                         Str(title) + ":" + Str(description) + ":" + std::to_string(visibility) + ":" +
                         (tags != nullptr ? "tags" : "none") + ":" + std::to_string(fileType));
    }
};

class FakeScreenshots final : public ISteamScreenshots {
public:
    // Returns the same scripted handle on each call, so two screenshots cannot be told apart by
    // handle unless the test changes it in between.
    ScreenshotHandle AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t width,
                                            int32_t height) override
    {
        S().calls.push_back("AddScreenshotToLibrary:" + Str(path) + ":" + Str(thumbnail) + ":" +
                            std::to_string(width) + ":" + std::to_string(height));
        return S().screenshot;
    }
    void HookScreenshots(bool hook) override { S().calls.push_back("HookScreenshots:" + std::to_string(hook)); }
};

// Covers both halves of Workshop work: queries (create, set options, send, read results, release)
// and item updates (start, set fields, submit). The order of these steps is not enforced; it shows
// in the call list, where tests can check it.
class FakeUgc final : public ISteamUGC {
public:
    UGCQueryHandle_t CreateQueryUserUGCRequest(uint32_t account, int32_t list, int32_t matching, int32_t sort,
                                               uint32_t creator, uint32_t consumer, uint32_t page) override
    {
        S().calls.push_back("CreateQueryUserUGCRequest:" + Num(account) + ":" + std::to_string(list) + ":" +
                            std::to_string(matching) + ":" + std::to_string(sort) + ":" + Num(creator) + ":" +
                            Num(consumer) + ":" + Num(page));
        // The handle does not advance by itself. Queries created in a row share one handle until
        // the test sets nextQuery to another value.
        return S().nextQuery;
    }
    UGCQueryHandle_t CreateQueryAllUGCRequest(int32_t query, int32_t matching, uint32_t creator, uint32_t consumer,
                                              uint32_t page) override
    {
        S().calls.push_back("CreateQueryAllUGCRequest:" + std::to_string(query) + ":" + std::to_string(matching) +
                            ":" + Num(creator) + ":" + Num(consumer) + ":" + Num(page));
        return S().nextQuery;
    }
    SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) override
    {
        return S().StartCall("SendQueryUGCRequest:" + Num(query));
    }
    // Results come from one scripted list whatever the query handle, and the handle is left out of
    // the log.
    bool GetQueryUGCResult(UGCQueryHandle_t, uint32_t index, SteamUGCDetails_t* details) override
    {
        S().calls.push_back("GetQueryUGCResult:" + Num(index));
        // A record whose m_eResult is 0 acts as a gap that cannot be read. With three records and
        // a 0 in the middle one, indexes 0 and 2 succeed and index 1 fails, as does index 3, which
        // is past the end.
        if (index >= S().queryResults.size() || S().queryResults[index].m_eResult == 0) return false;
        *details = S().queryResults[index];
        return true;
    }
    bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) override
    {
        S().calls.push_back("ReleaseQueryUGCRequest:" + Num(query));
        return true;
    }
    // Common path of the option and field setters: log first, then answer settersAccept. That one
    // switch makes them all refuse together, and the refused attempts remain in the list. The
    // values are kept nowhere but in the log text.
    bool Setter(const std::string& call)
    {
        S().calls.push_back(call);
        return S().settersAccept;
    }
    bool AddRequiredTag(UGCQueryHandle_t q, const char* tag) override { return Setter("AddRequiredTag:" + Num(q) + ":" + Str(tag)); }
    bool AddExcludedTag(UGCQueryHandle_t q, const char* tag) override { return Setter("AddExcludedTag:" + Num(q) + ":" + Str(tag)); }
    bool SetReturnLongDescription(UGCQueryHandle_t q, bool v) override
    {
        return Setter("SetReturnLongDescription:" + Num(q) + ":" + std::to_string(v));
    }
    bool SetReturnTotalOnly(UGCQueryHandle_t q, bool v) override
    {
        return Setter("SetReturnTotalOnly:" + Num(q) + ":" + std::to_string(v));
    }
    bool SetAllowCachedResponse(UGCQueryHandle_t q, uint32_t age) override
    {
        return Setter("SetAllowCachedResponse:" + Num(q) + ":" + Num(age));
    }
    bool SetCloudFileNameFilter(UGCQueryHandle_t q, const char* name) override
    {
        return Setter("SetCloudFileNameFilter:" + Num(q) + ":" + Str(name));
    }
    bool SetMatchAnyTag(UGCQueryHandle_t q, bool v) override { return Setter("SetMatchAnyTag:" + Num(q) + ":" + std::to_string(v)); }
    bool SetSearchText(UGCQueryHandle_t q, const char* text) override { return Setter("SetSearchText:" + Num(q) + ":" + Str(text)); }
    bool SetRankedByTrendDays(UGCQueryHandle_t q, uint32_t days) override
    {
        return Setter("SetRankedByTrendDays:" + Num(q) + ":" + Num(days));
    }
    SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t age) override
    {
        return S().StartCall("RequestUGCDetails:" + Num(item) + ":" + Num(age));
    }
    SteamAPICall_t CreateItem(uint32_t app, int32_t type) override
    {
        return S().StartCall("CreateItem:" + Num(app) + ":" + std::to_string(type));
    }
    // Synchronous, unlike CreateItem: it returns the scripted update handle directly and needs no
    // delivery. The setters below take that handle, and SubmitItemUpdate starts the asynchronous
    // part.
    UGCUpdateHandle_t StartItemUpdate(uint32_t app, PublishedFileId_t item) override
    {
        S().calls.push_back("StartItemUpdate:" + Num(app) + ":" + Num(item));
        return S().nextUpdate;
    }
    bool SetItemTitle(UGCUpdateHandle_t u, const char* t) override { return Setter("SetItemTitle:" + Num(u) + ":" + Str(t)); }
    bool SetItemDescription(UGCUpdateHandle_t u, const char* d) override
    {
        return Setter("SetItemDescription:" + Num(u) + ":" + Str(d));
    }
    bool SetItemVisibility(UGCUpdateHandle_t u, int32_t v) override
    {
        return Setter("SetItemVisibility:" + Num(u) + ":" + std::to_string(v));
    }
    bool SetItemTags(UGCUpdateHandle_t u, const SteamParamStringArray_t* tags) override
    {
        std::string call = "SetItemTags:" + Num(u);
        // Appends each tag in order, so handle 7 with tags "a" and "b" gives "SetItemTags:7:a:b",
        // and an empty list gives "SetItemTags:7". The list pointer itself must not be null,
        // though a null tag inside it is logged as "(null)".
        for (int32_t i = 0; i < tags->m_nNumStrings; ++i) call += ":" + Str(tags->m_ppStrings[i]);
        return Setter(call);
    }
    bool SetItemContent(UGCUpdateHandle_t u, const char* folder) override
    {
        return Setter("SetItemContent:" + Num(u) + ":" + Str(folder));
    }
    bool SetItemPreview(UGCUpdateHandle_t u, const char* file) override
    {
        return Setter("SetItemPreview:" + Num(u) + ":" + Str(file));
    }
    SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t u, const char* note) override
    {
        return S().StartCall("SubmitItemUpdate:" + Num(u) + ":" + Str(note));
    }
    // Reports whatever the script holds at that moment; repeated polling shows no progress unless
    // the test changes the byte counts or updateStatus between calls.
    int32_t GetItemUpdateProgress(UGCUpdateHandle_t, uint64_t* processed, uint64_t* total) override
    {
        S().calls.push_back("GetItemUpdateProgress");
        *processed = S().bytesProcessed;
        *total = S().bytesTotal;
        return S().updateStatus;
    }
    SteamAPICall_t SubscribeItem(PublishedFileId_t item) override { return S().StartCall("SubscribeItem:" + Num(item)); }
    SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) override
    {
        return S().StartCall("UnsubscribeItem:" + Num(item));
    }
    uint32_t GetNumSubscribedItems() override { return uint32_t(S().subscribed.size()); }
    uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t maxItems) override
    {
        const uint32_t count = std::min(maxItems, uint32_t(S().subscribed.size()));
        std::copy_n(S().subscribed.begin(), count, items);
        // The returned count can exceed the number of ids written. With three subscriptions,
        // maxItems 2 and subscribedExtra 5, two ids are copied and 7 is returned, which exercises
        // callers that must not trust the count beyond their own buffer.
        return count + S().subscribedExtra;
    }
    uint32_t GetItemState(PublishedFileId_t item) override { return S().itemState[item]; }
    bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* size, char* folder, uint32_t folderSize,
                            uint32_t* stamp) override
    {
        auto found = S().installFolder.find(item);
        if (found == S().installFolder.end()) return false;
        *size = 2048;
        *stamp = 1700000000;
        // Copies the whole folder text without a terminator when it does not fit, as a damaged
        // answer would.
        const size_t count = std::min(found->second.size() + 1, size_t(folderSize));
        // The count includes the terminator when there is room. The folder "/mods" takes 6 bytes;
        // with folderSize 4 the buffer receives "/mod" and no zero byte, so the caller has to
        // bound its own read.
        std::memcpy(folder, found->second.c_str(), count);
        return true;
    }
    bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) override
    {
        if (S().itemState.count(item) == 0) return false;
        *downloaded = 300;
        *total = 900;
        return true;
    }
};

FakeUser g_user;
FakeFriends g_friends;
FakeUtils g_utils;
FakeUserStats g_userStats;
FakeApps g_apps;
FakeRemoteStorage g_remoteStorage;
FakeScreenshots g_screenshots;
FakeUgc g_ugc;
int g_opaque[12];

// Logs "fetch:" and the version string, then returns null if that version is the one the script
// marks as missing. One interface version can be absent at a time, which lets a test check how
// start-up copes with each in turn. The version must not be null, as it is appended to a
// std::string.
template <class T>
T* Answer(T* object, const char* version)
{
    S().calls.push_back(std::string("fetch:") + version);
    return S().missingVersion == version ? nullptr : object;
}

// Hands out pointers to the single global instances above, so callers must not free them, and
// repeated fetches give the same object. User and pipe handles are ignored; the version string
// alone decides between an answer and null.
class FakeClient final : public ISteamClient {
public:
    ISteamUser* GetISteamUser(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_user, v); }
    ISteamFriends* GetISteamFriends(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_friends, v); }
    ISteamUtils* GetISteamUtils(HSteamPipe, const char* v) override { return Answer(&g_utils, v); }
    void* GetISteamMatchmaking(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[0], v); }
    void* GetISteamMatchmakingServers(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[1], v); }
    ISteamUserStats* GetISteamUserStats(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_userStats, v); }
    ISteamApps* GetISteamApps(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_apps, v); }
    void* GetISteamNetworking(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[2], v); }
    ISteamRemoteStorage* GetISteamRemoteStorage(HSteamUser, HSteamPipe, const char* v) override
    {
        return Answer(&g_remoteStorage, v);
    }
    ISteamScreenshots* GetISteamScreenshots(HSteamUser, HSteamPipe, const char* v) override
    {
        return Answer(&g_screenshots, v);
    }
    void* GetISteamHTTP(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[3], v); }
    void* GetISteamUnifiedMessages(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[4], v); }
    void* GetISteamController(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[5], v); }
    ISteamUGC* GetISteamUGC(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_ugc, v); }
    void* GetISteamAppList(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[6], v); }
    void* GetISteamMusic(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[7], v); }
    void* GetISteamMusicRemote(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[8], v); }
    void* GetISteamHTMLSurface(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[9], v); }
    void* GetISteamInventory(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[10], v); }
    void* GetISteamVideo(HSteamUser, HSteamPipe, const char* v) override { return Answer(&g_opaque[11], v); }
    // Keeps the hook without calling it, so a test can check that it was set or invoke it to
    // simulate a warning.
    void SetWarningMessageHook(SteamWarningHook hook) override { S().warningHook = hook; }
};
FakeClient g_client;

}  // namespace

extern "C" {

// Gives tests the very object that the interfaces read, so a change takes effect at the next call.
// The default visibility on these functions keeps them exported even if the library is built with
// hidden symbols, and extern "C" gives them unmangled names.
__attribute__((visibility("default"))) FakeSteamScript* FakeSteam_Script() { return &g_script; }

__attribute__((visibility("default"))) bool SteamAPI_Init() { return S().initSafe; }
// Clears the shutdown mark so that a test can start the library again after stopping it. The rest
// of the script, including logged calls and registered holders, carries over.
__attribute__((visibility("default"))) bool SteamAPI_InitSafe()
{
    S().calls.push_back("SteamAPI_InitSafe");
    S().shutDown = false;
    return S().initSafe;
}
__attribute__((visibility("default"))) ISteamClient* SteamClient() { return S().clientMissing ? nullptr : &g_client; }

#ifndef FAKE_STEAM_WITHOUT_RUN_CALLBACKS
// Delivers what the script queued: callbacks to every holder of their id, call results to the
// holder of their call (which is unregistered first, as a finished call is). A holder may free
// itself or attach new calls while it runs.
__attribute__((visibility("default"))) void SteamAPI_RunCallbacks()
{
    ++S().runs;
    // Takes the whole queue before delivering. What a holder queues while it runs lands in the
    // script's fresh queue and waits for the next run, and the loop does not walk a vector that is
    // growing.
    std::vector<FakeSteamDelivery> queue;
    queue.swap(S().queue);
    for (FakeSteamDelivery& delivery : queue) {
        if (delivery.isCallResult) {
            // Looks the holder up by registered but hands it passed. Complete(0x1001, record,
            // false, 0x2000) reaches the holder waiting for 0x1001 and gives it 0x2000, so a test
            // can check how a holder treats a handle that is not its own.
            auto found = S().callResults.find(delivery.registered);
            if (found == S().callResults.end()) {
                ++S().dropped;
                continue;
            }
            CCallbackBase* holder = found->second;
            // Must come before Run: the holder may register for another call or free itself there,
            // and erasing afterwards could use an iterator that is no longer valid.
            S().callResults.erase(found);
            holder->Run(delivery.record.data(), delivery.ioFailure, delivery.passed);
            continue;
        }
        // Collects the matching holders first, because a holder that registers or unregisters
        // during Run changes the callbacks vector and would invalidate a loop over it.
        std::vector<CCallbackBase*> holders;
        for (auto& [id, holder] : S().callbacks)
            if (id == delivery.callbackId) holders.push_back(holder);
        if (holders.empty()) ++S().dropped;
        for (CCallbackBase* holder : holders) holder->Run(delivery.record.data());
    }
}
#endif

// Marks the stop without clearing anything, so holders that are still registered after shutdown
// remain visible to the test.
__attribute__((visibility("default"))) void SteamAPI_Shutdown()
{
    S().calls.push_back("SteamAPI_Shutdown");
    S().shutDown = true;
}
// User 1 and pipe 2 are fixed, non-zero and different from each other. The getters in FakeClient
// do not check them.
__attribute__((visibility("default"))) HSteamUser SteamAPI_GetHSteamUser() { return 1; }
__attribute__((visibility("default"))) HSteamPipe SteamAPI_GetHSteamPipe() { return 2; }
// Sets the flag and id on the holder as well as listing it, so the holder can tell that it is
// registered. Duplicates are not filtered: a holder registered twice for one id is run twice per
// notification.
__attribute__((visibility("default"))) void SteamAPI_RegisterCallback(CCallbackBase* holder, int32_t id)
{
    holder->m_nCallbackFlags |= CCallbackBase::kRegistered;
    holder->m_iCallback = id;
    S().callbacks.emplace_back(id, holder);
}
__attribute__((visibility("default"))) void SteamAPI_UnregisterCallback(CCallbackBase* holder)
{
    holder->m_nCallbackFlags &= uint8_t(~CCallbackBase::kRegistered);
    // Removes every entry of this holder, whatever ids it was registered for. The holder must
    // still be alive here, since its flags are written first.
    std::erase_if(S().callbacks, [&](const auto& entry) { return entry.second == holder; });
}
__attribute__((visibility("default"))) void SteamAPI_RegisterCallResult(CCallbackBase* holder, SteamAPICall_t call)
{
    // One holder per call: registering another for the same handle replaces the first.
    S().callResults[call] = holder;
}
__attribute__((visibility("default"))) void SteamAPI_UnregisterCallResult(CCallbackBase* holder, SteamAPICall_t call)
{
    auto found = S().callResults.find(call);
    // Erases just when the entry still belongs to this holder, so one that was replaced cannot
    // remove its successor. After delivery the entry is already gone and the call does nothing,
    // which lets a holder unregister from its destructor.
    if (found != S().callResults.end() && found->second == holder) S().callResults.erase(found);
}

}  // extern "C"
