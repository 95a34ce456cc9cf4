/*
 * Keeps a table of boards by name and turns uploads and downloads into call holders that delete
 * themselves once answered. A request looks its board up first: with a known handle it goes to
 * Steam at once, otherwise it waits in the pending queue, and a name not yet in the table also
 * starts a find. The find's answer either sends the waiting requests or drops them along with the
 * board's entry. A download has an asynchronous request record as well, found again by id when
 * Steam answers, which then builds the event. The table and queue live in the pass state behind
 * Boards(), and the Steam interfaces must be up before a script call gets here.
 */
#include "services/steam/steam_leaderboards.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/console.h"
#include "core/event_numbers.h"
#include "io/async_request.h"
#include "io/buffer_table.h"
#include "library/ds_native.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_state.h"

namespace {

constexpr size_t kNameLength = 128;
// Sizes the array inside each download record, so raising it enlarges all of them: the details
// alone take 100 * 64 * 4 = 25600 bytes. Entries past this count are not copied.
constexpr int32_t kMaxEntries = 100;
constexpr int32_t kMaxDetails = 64;
// The same limit as kMaxDetails, in bytes: 64 words of 4 bytes. The two must change together.
constexpr int32_t kMaxDetailBytes = 256;
constexpr int32_t kKeepBetter = 1;
constexpr int32_t kForceUpdate = 2;

using Board = SteamBoard;
using PendingRequest = SteamBoardRequest;

// A download in flight: an asynchronous request record whose completion builds the event map.
class LeaderboardDownload final : public HTTP_REQ_CONTEXT {
public:
    // Of the callbacks the base can take, only the map builder is given; it turns the finished
    // record into an event.
    LeaderboardDownload() : HTTP_REQ_CONTEXT(nullptr, MakeDownloadMap, nullptr, nullptr, nullptr) {}

    struct Entry {
        LeaderboardEntry_t entry;
        int32_t detailCount;
        int32_t details[kMaxDetails];
    };
    // Kept out of the "in progress" state while it waits, so no HTTP progress event is sent for it.
    void Finish(int32_t result)
    {
        // The state is stored last and with release order, so a reader that acquires Complete also
        // sees the status and entries written before it.
        status = result;
        state.store(AsyncRequestState::Complete, std::memory_order_release);
    }

    // Only the sign is tested later: below zero means failure. A finished download holds 1 here,
    // while its event reports status 0.
    int32_t status = 0;
    SteamLeaderboard_t board = 0;
    std::string boardName;
    int32_t count = 0;
    Entry entries[kMaxEntries]{};

private:
    static int32_t MakeDownloadMap(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex);
};

// Fetched anew on each use, because the boards and the queue belong to the current pass.
LeaderboardState& Boards() { return SteamPass.Get().boards; }

ISteamUserStats& Stats() { return *SteamServices().userStats; }
// Goes straight through the interface pointer, so the link must be up before this is asked.
bool LoggedOn() { return SteamServices().user->BLoggedOn(); }
// Null becomes an empty name. The cut comes before the table look-up, so two script names that
// share their first 128 bytes mean the same board.
std::string Cut(const char* name) { return name == nullptr ? std::string() : Steam_FieldText(name, kNameLength); }
std::string BoardName(SteamLeaderboard_t board) { return Cut(Stats().GetLeaderboardName(board)); }

// The pointer goes into the vector's storage: it holds only until a board is added or removed, so
// callers look the name up again instead of keeping it.
Board* FindBoard(const std::string& name)
{
    for (Board& board : Boards().boards)
        if (board.name == name) return &board;
    return nullptr;
}

// The list is shared with other kinds of asynchronous request, hence the cast: a record of another
// type is passed over even when its id matches.
LeaderboardDownload* FindDownload(int32_t id)
{
    for (HTTP_REQ_CONTEXT* request = AsyncRequest_Head(); request != nullptr; request = request->next)
        if (request->id == id)
            if (auto* download = dynamic_cast<LeaderboardDownload*>(request)) return download;
    return nullptr;
}

// Declared ahead because FindHandler calls both, while FlushPending reaches the upload and
// download handlers defined after it.
void FlushPending();
void DropPending(const std::string& name);

class FindHandler final : public SteamCall<LeaderboardFindResult_t> {
public:
    FindHandler(std::string boardName, bool create, int32_t sort, int32_t display)
        : m_name(std::move(boardName)), m_create(create), m_sort(sort), m_display(display)
    {
        SendFind();
    }

private:
    void SendFind()
    {
        // The name and settings are kept in the handler so that a retry can repeat exactly the
        // same call.
        Attach(m_create ? Stats().FindOrCreateLeaderboard(m_name.c_str(), m_sort, m_display)
                        : Stats().FindLeaderboard(m_name.c_str()));
    }
    bool OnResult(const LeaderboardFindResult_t& record, bool ioFailure) override
    {
        // Looked up by name when the answer comes, since the table may have grown or been
        // reordered while the find was under way.
        Board* board = FindBoard(m_name);
        if (board == nullptr) {
            DebugConsole.Output("ERROR: failed to find entry for leaderboard: %s\n", m_name.c_str());
            return true;
        }
        if (ioFailure) {
            DebugConsole.Output("IO Error finding leaderboard \"%s\" - retrying\n", m_name.c_str());
            // The retry attaches a new call to this same holder, and returning false keeps the
            // holder alive to receive it. The board stays unfound meanwhile, so its requests go on
            // waiting.
            SendFind();
            return false;
        }
        if (record.m_bLeaderboardFound) {
            DebugConsole.Output("found leaderboard: %s\n", m_name.c_str());
            board->found = true;
            board->handle = record.m_hSteamLeaderboard;
            // The handle and the found flag must be set before this, as the flush reads both from
            // the table to decide what can go out.
            FlushPending();
            return true;
        }
        DebugConsole.Output("Failed to find leaderboard \"%s\"\n", m_name.c_str());
        // After the queue is cleared of this name, the last entry is copied over the failed one
        // and popped, so table order is not kept: removing A from A, B, C leaves C, B. With the
        // entry gone, a later call with the name starts a new find.
        DropPending(m_name);
        *board = Boards().boards.back();
        Boards().boards.pop_back();
        return true;
    }

    std::string m_name;
    bool m_create;
    int32_t m_sort;
    int32_t m_display;
};

class UploadHandler final : public SteamCall<LeaderboardScoreUploaded_t> {
public:
    UploadHandler(int32_t postId, SteamAPICall_t call) : m_postId(postId) { Attach(call); }

private:
    bool OnResult(const LeaderboardScoreUploaded_t& record, bool ioFailure) override
    {
        const std::string name = BoardName(record.m_hSteamLeaderboard);
        bool success = false;
        bool updated = false;
        if (ioFailure) {
            DebugConsole.Output("IO Error uploading score %d to \"%s\"\n", record.m_nScore, name.c_str());
        } else if (record.m_bSuccess) {
            success = true;
            // Success and change are separate: an accepted score that did not replace the stored
            // one gives success 1 and updated 0.
            updated = record.m_bScoreChanged != 0;
            DebugConsole.Output(updated ? "uploaded score %d to lb %s - score was updated\n"
                                        : "uploaded score %d to lb %s - score was not updated\n",
                                record.m_nScore, name.c_str());
        } else {
            DebugConsole.Output("Failed to upload score %d to \"%s\"\n", record.m_nScore, name.c_str());
        }
        const DsMapEntry entries[] = {
            {"event_type", 0, "leaderboard_upload"}, {"lb_name", 0, name.c_str()},
            {"success", success ? 1.0 : 0.0, nullptr}, {"updated", updated ? 1.0 : 0.0, nullptr},
            {"post_id", double(m_postId), nullptr},   {"score", double(record.m_nScore), nullptr},
        };
        Steam_QueueEvent(DsMap_CreateFromList(int32_t(std::size(entries)), entries));
        return true;
    }

    int32_t m_postId;
};

class DownloadHandler final : public SteamCall<LeaderboardScoresDownloaded_t> {
public:
    DownloadHandler(int32_t requestId, SteamAPICall_t call) : m_requestId(requestId) { Attach(call); }

private:
    bool OnResult(const LeaderboardScoresDownloaded_t& record, bool ioFailure) override
    {
        // The record is searched for by id, not held by pointer, so one that has left the list is
        // noticed and the answer is dropped.
        LeaderboardDownload* download = FindDownload(m_requestId);
        if (download == nullptr) {
            DebugConsole.Output("ERROR: failed to identify context for leaderboard download result\n");
            return true;
        }
        if (ioFailure) {
            DebugConsole.Output("Download leaderboard scores: IO Failure\n");
            download->Finish(-1);
            return true;
        }
        // Keeps the count within the entries array: 250 becomes 100 and a negative count becomes
        // 0.
        const int32_t count = record.m_cEntryCount < 0 ? 0 : std::min(record.m_cEntryCount, kMaxEntries);
        download->board = record.m_hSteamLeaderboard;
        download->count = count;
        download->boardName = BoardName(record.m_hSteamLeaderboard);
        DebugConsole.Output("got scores for lb:%s %d entries\n", download->boardName.c_str(), count);
        for (int32_t i = 0; i < count; ++i) {
            LeaderboardDownload::Entry& slot = download->entries[i];
            Stats().GetDownloadedLeaderboardEntry(record.m_hSteamLeaderboardEntries, i, &slot.entry, slot.details,
                                                  kMaxDetails);
            // Steam's count is bounded by the words the slot can hold, because MakeDownloadMap
            // encodes that many from the array.
            slot.detailCount = std::clamp(slot.entry.m_cDetails, 0, kMaxDetails);
        }
        download->Finish(1);
        return true;
    }

    int32_t m_requestId;
};

// A copy with a backslash before every '"' and '\'.
std::string Escaped(const char* text)
{
    std::string out;
    for (const char* c = text != nullptr ? text : ""; *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out;
}

// Runs for a finished record and picks the event by the sign of its status. Persona names are
// asked for here, not when the scores arrive, so they are the ones known when the event is built.
int32_t LeaderboardDownload::MakeDownloadMap(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex)
{
    auto* self = static_cast<LeaderboardDownload*>(request);
    if (self->status < 0) {
        // A failed download still reports its id, so the script can tell which request ended; the
        // board name and entries are plain zeros instead of text.
        const DsMapEntry entries[] = {{"event_type", 0, "leaderboard_download"}, {"id", double(self->id), nullptr},
                                      {"status", -1, nullptr},                   {"lb_name", 0, nullptr},
                                      {"num_entries", 0, nullptr},               {"entries", 0, nullptr}};
        *mapIndex = DsMap_CreateFromList(int32_t(std::size(entries)), entries);
        return AsyncEvent::Steam;
    }
    std::string text = "{\n\"entries\": [\n";
    // Room for a full set of details: 256 bytes make 86 groups of three or fewer, which is 344
    // characters, plus one for the terminator.
    char base64[4 * ((kMaxDetails * 4 + 2) / 3) + 1];
    for (int32_t i = 0; i < self->count; ++i) {
        const LeaderboardDownload::Entry& slot = self->entries[i];
        const std::string name = Escaped(SteamServices().friends->GetFriendPersonaName(slot.entry.m_steamIDUser));
        text += "{ \"name\":\"" + name + "\" , \"score\":" + std::to_string(slot.entry.m_nScore) +
                " , \"rank\":" + std::to_string(slot.entry.m_nGlobalRank);
        // The "data" key appears only for entries that have details, so a reader of the text must
        // allow for its absence.
        if (slot.detailCount > 0) {
            Base64_Encode(slot.details, size_t(slot.detailCount) * 4, base64);
            text += ", \"data\":\"" + std::string(base64) + "\" }";
        } else {
            text += " }";
        }
        // A comma follows each entry except the last; with no entries the list is simply left
        // empty.
        text += i + 1 < self->count ? ",\n" : "\n";
    }
    text += "]}";
    const DsMapEntry entries[] = {{"event_type", 0, "leaderboard_download"}, {"id", double(self->id), nullptr},
                                  {"status", 0, nullptr}, {"lb_name", 0, self->boardName.c_str()},
                                  {"num_entries", double(self->count), nullptr}, {"entries", 0, text.c_str()}};
    *mapIndex = DsMap_CreateFromList(int32_t(std::size(entries)), entries);
    return AsyncEvent::Steam;
}

// The handlers get the ids handed out when the request was queued, so the event carries the number
// the script already holds. Neither handler is stored here, as each deletes itself once answered.
void SendPending(const PendingRequest& request, SteamLeaderboard_t handle)
{
    const std::string name = BoardName(handle);
    if (request.isPost) {
        DebugConsole.Output("Sending queued LB post: %s, %d \n", name.c_str(), request.score);
        new UploadHandler(request.postId,
                          Stats().UploadLeaderboardScore(handle, kKeepBetter, request.score, request.details.data(),
                                                         int32_t(request.details.size())));
    } else {
        DebugConsole.Output("Sending queued LB get: %s, %d, %d, %d, %d \n", name.c_str(), request.download,
                            request.kind, request.start, request.end);
        new DownloadHandler(request.download,
                            Stats().DownloadLeaderboardEntries(handle, request.kind, request.start, request.end));
    }
}

// Splits the queue in two, keeping the order within each part, and sends the requests whose board
// is found. Requests go in at the front, so posts 0, 1 and 2 made in turn for one board leave as
// 2, 1, 0.
void FlushPending()
{
    std::vector<PendingRequest> waiting;
    std::vector<PendingRequest> ready;
    for (PendingRequest& request : Boards().pending) {
        const Board* board = FindBoard(request.name);
        (board != nullptr && board->found ? ready : waiting).push_back(std::move(request));
    }
    Boards().pending = std::move(waiting);
    // The look-up cannot give null here: each name passed the found test above, and sending does
    // not change the table.
    for (const PendingRequest& request : ready) SendPending(request, FindBoard(request.name)->handle);
}

// A dropped download is finished with -1 so its script gets the failure event; a dropped post has
// no request record and simply leaves the queue.
void DropPending(const std::string& name)
{
    std::erase_if(Boards().pending, [&](const PendingRequest& request) {
        if (request.name != name) return false;
        if (!request.isPost)
            if (LeaderboardDownload* download = FindDownload(request.download)) download->Finish(-1);
        return true;
    });
}

// The board's handle when it is known; otherwise a find is started for a name not seen before.
bool Find(const std::string& name, SteamLeaderboard_t& handle)
{
    if (const Board* board = FindBoard(name)) {
        // The handle is copied even while the find is under way, when it is still 0, so callers
        // must go by the returned flag.
        handle = board->handle;
        return board->found;
    }
    // Entered as unfound at once, so that further calls with the same name wait on this find
    // instead of starting another.
    Boards().boards.push_back(Board{0, name, false, false});
    new FindHandler(name, false, 0, 0);
    return false;
}

bool FindOrCreate(const std::string& name, int32_t sort, int32_t display)
{
    Board* board = FindBoard(name);
    // Nothing is sent for a board already found or already being created. A board known only from
    // a plain find passes on, since that find would not create it.
    if (board != nullptr && (board->found || board->createRequested)) return board->found;
    if (board != nullptr) board->createRequested = true;
    else Boards().boards.push_back(Board{0, name, false, true});
    new FindHandler(name, true, sort, display);
    return false;
}

// The buffer's bytes up to its position as 32-bit words, at most 256 bytes.
std::vector<int32_t> Details(int32_t bufferIndex)
{
    if (bufferIndex < 0) return {};
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr) {
        DebugConsole.Output("buffer index %d does not exist - no data will be uploaded\n", bufferIndex);
        return {};
    }
    // The write position decides how much is sent, held within the buffer's size.
    int32_t bytes = std::clamp(buffer->Position(), 0, buffer->Size());
    if (bytes > kMaxDetailBytes) {
        DebugConsole.Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n", bytes);
        bytes = kMaxDetailBytes;
    }
    // Rounded up to whole words, with zeros in the spare bytes: 10 bytes make (10 + 3) / 4 = 3
    // words, the last one half filled.
    std::vector<int32_t> words(size_t(bytes + 3) / 4, 0);
    if (bytes > 0) std::memcpy(words.data(), buffer->Data(), size_t(bytes));
    return words;
}

// Serves the three download built-ins; kind goes to Steam unchanged. The answer is the record's
// id, which the event repeats, or -1 when nobody is logged on.
double Download(const char* name, int32_t kind, int32_t start, int32_t end)
{
    if (!LoggedOn()) {
        DebugConsole.Output("Download scores failed: must be logged on\n");
        return -1.0;
    }
    auto* download = new LeaderboardDownload();
    const int32_t id = download->id;
    SteamLeaderboard_t handle = 0;
    const std::string board = Cut(name);
    if (Find(board, handle)) {
        new DownloadHandler(id, Stats().DownloadLeaderboardEntries(handle, kind, start, end));
    } else {
        PendingRequest request{board, false, kind, 0, start, end, id, 0, {}};
        Boards().pending.insert(Boards().pending.begin(), std::move(request));
    }
    return id;
}

}  // namespace

// The post counter is not reset, so post ids carry on from where they were. The reserve only saves
// early growth; the table may exceed 64 boards.
void Leaderboards_Init()
{
    Boards().boards.clear();
    Boards().boards.reserve(64);
    Boards().pending.clear();
}

void Leaderboards_Shutdown()
{
    Boards().boards.clear();
    Boards().pending.clear();
}

// Answers 1 as soon as the request is accepted, before Steam has found or created the board; how
// the find ends is only logged.
double Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType)
{
    if (!LoggedOn()) {
        DebugConsole.Output("Create leaderboard failed: must be logged on\n");
        return 0.0;
    }
    FindOrCreate(Cut(name), sortMethod, displayType);
    return 1.0;
}

double Steam_UploadScore(const char* name, int32_t score, int32_t buffer, bool force)
{
    if (!LoggedOn()) {
        DebugConsole.Output("Upload score failed: must be logged on\n");
        return -1.0;
    }
    // The bytes are copied now, so the script may change or free its buffer while the post waits
    // for its board.
    std::vector<int32_t> details = Details(buffer);
    const std::string board = Cut(name);
    const int32_t postId = Boards().nextPostId++;
    SteamLeaderboard_t handle = 0;
    if (Find(board, handle)) {
        new UploadHandler(postId, Stats().UploadLeaderboardScore(handle, force ? kForceUpdate : kKeepBetter, score,
                                                                 details.data(), int32_t(details.size())));
    } else {
        PendingRequest request{board, true, 0, score, 0, 0, -1, postId, std::move(details)};
        Boards().pending.insert(Boards().pending.begin(), std::move(request));
    }
    return postId;
}

double Steam_DownloadScores(const char* name, int32_t start, int32_t end) { return Download(name, 0, start, end); }
double Steam_DownloadScoresAroundUser(const char* name, int32_t start, int32_t end)
{
    return Download(name, 1, start, end);
}
// No range is taken for this kind, so both bounds are passed as 0.
double Steam_DownloadFriendsScores(const char* name) { return Download(name, 2, 0, 0); }
