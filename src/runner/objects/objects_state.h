#pragma once
// The objects' and events' mutable state: the nesting depth of running events, the event pass
// counter, the mouse's room position as the mouse pass last took it, async_load and the relative
// flag of the running action; and, reset with them, the object, timeline and per-event list tables.
#include <cstdint>

#include "runner/objects/frame_events.h"

struct ObjectsState {
    int32_t eventDepth = 0;          // events running inside one another
    uint64_t eventPassCounter = 0;   // each event pass takes it as its stamp
    MouseRoomPosition mouse;
    // async_load: the map of the asynchronous event being delivered, -1 at all other times.
    int32_t asyncLoad = -1;
    // The drag-and-drop "relative" flag of the running action (action_set_relative and
    // argument_relative); cleared while an event runs and put back afterwards.
    uint8_t actionRelative = 0;
};

ObjectsState& ObjectsState_Get();
// Back to no game: the tables freed, the counters at 0, no asynchronous map, no relative action.
void ObjectsState_Reset();
