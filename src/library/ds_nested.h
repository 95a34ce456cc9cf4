#pragma once
// Destroying the maps and lists that marked values name, as lists and maps do when they are
// cleared or destroyed.
//
// A named structure is taken out of its pool at once and deleted once the outermost clear is
// done with its own values, so a chain of nested structures is destroyed without recursion and a
// structure named twice, or naming itself, is destroyed once.
#include "core/value.h"

// When the value is marked (bit 31: a map index, else bit 30: a list index; the index is the real
// truncated), the live structure of that index leaves its pool and is queued for deletion. An
// index that names no live structure, or one whose Clear is running, is ignored: deleted, that
// structure would be freed while its own Clear still walks it.
void DS_DestroyMarked(const ScriptValue& value);

// Deletes every queued structure, and those their destructors queue in turn. Calls made while the
// queue is being worked off return at once: the outermost call finishes the work.
void DS_FinishDestroying();
