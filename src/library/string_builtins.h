#pragma once
// Helpers of the string built-ins that other families call.
#include "core/value.h"

// A new text of the value as the built-in `string` prints it (reals as "%lld" or two decimals,
// arrays as "{ { 1,2 },  }" and so on), from the memory manager: free it with Code_Main_Free.
char* ScriptValue_ToNewText(const ScriptValue& value);
