#include "runner/instances/instances_state.h"

#include "core/instance_queue.h"
#include "runner/instances/activation_changes.h"
#include "runner/instances/motion_grid.h"
#include "runner/instances/motion_planner.h"

InstancesState g_InstancesState;

void InstancesState_Reset()
{
    g_InstancesState = InstancesState{};
    // Kept beside their code: the activation list, the motion grids and the potential settings.
    ActivationChanged_Clear();
    // A new game's first passes walk the rooms' lists whole.
    InstanceQueue_RequestWalk();
    Motion_Grid_FreeAll();
    Motion_ResetPotentialSettings();
}
