#pragma once
// Asynchronous requests: work that finishes outside the frame (HTTP transfers, dialogs, buffer
// saves and loads, audio group loads, gamepad arrivals, ...) is kept as a request record in one
// list, newest first. Producers make requests on the main thread; worker threads change only a
// request's state and progress. The runner's asynchronous stage walks the list on the main thread
// once per frame, delivers each finished request's event with its data-structure map, frees the
// map and deletes the request.
#include <atomic>
#include <cstdint>
#include <string>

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

class HTTP_REQ_CONTEXT {
public:
    // Links the new request at the head of the list, with the next id of the request counter.
    HTTP_REQ_CONTEXT(const char* url, AsyncResultCallback result, AsyncRequestCallback cleanUp,
                     AsyncRequestCallback poll, void* userData);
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
};

// The newest request; null when there is none. Main thread.
HTTP_REQ_CONTEXT* AsyncRequest_Head();
// Takes the request out of the list (nothing when it is not in it). Main thread.
void AsyncRequest_Unlink(HTTP_REQ_CONTEXT* request);
// Runs every request's clean-up and deletes it (the game ends).
void AsyncRequest_DeleteAll();

// The data-structure maps the asynchronous results travel in, installed by the data structures.
// Until they are, no map is made (create answers -1) and nothing is added or destroyed.
struct AsyncMapSeams {
    int32_t (*create)() = nullptr;   // a new empty map's index
    void (*addReal)(int32_t map, const char* key, double value) = nullptr;
    void (*addText)(int32_t map, const char* key, const char* value) = nullptr;
    void (*destroy)(int32_t map) = nullptr;   // destroys the map and empties its slot
};
extern AsyncMapSeams g_AsyncMapSeams;

int32_t AsyncMap_Create();
void AsyncMap_AddReal(int32_t map, const char* key, double value);
void AsyncMap_AddText(int32_t map, const char* key, const char* value);
void AsyncMap_Destroy(int32_t map);

// Queues a finished request that delivers `map` as asynchronous event `eventNumber` in the next
// asynchronous stage; the map is destroyed after the event (or with the request, when it is
// deleted undelivered).
void Async_CreateMapEvent(int32_t map, int32_t eventNumber);
