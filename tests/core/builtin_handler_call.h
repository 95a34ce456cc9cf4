#pragma once
// Calls a registered built-in's handler by name the way the dispatcher does: the result starts
// undefined and the running built-in is named (for argument messages) while the handler runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/value.h"

namespace value_test {

// The arguments stay the caller's; the result is left in `result`. A name the table lacks fails
// the test, runs nothing and answers false.
inline bool CallBuiltinHandler(const char* name, ScriptValue& result, std::vector<ScriptValue>& arguments)
{
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
    const BuiltinFunction* row = Code_Function_Row(id);
    if (row == nullptr) return false;
    result = ScriptValue::MakeUndefined();
    const BuiltinFunction* previous = RunningCall_Get().builtin;
    RunningCall_Get().builtin = row;
    row->handler(result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
    RunningCall_Get().builtin = previous;
    return true;
}

}  // namespace value_test
