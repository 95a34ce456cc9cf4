#pragma once
// For the tests of the stack, queue, priority-queue and grid built-ins: calls a built-in by name
// the way the dispatcher does (result undefined first, the running built-in named), records every
// console line and every fatal error instead of ending the process, and leaves the pools empty and
// no script memory behind after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_handler_call.h"
#include "core/core_service_fakes.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/console.h"
#include "core/value_string.h"
#include "core/value_test_support.h"
#include "library/ds_grid.h"
#include "library/ds_state.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_registrars.h"
#include "library/ds_stack.h"
#include "library/ds_value.h"
#include "library/ds_value_text.h"
#include "library/library_pass.h"

namespace ds_test {

using value_test::Held;

inline std::vector<std::string>& ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// The families under test register once per test program.
inline void RegisterFamiliesOnce()
{
    int32_t id = -1;
    if (Code_Function_IdFromName("ds_grid_get", id))
        return;
    DsStack_RegisterBuiltins();
    DsQueue_RegisterBuiltins();
    DsPriority_RegisterBuiltins();
    DsGrid_RegisterBuiltins();
}

inline ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

class BuiltinCallTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        RegisterFamiliesOnce();
        ConsoleLines().clear();
        TestConsoleSink_Install([](const char* text) { ConsoleLines().emplace_back(text); });
        blocksBefore = value_test::BlocksInUse();
    }
    void BeginAnotherPass() override
    {
        ValueTest::BeginAnotherPass();
        RegisterFamiliesOnce();
    }
    void TearDown() override
    {
        LibraryPass_Begin();
        TestConsoleSink_Install(nullptr);
        EXPECT_EQ(value_test::BlocksInUse(), blocksBefore) << "script memory left behind";
        ValueTest::TearDown();
    }

    // Calls the built-in with copies of the arguments; the caller releases the result (Held).
    static ScriptValue Call(const char* name, std::initializer_list<ScriptValue> arguments)
    {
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

    static int Reports(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : ConsoleLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    static int MissingIndexReports() { return Reports(kDsMissingIndexMessage); }

    static std::string TextOf(const ScriptValue& v)
    {
        const char* text = ScriptValue_GetText(v);
        return text != nullptr ? text : "";
    }

    uint64_t blocksBefore = 0;
};

// Hex text of a record of int32 words, for texts a writer would never produce.
inline std::string HexWords(std::initializer_list<int32_t> words)
{
    std::string text;
    static const char digits[] = "0123456789ABCDEF";
    for (int32_t word : words) {
        const uint32_t w = static_cast<uint32_t>(word);
        for (int byte = 0; byte < 4; ++byte) {
            const uint32_t b = (w >> (8 * byte)) & 0xFF;
            text += digits[b >> 4];
            text += digits[b & 15];
        }
    }
    return text;
}

// A fresh array value (count 1, owned by nobody until stored) with the given rows.
inline ScriptValue MakeArray(std::initializer_list<std::vector<ScriptValue>> rows)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    value.kindWord = ValueKind::Array;
    value.arr = CountedArray_Create(nullptr);
    CountedArray_EnsureRows(value.arr, static_cast<int32_t>(rows.size()));
    int32_t r = 0;
    for (const std::vector<ScriptValue>& row : rows) {
        CountedArrayRow_EnsureLength(value.arr->rows[r], static_cast<int32_t>(row.size()));
        for (size_t c = 0; c < row.size(); ++c)
            value.arr->rows[r].values[c] = row[c];  // takes over the element's count
        ++r;
    }
    return value;
}

// Same kind word and the same content, arrays compared element by element.
inline void ExpectSameValue(const ScriptValue& expected, const ScriptValue& actual, const std::string& where = "")
{
    ASSERT_EQ(expected.kindWord, actual.kindWord) << where;
    switch (expected.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        EXPECT_EQ(expected.real, actual.real) << where;
        break;
    case ValueKind::String: {
        const char* a = ScriptValue_GetText(expected);
        const char* b = ScriptValue_GetText(actual);
        EXPECT_EQ(std::string(a ? a : ""), std::string(b ? b : "")) << where;
        break;
    }
    case ValueKind::Int32:
        EXPECT_EQ(expected.i32, actual.i32) << where;
        break;
    case ValueKind::Int64:
    case ValueKind::Pointer:
        EXPECT_EQ(expected.i64, actual.i64) << where;
        break;
    case ValueKind::Array: {
        ASSERT_NE(actual.arr, nullptr) << where;
        ASSERT_EQ(expected.arr->rowCount, actual.arr->rowCount) << where;
        for (int32_t r = 0; r < expected.arr->rowCount; ++r) {
            ASSERT_EQ(expected.arr->rows[r].length, actual.arr->rows[r].length) << where;
            for (int32_t c = 0; c < expected.arr->rows[r].length; ++c)
                ExpectSameValue(expected.arr->rows[r].values[c], actual.arr->rows[r].values[c],
                                where + "[" + std::to_string(r) + "][" + std::to_string(c) + "]");
        }
        break;
    }
    default:
        break;
    }
}

// One value of every kind the text form carries, nested arrays included. The caller releases them.
inline std::vector<ScriptValue> EveryWrittenKind()
{
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_InitString(text, "abc");
    text.flags = 0;
    ScriptValue inner = ScriptValue::MakeUndefined();
    ScriptValue_InitString(inner, "x");
    inner.flags = 0;
    ScriptValue nested = MakeArray({{ScriptValue::MakeReal(7)}});
    return {ScriptValue::MakeReal(2.5),
            text,
            ScriptValue::MakeInt32(-7),
            ScriptValue::MakeInt64(int64_t{1} << 40),
            ScriptValue::MakeBool(true),
            ScriptValue::MakeUndefined(),
            MakeArray({{ScriptValue::MakeReal(1), inner}, {nested}})};
}

inline void ReleaseAll(std::vector<ScriptValue>& values)
{
    for (ScriptValue& v : values)
        v.Release();
    values.clear();
}

// A string argument value that the test releases (string arguments are borrowed by the handler).
struct Text {
    Held held;
    explicit Text(const char* text) : held(text) {}
    operator const ScriptValue&() const { return held.v; }
};

}  // namespace ds_test
