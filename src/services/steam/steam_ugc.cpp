/*
 * Gives scripts access to Steam's workshop: downloads, creating and updating items, subscriptions
 * and queries. A call that Steam answers later takes a request id, returns it at once and leaves a
 * UgcRequest waiting; when the result comes, the request's event function builds a map with that
 * id and queues it. CUGCCallbacks, made by Steam_UGC_Init and held in the pass's Steam state,
 * queues events for changes no request id belongs to. Folders of installed items are also opened
 * to the save area's file access, at start, on installation and when a script asks for the install
 * info.
 */
#include "services/steam/steam_ugc.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/counted_array.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/save_area.h"
#include "library/ds_native.h"
#include "platform/file_paths.h"
#include "platform/file_system.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_state.h"

namespace {

// These are bits of one state word and can be set together: 12 is an installed item (4) that needs
// an update (8).
constexpr uint32_t kStateLegacyItem = 2;
constexpr uint32_t kStateInstalled = 4;
constexpr uint32_t kStateNeedsUpdate = 8;
constexpr uint32_t kStateDownloading = 16;
constexpr uint32_t kStateDownloadPending = 32;
// Steam hands out at most this many results per query page; a larger count in a damaged record is
// not believed, where walking it would ask for up to four billion results and hang the frame.
constexpr uint32_t kResultsPerPage = 50;
// Bounds the destination text that a download keeps for its event.
constexpr size_t kDestinationLength = 1023;

ISteamUGC& Ugc() { return *SteamServices().ugc; }
uint32_t OwnAppId() { return SteamServices().utils->GetAppID(); }
// Also turns a masked bit into a plain 1.0: state & 16 gives 16, which becomes true and then 1.0.
double Flag(bool value) { return value ? 1.0 : 0.0; }
const char* Text(const char* text) { return text != nullptr ? text : ""; }

void AddWhitelistPath(std::string path, uint32_t state)
{
    // For a legacy item Steam reports the path of the item's single file, so the folder to open is
    // its parent: "/items/7/map.bin" gives "/items/7".
    if (state & kStateLegacyItem) path = Path_Parent(path);
    // Only absolute folders can be opened; one already open is not added again.
    if (path.empty() || path[0] != '/' || SaveArea_FolderAllowed(path)) return;
    DebugConsole.Output("Adding Workshop Item to whitelist: %s\n", path.c_str());
    SaveArea_AllowFolder(path);
}

// The state is needed for the legacy bit. An item that is not installed has no install info, and
// nothing is opened for it.
void WhitelistItem(PublishedFileId_t item)
{
    const uint32_t state = Ugc().GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = {};
    if (Ugc().GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp))
        AddWhitelistPath(Steam_FieldText(folder, sizeof folder), state);
}

// Builds the three keys shared by the answers to requests. The id is the number the script got
// when it made the call, which lets it match the answer to the call.
int32_t EventMap(const char* type, int32_t id, int32_t result)
{
    const DsMapEntry entries[] = {{"id", double(id), nullptr}, {"event_type", 0, type}, {"result", double(result), nullptr}};
    return DsMap_CreateFromList(int32_t(std::size(entries)), entries);
}

// Carries no id or result, since it answers no request.
int32_t Notification(const char* type, PublishedFileId_t item)
{
    const DsMapEntry entries[] = {{"event_type", 0, type}};
    const int32_t map = DsMap_CreateFromList(1, entries);
    // Added as a 64-bit integer, because a double holds whole numbers exactly only up to 2^53 and
    // a larger item id could change.
    DsMap_AddInt64(map, "published_file_id", int64_t(item));
    return map;
}

}  // namespace

// Outside the unnamed namespace: the pass's Steam state (steam_state.h) holds it.
class CUGCCallbacks {
public:
    void OnSubscribed(const RemoteStoragePublishedFileSubscribed_t& record)
    {
        // Notices about another app's items are dropped, with no log line and no event.
        if (record.m_nAppID != OwnAppId()) return;
        // The log shows only the low 32 bits of the item id; the event carries the whole id.
        DebugConsole.Output("Steam UGC - an item was subscribed (%ld)\n", long(uint32_t(record.m_nPublishedFileId)));
        Steam_QueueEvent(Notification("ugc_item_subscribed", record.m_nPublishedFileId));
    }
    void OnUnsubscribed(const RemoteStoragePublishedFileUnsubscribed_t& record)
    {
        if (record.m_nAppID != OwnAppId()) return;
        DebugConsole.Output("Steam UGC - an item was unsubscribed (%ld)\n", long(uint32_t(record.m_nPublishedFileId)));
        Steam_QueueEvent(Notification("ugc_item_unsubscribed", record.m_nPublishedFileId));
    }
    void OnInstalled(const ItemInstalled_t& record)
    {
        if (record.m_unAppID != OwnAppId()) return;
        DebugConsole.Output("SteamUGC - an item was installed (%x)\n", unsigned(uint32_t(record.m_nPublishedFileId)));
        // Done before the event is queued, so the item's folder is already open when the script
        // hears of the installation.
        WhitelistItem(record.m_nPublishedFileId);
        Steam_QueueEvent(Notification("ugc_item_installed", record.m_nPublishedFileId));
    }

    // The three holders are built with this object's address, so the object must stay where it was
    // created until Steam_UGC_Shutdown deletes it.
    SteamCallback<CUGCCallbacks, RemoteStoragePublishedFileSubscribed_t> subscribed{this, &CUGCCallbacks::OnSubscribed};
    SteamCallback<CUGCCallbacks, RemoteStoragePublishedFileUnsubscribed_t> unsubscribed{
        this, &CUGCCallbacks::OnUnsubscribed};
    SteamCallback<CUGCCallbacks, ItemInstalled_t> installed{this, &CUGCCallbacks::OnInstalled};
};

namespace {


// Fills one map from one item's record, for both the details event and each row of a query. Ids
// and handles of 64 bits go in as integers to stay exact, and the fixed-size text fields are read
// with their array size as the bound.
void AddDetailsToMap(int32_t map, const SteamUGCDetails_t& d)
{
    DsMap_AddInt64(map, "published_file_id", int64_t(d.m_nPublishedFileId));
    DsMap_AddInt(map, "result", d.m_eResult);
    DsMap_AddInt(map, "file_type", d.m_eFileType);
    // Unsigned 32-bit fields go in as reals, which hold their whole range; a signed 32-bit integer
    // would turn values from 2147483648 up negative.
    DsMap_AddReal(map, "creator_app_id", d.m_nCreatorAppID);
    DsMap_AddReal(map, "consumer_app_id", d.m_nConsumerAppID);
    DsMap_AddString(map, "title", Steam_FieldText(d.m_rgchTitle, sizeof d.m_rgchTitle).c_str());
    DsMap_AddString(map, "description", Steam_FieldText(d.m_rgchDescription, sizeof d.m_rgchDescription).c_str());
    DsMap_AddInt64(map, "steam_id_owner", int64_t(d.m_ulSteamIDOwner));
    DsMap_AddReal(map, "time_created", d.m_rtimeCreated);
    DsMap_AddReal(map, "time_updated", d.m_rtimeUpdated);
    DsMap_AddReal(map, "time_added_to_user_list", d.m_rtimeAddedToUserList);
    DsMap_AddInt(map, "visibility", d.m_eVisibility);
    DsMap_AddReal(map, "banned", Flag(d.m_bBanned));
    DsMap_AddReal(map, "accepted_for_use", Flag(d.m_bAcceptedForUse));
    DsMap_AddReal(map, "tags_truncated", Flag(d.m_bTagsTruncated));
    DsMap_AddString(map, "tags", Steam_FieldText(d.m_rgchTags, sizeof d.m_rgchTags).c_str());
    DsMap_AddInt64(map, "handle_file", int64_t(d.m_hFile));
    DsMap_AddInt64(map, "handle_preview_file", int64_t(d.m_hPreviewFile));
    DsMap_AddString(map, "filename", Steam_FieldText(d.m_pchFileName, sizeof d.m_pchFileName).c_str());
    DsMap_AddInt(map, "file_size", d.m_nFileSize);
    DsMap_AddInt(map, "preview_file_size", d.m_nPreviewFileSize);
    DsMap_AddString(map, "url", Steam_FieldText(d.m_rgchURL, sizeof d.m_rgchURL).c_str());
    DsMap_AddReal(map, "votes_up", d.m_unVotesUp);
    DsMap_AddReal(map, "votes_down", d.m_unVotesDown);
    DsMap_AddReal(map, "score", d.m_flScore);
    DsMap_AddReal(map, "num_children", d.m_unNumChildren);
    // The account number is the low half of the 64-bit Steam id: 0x100000005 gives 5.
    DsMap_AddInt(map, "account_id_owner", int32_t(uint32_t(d.m_ulSteamIDOwner)));
}

// One request and its event: the result's map is built by Event, then queued.
template <class Record>
class UgcRequest final : public SteamCall<Record> {
public:
    using Event = int32_t (*)(int32_t id, const Record& record, bool ioFailure, const std::string& destination);
    // The caller has already started the call and passes its handle. The members are set before
    // Attach, so a result finds them ready. Only downloads pass a destination.
    UgcRequest(int32_t id, Event event, SteamAPICall_t call, std::string destination = {})
        : m_id(id), m_event(event), m_destination(std::move(destination))
    {
        this->Attach(call);
    }

private:
    // Runs the event function for failed calls too, so the script gets an answer either way.
    // Returning true ends the request after this one result.
    bool OnResult(const Record& record, bool ioFailure) override
    {
        Steam_QueueEvent(m_event(m_id, record, ioFailure, m_destination));
        return true;
    }

    int32_t m_id;
    Event m_event;
    std::string m_destination;
};

// A failed transfer reports 0, which is not kSteamResultOK, so the events that add details only on
// success skip them.
int32_t Result(const auto& record, bool ioFailure) { return ioFailure ? 0 : record.m_eResult; }

int32_t DownloadEvent(int32_t id, const RemoteStorageDownloadUGCResult_t& r, bool io, const std::string& destination)
{
    const int32_t map = EventMap("ugc_download", id, Result(r, io));
    DsMap_AddString(map, "original_filename", Steam_FieldText(r.m_pchFileName, sizeof r.m_pchFileName).c_str());
    // This is the text the script passed, not the full path the file was written to, so the script
    // can compare it with its own name.
    DsMap_AddString(map, "dest_filename", destination.c_str());
    DsMap_AddInt64(map, "ugc_handle", int64_t(r.m_hFile));
    return map;
}

int32_t CreateEvent(int32_t id, const CreateItemResult_t& r, bool io, const std::string&)
{
    const int32_t map = EventMap("ugc_create_item", id, Result(r, io));
    DsMap_AddReal(map, "legal_agreement_required", Flag(r.m_bUserNeedsToAcceptWorkshopLegalAgreement));
    // The new item's id first becomes known here; the script needs it to start an update of the
    // item.
    DsMap_AddInt64(map, "published_file_id", int64_t(r.m_nPublishedFileId));
    return map;
}

// The map names no item, so the script has to tell updates apart by the request id.
int32_t SubmitEvent(int32_t id, const SubmitItemUpdateResult_t& r, bool io, const std::string&)
{
    const int32_t map = EventMap("ugc_update_item", id, Result(r, io));
    DsMap_AddReal(map, "legal_agreement_required", Flag(r.m_bUserNeedsToAcceptWorkshopLegalAgreement));
    return map;
}

// A template because the two record types are unrelated and share only the names of the fields
// read here.
template <class Record>
int32_t SubscriptionEvent(const char* type, int32_t id, const Record& r, bool io)
{
    const int32_t map = EventMap(type, id, Result(r, io));
    DsMap_AddInt64(map, "published_file_id", int64_t(r.m_nPublishedFileId));
    return map;
}

int32_t SubscribeEvent(int32_t id, const RemoteStorageSubscribePublishedFileResult_t& r, bool io, const std::string&)
{
    return SubscriptionEvent("ugc_subscribe_item", id, r, io);
}

int32_t UnsubscribeEvent(int32_t id, const RemoteStorageUnsubscribePublishedFileResult_t& r, bool io,
                         const std::string&)
{
    return SubscriptionEvent("ugc_unsubscribe_item", id, r, io);
}

int32_t DetailsEvent(int32_t id, const SteamUGCRequestUGCDetailsResult_t& r, bool io, const std::string&)
{
    // The result is taken from inside the details, where this record keeps it, so the Result
    // helper does not fit.
    const int32_t result = io ? 0 : r.m_details.m_eResult;
    const int32_t map = EventMap("ugc_item_details", id, result);
    DsMap_AddReal(map, "cached_data", Flag(r.m_bCachedData));
    // After a failure the map holds only the three common keys and cached_data.
    if (result == kSteamResultOK) AddDetailsToMap(map, r.m_details);
    return map;
}

// Turns a finished query into one map with a nested list of item maps, then gives the query back
// to Steam.
int32_t QueryEvent(int32_t id, const SteamUGCQueryCompleted_t& r, bool io, const std::string&)
{
    const int32_t result = Result(r, io);
    const int32_t map = EventMap("ugc_query", id, result);
    DsMap_AddReal(map, "num_results", r.m_unNumResultsReturned);
    DsMap_AddReal(map, "total_matching", r.m_unTotalMatchingResults);
    DsMap_AddInt64(map, "ugc_query_handle", int64_t(r.m_handle));
    DsMap_AddReal(map, "cached_data", Flag(r.m_bCachedData));
    // Without success or without rows the results_list key is missing, so a script has to check
    // for it before reading the list.
    if (result == kSteamResultOK && r.m_unNumResultsReturned > 0) {
        const int32_t list = DsList_Create();
        DsMap_AddList(map, "results_list", list);
        // One record is reused for the rows and kept on the heap, as its text fields make it
        // large.
        auto details = std::make_unique<SteamUGCDetails_t>();
        for (uint32_t i = 0; i < std::min(r.m_unNumResultsReturned, kResultsPerPage); ++i) {
            *details = SteamUGCDetails_t{};
            // A row Steam cannot deliver is left out, so the list can be shorter than num_results:
            // with 3 results and a failure at index 1 it holds 2 maps.
            if (!Ugc().GetQueryUGCResult(r.m_handle, i, details.get())) continue;
            const int32_t item = DsMap_Create();
            AddDetailsToMap(item, *details);
            DsList_AddMap(list, item);
        }
    }
    // Comes after the last row is read, since the rows are fetched through this handle. It runs
    // for failed queries too, so the handle in the map only identifies the query and cannot be
    // used for further calls.
    Ugc().ReleaseQueryUGCRequest(r.m_handle);
    return map;
}

// The folder or file among the save area's, then the game's; "" when in neither.
std::string FindLocal(const char* name, bool (*exists)(const std::string&))
{
    // The save area is tried first, so a file saved there takes the place of one of the same name
    // shipped with the game.
    const std::string saved = LoadSave_MapSavePath(name);
    if (exists(saved)) return saved;
    const std::string bundled = LoadSave_MapBundlePath(name);
    return exists(bundled) ? bundled : std::string();
}

// An empty path is refused before the file system is asked, so a name that maps to nothing counts
// as not found.
bool IsFolder(const std::string& path) { return !path.empty() && File_IsDirectory(path); }
bool IsFile(const std::string& path) { return !path.empty() && File_IsRegular(path); }

}  // namespace

void Steam_UGC_Init()
{
    // Created before the subscribed items are read, so that the listeners are in place from the
    // start.
    SteamPass.Get().ugc = new CUGCCallbacks();
    if (SteamServices().user->BLoggedOn())
        DebugConsole.Output("Logged in steam user id %ld\n", long(uint32_t(SteamServices().user->GetSteamID())));
    // Items installed in earlier runs bring no installation notice now, so their folders are
    // opened here.
    const uint32_t count = Ugc().GetNumSubscribedItems();
    DebugConsole.Output("Found %d subscribed items\n", int(count));
    if (count == 0) return;
    std::vector<PublishedFileId_t> items(count);
    // Steam's count is capped at the size of the array, which keeps the loop inside it.
    const uint32_t written = std::min(Ugc().GetSubscribedItems(items.data(), count), count);
    for (uint32_t i = 0; i < written; ++i) WhitelistItem(items[i]);
}

void Steam_UGC_Shutdown()
{
    delete SteamPass.Get().ugc;
    // Cleared so that the pass keeps no pointer to the deleted object and a repeated shutdown
    // deletes nothing.
    SteamPass.Get().ugc = nullptr;
}

double Steam_UGC_Download(int64_t file, const char* destination)
{
    const std::string path = LoadSave_MapSavePath(destination);
    if (path.empty()) return -1.0;   // a destination that leaves the save area starts nothing
    const std::string asPassed = Steam_FieldText(Text(destination), kDestinationLength);
    // Taken only once the path is accepted, so a refused destination uses up no id.
    const int32_t id = Steam_TakeRequestId();
    // The request outlives this function and waits for Steam's answer; Steam gets the full path,
    // while the event gets the text as passed.
    new UgcRequest<RemoteStorageDownloadUGCResult_t>(
        id, DownloadEvent, SteamServices().remoteStorage->UGCDownloadToLocation(UGCHandle_t(file), path.c_str(), 0),
        asPassed);
    return id;
}

// Returns the request id, not the item's id, which comes later with the ugc_create_item event.
double Steam_UGC_CreateItem(int32_t appId, int32_t fileType)
{
    const int32_t id = Steam_TakeRequestId();
    new UgcRequest<CreateItemResult_t>(id, CreateEvent, Ugc().CreateItem(uint32_t(appId), fileType));
    return id;
}

// Returns the handle that the SetItem functions take, until Steam_UGC_SubmitItemUpdate sends the
// changes. The cast keeps its 64 bits, so Steam's invalid handle, with all bits set, comes out as
// -1.
int64_t Steam_UGC_StartItemUpdate(int32_t appId, int64_t item)
{
    return int64_t(Ugc().StartItemUpdate(uint32_t(appId), PublishedFileId_t(item)));
}

// 1.0 means that Steam accepted the value for this update; nothing is uploaded before the update
// is submitted.
double Steam_UGC_SetItemTitle(int64_t update, const char* title) { return Flag(Ugc().SetItemTitle(update, Text(title))); }
double Steam_UGC_SetItemDescription(int64_t update, const char* description)
{
    return Flag(Ugc().SetItemDescription(update, Text(description)));
}
double Steam_UGC_SetItemVisibility(int64_t update, int32_t visibility)
{
    return Flag(Ugc().SetItemVisibility(update, visibility));
}

double Steam_UGC_SetItemTags(int64_t update, const ScriptValue& tags)
{
    std::vector<const char*> texts;
    // Reads only the first row of the script's array and skips entries that are not strings:
    // ["map", 5, "coop"] gives two tags.
    if (tags.Is(ValueKind::Array) && tags.arr != nullptr && tags.arr->rowCount > 0) {
        const CountedArrayRow& row = tags.arr->rows[0];
        for (int32_t i = 0; i < row.length; ++i)
            if (row.values[i].Is(ValueKind::String)) texts.push_back(Text(ScriptValue_GetText(row.values[i])));
    }
    // With no usable tag Steam is not called, so an empty array does not clear the item's tags.
    if (texts.empty()) return 0.0;
    // Holds only pointers into texts, which in turn point at the script's strings, so both must
    // last until SetItemTags returns.
    const SteamParamStringArray_t array{texts.data(), int32_t(texts.size())};
    return Flag(Ugc().SetItemTags(update, &array));
}

double Steam_UGC_SetItemContent(int64_t update, const char* folder)
{
    // Steam is given the full path of a folder that exists; a plain file of that name does not
    // count.
    const std::string path = FindLocal(folder, IsFolder);
    if (path.empty()) {
        DebugConsole.Output("ERROR:failed to find content directory %s\n", Text(folder));
        return 0.0;
    }
    DebugConsole.Output("Found content directory: %s\n", path.c_str());
    const bool result = Ugc().SetItemContent(update, path.c_str());
    DebugConsole.Output("SetItemContent result=%d\n", int(result));
    return Flag(result);
}

double Steam_UGC_SetItemPreview(int64_t update, const char* file)
{
    // Here only a regular file counts, so a folder of the same name in the save area does not hide
    // the game's own file.
    const std::string path = FindLocal(file, IsFile);
    if (path.empty()) {
        DebugConsole.Output("ERROR:failed to find preview file %s\n", Text(file));
        return 0.0;
    }
    DebugConsole.Output("found preview file: %s\n", path.c_str());
    const bool result = Ugc().SetItemPreview(update, path.c_str());
    DebugConsole.Output("SetItemPreview result=%d\n", int(result));
    return Flag(result);
}

// Sends the changes gathered under the handle. The returned id comes back in the ugc_update_item
// event, and the same handle can be passed to Steam_UGC_GetItemUpdateProgress while the upload
// runs.
double Steam_UGC_SubmitItemUpdate(int64_t update, const char* note)
{
    const int32_t id = Steam_TakeRequestId();
    new UgcRequest<SubmitItemUpdateResult_t>(id, SubmitEvent, Ugc().SubmitItemUpdate(update, Text(note)));
    return id;
}

// Returns 1.0 whatever the status is, so the script has to read the outcome from the map. A
// negative map id skips the filling.
double Steam_UGC_GetItemUpdateProgress(int64_t update, int32_t map)
{
    // The order matters, as Steam's status number is the index: 3 gives "UploadingContent".
    static constexpr const char* kStatus[] = {"Invalid",           "PreparingConfig",      "PreparingContent",
                                              "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};
    uint64_t processed = 0;
    uint64_t total = 0;
    const int32_t status = Ugc().GetItemUpdateProgress(update, &processed, &total);
    if (map >= 0) {
        DsMap_Clear(map);
        DsMap_AddInt(map, "status_code", status);
        // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and gives
        // "unknown", just as 6 does.
        DsMap_AddString(map, "status_string",
                        uint32_t(status) < std::size(kStatus) ? kStatus[status] : "unknown");
        DsMap_AddReal(map, "bytes_processed", double(processed));
        DsMap_AddReal(map, "bytes_total", double(total));
    }
    return 1.0;
}

// The answer repeats the item's id, so a script can match it by request or by item.
double Steam_UGC_SubscribeItem(int64_t item)
{
    const int32_t id = Steam_TakeRequestId();
    new UgcRequest<RemoteStorageSubscribePublishedFileResult_t>(id, SubscribeEvent, Ugc().SubscribeItem(item));
    return id;
}

double Steam_UGC_UnsubscribeItem(int64_t item)
{
    const int32_t id = Steam_TakeRequestId();
    new UgcRequest<RemoteStorageUnsubscribePublishedFileResult_t>(id, UnsubscribeEvent, Ugc().UnsubscribeItem(item));
    return id;
}

double Steam_UGC_NumSubscribedItems() { return Ugc().GetNumSubscribedItems(); }

double Steam_UGC_GetSubscribedItems(int32_t list)
{
    const uint32_t count = Ugc().GetNumSubscribedItems();
    if (list < 0) return 0.0;
    // Cleared before the count is tested, so that a list from an earlier call does not keep old
    // items when there are none now.
    DsList_Clear(list);
    if (count == 0) return 0.0;
    std::vector<PublishedFileId_t> items(count);
    const uint32_t written = std::min(Ugc().GetSubscribedItems(items.data(), count), count);
    for (uint32_t i = 0; i < written; ++i) DsList_AddInt64(list, int64_t(items[i]));
    // The number of ids added, which can be lower than the count Steam gave first.
    return written;
}

// Besides reporting, this opens the item's folder for file access, even when the map id is
// negative and nothing is reported.
double Steam_UGC_GetItemInstallInfo(int64_t item, int32_t map)
{
    const uint32_t state = Ugc().GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = {};
    const bool ok = Ugc().GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp);
    const std::string path = Steam_FieldText(folder, sizeof folder);
    if (map >= 0) {
        DsMap_Clear(map);
        // The map is already empty at this point, so a failure leaves no values from an earlier
        // item in it.
        if (!ok) return 0.0;
        DsMap_AddReal(map, "size_on_disk", double(size));
        DsMap_AddReal(map, "legacy_item", Flag(state & kStateLegacyItem));
        // The path as Steam gave it; for a legacy item this is the file itself, while its parent
        // is the folder that gets opened.
        DsMap_AddString(map, "folder", path.c_str());
    }
    if (ok) AddWhitelistPath(path, state);
    return Flag(ok);
}

// Combines the download progress with the state bits. A state of 28 (4 + 8 + 16) reports
// installed, needing an update and downloading, but not pending. When Steam has no download info
// the map is left empty and the result is 0.0.
double Steam_UGC_GetItemUpdateInfo(int64_t item, int32_t map)
{
    uint64_t downloaded = 0;
    uint64_t total = 0;
    const bool ok = Ugc().GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = Ugc().GetItemState(item);
    if (map >= 0) {
        DsMap_Clear(map);
        if (ok) {
            DsMap_AddReal(map, "needs_update", Flag(state & kStateNeedsUpdate));
            DsMap_AddReal(map, "is_downloading", Flag(state & kStateDownloading));
            DsMap_AddReal(map, "bytes_downloaded", double(downloaded));
            DsMap_AddReal(map, "bytes_total", double(total));
            DsMap_AddReal(map, "is_legacy", Flag(state & kStateLegacyItem));
            DsMap_AddReal(map, "is_download_pending", Flag(state & kStateDownloadPending));
            DsMap_AddReal(map, "is_installed", Flag(state & kStateInstalled));
        }
    }
    return Flag(ok);
}

// The age is how old, in seconds, a cached answer may be; the cached_data key of the event tells
// whether one was used.
double Steam_UGC_RequestItemDetails(int64_t item, int32_t maxAge)
{
    const int32_t id = Steam_TakeRequestId();
    new UgcRequest<SteamUGCRequestUGCDetailsResult_t>(id, DetailsEvent,
                                                      Ugc().RequestUGCDetails(item, uint32_t(maxAge)));
    return id;
}

// Only prepares a query and returns its handle. The filters are set on that handle next, and
// Steam_UGC_SendQuery then sends it. Steam counts pages from 1.
int64_t Steam_UGC_CreateQueryUser(int32_t listType, int32_t matchingType, int32_t sortOrder, int32_t page,
                                  int32_t accountId, int32_t creatorApp, int32_t consumerApp)
{
    return int64_t(Ugc().CreateQueryUserUGCRequest(uint32_t(accountId), listType, matchingType, sortOrder,
                                                   uint32_t(creatorApp), uint32_t(consumerApp), uint32_t(page)));
}

int64_t Steam_UGC_CreateQueryUserOwn(int32_t listType, int32_t matchingType, int32_t sortOrder, int32_t page)
{
    // Steam expects the 32-bit account number here, which is the low half of the user's Steam id.
    const uint32_t account = uint32_t(SteamServices().user->GetSteamID());
    return int64_t(Ugc().CreateQueryUserUGCRequest(account, listType, matchingType, sortOrder, 0, OwnAppId(),
                                                   uint32_t(page)));
}

int64_t Steam_UGC_CreateQueryAll(int32_t queryType, int32_t matchingType, int32_t page, int32_t creatorApp,
                                 int32_t consumerApp)
{
    return int64_t(Ugc().CreateQueryAllUGCRequest(queryType, matchingType, uint32_t(creatorApp), uint32_t(consumerApp),
                                                  uint32_t(page)));
}

int64_t Steam_UGC_CreateQueryAllOwn(int32_t queryType, int32_t matchingType, int32_t page)
{
    // Leaves the creator app at 0 and asks for items used by the running app.
    return int64_t(Ugc().CreateQueryAllUGCRequest(queryType, matchingType, 0, OwnAppId(), uint32_t(page)));
}

// This and the setters below change a query that has not been sent yet, so they belong between its
// creation and Steam_UGC_SendQuery.
double Steam_UGC_QuerySetCloudFileNameFilter(int64_t query, const char* name)
{
    return Flag(Ugc().SetCloudFileNameFilter(query, Text(name)));
}
double Steam_UGC_QuerySetMatchAnyTag(int64_t query, int32_t flag) { return Flag(Ugc().SetMatchAnyTag(query, flag != 0)); }
double Steam_UGC_QuerySetSearchText(int64_t query, const char* text) { return Flag(Ugc().SetSearchText(query, Text(text))); }
double Steam_UGC_QuerySetRankedByTrendDays(int64_t query, int32_t days)
{
    return Flag(Ugc().SetRankedByTrendDays(query, uint32_t(days)));
}
double Steam_UGC_QueryAddRequiredTag(int64_t query, const char* tag) { return Flag(Ugc().AddRequiredTag(query, Text(tag))); }
double Steam_UGC_QueryAddExcludedTag(int64_t query, const char* tag) { return Flag(Ugc().AddExcludedTag(query, Text(tag))); }
double Steam_UGC_QuerySetReturnLongDescription(int64_t query, int32_t flag)
{
    return Flag(Ugc().SetReturnLongDescription(query, flag != 0));
}
double Steam_UGC_QuerySetReturnTotalOnly(int64_t query, int32_t flag)
{
    return Flag(Ugc().SetReturnTotalOnly(query, flag != 0));
}
double Steam_UGC_QuerySetAllowCachedResponse(int64_t query, int32_t maxAge)
{
    return Flag(Ugc().SetAllowCachedResponse(query, uint32_t(maxAge)));
}

// A handle is good for one sending, since QueryEvent releases it once the answer is in; another
// page needs a new query.
double Steam_UGC_SendQuery(int64_t query)
{
    const int32_t id = Steam_TakeRequestId();
    new UgcRequest<SteamUGCQueryCompleted_t>(id, QueryEvent, Ugc().SendQueryUGCRequest(query));
    return id;
}
