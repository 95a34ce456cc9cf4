/*
 * Fixes the binary contract with the Steam library; apart from default field values it holds no
 * running code. Control starts at the entry points, which yield the client interface, whose
 * accessors yield the other interfaces for a user and pipe. Some methods answer at once; others
 * return a call handle, and the answer comes later as a record passed to a registered holder while
 * callbacks are being run. The holder gets an untyped pointer and must read it as the record type
 * that belongs to its id, so method order, field order and field width all have to stay as they
 * are.
 */
#pragma once
// The client library's side of the Steam link, as this program reaches it: the entry points it
// looks up by name, the interface objects it fetches by version string (their method order), the
// holder classes through which results come back, and the result records it reads (their layouts).
// The program and any library that stands in for the client compile against this one header, so
// both sides agree on every slot and offset.
#include <cstddef>
#include <cstdint>

using HSteamUser = int32_t;
using HSteamPipe = int32_t;
using SteamAPICall_t = uint64_t;   // 0: the call was refused
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;
using PublishedFileId_t = uint64_t;
using UGCHandle_t = uint64_t;
using UGCUpdateHandle_t = uint64_t;
using UGCQueryHandle_t = uint64_t;
using ScreenshotHandle = uint32_t;

// Compared with the m_eResult field of the records. Success is 1, not 0, so a zeroed record does
// not read as a success.
constexpr int32_t kSteamResultOK = 1;
constexpr int32_t kSteamResultInvalidParam = 8;

// ---------------------------------------------------------------------------------------------
// Callback holders. The library sets the flags byte and the callback id at registration, then
// calls the first or second operation when a result of that id (or of the attached call) arrives.
class CCallbackBase {
public:
    // The three-argument form serves results attached to a call, where ioFailure true means the
    // record must not be relied on; the one-argument form serves broadcast callbacks. Both
    // overloads have their own slot in declaration order, so swapping them would make the library
    // enter the wrong one.
    virtual void Run(void* record, bool ioFailure, SteamAPICall_t call) = 0;
    virtual void Run(void* record) = 0;
    // Must give the size of the record type the holder expects, as the library uses it to know how
    // many bytes the result has.
    virtual int32_t GetCallbackSizeBytes() = 0;

    // A bit within m_nCallbackFlags, so test it with a mask and not by comparing the whole byte.
    static constexpr uint8_t kRegistered = 0x01;
    // On a 64-bit build the flags sit at byte 8, behind the virtual table pointer, and the id at
    // byte 12 after three bytes of padding. The library reaches both by offset, so no field may be
    // put before or between them.
    uint8_t m_nCallbackFlags = 0;
    int32_t m_iCallback = 0;

protected:
    // Protected and not virtual: a holder cannot be deleted through this base, and the virtual
    // table gets no destructor slots that the library does not expect.
    ~CCallbackBase() = default;
};

// ---------------------------------------------------------------------------------------------
// Result records. Layouts are natural C++ alignment; sizes are checked below.
struct UserStatsReceived_t {
    // The id under which a holder for this record is registered. Being static, it takes no room in
    // the record, here or in the records below.
    static constexpr int32_t k_iCallback = 1101;
    uint64_t m_nGameID;
    int32_t m_eResult;
    // Starts at byte 16: the result ends at 12 and four bytes of padding align the 64-bit id,
    // which gives 24 in all.
    uint64_t m_steamIDUser;
};
struct UserStatsStored_t {
    static constexpr int32_t k_iCallback = 1102;
    uint64_t m_nGameID;
    int32_t m_eResult;
};
struct UserAchievementStored_t {
    static constexpr int32_t k_iCallback = 1103;
    uint64_t m_nGameID;
    bool m_bGroupAchievement;
    // Fills bytes 9 to 136, straight after the flag. The progress counters follow at 140 and 144,
    // and the end at 148 is rounded up to 152.
    char m_rgchAchievementName[128];
    uint32_t m_nCurProgress;
    uint32_t m_nMaxProgress;
};
struct LeaderboardFindResult_t {
    static constexpr int32_t k_iCallback = 1104;
    SteamLeaderboard_t m_hSteamLeaderboard;
    // Check this before using the board handle; 0 means that no such board was found.
    uint8_t m_bLeaderboardFound;
};
struct LeaderboardScoresDownloaded_t {
    static constexpr int32_t k_iCallback = 1105;
    SteamLeaderboard_t m_hSteamLeaderboard;
    // Names the downloaded rows, which are then read one at a time with
    // GetDownloadedLeaderboardEntry, using indexes from 0 to m_cEntryCount - 1.
    SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;
    int32_t m_cEntryCount;
};
struct LeaderboardScoreUploaded_t {
    static constexpr int32_t k_iCallback = 1106;
    uint8_t m_bSuccess;
    SteamLeaderboard_t m_hSteamLeaderboard;
    int32_t m_nScore;
    // 0 with m_bSuccess set means the upload worked but the stored score stayed, as when a better
    // one is kept.
    uint8_t m_bScoreChanged;
    int32_t m_nGlobalRankNew;
    int32_t m_nGlobalRankPrevious;
};
struct LeaderboardEntry_t {
    uint64_t m_steamIDUser;
    int32_t m_nGlobalRank;
    int32_t m_nScore;
    // The number of extra integers stored with the score. They are not part of this record; they
    // go to the details array passed alongside it.
    int32_t m_cDetails;
    UGCHandle_t m_hUGC;
};
struct GameOverlayActivated_t {
    static constexpr int32_t k_iCallback = 331;
    uint8_t m_bActive;
};
struct ScreenshotRequested_t {
    static constexpr int32_t k_iCallback = 2302;
    // The event carries no data. An empty C++ struct also has size 1, so this byte only spells
    // that out.
    uint8_t m_unused;
};
struct RemoteStorageFileShareResult_t {
    static constexpr int32_t k_iCallback = 1307;
    int32_t m_eResult;
    UGCHandle_t m_hFile;
    // Starts at byte 16 and ends at 276, which alignment rounds up to 280.
    char m_rgchFilename[260];
};
struct RemoteStoragePublishFileResult_t {
    static constexpr int32_t k_iCallback = 1309;
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
    // Can be true although the publish succeeded, so it is to be read apart from m_eResult.
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};
struct RemoteStorageSubscribePublishedFileResult_t {
    static constexpr int32_t k_iCallback = 1313;
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
};
struct RemoteStorageUnsubscribePublishedFileResult_t {
    static constexpr int32_t k_iCallback = 1315;
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
};
struct RemoteStorageDownloadUGCResult_t {
    static constexpr int32_t k_iCallback = 1317;
    int32_t m_eResult;
    UGCHandle_t m_hFile;
    uint32_t m_nAppID;
    int32_t m_nSizeInBytes;
    // Runs from byte 24 to 284. Four bytes of padding then put the owner's id at 288, for a total
    // of 296.
    char m_pchFileName[260];
    uint64_t m_ulSteamIDOwner;
};
struct RemoteStoragePublishedFileSubscribed_t {
    static constexpr int32_t k_iCallback = 1321;
    PublishedFileId_t m_nPublishedFileId;
    uint32_t m_nAppID;
};
struct RemoteStoragePublishedFileUnsubscribed_t {
    static constexpr int32_t k_iCallback = 1322;
    PublishedFileId_t m_nPublishedFileId;
    uint32_t m_nAppID;
};
struct SteamUGCDetails_t {
    PublishedFileId_t m_nPublishedFileId;
    int32_t m_eResult;
    int32_t m_eFileType;
    uint32_t m_nCreatorAppID;
    uint32_t m_nConsumerAppID;
    char m_rgchTitle[129];
    // The title ends at byte 153 and this text follows directly, up to 8153; the owner's id then
    // starts at 8160. With its text buffers the record takes almost 10 KB, which matters when it
    // is kept on a small stack or copied.
    char m_rgchDescription[8000];
    uint64_t m_ulSteamIDOwner;
    uint32_t m_rtimeCreated;
    uint32_t m_rtimeUpdated;
    uint32_t m_rtimeAddedToUserList;
    int32_t m_eVisibility;
    bool m_bBanned;
    bool m_bAcceptedForUse;
    bool m_bTagsTruncated;
    // Starts at byte 8187, right behind the three flags, and ends at 9212; the file handle comes
    // next at 9216.
    char m_rgchTags[1025];
    // This handle and the preview's are what UGCDownloadToLocation takes to fetch the files
    // themselves.
    UGCHandle_t m_hFile;
    UGCHandle_t m_hPreviewFile;
    char m_pchFileName[260];
    int32_t m_nFileSize;
    int32_t m_nPreviewFileSize;
    char m_rgchURL[256];
    uint32_t m_unVotesUp;
    uint32_t m_unVotesDown;
    float m_flScore;
    uint32_t m_unNumChildren;
};
struct SteamUGCQueryCompleted_t {
    static constexpr int32_t k_iCallback = 3401;
    UGCQueryHandle_t m_handle;
    int32_t m_eResult;
    uint32_t m_unNumResultsReturned;
    // Counts the matches over all pages, so it can exceed m_unNumResultsReturned, which covers
    // only the page asked for.
    uint32_t m_unTotalMatchingResults;
    bool m_bCachedData;
};
struct SteamUGCRequestUGCDetailsResult_t {
    static constexpr int32_t k_iCallback = 3402;
    SteamUGCDetails_t m_details;
    // The details take 9776 bytes, so this flag lies at 9776 and alignment brings the whole to
    // 9784.
    bool m_bCachedData;
};
struct CreateItemResult_t {
    static constexpr int32_t k_iCallback = 3403;
    int32_t m_eResult;
    PublishedFileId_t m_nPublishedFileId;
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};
struct SubmitItemUpdateResult_t {
    static constexpr int32_t k_iCallback = 3404;
    int32_t m_eResult;
    // Follows the 32-bit result at byte 4. With no 64-bit field the record aligns to 4 and stays
    // at 8 bytes, unlike CreateItemResult_t with its 24.
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};
struct ItemInstalled_t {
    static constexpr int32_t k_iCallback = 3405;
    uint32_t m_unAppID;
    // Placed at byte 8, not 4, because a 64-bit id needs 8-byte alignment.
    PublishedFileId_t m_nPublishedFileId;
};
struct SteamParamStringArray_t {
    // Both the pointer array and its strings stay the caller's and must live until the call that
    // takes them returns.
    const char** m_ppStrings;
    int32_t m_nNumStrings;
};

// These checks stop the build when a changed field or packing setting alters a size. Two fields of
// equal width that trade places leave the size as it was, so the order has to be watched by hand.
static_assert(sizeof(UserStatsStored_t) == 16 && sizeof(UserAchievementStored_t) == 152 &&
              sizeof(UserStatsReceived_t) == 24);
static_assert(sizeof(LeaderboardFindResult_t) == 16 && sizeof(LeaderboardScoresDownloaded_t) == 24 &&
              sizeof(LeaderboardScoreUploaded_t) == 32 && sizeof(GameOverlayActivated_t) == 1);
static_assert(sizeof(RemoteStorageDownloadUGCResult_t) == 296 && sizeof(CreateItemResult_t) == 24 &&
              sizeof(SubmitItemUpdateResult_t) == 8 && sizeof(RemoteStorageSubscribePublishedFileResult_t) == 16 &&
              sizeof(RemoteStorageUnsubscribePublishedFileResult_t) == 16);
// 9776 bytes of details plus one flag, rounded up to a multiple of 8, make 9784.
static_assert(sizeof(SteamUGCRequestUGCDetailsResult_t) == 9784 && sizeof(SteamUGCQueryCompleted_t) == 24);
static_assert(sizeof(RemoteStorageFileShareResult_t) == 280 && sizeof(RemoteStoragePublishFileResult_t) == 24);
static_assert(sizeof(RemoteStoragePublishedFileSubscribed_t) == 16 && sizeof(ItemInstalled_t) == 16);

// ---------------------------------------------------------------------------------------------
// Interfaces, methods in slot order.
class ISteamUser {
public:
    // A method's place in the class is its slot in the virtual table. Inserting, removing or
    // moving one, or adding a virtual destructor, redirects the calls after it without a compile
    // error; this holds for all the interfaces below.
    virtual bool BLoggedOn() = 0;
    virtual uint64_t GetSteamID() = 0;
};

class ISteamFriends {
public:
    // The text belongs to the library; copy it if it is needed later.
    virtual const char* GetPersonaName() = 0;
    virtual const char* GetFriendPersonaName(uint64_t steamId) = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, uint64_t steamId) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    virtual void ActivateGameOverlayToStore(uint32_t appId, int32_t flag) = 0;
    // True means the data is still being fetched; false means it is already there and the name can
    // be read at once.
    virtual bool RequestUserInformation(uint64_t steamId, bool nameOnly) = 0;
};

class ISteamUtils {
public:
    virtual uint32_t GetAppID() = 0;
    virtual bool IsOverlayEnabled() = 0;
};

class ISteamUserStats {
public:
    virtual bool RequestCurrentStats() = 0;
    // The result tells whether the stat could be read, and the value arrives through the pointer.
    // The integer and float forms are separate slots, and the pointer type alone picks between
    // them.
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool GetStat(const char* name, float* value) = 0;
    // The argument type chooses the slot: 5 goes to the integer form and 5.0f to the float one,
    // while a double is ambiguous and does not compile.
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float count, double length) = 0;
    // Two answers come back: the result says whether the achievement could be read, and only then
    // does *achieved say whether it is unlocked.
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    // Changed stats and achievements stay local until this sends them. True means only that the
    // sending began; UserStatsStored_t brings the outcome.
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    // The sort method and display type matter only when the board has to be created; an existing
    // board keeps its own.
    virtual SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) = 0;
    virtual SteamAPICall_t FindLeaderboard(const char* name) = 0;
    virtual const char* GetLeaderboardName(SteamLeaderboard_t board) = 0;
    // The kind decides how start and end are read: as ranks counted from 1, or as offsets around
    // the user's own row, where -4 to 5 asks for up to ten rows.
    virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, int32_t kind, int32_t start,
                                                      int32_t end) = 0;
    // maxDetails is the room in the details array counted in integers, not bytes.
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index,
                                               LeaderboardEntry_t* entry, int32_t* details, int32_t maxDetails) = 0;
    virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, int32_t method, int32_t score,
                                                  const int32_t* details, int32_t detailCount) = 0;
};

class ISteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;
};

class ISteamRemoteStorage {
public:
    virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
    // Answers the number of bytes read, so compare it with the size wanted; GetFileSize gives the
    // size for the buffer beforehand.
    virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
    // Forgetting takes the file out of the cloud but keeps the local copy, while FileDelete
    // removes both.
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    // The shared file's handle is not returned here; it arrives in RemoteStorageFileShareResult_t.
    virtual SteamAPICall_t FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, int32_t platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(int32_t* total, int32_t* available) = 0;
    // The user's account and the app each have their own switch, and files are synchronised only
    // when both are on.
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    virtual SteamAPICall_t UGCDownloadToLocation(UGCHandle_t file, const char* location, uint32_t priority) = 0;
    virtual SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, uint32_t appId,
                                               const char* title, const char* description, int32_t visibility,
                                               const SteamParamStringArray_t* tags, int32_t fileType) = 0;
};

class ISteamScreenshots {
public:
    virtual ScreenshotHandle AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t width,
                                                    int32_t height) = 0;
    // With the hook on, the library takes no picture itself: it sends ScreenshotRequested_t and
    // the program has to supply the image.
    virtual void HookScreenshots(bool hook) = 0;
};

class ISteamUGC {
public:
    // The account id is the lower 32 bits of a 64-bit Steam id, not the whole id.
    virtual UGCQueryHandle_t CreateQueryUserUGCRequest(uint32_t accountId, int32_t listType, int32_t matchingType,
                                                       int32_t sortOrder, uint32_t creatorAppId,
                                                       uint32_t consumerAppId, uint32_t page) = 0;
    virtual UGCQueryHandle_t CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType, uint32_t creatorAppId,
                                                      uint32_t consumerAppId, uint32_t page) = 0;
    // Filters and options must be set on the query before this call. The answer arrives as
    // SteamUGCQueryCompleted_t, and its m_unNumResultsReturned bounds the index for
    // GetQueryUGCResult.
    virtual SteamAPICall_t SendQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool GetQueryUGCResult(UGCQueryHandle_t query, uint32_t index, SteamUGCDetails_t* details) = 0;
    // Ends the handle's life, so read the results wanted first. Each query created needs this
    // call, also when sending it failed.
    virtual bool ReleaseQueryUGCRequest(UGCQueryHandle_t query) = 0;
    virtual bool AddRequiredTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool AddExcludedTag(UGCQueryHandle_t query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(UGCQueryHandle_t query, bool value) = 0;
    // With this on, the total is what the answer is good for, and there are no item details to
    // read.
    virtual bool SetReturnTotalOnly(UGCQueryHandle_t query, bool value) = 0;
    virtual bool SetAllowCachedResponse(UGCQueryHandle_t query, uint32_t maxAgeSeconds) = 0;
    virtual bool SetCloudFileNameFilter(UGCQueryHandle_t query, const char* name) = 0;
    virtual bool SetMatchAnyTag(UGCQueryHandle_t query, bool value) = 0;
    virtual bool SetSearchText(UGCQueryHandle_t query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(UGCQueryHandle_t query, uint32_t days) = 0;
    virtual SteamAPICall_t RequestUGCDetails(PublishedFileId_t item, uint32_t maxAgeSeconds) = 0;
    virtual SteamAPICall_t CreateItem(uint32_t consumerAppId, int32_t fileType) = 0;
    // Needs an item id, for a new item the one from CreateItemResult_t. The handle returned
    // gathers the SetItem changes, and nothing is published until SubmitItemUpdate sends them
    // together.
    virtual UGCUpdateHandle_t StartItemUpdate(uint32_t consumerAppId, PublishedFileId_t item) = 0;
    virtual bool SetItemTitle(UGCUpdateHandle_t update, const char* title) = 0;
    virtual bool SetItemDescription(UGCUpdateHandle_t update, const char* description) = 0;
    virtual bool SetItemVisibility(UGCUpdateHandle_t update, int32_t visibility) = 0;
    virtual bool SetItemTags(UGCUpdateHandle_t update, const SteamParamStringArray_t* tags) = 0;
    virtual bool SetItemContent(UGCUpdateHandle_t update, const char* folder) = 0;
    virtual bool SetItemPreview(UGCUpdateHandle_t update, const char* file) = 0;
    virtual SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t update, const char* note) = 0;
    // The state is the return value; the two pointers receive byte counts, whose total can be 0,
    // so check it before dividing.
    virtual int32_t GetItemUpdateProgress(UGCUpdateHandle_t update, uint64_t* processed, uint64_t* total) = 0;
    virtual SteamAPICall_t SubscribeItem(PublishedFileId_t item) = 0;
    virtual SteamAPICall_t UnsubscribeItem(PublishedFileId_t item) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    // Fills at most maxItems ids and answers how many it wrote. GetNumSubscribedItems gives the
    // size for the array first.
    virtual uint32_t GetSubscribedItems(PublishedFileId_t* items, uint32_t maxItems) = 0;
    // The answer is a set of bits, so several states can hold at once; test single bits instead of
    // comparing the whole value.
    virtual uint32_t GetItemState(PublishedFileId_t item) = 0;
    // folderSize is the size of the caller's buffer in bytes. On false the outputs are not to be
    // used.
    virtual bool GetItemInstallInfo(PublishedFileId_t item, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                                    uint32_t* timeStamp) = 0;
    virtual bool GetItemDownloadInfo(PublishedFileId_t item, uint64_t* downloaded, uint64_t* total) = 0;
};

using SteamWarningHook = void (*)(int32_t severity, const char* text);

// The client interface: one accessor per interface. The interfaces this program never calls are
// fetched all the same (a missing one fails the start), as opaque pointers.
class ISteamClient {
public:
    // The user and pipe are the handles from the two GetHSteam entry points. The version string
    // selects the method order of the object returned, so it has to change together with the class
    // declared here.
    virtual ISteamUser* GetISteamUser(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamFriends* GetISteamFriends(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    // Takes the pipe alone, unlike the other accessors.
    virtual ISteamUtils* GetISteamUtils(HSteamPipe pipe, const char* version) = 0;
    // Accessors with opaque results still occupy slots; dropping one would shift each accessor
    // behind it.
    virtual void* GetISteamMatchmaking(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMatchmakingServers(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUserStats* GetISteamUserStats(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamApps* GetISteamApps(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamNetworking(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamRemoteStorage* GetISteamRemoteStorage(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamScreenshots* GetISteamScreenshots(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamHTTP(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamUnifiedMessages(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamController(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual ISteamUGC* GetISteamUGC(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamAppList(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMusic(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamMusicRemote(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamHTMLSurface(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamInventory(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    virtual void* GetISteamVideo(HSteamUser user, HSteamPipe pipe, const char* version) = 0;
    // The hook is a plain function pointer without a context argument, so it can reach program
    // state only through globals or statics, and a lambda passed here cannot capture.
    virtual void SetWarningMessageHook(SteamWarningHook hook) = 0;
};

// ---------------------------------------------------------------------------------------------
// Entry points, exported by the library under these names (C linkage).
extern "C" {
using SteamAPI_Init_fn = bool (*)();
using SteamAPI_InitSafe_fn = bool (*)();
using SteamClient_fn = ISteamClient* (*)();
using SteamAPI_RunCallbacks_fn = void (*)();
using SteamAPI_Shutdown_fn = void (*)();
using SteamAPI_GetHSteamUser_fn = HSteamUser (*)();
using SteamAPI_GetHSteamPipe_fn = HSteamPipe (*)();
using SteamAPI_RegisterCallback_fn = void (*)(CCallbackBase* holder, int32_t callbackId);
using SteamAPI_UnregisterCallback_fn = void (*)(CCallbackBase* holder);
using SteamAPI_RegisterCallResult_fn = void (*)(CCallbackBase* holder, SteamAPICall_t call);
using SteamAPI_UnregisterCallResult_fn = void (*)(CCallbackBase* holder, SteamAPICall_t call);
}

// The library's file name, looked for in the folder of the executable.
constexpr const char* kSteamLibraryName = "libsteam_api.so";
