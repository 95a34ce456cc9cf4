#include "runner/instances/instances_state.h"

namespace {
InstancesState g_state;
}  // namespace

InstancesState& InstancesState_Get() { return g_state; }

void InstancesState_Reset() { g_state = InstancesState{}; }
