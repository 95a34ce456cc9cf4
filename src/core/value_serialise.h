#pragma once
// Values in saved games and buffers: the kind word (i32), then for a real its f64, for a string its
// bytes and a zero byte, for an array its row count and, row by row, the row's length and its
// elements in this same layout. All little-endian. Other kinds carry only their kind word.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

class SaveRecordWriter;
class SaveRecordReader;

// Arrays nested deeper than this are written as empty arrays and refused when read, so that
// neither side can run out of stack.
constexpr int kMaxSerialisedNesting = 1024;

// Writes the value as record items (core/save_record.h): at a buffer's position, through its typed
// writes, or appended to a byte stream. A string without text is written as the empty
// string, an array without record (and an array met again inside itself) as an array of no rows,
// so that every value written reads back in step.
void ScriptValue_WriteToBuffer(const ScriptValue& value, SaveRecordWriter& out);

// Reads one value at the reader's place into value (old content released). False when the bytes
// end before the value does or the nesting is too deep: value is then real 0 and the position is
// left where the value began.
bool ScriptValue_ReadFromBuffer(ScriptValue& value, SaveRecordReader& in);
// The same over `size` bytes at data, reading at `position` and advancing it.
bool ScriptValue_ReadFromBytes(ScriptValue& value, const uint8_t* data, size_t size, size_t& position);
