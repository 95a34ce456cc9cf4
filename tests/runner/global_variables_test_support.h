#pragma once
// Shared by the global and room built-in variable tests: a filled variable table, fresh game state,
// recorded (not shown) errors, and reads and writes by row name.
#include <gtest/gtest.h>

#include <string>

#include "core/core_service_fakes.h"
#include "core/builtin_variables.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_access.h"
#include "core/variable_names.h"
#include "runner/app/game_pass.h"
#include "runner/load/game_header.h"
#include "runner/builtins/builtin_variables_init.h"

namespace global_variables_test {

// A value that releases itself at the end of the scope.
struct Held {
    ScriptValue v = ScriptValue::MakeUndefined();
    Held() = default;
    explicit Held(double real) : v(ScriptValue::MakeReal(real)) {}
    explicit Held(const char* text) { ScriptValue_InitString(v, text); v.flags = 0; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { v.Release(); }
    ScriptValue* operator->() { return &v; }
    ScriptValue& operator*() { return v; }
};

// The message of an error report: the text after the headline's blank lines, up to its line end.
inline std::string MessageOfReport(const std::string& report)
{
    const size_t start = report.find(":\n\n\n");
    if (start == std::string::npos)
        return report;
    const size_t from = start + 4;
    return report.substr(from, report.find('\n', from) - from);
}

class GlobalVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GamePass_Begin();
        savedOptions = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        TestErrorHost_Install();
        GameHeader_Reset();
        // Plain name tables: a test before may have loaded a container whose variable chunk
        // numbers slots per scope, which would leave names looked up through tables it made.
        Code_Variable_FreeNameTables();
        GameState_Init();
        BuiltinVariables_Init();
    }
    void TearDown() override
    {
        GameState_Free();
        // The rows written here (cursor_sprite among them) are left as a pass starts them: a
        // later test drawing a room would otherwise draw the cursor sprite a row left set.
        GameState_Get() = GameState{};
        BuiltinVariable_FreeAll();
        GameHeader_Reset();
        TestErrorHost_Remove();
        g_RunnerOptions = savedOptions;
        GamePass_End();
    }

    static int32_t Id(const char* name)
    {
        const int32_t id = BuiltinVariable_Find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // Writes the row (NoArrayIndex unless given) and answers the setter's result.
    static bool Write(const char* name, double value, int32_t index = INT32_MIN)
    {
        Held held(value);
        return Variable_SetById(nullptr, Id(name), index, &held.v).Ok();
    }
    static bool WriteText(const char* name, const char* text, int32_t index = INT32_MIN)
    {
        Held held(text);
        return Variable_SetById(nullptr, Id(name), index, &held.v).Ok();
    }
    // Reads the row as a real; a read that gives another kind fails the test.
    static double Read(const char* name, int32_t index = INT32_MIN)
    {
        Held out;
        EXPECT_TRUE(Variable_GetById(nullptr, Id(name), index, &out.v)) << name;
        EXPECT_TRUE(out->Is(ValueKind::Real)) << name << " gave kind " << out->Kind();
        return out->real;
    }
    static std::string ReadText(const char* name, int32_t index = INT32_MIN)
    {
        Held out;
        EXPECT_TRUE(Variable_GetById(nullptr, Id(name), index, &out.v)) << name;
        EXPECT_TRUE(out->Is(ValueKind::String)) << name << " gave kind " << out->Kind();
        const char* text = ScriptValue_GetText(out.v);
        return text != nullptr ? text : "";
    }
    // The message of the last error shown, and whether it was fatal. An error that did not end the
    // game is forgotten as a script forgets it; after one that did, only a new pass records again
    // (BeginAnotherPass).
    static std::string TakeError(bool* fatal = nullptr)
    {
        const std::string report = Error_LastText();
        if (fatal != nullptr)
            *fatal = report.find("FATAL ERROR in") != std::string::npos;
        if (!ErrorState_Get().endedByError)
            ErrorVariables_Clear();
        return report.empty() ? std::string() : MessageOfReport(report);
    }
    // Ends the game's pass and begins another set up as this one was. Only between a test's steps.
    void BeginAnotherPass()
    {
        TearDown();
        SetUp();
    }

    RunnerOptions savedOptions;
};

}  // namespace global_variables_test
