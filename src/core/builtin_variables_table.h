#pragma once
// The built-in variable table's storage, for the variable access's inline row lookup.
#include <cstdint>

#include "core/builtin_variables.h"

namespace builtin_variables_detail {
extern BuiltinVariable g_rows[kBuiltinVariableCapacity];
extern int32_t g_count;
}  // namespace builtin_variables_detail
