#pragma once
// The mutable state of the instance commands, queries and motion planning, owned by the game pass.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pass_slot.h"
#include "runner/instances/activation_changes.h"
#include "runner/instances/cell_queue.h"

class CGrid;
class CInstance;

struct InstancesState {
    // The stage's object-changed and depth-changed lists (instance_changes.h).
    std::vector<CInstance*> objectChanged;
    std::vector<CInstance*> depthChanged;
    // Instances marked for destruction since the last removal pass.
    int32_t destroyedCount = 0;
    // The motion-planning grids by id (motion_grid.h): a destroyed grid leaves its slot empty.
    std::vector<std::unique_ptr<CGrid>> motionGrids;
    // The queue every grid's path search uses, kept warm between searches.
    CellQueue motionSearchQueue;
    // The instances the deactivation built-ins switch, gathered anew by each call and kept warm.
    std::vector<CInstance*> collected;
    // The instances switched during the current stage (activation_changes.h).
    ActivationChangedList activationChanged;
};

// The game pass's member; the accessor is inline because event passes read it for every instance.
// A new pass's lists are empty and it has no grids; the potential-field settings live for the
// process.
extern constinit PassSlot<InstancesState> InstancesPass;
inline InstancesState& InstancesState_Get() { return InstancesPass.Get(); }
// The start of a pass: what is kept beside the instances' code for speed starts over too.
void InstancesState_Begin();
