#pragma once
// Variables of the object model read and written by name along the scope chain: from the chain's
// head (the innermost scope) outwards through each scope's next-scope link, ending with the global
// object and then its side object, which holds the runner's built-in functions, constants and
// global built-in variables. A scope with a slot array is looked at in slot id - 100000 first,
// then every scope in its named list under the id's name.
#include <cstdint>

#include "core/access_result.h"

struct ScriptValue;

// out := the first scope's value of the variable (its element at packedIndex); an accessor found
// there is read through its getter with that scope as this. A name that no scope holds but a
// built-in function has reads as a function object calling it. When nothing is found: out stays
// unset, and the answer is that of the last slot read (Failed when no scope has a slot array).
AccessResult ScopeVar_Get(int32_t id, int32_t packedIndex, ScriptValue* out);
// Writes the variable in the first scope that holds it (an accessor's setter runs instead, with
// that scope as this); with none, into the head: its slot when it has a slot array, else a new
// entry of that name in its named list. A cell that was unset gets the flags enumerable,
// configurable and writable; one that held a value keeps its flags.
AccessResult ScopeVar_Set(int32_t id, int32_t packedIndex, const ScriptValue* value);
// Removes the variable from the first scope that holds it: false (and kept) when it is not
// configurable; a slot becomes unset, a named entry is removed. True when no scope holds it.
bool ScopeVar_Delete(int32_t id, int32_t packedIndex);
