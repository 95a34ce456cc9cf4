// The argument getters of built-in handlers: accepted kinds, their rules and the type messages
// naming the running built-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/argument_getters.h"
#include "core/current_builtin.h"
#include "core/object_runtime.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

// Makes a stand-alone table row named draw_text the running built-in, since the getters take the
// name in their messages from there. Tests pass hand-made argument arrays straight to the getters
// and then look at both the result and the messages raised.
class ArgumentGettersTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        // The row is zeroed when the fixture is built, so only the name needs filling in.
        strcpy(row.name, "draw_text");
        saved = RunningCall_Get().builtin;
        RunningCall_Get().builtin = &row;
    }
    void TearDown() override
    {
        // The row belongs to the fixture, so the pointer to it must be put back before the fixture
        // is destroyed.
        RunningCall_Get().builtin = saved;
        // Takes out a runtime that a test may have left installed, so the next test starts without
        // one.
        ObjectRuntime.Install(nullptr);
        ValueTest::TearDown();
    }
    BuiltinFunction row{};
    const BuiltinFunction* saved = nullptr;
};

// The result holds a string that must be released, either by hand or by wrapping the value in
// Held.
ScriptValue Str(const char* text)
{
    ScriptValue v = ScriptValue::MakeUndefined();
    ScriptValue_InitString(v, text);
    return v;
}

// Only the kind and the pointer are set; the payload stays the caller's and merely gives the
// object an address.
ScriptValue Object(void* payload)
{
    ScriptValue v = ScriptValue::MakeUndefined();
    v.kindWord = ValueKind::Object;
    v.pointer = payload;
    return v;
}

TEST_F(ArgumentGettersTest, IntegerGettersByKind)
{
    int target = 0;
    // Reals are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, or 0xFFFFFFFE unsigned. 3e9
    // does not fit int32 and gives INT32_MIN, but fits uint32 unchanged. An int64 is cut to its
    // low 32 bits: 0x1FFFFFFFF leaves all ones, read as -1. Infinity and NaN give 0, except from
    // the number-or-pointer getter, which gives INT32_MIN.
    const struct {
        ScriptValue argument;
        int32_t asInt32;
        uint32_t asUInt32;
        int64_t asInt64;
        int32_t asNumberOrPointer;
    } cases[] = {
        {ScriptValue::MakeReal(2.9), 2, 2, 2, 2},
        {ScriptValue::MakeReal(-2.9), -2, 0xFFFFFFFEu, -2, -2},
        {ScriptValue::MakeReal(3e9), INT32_MIN, 3000000000u, 3000000000LL, INT32_MIN},
        {ScriptValue::MakeReal(HUGE_VAL), 0, 0, 0, INT32_MIN},
        {ScriptValue::MakeReal(std::nan("")), 0, 0, 0, INT32_MIN},
        {ScriptValue::MakeInt32(-7), -7, 0xFFFFFFF9u, -7, -7},
        {ScriptValue::MakeInt64(0x1FFFFFFFFLL), -1, 0xFFFFFFFFu, 0x1FFFFFFFFLL, -1},
        {Str("12"), 12, 12, 12, 0},
        {Str(" 0x1F "), 31, 31, 31, 0},
        {Str("12abc"), 0, 0, 0, 0},  // not a number: NaN, read as 0
        {Str("-Infinity"), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        value_test::RaisedMessages().clear();
        EXPECT_EQ(Arg_GetInt32(&c.argument, 0), c.asInt32) << "kind " << c.argument.Kind() << " " << c.argument.real;
        EXPECT_EQ(Arg_GetUInt32(&c.argument, 0), c.asUInt32) << "kind " << c.argument.Kind() << " " << c.argument.real;
        EXPECT_EQ(Arg_GetInt64(&c.argument, 0), c.asInt64) << "kind " << c.argument.Kind() << " " << c.argument.real;
        EXPECT_TRUE(Raised().empty());
        // That getter raises a type error for strings, so the table's last column does not apply
        // to them.
        if (!c.argument.Is(ValueKind::String)) {
            EXPECT_EQ(Arg_GetNumberOrPointer(&c.argument, 0), c.asNumberOrPointer);
        }
    }
    const ScriptValue pointer = ScriptValue::MakePointer(&target);
    // On a 64-bit platform only the low half of the address comes back.
    EXPECT_EQ(Arg_GetNumberOrPointer(&pointer, 0), static_cast<int32_t>(reinterpret_cast<uintptr_t>(&target)));
    for (const auto& c : cases) {
        // The table is const, so the release goes through a copy. Running it over every case frees
        // the strings without picking them out.
        ScriptValue a = c.argument;
        a.Release();
    }
}

TEST_F(ArgumentGettersTest, BoolGetter)
{
    // The limit is above one half, not nonzero: 0.5 is false and 0.51 true, and -3 is false
    // although it is not zero.
    const struct {
        ScriptValue argument;
        bool expected;
    } cases[] = {
        {ScriptValue::MakeReal(0.5), false}, {ScriptValue::MakeReal(0.51), true}, {ScriptValue::MakeInt32(-3), false},
        {ScriptValue::MakeInt32(1), true},   {ScriptValue::MakeInt64(0), false},  {ScriptValue::MakeInt64(2), true},
        {ScriptValue::MakeBool(true), true}, {ScriptValue::MakeBool(false), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Arg_GetBool(&c.argument, 0), c.expected) << c.argument.Kind() << " " << c.argument.real;
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ArgumentGettersTest, RealAndFloatGetters)
{
    const ScriptValue args[] = {
        ScriptValue::MakeReal(HUGE_VAL), ScriptValue::MakeReal(0.1), ScriptValue::MakeInt64(1LL << 53),
        ScriptValue::MakeReal(1e300), ScriptValue::MakeInt32(-4),
    };
    EXPECT_EQ(Arg_GetReal(args, 0), HUGE_VAL);
    // An infinite argument becomes 0 as a float, while the finite 1e300 further down is too large
    // for a float and becomes infinity.
    EXPECT_EQ(Arg_GetFloat(args, 0), 0.0f);
    EXPECT_EQ(Arg_GetFloat(args, 1), 0.1f);
    // 2 to the power 53 is still exact as a double, so nothing is lost in the conversion.
    EXPECT_EQ(Arg_GetReal(args, 2), 9007199254740992.0);
    EXPECT_EQ(Arg_GetFloat(args, 3), HUGE_VALF);
    EXPECT_EQ(Arg_GetReal(args, 4), -4.0);
    EXPECT_EQ(Arg_GetFloat(args, 4), -4.0f);
    Held text(Str("12abc"));
    // Text that is no number stays NaN here; the integer getters turn the same text into 0.
    EXPECT_TRUE(std::isnan(Arg_GetReal(&text.v, 0)));
    Held number(Str(" 1e3 "));
    EXPECT_EQ(Arg_GetReal(&number.v, 0), 1000.0);
    Held empty(Str(""));
    // Empty text counts as zero and not as NaN.
    EXPECT_EQ(Arg_GetReal(&empty.v, 0), 0.0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ArgumentGettersTest, StringGetter)
{
    int object = 0;
    Held text(Str("hello"));
    EXPECT_STREQ(Arg_GetString(&text.v, 0), "hello");
    ScriptValue noRecord = ScriptValue::MakeUndefined();
    // A value of string kind with no string behind it: the getter must give null and raise
    // nothing.
    noRecord.kindWord = ValueKind::String;
    EXPECT_EQ(Arg_GetString(&noRecord, 0), nullptr);
    const ScriptValue obj = Object(&object);
    // An object is also answered with null and no message, whereas a number raises one.
    EXPECT_EQ(Arg_GetString(&obj, 0), nullptr);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ArgumentGettersTest, ObjectsAreReadThroughTheObjectRuntime)
{
    int object = 0;
    const ScriptValue obj = Object(&object);
    // With no runtime installed an object reads as NaN, which the integer getters turn into 0.
    EXPECT_TRUE(std::isnan(Arg_GetReal(&obj, 0)));  // no object runtime yet
    EXPECT_EQ(Arg_GetInt32(&obj, 0), 0);
    struct NumberRuntime final : ObjectRuntimeAbsent {
        double ToNumber(const ScriptValue&) override { return 41.9; }
    } runtime;
    ObjectRuntime.Install(&runtime);
    EXPECT_EQ(Arg_GetReal(&obj, 0), 41.9);
    // The runtime's 41.9 is cut to 41 like any other real.
    EXPECT_EQ(Arg_GetInt32(&obj, 0), 41);
    EXPECT_EQ(Arg_GetInt64(&obj, 0), 41);
    EXPECT_TRUE(Raised().empty());
    // The runtime is a local that is gone before TearDown runs, so it is taken out here.
    ObjectRuntime.Install(nullptr);
}

TEST_F(ArgumentGettersTest, WrongKindsRaiseTheirMessageAndGiveTheFallback)
{
    ScriptValue args[4] = {ScriptValue::MakeUndefined(), ScriptValue::MakeReal(1), ScriptValue::MakeUnset(),
                           ScriptValue::MakeNull()};
    // Turns the null placeholder into a string that this test owns and releases at its end.
    ScriptValue_InitString(args[3], "x");  // argument 4 is a string
    // The calls are wrapped to return double so that getters of different types share one table.
    // Messages count arguments from 1, so index 0 is argument 1. The fallback is 0 except for the
    // number-or-pointer getter, which gives -1, and the int64 message carries neither a kind
    // number nor a tag.
    const struct {
        int index;
        std::function<double()> call;
        double fallback;
        const char* message;
    } cases[] = {
        {0, [&] { return Arg_GetNumberOrPointer(args, 0); }, -1,
         "draw_text argument 1 incorrect type (5) expecting a Number or Pointer"},
        {0, [&] { return Arg_GetBool(args, 0); }, 0, "draw_text argument 1 incorrect type (5) expecting a Number (QMGB)"},
        {2, [&] { return Arg_GetInt32(args, 2); }, 0,
         "draw_text argument 3 incorrect type (16777215) expecting a Number (QMGI32)"},
        {2, [&] { return Arg_GetUInt32(args, 2); }, 0,
         "draw_text argument 3 incorrect type (16777215) expecting a Number (QMGU32)"},
        {0, [&] { return static_cast<double>(Arg_GetInt64(args, 0)); }, 0,
         "draw_text argument 1 incorrect type expecting a Number"},
        {0, [&] { return Arg_GetReal(args, 0); }, 0, "draw_text argument 1 incorrect type (5) expecting a Number (QMGR)"},
        {3, [&] { return Arg_GetFloat(args, 3); }, 0, "draw_text argument 4 incorrect type (1) expecting a Number (QMGF)"},
        {3, [&] { return Arg_GetBool(args, 3); }, 0, "draw_text argument 4 incorrect type (1) expecting a Number (QMGB)"},
        {3, [&] { return Arg_GetNumberOrPointer(args, 3); }, -1,
         "draw_text argument 4 incorrect type (1) expecting a Number or Pointer"},
        {1, [&] { return Arg_GetString(args, 1) == nullptr ? 0.0 : 1.0; }, 0,
         "draw_text argument 2 incorrect type (0) expecting a String (QMGS)"},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        // Cleared for each case because OnlyMessage expects exactly one message.
        value_test::RaisedMessages().clear();
        EXPECT_EQ(c.call(), c.fallback) << c.message;
        EXPECT_EQ(OnlyMessage(), c.message);
    }
    args[3].Release();
}

TEST_F(ArgumentGettersTest, MessagesNameTheBuiltinRunningNow)
{
    const ScriptValue undefined = ScriptValue::MakeUndefined();
    BuiltinFunction inner{};
    strcpy(inner.name, "string_length");
    const BuiltinFunction* outer = RunningCall_Get().builtin;
    // Swaps the running built-in the way a nested call would: the inner name, then the outer one
    // again, then none at all. Each message must use the row that is current when the error is
    // raised.
    RunningCall_Get().builtin = &inner;
    Arg_GetReal(&undefined, 0);
    BeginAnotherPass();   // each error ends the game
    RunningCall_Get().builtin = outer;
    Arg_GetReal(&undefined, 0);
    BeginAnotherPass();
    // With no built-in running the name is written as (null). TearDown puts the saved pointer back
    // afterwards.
    RunningCall_Get().builtin = nullptr;
    Arg_GetReal(&undefined, 0);
    const std::vector<std::string> expected = {
        "string_length argument 1 incorrect type (5) expecting a Number (QMGR)",
        "draw_text argument 1 incorrect type (5) expecting a Number (QMGR)",
        "(null) argument 1 incorrect type (5) expecting a Number (QMGR)",
    };
    // The messages are not cleared between passes, so all three are compared at once and in order.
    EXPECT_EQ(Raised(), expected);
}

}  // namespace
