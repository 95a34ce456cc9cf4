#pragma once
// Shared by the tests of the runner's built-in families: calls a built-in by name the way compiled
// code does (Builtin_CallById: the previous result released and made undefined, the running
// built-in named for argument messages, the handler given copies of the argument values).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/builtin_call.h"

namespace builtin_test {

// The arguments stay the caller's; the result is left in `result`. A name the table lacks fails
// the test and runs nothing.
inline void CallByName(ScriptValue& result, const char* name, CInstance* self, CInstance* other,
                       std::vector<ScriptValue>& arguments)
{
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_IdFromName(name, id)) << name;
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& argument : arguments)
        pointers.push_back(&argument);
    Builtin_CallById(self, other, &result, static_cast<int32_t>(pointers.size()), id, pointers.data());
}

inline std::vector<ScriptValue> Reals(std::initializer_list<double> values)
{
    std::vector<ScriptValue> reals;
    for (double value : values)
        reals.push_back(ScriptValue::MakeReal(value));
    return reals;
}

// The real a built-in answered; a result of any other kind fails the test and gives NaN.
inline double RealResult(const ScriptValue& result, const char* name)
{
    EXPECT_TRUE(result.Is(ValueKind::Real)) << name << " gave kind " << result.Kind();
    return result.Is(ValueKind::Real) ? result.real : __builtin_nan("");
}

// The calls of a fixture for one built-in family, made with no self or other.
struct FamilyCalls {
    // The caller releases the result.
    static ScriptValue CallValue(const char* name, std::vector<ScriptValue> arguments)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        CallByName(result, name, nullptr, nullptr, arguments);
        return result;
    }
    static double Call(const char* name, std::vector<ScriptValue> arguments)
    {
        ScriptValue result = CallValue(name, std::move(arguments));
        const double real = RealResult(result, name);
        result.Release();
        return real;
    }
    // A built-in without a result leaves it undefined.
    static void Do(const char* name, std::vector<ScriptValue> arguments)
    {
        ScriptValue result = CallValue(name, std::move(arguments));
        EXPECT_TRUE(result.Is(ValueKind::Undefined)) << name;
        result.Release();
    }
    // The text answered, "(none)" for a result without one.
    static std::string Text(const char* name, std::vector<ScriptValue> arguments)
    {
        ScriptValue result = CallValue(name, std::move(arguments));
        const char* text = ScriptValue_GetText(result);
        std::string copy = text != nullptr ? text : "(none)";
        result.Release();
        return copy;
    }
};

}  // namespace builtin_test
