#pragma once
// What every new instance record reads of the loaded game: its instance-variable count, the slot
// count each instance starts with (set as the game's code is loaded).
#include <cstdint>

#include "core/pass_slot.h"

struct InstanceRecordState {
    int32_t variableCount = 0;
};

// The accessor is inline because event passes read it for every instance.
extern constinit PassSlot<InstanceRecordState> InstanceRecordPass;
inline InstanceRecordState& InstanceRecordState_Get() { return InstanceRecordPass.Get(); }
