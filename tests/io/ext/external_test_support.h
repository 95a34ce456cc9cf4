#pragma once
// For the external-call tests: the folders of file_test_support.h, runtime errors recorded, the
// external built-ins registered once, both extension tables emptied around each test, and the
// test library built beside the tests (GS_EXTERNAL_TEST_LIBRARY).
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "io/ext/external_builtins.h"
#include "io/ext/external_functions.h"
#include "io/ext/extension_packages.h"
#include "io/file_builtin_support.h"

namespace ext_test {

inline const char* TestLibrary() { return GS_EXTERNAL_TEST_LIBRARY; }

class ExternalTest : public file_test::FileBuiltinTest {
protected:
    void SetUp() override
    {
        FileBuiltinTest::SetUp();
        RegisterExternalBuiltins();
    }
    void BeginAnotherPass() override
    {
        FileBuiltinTest::BeginAnotherPass();
        RegisterExternalBuiltins();
    }
    static void RegisterExternalBuiltins()
    {
        int32_t id = -1;
        if (!Code_Function_IdFromName("external_define", id)) External_RegisterBuiltins();
    }

    // Calls the built-in with an argument list of any length (the test keeps ownership of the
    // arguments); the caller releases the result.
    static ScriptValue CallWith(const char* name, std::vector<ScriptValue> arguments)
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        ScriptValue result = ScriptValue::MakeUndefined();
        if (const BuiltinFunction* row = Code_Function_Row(id))
            row->handler(result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
        return result;
    }

    // The test library's count of calls made into it; -1 when it cannot be asked.
    static double CallsMade()
    {
        const int32_t id = DLL_Define(TestLibrary(), "calls_made", 0, 0, nullptr, false);
        ScriptValue result = ScriptValue::MakeReal(-1);
        DLL_Call(id, 0, nullptr, result);
        return id < 0 ? -1.0 : result.real;
    }
};

}  // namespace ext_test
