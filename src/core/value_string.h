#pragma once
// String values: making them from texts or shared records, and reading their text.
#include "core/value.h"

// Releases the old content, clears the flags and makes the value a string holding a new record
// with a copy of text (a null text gives a record without text). Answers true.
bool ScriptValue_SetString(ScriptValue& value, const char* text);
// The same for a value whose old content is of no concern: nothing is released, the flags are
// left as they are.
ScriptValue& ScriptValue_InitString(ScriptValue& value, const char* text);
// Releases the old content, clears the flags and makes the value share the record (one more
// count); a null record gives a string without record.
void ScriptValue_SetFromCountedString(ScriptValue& value, CountedString* record);
// Releases the old content and makes the value a string that takes over the record's count.
void ScriptValue_SetAdoptedString(ScriptValue& value, CountedString* record);

// The text of a string value's record, borrowed for as long as the record lives; null for any
// other kind, a string without record and a record without text.
const char* ScriptValue_GetText(const ScriptValue& value);
