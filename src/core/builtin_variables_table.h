#pragma once
// The built-in variable table's storage, for the variable access's inline row lookup.
#include <cstdint>

#include "core/builtin_variables.h"

// The rows in use are the first `count`; BuiltinVariable_FreeAll empties the table again.
struct BuiltinVariableTable {
    BuiltinVariable rows[kBuiltinVariableCapacity];
    int32_t count = 0;
};
extern BuiltinVariableTable g_BuiltinVariables;
