#pragma once
// The instance record of a saved game (CInstance::SaveToBuffer and CInstance::LoadFromBuffer live
// in instance_save.cpp): 63 fixed little-endian items (i32, u32 or f32; flags as i32 0 or 1), the
// named variables when the instance has a list of them, then the instance-variable count and that
// many values in the value layout of value_serialise.h.
#include <cstdint>

// Bytes of the fixed items.
constexpr int64_t kInstanceRecordFixedBytes = 63 * 4;

// Printed when a record holds a different number of instance variables than the game.
constexpr const char* kInstanceVariableMismatchWarning = "WARNING! game_load variable mismatch - unpredictable results!\n";
