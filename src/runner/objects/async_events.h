#pragma once
// The frame's asynchronous stage: finished requests report back to the game as "other" events
// numbered from 60, run on every instance whose object has that event, with the request's results
// in a data-structure map whose index scripts read from async_load (ObjectsState::asyncLoad)
// while the event runs. The map lives exactly for that delivery.
#include <cstdint>

#include "core/event_numbers.h"

class HTTP_REQ_CONTEXT;


// The asynchronous stage: the sources report (AsyncSources), then every active request is polled; one in progress reports its progress
// as an HTTP event; a finished one is taken out, its event delivered, its map destroyed, its
// clean-up run and the request deleted, and the walk starts again from the newest request.
void Run_ProcessAsyncRequests();

// True for the numbers this stage delivers: 60 to 64, 67 and 69 to 75.
bool Async_IsDelivered(int32_t number);
// Runs other-event `number` on the instances that have it, even while a room change is pending;
// instances made during the delivery do not get it. Nothing for a number not delivered.
void HandleAsyncEvent(int32_t number);

// The progress map of a request in progress ("id", "status" 1, "url", "contentLength",
// "sizeDownloaded") stored in *mapIndex; answers the HTTP event number.
int32_t Async_MakeHttpProgressMap(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);
