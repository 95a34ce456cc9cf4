#pragma once
// Shared by the list and map tests: a fixture that runs headless (runtime errors recorded, not
// shown), captures console lines, resets the precision and destroys every structure after each
// test; values that release themselves; and calling registered built-ins by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_string.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/ds_registrars.h"
#include "library/ds_value.h"
#include "library/library_pass.h"
#include "script/builtin_call.h"

// The handler registered under `name`, to be called as the interpreter calls it (the arguments
// where they lie, the result as it stands); null, and a failure, where none is.
inline const BuiltinFunction* RowOfBuiltin(const char* name)
{
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
    const BuiltinFunction* row = nullptr;
    BuiltinHandler handler = nullptr;
    int32_t argumentCount = 0;
    Code_Function_GetInfo(id, row, handler, argumentCount);
    return row;
}
inline BuiltinHandler HandlerOfBuiltin(const char* name)
{
    const BuiltinFunction* const row = RowOfBuiltin(name);
    return row != nullptr ? row->handler : nullptr;
}

// A script value that gives back what it holds when it goes out of scope.
class Held {
public:
    Held() : m_value(ScriptValue::MakeUndefined()) {}
    explicit Held(const ScriptValue& value) { m_value.InitCopy(value); }
    Held(const Held& other) { m_value.InitCopy(other.m_value); }
    Held& operator=(const Held& other)
    {
        m_value.Assign(other.m_value);
        return *this;
    }
    ~Held() { m_value.Release(); }

    ScriptValue& operator*() { return m_value; }
    const ScriptValue& operator*() const { return m_value; }
    const ScriptValue* operator->() const { return &m_value; }

private:
    ScriptValue m_value;
};

inline Held Real(double v) { return Held(ScriptValue::MakeReal(v)); }
inline Held Text(const char* text)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    ScriptValue_InitString(value, text);
    Held held(value);
    value.Release();
    return held;
}
inline std::string TextOf(const ScriptValue& value)
{
    const char* text = ScriptValue_GetText(value);
    return text != nullptr ? text : "<none>";
}
inline bool IsReal(const ScriptValue& value, double expected)
{
    return value.kindWord == ValueKind::Real && value.real == expected;
}

class DsListMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        m_savedOptions = g_RunnerOptions;
        g_RunnerOptions.headless = true;
        TestErrorHost_Install();
        LibraryPass_Begin();
        s_lines.clear();
        TestConsoleSink_Install([](const char* text) { s_lines.emplace_back(text); });
        Code_Function_FreeAll();
        DataStructures_RegisterBuiltins();
    }
    void TearDown() override
    {
        LibraryPass_Begin();
        Code_Function_FreeAll();
        TestConsoleSink_Install(nullptr);
        TestErrorHost_Remove();
        g_RunnerOptions = m_savedOptions;
        CorePass_End();
    }

    // Calls a registered built-in with copies of the arguments (a braced list or a table's vector);
    // the result is the caller's.
    static Held Call(const char* name, std::vector<Held> values)
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        std::vector<ScriptValue*> pointers;
        for (Held& value : values)
            pointers.push_back(&*value);
        ScriptValue result = ScriptValue::MakeUndefined();
        Builtin_CallById(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), id, pointers.data());
        Held held(result);
        result.Release();
        return held;
    }

    // The non-fatal "Data structure with index does not exist." (or another message) was reported
    // since the last ForgetErrors.
    static bool Reported(const char* message = kDsMissingIndexMessage)
    {
        return Error_Occurred() && Error_LastText().find(message) != std::string::npos;
    }
    static void ForgetErrors() { ErrorVariables_Clear(); }

    static bool ConsoleSaid(const std::string& line)
    {
        for (const std::string& l : s_lines)
            if (l == line)
                return true;
        return false;
    }

    static inline std::vector<std::string> s_lines;

private:
    RunnerOptions m_savedOptions;
};
