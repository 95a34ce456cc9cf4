#pragma once
// For the tests of the maths library (strings, maths, random numbers, type tests, arrays): the
// family is registered alone in a fresh built-in table, built-ins are called by name through the
// dispatcher's call path, fatal errors are recorded instead of ending the process, non-fatal
// reports are read from the console, and no script memory may be left behind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/random.h"
#include "core/value_compare.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "core/value_test_support.h"
#include "library/math_builtins.h"
#include "script/builtin_call.h"

namespace mathlib_test {

using value_test::Held;
using value_test::RaisedMessages;

// An argument the test owns: a real, a text or a copy of any value; released when it goes.
class Arg {
public:
    Arg(double r) : v(ScriptValue::MakeReal(r)) {}
    Arg(int r) : v(ScriptValue::MakeReal(r)) {}
    Arg(const char* text)
    {
        ScriptValue_InitString(v, text);
        v.flags = 0;
    }
    Arg(const std::string& text) : Arg(text.c_str()) {}
    // A copy of value (strings and arrays share their record).
    static Arg Of(const ScriptValue& value)
    {
        Arg a(0.0);
        a.v.InitCopy(value);
        return a;
    }
    Arg(const Arg& other) { v.InitCopy(other.v); }
    Arg& operator=(const Arg&) = delete;
    ~Arg() { v.Release(); }

    ScriptValue v = ScriptValue::MakeUndefined();
};

inline std::vector<std::string>& ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

class MathLibraryTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        Code_Function_FreeAll();
        Math_RegisterBuiltins();
        ConsoleLines().clear();
        TestConsoleSink_Install([](const char* text) { ConsoleLines().emplace_back(text); });
        savedEpsilon = CoreSettings_Get().mathEpsilon;
        blocksBefore = value_test::BlocksInUse();
    }
    void BeginAnotherPass() override
    {
        ValueTest::BeginAnotherPass();
        Math_RegisterBuiltins();
    }
    void TearDown() override
    {
        EXPECT_EQ(value_test::BlocksInUse(), blocksBefore) << "script memory left behind";
        Code_Function_FreeAll();
        TestConsoleSink_Install(nullptr);
        CoreSettings_Get().mathEpsilon = savedEpsilon;
        Random_UseOldVersion(false);
        Random_SetSeed(0);
        ValueTest::TearDown();
    }

    // Calls the built-in through the dispatcher's call path with the values pointed to (the
    // caller's values stay their owners). The caller releases the result.
    static ScriptValue CallWith(const char* name, std::vector<ScriptValue*> arguments)
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        ScriptValue result = ScriptValue::MakeUndefined();
        Builtin_CallById(nullptr, nullptr, &result, static_cast<int32_t>(arguments.size()), id, arguments.data());
        return result;
    }
    static ScriptValue Call(const char* name, std::initializer_list<Arg> arguments)
    {
        std::vector<ScriptValue*> pointers;
        for (const Arg& a : arguments)
            pointers.push_back(const_cast<ScriptValue*>(&a.v));
        return CallWith(name, pointers);
    }
    static double CallReal(const char* name, std::initializer_list<Arg> arguments)
    {
        Held result(Call(name, arguments));
        EXPECT_TRUE(result->Is(ValueKind::Real)) << name << " gave kind " << result->Kind();
        return result->real;
    }
    static std::string CallText(const char* name, std::initializer_list<Arg> arguments)
    {
        Held result(Call(name, arguments));
        EXPECT_TRUE(result->Is(ValueKind::String)) << name << " gave kind " << result->Kind();
        return TextOf(*result);
    }

    static std::string TextOf(const ScriptValue& v)
    {
        const char* text = ScriptValue_GetText(v);
        return text != nullptr ? text : "";
    }
    // Non-fatal reports whose text contains `text`.
    static int Reports(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : ConsoleLines())
            count += line.find("ERROR!!! :: ") != std::string::npos && line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    double savedEpsilon = 0;
    uint64_t blocksBefore = 0;
};

// A variable holding an array with the given rows of reals (the variable owns the record).
struct ArrayVariable {
    ScriptValue v = ScriptValue::MakeUndefined();
    explicit ArrayVariable(std::initializer_list<std::vector<double>> rows)
    {
        int32_t r = 0;
        for (const std::vector<double>& row : rows) {
            for (size_t c = 0; c < row.size(); ++c)
                ScriptValue_WriteIndexed(v, ScriptValue::MakeReal(row[c]), r * 32000 + static_cast<int32_t>(c));
            ++r;
        }
    }
    ArrayVariable(const ArrayVariable&) = delete;
    ArrayVariable& operator=(const ArrayVariable&) = delete;
    ~ArrayVariable() { v.Release(); }
    int32_t Rows() const { return v.arr != nullptr ? v.arr->rowCount : 0; }
    int32_t Length(int32_t row) const { return row < Rows() ? v.arr->rows[row].length : -1; }
    const ScriptValue& At(int32_t row, int32_t column) const { return v.arr->rows[row].values[column]; }
};

}  // namespace mathlib_test
