#pragma once
// Result strings of the string built-ins: each is sized first and taken from the memory manager
// once, then filled in place.
#include <cstddef>

#include "core/value.h"

struct CountedString;

// Texts longer than this cannot be held by a string record (its length is a 32-bit count).
constexpr size_t kStringMaxBytes = 0x7FFFFFFE;

// A new string record of exactly `bytes` bytes (at most kStringMaxBytes), terminated; the caller
// fills text[0 .. bytes - 1] and hands it to StringResult_Set.
CountedString* StringResult_New(size_t bytes);
// Makes result the string of record (taking over its count); result's old content is released
// only now, so the record may have been filled from it.
void StringResult_Set(ScriptValue& result, CountedString* record);
// result := a new string holding `bytes` bytes of text.
void StringResult_SetBytes(ScriptValue& result, const char* text, size_t bytes);
// result := the empty string.
void StringResult_SetEmpty(ScriptValue& result);
// result := the same string as source (shared record); a string without record gives "".
void StringResult_Share(ScriptValue& result, const ScriptValue& source);
// result := the end of source's text from `from`, a place within it, held in the block that holds
// source's text (CountedString_ShareEnd) and said to have `characters` characters (-1: not known)
// that are self-encoded or not; false, with result untouched, where source has no string record
// whose text ends at its terminator or the end is too short to share (the caller copies it then).
bool StringResult_ShareEnd(ScriptValue& result, const ScriptValue& source, const char* from, int32_t characters,
                           bool selfEncoded);
