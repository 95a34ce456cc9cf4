#pragma once
// What every new instance record reads of the loaded game: its instance-variable count, the slot
// count each instance starts with (set as the game's code is loaded).
#include <cstdint>

struct InstanceRecordState {
    int32_t variableCount = 0;
};

// Defined in the .cpp; the accessor is inline because event passes read it for every instance.
extern InstanceRecordState g_InstanceRecordState;
inline InstanceRecordState& InstanceRecordState_Get() { return g_InstanceRecordState; }
// Back to the values at process start (no game loaded).
void InstanceRecordState_Reset();
