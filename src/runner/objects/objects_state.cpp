#include "runner/objects/objects_state.h"

#include "runner/objects/async_events.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"

namespace {
ObjectsState g_state;
}  // namespace

ObjectsState& ObjectsState_Get() { return g_state; }

void ObjectsState_Reset()
{
    Object_Lists_Free();
    Object_FreeAll();
    TimeLine_FreeAll();
    g_state = ObjectsState{};
}
