#pragma once
// Shared by the tests of the miscellaneous family: calls its built-ins by name through the
// dispatcher's call path (registering the family when the table lacks it), and holds values whose
// release the test owns.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/builtins/misc_registrar.h"
#include "script/builtin_call.h"

namespace misc_test {

inline void RegisterMiscOnce()
{
    int32_t id = -1;
    if (!Code_Function_IdFromName("game_get_speed", id)) Misc_RegisterBuiltins();
}

// A value released when the holder goes.
struct Held {
    ScriptValue v = ScriptValue::MakeUndefined();
    Held() = default;
    explicit Held(ScriptValue value) : v(value) {}
    explicit Held(const char* text) { ScriptValue_InitString(v, text); v.flags = 0; }
    ~Held() { v.Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

inline ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

// Runs the built-in as compiled code does, with self and other; the arguments stay owned by the
// caller.
inline void CallWith(Held& result, const char* name, CInstance* self, CInstance* other,
                     const std::vector<const ScriptValue*>& arguments)
{
    RegisterMiscOnce();
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_IdFromName(name, id)) << name;
    std::vector<ScriptValue*> pointers;
    for (const ScriptValue* argument : arguments) pointers.push_back(const_cast<ScriptValue*>(argument));
    Builtin_CallById(self, other, &result.v, static_cast<int32_t>(pointers.size()), id, pointers.data());
}

inline void Call(Held& result, const char* name, CInstance* self, const std::vector<const ScriptValue*>& arguments)
{
    CallWith(result, name, self, self, arguments);
}

inline std::string TextOf(const ScriptValue& v)
{
    const char* text = ScriptValue_GetText(v);
    return text != nullptr ? text : "";
}

}  // namespace misc_test
