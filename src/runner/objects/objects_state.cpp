/*
 * Ends a pass by freeing the event lists, the objects and the timelines, in that order.
 */
#include "runner/objects/objects_state.h"

#include "runner/objects/event_lists.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"

void ObjectsState_Release()
{
    Object_Lists_Free();
    Object_FreeAll();
    TimeLine_FreeAll();
}
