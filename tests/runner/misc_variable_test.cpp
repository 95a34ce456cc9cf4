#include <gtest/gtest.h>

#include <string>

#include "core/instance_record_state.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/variable_names.h"
#include "event_test_support.h"
#include "global_variables_test_support.h"
#include "misc_test_support.h"
#include "runner_test_support.h"

using event_test::EventWorld;
using event_test::Object;
using misc_test::Call;
using misc_test::Held;
using misc_test::Real;
using misc_test::TextOf;
using runner_test::ConsoleCapture;

namespace {

constexpr const char* kArrayIndexMessage = "Array index >= 32000";

// A variable name that nothing has interned yet: the name list only grows for the whole process, so
// a fixed name is new only in the first test that uses it.
std::string NameNotInternedYet(const std::string& stem)
{
    for (int32_t n = 0;; ++n) {
        const std::string name = stem + "_" + std::to_string(n);
        if (Code_Variable_FindName(name.c_str()) < 0)
            return name;
    }
}

// Globals and instance variables named "mv_score", "mv_table" and "mv_name", with a global object
// and an instance that have slots for them (and for every name interned before).
class VariableBuiltinsTest : public global_variables_test::GlobalVariablesTest {
protected:
    void SetUp() override
    {
        GlobalVariablesTest::SetUp();
        for (const char* name : {"mv_score", "mv_table", "mv_name"}) Code_Variable_Intern(name);
        slotCount = Code_Variable_NameCount();
        GlobalVar_CreateObject(slotCount);
        world = std::make_unique<EventWorld>();
        ASSERT_TRUE(world->Load({Object("holder")}));
        InstanceRecordState_Get().variableCount = slotCount;
        self = world->Make(0, 12.0f, 34.0f);
    }
    void TearDown() override
    {
        world.reset();
        GlobalVariablesTest::TearDown();
    }

    static ScriptValue Get(const char* builtin, std::initializer_list<const ScriptValue*> arguments,
                           CInstance* on = nullptr)
    {
        Held result;
        Call(result, builtin, on, arguments);
        const ScriptValue copy = result.v;
        result.v = ScriptValue::MakeUndefined();   // the caller takes the value over
        return copy;
    }

    int32_t slotCount = 0;
    std::unique_ptr<EventWorld> world;
    CInstance* self = nullptr;
};

TEST_F(VariableBuiltinsTest, PlainFormsReadAndWriteTheWholeVariable)
{
    Held name("mv_score");
    Held text("mv_name");
    const ScriptValue ten = Real(10);
    Held hello("hello");
    Held result;
    for (const char* setter : {"variable_global_set", "variable_local_set"}) {
        CInstance* on = std::string(setter) == "variable_local_set" ? self : nullptr;
        Call(result, setter, on, {&name.v, &ten});
        Call(result, setter, on, {&text.v, &hello.v});
    }

    Held global(Get("variable_global_get", {&name.v}));
    EXPECT_TRUE(global.v.Is(ValueKind::Real));
    EXPECT_EQ(global.v.real, 10.0);
    Held globalText(Get("variable_global_get", {&text.v}));
    EXPECT_EQ(TextOf(globalText.v), "hello");
    Held local(Get("variable_local_get", {&name.v}, self));
    EXPECT_EQ(local.v.real, 10.0);
    Held localText(Get("variable_local_get", {&text.v}, self));
    EXPECT_EQ(TextOf(localText.v), "hello");

    // The two stores are apart: a global write leaves the instance's variable alone.
    const ScriptValue eleven = Real(11);
    Call(result, "variable_global_set", nullptr, {&name.v, &eleven});
    Held again(Get("variable_local_get", {&name.v}, self));
    EXPECT_EQ(again.v.real, 10.0);
}

TEST_F(VariableBuiltinsTest, ExistsAnswersWhetherTheVariableHoldsAValue)
{
    Held name("mv_table");
    Held fresh(NameNotInternedYet("mv_never_seen_before").c_str());
    const ScriptValue one = Real(1);
    Held result;
    const int32_t namesBefore = Code_Variable_NameCount();
    for (const char* exists : {"variable_global_exists", "variable_local_exists"}) {
        Held answer(Get(exists, {&name.v}, self));
        EXPECT_EQ(answer.v.real, 0.0) << exists;
        Held unknown(Get(exists, {&fresh.v}, self));
        EXPECT_TRUE(unknown.v.Is(ValueKind::Real));
        EXPECT_EQ(unknown.v.real, 0.0) << exists;
    }
    EXPECT_EQ(Code_Variable_NameCount(), namesBefore + 1);   // the new name was added once

    Call(result, "variable_global_set", nullptr, {&name.v, &one});
    Held global(Get("variable_global_exists", {&name.v}));
    EXPECT_EQ(global.v.real, 1.0);
    Held local(Get("variable_local_exists", {&name.v}, self));
    EXPECT_EQ(local.v.real, 0.0);
    Call(result, "variable_local_set", self, {&name.v, &one});
    Held localNow(Get("variable_local_exists", {&name.v}, self));
    EXPECT_EQ(localNow.v.real, 1.0);

    // A built-in variable exists on the instance; the global forms refuse its name quietly.
    Held x("x");
    Held localX(Get("variable_local_exists", {&x.v}, self));
    EXPECT_EQ(localX.v.real, 1.0);
    Held globalX(Get("variable_global_exists", {&x.v}));
    EXPECT_EQ(globalX.v.real, 0.0);
}

TEST_F(VariableBuiltinsTest, ArrayFormsAddressPackedElements)
{
    ConsoleCapture console;
    Held name("mv_table");
    Held x("x");
    const ScriptValue three = Real(3);
    const ScriptValue two = Real(2);
    const ScriptValue five = Real(5);
    Held result;

    for (bool global : {true, false}) {
        CInstance* on = global ? nullptr : self;
        const char* set1 = global ? "variable_global_array_set" : "variable_local_array_set";
        const char* get1 = global ? "variable_global_array_get" : "variable_local_array_get";
        const char* set2 = global ? "variable_global_array2_set" : "variable_local_array2_set";
        const char* get2 = global ? "variable_global_array2_get" : "variable_local_array2_get";
        Call(result, set1, on, {&name.v, &three, &x.v});
        Held element(Get(get1, {&name.v, &three}, on));
        EXPECT_EQ(TextOf(element.v), "x") << set1;

        Call(result, set2, on, {&name.v, &two, &five, &three});
        Held cell(Get(get2, {&name.v, &two, &five}, on));
        EXPECT_EQ(cell.v.real, 3.0) << set2;
        // Element (2, 5) is packed element 64005 of the variable.
        ScriptValue packed = ScriptValue::MakeUndefined();
        if (global)
            GlobalVar_Get(Code_Variable_Intern("mv_table"), ArrayIndex_Pack(2, 5), &packed);
        else
            Variable_GetById(self, Code_Variable_Intern("mv_table"), 64005, &packed);
        EXPECT_EQ(packed.real, 3.0);
        packed.Release();

        // Outside the array: the real 0, as the accessors read it.
        const ScriptValue far = Real(7);
        Held missing(Get(get1, {&name.v, &far}, on));
        EXPECT_TRUE(missing.v.Is(ValueKind::Real));
        EXPECT_EQ(missing.v.real, 0.0);
    }
    EXPECT_FALSE(console.Contains(kArrayIndexMessage));
}

TEST_F(VariableBuiltinsTest, IndicesFrom32000AreReportedAndNothingElseHappens)
{
    ConsoleCapture console;
    Held name("mv_score");
    const ScriptValue limit = Real(32000);
    const ScriptValue last = Real(31999);
    const ScriptValue zero = Real(0);
    const ScriptValue nine = Real(9);
    Held result;

    const int32_t namesBefore = Code_Variable_NameCount();
    Held fresh("mv_refused_before_interning");
    Held refused(Get("variable_local_array_get", {&fresh.v, &limit}, self));
    EXPECT_TRUE(refused.v.Is(ValueKind::Undefined));
    EXPECT_EQ(Code_Variable_NameCount(), namesBefore);   // the limit is tested before the name is looked up
    EXPECT_TRUE(console.Contains(kArrayIndexMessage));

    struct Case {
        const char* builtin;
        std::initializer_list<const ScriptValue*> arguments;
    };
    const Case cases[] = {
        {"variable_global_array_set", {&name.v, &limit, &nine}},
        {"variable_global_array2_set", {&name.v, &limit, &zero, &nine}},
        {"variable_global_array2_set", {&name.v, &zero, &limit, &nine}},
        {"variable_local_array_set", {&name.v, &limit, &nine}},
        {"variable_local_array2_set", {&name.v, &zero, &limit, &nine}},
    };
    for (const Case& c : cases) {
        console.Clear();
        CInstance* on = std::string(c.builtin).find("local") != std::string::npos ? self : nullptr;
        Call(result, c.builtin, on, c.arguments);
        EXPECT_TRUE(console.Contains(kArrayIndexMessage)) << c.builtin;
    }
    Held global(Get("variable_global_exists", {&name.v}));
    EXPECT_EQ(global.v.real, 0.0);   // no write reached the variable
    Held local(Get("variable_local_exists", {&name.v}, self));
    EXPECT_EQ(local.v.real, 0.0);

    console.Clear();
    Call(result, "variable_local_array_set", self, {&name.v, &last, &nine});
    Held element(Get("variable_local_array_get", {&name.v, &last}, self));
    EXPECT_EQ(element.v.real, 9.0);
    EXPECT_FALSE(console.Contains(kArrayIndexMessage));
}

TEST_F(VariableBuiltinsTest, AFormGivenFewerArgumentsThanItReadsDoesNothing)
{
    Held name("mv_score");
    const ScriptValue zero = Real(0);
    const ScriptValue nine = Real(9);
    Held result;
    // Each form with its last argument left off: no index, or no value to store.
    struct Case {
        const char* builtin;
        std::initializer_list<const ScriptValue*> arguments;
    };
    const Case cases[] = {
        {"variable_global_exists", {}},
        {"variable_global_get", {}},
        {"variable_global_array_get", {&name.v}},
        {"variable_global_array2_get", {&name.v, &zero}},
        {"variable_global_set", {&name.v}},
        {"variable_global_array_set", {&name.v, &zero}},
        {"variable_global_array2_set", {&name.v, &zero, &zero}},
        {"variable_local_exists", {}},
        {"variable_local_get", {}},
        {"variable_local_array_get", {&name.v}},
        {"variable_local_array2_get", {&name.v, &zero}},
        {"variable_local_set", {&name.v}},
        {"variable_local_array_set", {&name.v, &zero}},
        {"variable_local_array2_set", {&name.v, &zero, &zero}},
    };
    Call(result, "variable_global_set", nullptr, {&name.v, &nine});
    Call(result, "variable_local_set", self, {&name.v, &nine});
    for (const Case& c : cases) {
        Held read(Get(c.builtin, c.arguments, self));
        EXPECT_TRUE(read.v.Is(ValueKind::Undefined)) << c.builtin;
    }
    Held global(Get("variable_global_get", {&name.v}));
    EXPECT_EQ(global.v.real, 9.0);   // no store replaced the whole variable with an array
    Held local(Get("variable_local_get", {&name.v}, self));
    EXPECT_EQ(local.v.real, 9.0);
}

TEST_F(VariableBuiltinsTest, LocalFormsReachTheInstancesBuiltInVariables)
{
    Held x("x");
    Held y("y");
    Held readX(Get("variable_local_get", {&x.v}, self));
    EXPECT_EQ(readX.v.real, 12.0);
    const ScriptValue fifty = Real(50);
    Held result;
    Call(result, "variable_local_set", self, {&y.v, &fifty});
    EXPECT_EQ(self->y, 50.0f);
}

TEST_F(VariableBuiltinsTest, NamesWithoutASlotAreRefusedQuietly)
{
    ConsoleCapture console;
    event_test::ErrorsReturn errors;
    Held fresh(NameNotInternedYet("mv_name_past_every_slot").c_str());
    const ScriptValue one = Real(1);
    const ScriptValue huge = Real(-2147483648.0);
    Held result;
    for (const char* builtin : {"variable_global_set", "variable_local_set"})
        Call(result, builtin, self, {&fresh.v, &one});
    for (const char* builtin : {"variable_global_get", "variable_local_get"}) {
        Held read(Get(builtin, {&fresh.v}, self));
        EXPECT_TRUE(read.v.Is(ValueKind::Undefined)) << builtin;
    }
    // An index so negative that it packs to no element does not address the whole variable: the
    // value lands nowhere (the accessors turn the variable into an array, as for any negative row).
    Held name("mv_score");
    for (bool twoDimensional : {false, true}) {
        Held keep("keep");
        Call(result, "variable_local_set", self, {&name.v, &keep.v});
        if (twoDimensional)
            Call(result, "variable_local_array2_set", self, {&name.v, &huge, &one, &one});
        else
            Call(result, "variable_local_array_set", self, {&name.v, &huge, &one});
        Held after(Get("variable_local_get", {&name.v}, self));
        EXPECT_TRUE(after.v.Is(ValueKind::Array)) << twoDimensional;
        Held element(Get("variable_local_array_get", {&name.v, &one}, self));
        EXPECT_EQ(element.v.real, 0.0);
    }
    EXPECT_EQ(console.Text().find("ERROR!!!"), std::string::npos) << console.Text();
}

}  // namespace
