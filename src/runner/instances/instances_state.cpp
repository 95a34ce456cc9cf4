#include "runner/instances/instances_state.h"

#include "core/instance_queue.h"

void InstancesState_Begin()
{
    // A new game's first passes walk the rooms' lists whole.
    InstanceQueue_RequestWalk();
}
