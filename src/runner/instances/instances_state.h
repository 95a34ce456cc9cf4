#pragma once
// The mutable state of the instance commands, queries and motion planning, in one place with one
// reset (a new pass of the game, or a test).
#include <cstdint>
#include <memory>
#include <vector>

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
};

// Defined in the .cpp; the accessor is inline because event passes read it for every instance.
extern InstancesState g_InstancesState;
inline InstancesState& InstancesState_Get() { return g_InstancesState; }
// A new pass's state: the lists empty, no grids. The potential-field settings live for the process.
void InstancesState_Reset();
