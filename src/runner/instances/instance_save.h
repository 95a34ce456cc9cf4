#pragma once
// The instance record of a saved game: 63 fixed record items (core/save_record.h: s32, u32 or f32;
// flags as s32 0 or 1), the named variables when the instance has a list of them, then the
// instance-variable count and that many values in the value layout of value_serialise.h.
#include <cstdint>

class SaveRecordReader;
class SaveRecordWriter;
class CInstance;

// Bytes of the fixed items, unaligned (at least what they take in any buffer).
constexpr int64_t kInstanceRecordFixedBytes = 63 * 4;

// Printed when a record holds a different number of instance variables than the game.
constexpr const char* kInstanceVariableMismatchWarning = "WARNING! game_load variable mismatch - unpredictable results!\n";

// Writes the instance's record (its box brought up to date first).
void Instance_Save(CInstance& instance, SaveRecordWriter& out);
// Reads a record into the instance; it joins its object's lists when `addToLists` and it is not
// deactivated. False for a record cut short or holding counts the remaining bytes cannot hold;
// the reader is then back where the record began.
bool Instance_Load(CInstance& instance, SaveRecordReader& in, bool addToLists);
