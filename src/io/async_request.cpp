/*
 * Keeps the linked list of asynchronous requests and its id counter behind one mutex, and wraps a
 * ready-made map as a request that is already complete. Constructing a request links it, so
 * callers need not keep the pointer. Unlinking and deleting are separate steps:
 * AsyncRequest_DeleteAll takes a request out, runs its clean-up and only then deletes it. Maps are
 * reached through the AsyncMaps slot, whose null service here reports calls as unwired.
 */
#include "io/async_request.h"
#include "platform/service_slot.h"

#include <mutex>

#include "io/buffer_table.h"
#include "io/io_process.h"
#include "platform/gs_assert.h"

namespace {

class NullAsyncMaps final : public AsyncMapService {
public:
    int32_t Create() override
    {
        GS_UNWIRED("AsyncMaps::Create");
        return -1;
    }
    void AddReal(int32_t, const char*, double) override { GS_UNWIRED("AsyncMaps::AddReal"); }
    void AddText(int32_t, const char*, const char*) override { GS_UNWIRED("AsyncMaps::AddText"); }
    void Destroy(int32_t) override { GS_UNWIRED("AsyncMaps::Destroy"); }
};

NullAsyncMaps g_nullMaps;

// Guards the links, so that a producer on another thread may queue a map event while the main
// thread walks; the walk itself holds no lock while events run.
std::mutex& ListLock() { return IoProcess_Get().requestListLock; }

AsyncRequestList& Requests() { return AsyncRequestsPass.Get(); }

// A finished request that only carries a map to its event.
class AsyncMapEvent : public HTTP_REQ_CONTEXT {
public:
    AsyncMapEvent(int32_t mapIndex, int32_t eventNumber, int32_t bufferIndex)
        : HTTP_REQ_CONTEXT(nullptr, HandOver, Release, nullptr, nullptr, AsyncRequestLink::Tail), map(mapIndex), number(eventNumber),
          buffer(bufferIndex)
    {
        // The base constructor has already linked the request, still in state New. Storing
        // Complete last, with release order, means that a thread which reads it with acquire order
        // also sees map, number and buffer filled in.
        state.store(AsyncRequestState::Complete, std::memory_order_release);
    }

private:
    // The map passes to the asynchronous stage, which destroys it after the event.
    static int32_t HandOver(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex)
    {
        auto* self = static_cast<AsyncMapEvent*>(request);
        *mapIndex = self->map;
        // Marks the map as handed over, so that Release does not destroy it a second time.
        self->map = -1;
        return self->number;
    }
    // Only a map never handed over is still this request's to destroy; the buffer goes after its
    // event (or undelivered).
    static void Release(HTTP_REQ_CONTEXT* request)
    {
        auto* self = static_cast<AsyncMapEvent*>(request);
        if (self->map >= 0)
            AsyncMaps().Destroy(self->map);
        self->map = -1;
        // A request from Async_CreateMapEvent carries -1 here and has no buffer to free.
        if (self->buffer >= 0)
            Buffer_Free(self->buffer);
        self->buffer = -1;
    }

    int32_t map;
    int32_t number;
    int32_t buffer;
};

}  // namespace

constinit ServiceSlot<AsyncMapService> AsyncMaps{"AsyncMaps", g_nullMaps};
const ServiceListing g_mapsListed{AsyncMaps};

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* requestUrl, AsyncResultCallback result, AsyncRequestCallback cleanUp,
                                   AsyncRequestCallback poll, void* user, AsyncRequestLink link)
    : resultCallback(result), cleanUpCallback(cleanUp), pollCallback(poll), userData(user),
      url(requestUrl ? requestUrl : "")
{
    // Held to the end of the constructor, so the id and the place in the list are taken as one
    // step. The mutex is not recursive: Create, called under it, must not make a request or call
    // the list functions.
    std::lock_guard<std::mutex> lock(ListLock());
    id = Requests().nextId++;
    headerMap = AsyncMaps().Create();
    // Points at the link to fill, so an empty list needs no case of its own. With A, B in the
    // list, Head gives new, A, B and Tail gives A, B, new.
    HTTP_REQ_CONTEXT** place = &Requests().head;
    if (link == AsyncRequestLink::Tail)
        while (*place != nullptr)
            place = &(*place)->next;
    next = *place;
    *place = this;
}

// Does not touch the list, so a linked request must go through AsyncRequest_Unlink before it is
// deleted.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    if (headerMap >= 0)
        AsyncMaps().Destroy(headerMap);
}

HTTP_REQ_CONTEXT* AsyncRequest_Head()
{
    std::lock_guard<std::mutex> lock(ListLock());
    return Requests().head;
}

void AsyncRequest_Unlink(HTTP_REQ_CONTEXT* request)
{
    std::lock_guard<std::mutex> lock(ListLock());
    for (HTTP_REQ_CONTEXT** link = &Requests().head; *link != nullptr; link = &(*link)->next) {
        if (*link == request) {
            *link = request->next;
            request->next = nullptr;
            return;
        }
    }
}

void AsyncRequest_DeleteAll()
{
    // The head is read afresh each turn and no lock is held during the clean-up, which may
    // therefore use the list functions itself.
    while (HTTP_REQ_CONTEXT* request = AsyncRequest_Head()) {
        AsyncRequest_Unlink(request);
        if (request->cleanUpCallback)
            request->cleanUpCallback(request);
        delete request;
    }
}

int32_t AsyncRequest_TakeId()
{
    std::lock_guard<std::mutex> lock(ListLock());
    return Requests().nextId++;
}

int32_t AsyncRequest_NextId()
{
    std::lock_guard<std::mutex> lock(ListLock());
    return Requests().nextId;
}

bool AsyncMapService::InsertReal(int32_t, const char*, double)
{
    GS_UNWIRED("AsyncMaps::InsertReal");
    return false;
}

bool AsyncMapService::InsertText(int32_t, const char*, const char*)
{
    GS_UNWIRED("AsyncMaps::InsertText");
    return false;
}

bool AsyncMapService::Clear(int32_t)
{
    GS_UNWIRED("AsyncMaps::Clear");
    return false;
}

bool AsyncMapService::TextEntries(int32_t, std::vector<std::pair<std::string, std::string>>&)
{
    GS_UNWIRED("AsyncMaps::TextEntries");
    return false;
}

void Async_CreateMapEvent(int32_t map, int32_t eventNumber) { new AsyncMapEvent(map, eventNumber, -1); }

void Async_CreateMapBufferEvent(int32_t map, int32_t eventNumber, int32_t buffer)
{
    new AsyncMapEvent(map, eventNumber, buffer);
}
