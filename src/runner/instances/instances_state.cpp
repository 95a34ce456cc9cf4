#include "runner/instances/instances_state.h"

#include "core/instance_queue.h"
#include "runner/instances/activation_changes.h"

void InstancesState_Begin()
{
    // Kept beside its code, warm: the activation list.
    ActivationChanged_Clear();
    // A new game's first passes walk the rooms' lists whole.
    InstanceQueue_RequestWalk();
}
