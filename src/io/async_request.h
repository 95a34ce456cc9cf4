#pragma once
// Asynchronous requests: work that finishes outside the frame (HTTP transfers, dialogs, buffer
// saves and loads, audio group loads, gamepad arrivals, ...) is kept as a request record in one
// list: requests are linked at the head, finished map events at the tail. Producers make requests on the main thread; worker threads change only a
// request's state and progress. The runner's asynchronous stage walks the list on the main thread
// once per frame, delivers each finished request's event with its data-structure map, frees the
// map and deletes the request.
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/pass_slot.h"
#include "platform/service_slot.h"

class HTTP_REQ_CONTEXT;

namespace AsyncRequestState {
constexpr int32_t New = 1;
constexpr int32_t InProgress = 3;
constexpr int32_t Complete = 7;
}  // namespace AsyncRequestState

// Answers the asynchronous event number to deliver and may store the index of a data-structure
// map in *mapIndex. A map stored there belongs to the asynchronous stage from then on: it is
// destroyed once the event has run.
using AsyncResultCallback = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);
using AsyncRequestCallback = void (*)(HTTP_REQ_CONTEXT* request);

// Where a new request joins the list: the walk delivers from the head.
enum class AsyncRequestLink { Head, Tail };

class HTTP_REQ_CONTEXT {
public:
    // Links the new request into the list, with the next id of the request counter.
    HTTP_REQ_CONTEXT(const char* url, AsyncResultCallback result, AsyncRequestCallback cleanUp,
                     AsyncRequestCallback poll, void* userData, AsyncRequestLink link = AsyncRequestLink::Head);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    uint8_t active = 1;
    std::atomic<int32_t> state{AsyncRequestState::New};
    AsyncResultCallback resultCallback;
    AsyncRequestCallback cleanUpCallback;
    AsyncRequestCallback pollCallback;
    void* userData;
    std::string url;
    int32_t id;
    int32_t httpStatus = 200;
    std::atomic<int64_t> bytesReceived{0};
    std::atomic<int64_t> contentLength{0};
    // A map made with the request and destroyed with it (HTTP fills it with the response headers);
    // -1 when none could be made.
    int32_t headerMap = -1;
};

// The first request of the list; null when there is none. Main thread.
HTTP_REQ_CONTEXT* AsyncRequest_Head();
// Takes the request out of the list (nothing when it is not in it). Main thread.
void AsyncRequest_Unlink(HTTP_REQ_CONTEXT* request);
// The id the next request will receive; reading it does not advance the counter.
int32_t AsyncRequest_NextId();
// Takes the next id for a request kept elsewhere (a Steam call): the counter moves on by one.
int32_t AsyncRequest_TakeId();
// Runs every request's clean-up and deletes it (the game ends); a map a request still holds is
// destroyed through AsyncMaps.
void AsyncRequest_DeleteAll();

// The request list of a pass (io/io_pass.h), and the id the next request takes (0 in a new pass).
struct AsyncRequestList {
    HTTP_REQ_CONTEXT* head = nullptr;
    int32_t nextId = 0;
};
extern constinit PassSlot<AsyncRequestList> AsyncRequestsPass;

// The data-structure maps the asynchronous results travel in. The wiring installs the data
// structures' maps; the null service (nothing installed: a wiring mistake) makes no map, Create
// answering -1.
class AsyncMapService {
public:
    virtual ~AsyncMapService() = default;
    // A new empty map; its index.
    virtual int32_t Create() = 0;
    virtual void AddReal(int32_t map, const char* key, double value) = 0;
    virtual void AddText(int32_t map, const char* key, const char* value) = 0;
    // Destroys the map and empties its slot.
    virtual void Destroy(int32_t map) = 0;
    // Adds the key only when the map does not have it; false when it has, or the map is not live.
    // The default reports a wiring mistake.
    virtual bool InsertReal(int32_t map, const char* key, double value);
    virtual bool InsertText(int32_t map, const char* key, const char* value);
    // Empties a live map; false when the index names no map. Services that only make maps for
    // events keep the default, which reports a wiring mistake.
    virtual bool Clear(int32_t map);
    // The entries of a map in its walk order; false when the index names no map or a key or value
    // is not a string. The default reports a wiring mistake.
    virtual bool TextEntries(int32_t map, std::vector<std::pair<std::string, std::string>>& entries);
};

// The installed service, or the null one.
extern constinit ServiceSlot<AsyncMapService> AsyncMaps;
// Null puts the null service back.

// Queues a finished request at the tail of the list, so that map events are delivered in the order
// they were made: it delivers `map` as asynchronous event `eventNumber` in the next asynchronous
// stage; the map is destroyed after the event (or with the request, when it is
// deleted undelivered).
void Async_CreateMapEvent(int32_t map, int32_t eventNumber);
// The same carrying a data buffer, which is freed after the event as the map is.
void Async_CreateMapBufferEvent(int32_t map, int32_t eventNumber, int32_t buffer);
