#pragma once
// The objects' and events' mutable state: the object and timeline tables, the collision pairs, the
// nesting depth of running events, the event pass counter, the mouse's room position as the mouse
// pass last took it, async_load and the relative flag of the running action.
#include <cstdint>
#include <vector>

#include "core/pass_slot.h"

#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/game_object.h"

class CGameObject;
class CTimeLine;
template <typename T>
class Hash;

// A slot of the timeline table.
struct TimeLineSlot {
    CTimeLine* timeline = nullptr;   // owned
    char* name = nullptr;            // owned, memory manager
};

struct ObjectsState {
    Hash<CGameObject>* objects = nullptr;   // the object table by index (object_table.h); owned
    int32_t objectCount = 0;                // one past the highest index loaded
    std::vector<TimeLineSlot> timelines;    // the timeline table (timeline_table.h)
    // The per-event object lists and the object pairs with collision events (event_lists.h).
    EventListTable eventLists;
    std::vector<CollisionPair> collisionPairs;

    int32_t eventDepth = 0;          // events running inside one another
    uint64_t eventPassCounter = 0;   // each event pass takes it as its stamp
    MouseRoomPosition mouse;
    // async_load: the map of the asynchronous event being delivered, -1 at all other times.
    int32_t asyncLoad = -1;
    // The drag-and-drop "relative" flag of the running action (action_set_relative and
    // argument_relative); cleared while an event runs and put back afterwards.
    uint8_t actionRelative = 0;
};

// The game pass's member; the accessor is inline because event passes read it for every instance.
extern constinit PassSlot<ObjectsState> ObjectsPass;
inline ObjectsState& ObjectsState_Get() { return ObjectsPass.Get(); }
// The end of a pass: the object and timeline tables and the event lists freed.
void ObjectsState_Release();
