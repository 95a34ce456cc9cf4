#pragma once
// The instance record of a saved game: 63 fixed little-endian items (i32, u32 or f32; flags as i32 0 or 1), the
// named variables when the instance has a list of them, then the instance-variable count and that
// many values in the value layout of value_serialise.h.
#include <cstdint>

class CByteStream;
class CInstance;

// Bytes of the fixed items.
constexpr int64_t kInstanceRecordFixedBytes = 63 * 4;

// Printed when a record holds a different number of instance variables than the game.
constexpr const char* kInstanceVariableMismatchWarning = "WARNING! game_load variable mismatch - unpredictable results!\n";

// Writes the instance's record (its box brought up to date first).
void Instance_Save(CInstance& instance, CByteStream& stream);
// Reads a record into the instance; it joins its object's lists when `addToLists` and it is not
// deactivated. False for a record cut short or holding counts the remaining bytes cannot hold;
// the stream position is then back where the record began.
bool Instance_Load(CInstance& instance, CByteStream& stream, bool addToLists);
