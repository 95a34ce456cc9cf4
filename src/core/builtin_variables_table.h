#pragma once
// The built-in variable table's storage, for the variable access's inline row lookup.
#include <cstdint>

#include "core/builtin_variables.h"
#include "core/name_store.h"
#include "core/pass_slot.h"

// The rows in use are the first `count`; BuiltinVariable_FreeAll empties the table again. Each pass
// of the restart loop has its own (core/core_pass.h): the registrars fill it at the pass's start.
struct BuiltinVariableTable {
    BuiltinVariable rows[kBuiltinVariableCapacity];
    int32_t count = 0;
    // The rows' names: some 250 made at every start of a game.
    NameStore names;
};
extern constinit PassSlot<BuiltinVariableTable> BuiltinVariablesPass;
inline BuiltinVariableTable& BuiltinVariableTable_Get() { return BuiltinVariablesPass.Get(); }
