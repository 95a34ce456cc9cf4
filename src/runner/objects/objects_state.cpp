#include "runner/objects/objects_state.h"

#include <memory>
#include <new>

#include "runner/objects/async_events.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"

ObjectsState g_ObjectsState;

void ObjectsState_Reset()
{
    Object_Lists_Free();
    Object_FreeAll();
    TimeLine_FreeAll();
    // Made again in place: the state is large (a list per event type and number), and a fresh copy
    // built beside it first would touch as much memory again.
    std::destroy_at(&g_ObjectsState);
    new (&g_ObjectsState) ObjectsState{};
}
