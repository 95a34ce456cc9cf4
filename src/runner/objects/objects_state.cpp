#include "runner/objects/objects_state.h"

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
    g_ObjectsState = ObjectsState{};
}
