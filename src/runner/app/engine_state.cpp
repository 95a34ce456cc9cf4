#include "runner/app/engine_state.h"

#include "runner/instances/instances_state.h"

void Engine_ResetState()
{
    InstancesState_Reset();
}
