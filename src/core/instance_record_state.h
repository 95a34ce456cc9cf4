#pragma once
// What every new instance record reads of the loaded game: its instance-variable count, the slot
// count each instance starts with (set as the game's code is loaded).
#include <cstdint>

struct InstanceRecordState {
    int32_t variableCount = 0;
};

InstanceRecordState& InstanceRecordState_Get();
// Back to the values at process start (no game loaded).
void InstanceRecordState_Reset();
