#pragma once
// For the tests of a family of built-ins that works on files: the folders of file_test_support.h,
// runtime errors recorded (value_test_support.h), the family registered once, its state reset
// around each test, no script memory left behind, and a call by name the way the dispatcher calls.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_handler_call.h"
#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/error_variables.h"
#include "core/value_test_support.h"
#include "io/file_registrar.h"
#include "io/file_state.h"
#include "io/file_test_support.h"
#include "io/io_pass.h"

namespace file_test {

using value_test::Held;

inline ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

// A family names one of its built-ins (present once it is registered), registers itself, and says
// whether each call starts with no error reported (so that what a call reported can be read after it).
template <typename Family>
class FamilyBuiltinTest : public value_test::ValueTest, public TestFolders {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        RegisterFamily();
        IoPass_Begin();
        Make();
        blocksBefore = value_test::BlocksInUse();
    }
    void BeginAnotherPass() override
    {
        ValueTest::BeginAnotherPass();
        RegisterFamily();
    }
    static void RegisterFamily()
    {
        int32_t id = -1;
        if (!Code_Function_IdFromName(Family::kProbe, id)) Family::Register();
    }
    void TearDown() override
    {
        IoPass_Begin();
        Remove();
        EXPECT_EQ(value_test::BlocksInUse(), blocksBefore) << "script memory left behind";
        ValueTest::TearDown();
    }

    // Calls the built-in with the arguments (the test keeps ownership of them); the caller
    // releases the result.
    static ScriptValue Call(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        if constexpr (Family::kEachCallClearsErrors) ErrorVariables_Clear();
        std::vector<ScriptValue> args(arguments);
        ScriptValue result = ScriptValue::MakeUndefined();
        value_test::CallBuiltinHandler(name, result, args);
        return result;
    }
    static double CallReal(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        Held result(Call(name, arguments));
        EXPECT_TRUE(result->Is(ValueKind::Real)) << name << " gave kind " << result->Kind();
        return result->real;
    }
    static std::string CallText(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        Held result(Call(name, arguments));
        EXPECT_TRUE(result->Is(ValueKind::String)) << name << " gave kind " << result->Kind();
        const char* text = ScriptValue_GetText(*result);
        return text ? text : "";
    }
    // Runs the call and drops its result.
    static void Run(const char* name, std::initializer_list<ScriptValue> arguments) { Held(Call(name, arguments)); }

    uint64_t blocksBefore = 0;
};

// The file built-ins: files, folders, ini files and the program's own.
struct FileFamily {
    static constexpr const char* kProbe = "ini_open";
    static void Register() { File_RegisterBuiltins(); }
    static constexpr bool kEachCallClearsErrors = false;
};
class FileBuiltinTest : public FamilyBuiltinTest<FileFamily> {};

// A string argument that lives as long as the test's statement.
struct Text {
    Held held;
    explicit Text(const char* text) : held(text) {}
    operator ScriptValue() { return *held; }
};

}  // namespace file_test
