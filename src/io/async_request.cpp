#include "io/async_request.h"

#include <mutex>

AsyncMapSeams g_AsyncMapSeams;

namespace {

// Guards the links, so that a producer on another thread may queue a map event while the main
// thread walks; the walk itself holds no lock while events run.
std::mutex g_listLock;
HTTP_REQ_CONTEXT* g_head = nullptr;
int32_t g_nextId = 0;

// A finished request that only carries a map to its event.
class AsyncMapEvent : public HTTP_REQ_CONTEXT {
public:
    AsyncMapEvent(int32_t mapIndex, int32_t eventNumber)
        : HTTP_REQ_CONTEXT(nullptr, HandOver, Release, nullptr, nullptr), map(mapIndex), number(eventNumber)
    {
        state.store(AsyncRequestState::Complete, std::memory_order_release);
    }

private:
    // The map passes to the asynchronous stage, which destroys it after the event.
    static int32_t HandOver(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex)
    {
        auto* self = static_cast<AsyncMapEvent*>(request);
        *mapIndex = self->map;
        self->map = -1;
        return self->number;
    }
    // Only a map never handed over is still this request's to destroy.
    static void Release(HTTP_REQ_CONTEXT* request)
    {
        auto* self = static_cast<AsyncMapEvent*>(request);
        if (self->map >= 0)
            AsyncMap_Destroy(self->map);
        self->map = -1;
    }

    int32_t map;
    int32_t number;
};

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* requestUrl, AsyncResultCallback result, AsyncRequestCallback cleanUp,
                                   AsyncRequestCallback poll, void* user)
    : resultCallback(result), cleanUpCallback(cleanUp), pollCallback(poll), userData(user),
      url(requestUrl ? requestUrl : "")
{
    std::lock_guard<std::mutex> lock(g_listLock);
    id = g_nextId++;
    next = g_head;
    g_head = this;
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() = default;

HTTP_REQ_CONTEXT* AsyncRequest_Head()
{
    std::lock_guard<std::mutex> lock(g_listLock);
    return g_head;
}

void AsyncRequest_Unlink(HTTP_REQ_CONTEXT* request)
{
    std::lock_guard<std::mutex> lock(g_listLock);
    for (HTTP_REQ_CONTEXT** link = &g_head; *link != nullptr; link = &(*link)->next) {
        if (*link == request) {
            *link = request->next;
            request->next = nullptr;
            return;
        }
    }
}

void AsyncRequest_DeleteAll()
{
    while (HTTP_REQ_CONTEXT* request = AsyncRequest_Head()) {
        AsyncRequest_Unlink(request);
        if (request->cleanUpCallback)
            request->cleanUpCallback(request);
        delete request;
    }
}

int32_t AsyncMap_Create() { return g_AsyncMapSeams.create ? g_AsyncMapSeams.create() : -1; }

void AsyncMap_AddReal(int32_t map, const char* key, double value)
{
    if (map >= 0 && g_AsyncMapSeams.addReal)
        g_AsyncMapSeams.addReal(map, key, value);
}

void AsyncMap_AddText(int32_t map, const char* key, const char* value)
{
    if (map >= 0 && g_AsyncMapSeams.addText)
        g_AsyncMapSeams.addText(map, key, value);
}

void AsyncMap_Destroy(int32_t map)
{
    if (map >= 0 && g_AsyncMapSeams.destroy)
        g_AsyncMapSeams.destroy(map);
}

void Async_CreateMapEvent(int32_t map, int32_t eventNumber) { new AsyncMapEvent(map, eventNumber); }
