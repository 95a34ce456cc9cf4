/*
 * Drives the requests once per frame and delivers their results as events.
 * Run_ProcessAsyncRequests walks the request list, and both progress and completion go through
 * DeliverAndFree, which runs the event and then destroys the map. The one asyncLoad field carries
 * the map between these steps, so a delivery resets it before a callback fills it.
 */
#include "runner/objects/async_events.h"

#include "io/async_request.h"
#include "runner/objects/async_sources.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_list_walk.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/objects_state.h"

namespace {

constexpr int32_t kNoMap = -1;
constexpr double kProgressStatus = 1.0;

// Delivers the event the map goes with, then destroys the map.
void DeliverAndFree(int32_t number)
{
    // A lower number means no event, but a map that was made is still destroyed below.
    if (number >= AsyncEvent::ImageLoaded)
        HandleAsyncEvent(number);
    if (ObjectsState_Get().asyncLoad != kNoMap)
        AsyncMaps().Destroy(ObjectsState_Get().asyncLoad);
    ObjectsState_Get().asyncLoad = kNoMap;
}

void ReportProgress(HTTP_REQ_CONTEXT* request)
{
    ObjectsState_Get().asyncLoad = kNoMap;
    DeliverAndFree(Async_MakeHttpProgressMap(request, request->userData, &ObjectsState_Get().asyncLoad));
}

void Finish(HTTP_REQ_CONTEXT* request)
{
    // Out of the list before any callback or game code runs, so a new walk from the head cannot
    // meet it again.
    AsyncRequest_Unlink(request);
    ObjectsState_Get().asyncLoad = kNoMap;
    // Without a result callback this stays -1, which DeliverAndFree takes as no event.
    int32_t number = kNoMap;
    if (request->resultCallback)
        number = request->resultCallback(request, request->userData, &ObjectsState_Get().asyncLoad);
    DeliverAndFree(number);
    // Gets the request itself, so it has to run before the delete.
    if (request->cleanUpCallback)
        request->cleanUpCallback(request);
    delete request;
}

}  // namespace

bool Async_IsDelivered(int32_t number)
{
    return (number >= AsyncEvent::ImageLoaded && number <= 64) || number == AsyncEvent::Cloud ||
           (number >= AsyncEvent::Steam && number <= AsyncEvent::SystemEvent);
}

void HandleAsyncEvent(int32_t number)
{
    if (!Async_IsDelivered(number))
        return;
    const uint64_t stamp = EventPass_Begin();
    ForEachListedInstance(EventType::Other, number, [stamp, number](CInstance* instance) {
        if (!EventPass_Skips(instance, stamp))
            PerformEvent(instance, instance, instance->objectIndex, EventType::Other, number);
    });
}

int32_t Async_MakeHttpProgressMap(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex)
{
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    maps.AddReal(map, "id", request->id);
    maps.AddReal(map, "status", kProgressStatus);
    maps.AddText(map, "url", request->url.c_str());
    // The two counts are separate atomic loads and need not belong to the same moment.
    maps.AddReal(map, "contentLength", static_cast<double>(request->contentLength.load()));
    maps.AddReal(map, "sizeDownloaded", static_cast<double>(request->bytesReceived.load()));
    *mapIndex = map;
    return AsyncEvent::Http;
}

void Run_ProcessAsyncRequests()
{
    AsyncSourceService& sources = AsyncSources();
    // The sources run before the walk, so a state they change is acted on in the same frame.
    sources.DeliverPushNotifications();
    sources.DispatchServiceCallbacks();
    sources.PollHttp();

    HTTP_REQ_CONTEXT* request = AsyncRequest_Head();
    while (request != nullptr) {
        HTTP_REQ_CONTEXT* next = request->next;
        if (!request->active) {
            request = next;
            continue;
        }
        if (request->pollCallback)
            request->pollCallback(request);
        // Read after the poll, so a request that its poll callback completes is finished in this
        // pass. The acquire order makes what was written before a release store of the state
        // visible here.
        const int32_t state = request->state.load(std::memory_order_acquire);
        if (state == AsyncRequestState::Complete) {
            Finish(request);
            // The event may have changed the list, so the saved next is dropped. Active requests
            // ahead of the finished one are polled again.
            request = AsyncRequest_Head();
            continue;
        }
        if (state == AsyncRequestState::InProgress && request->resultCallback)
            ReportProgress(request);
        request = next;
    }
}
