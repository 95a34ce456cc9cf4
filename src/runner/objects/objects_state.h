#pragma once
// The objects' and events' mutable state: the nesting depth of running events, the event pass
// counter, the mouse's room position as the mouse pass last took it; and, reset with them, the
// object, timeline and per-event list tables, async_load and the relative flag of the running action.
#include <cstdint>

#include "runner/objects/frame_events.h"

struct ObjectsState {
    int32_t eventDepth = 0;          // events running inside one another
    uint64_t eventPassCounter = 0;   // each event pass takes it as its stamp
    MouseRoomPosition mouse;
};

ObjectsState& ObjectsState_Get();
// Back to no game: the tables freed, the counters at 0, no asynchronous map, no relative action.
void ObjectsState_Reset();
