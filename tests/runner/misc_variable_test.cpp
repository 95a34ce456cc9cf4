#include <gtest/gtest.h>

#include <string>

#include "core/byte_stream.h"
#include "core/counted_array.h"
#include "core/instance_record_state.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/script_object.h"
#include "core/variable_names.h"
#include "event_test_support.h"
#include "global_variables_test_support.h"
#include "misc_test_support.h"
#include "runner/instances/instance_save.h"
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

    static ScriptValue Get(const char* builtin, const std::vector<const ScriptValue*>& arguments,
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

TEST_F(VariableBuiltinsTest, NamesWithoutASlotAreRefusedQuietlyByTheGlobalForms)
{
    ConsoleCapture console;
    event_test::ErrorsReturn errors;
    Held fresh(NameNotInternedYet("mv_name_past_every_slot").c_str());
    const ScriptValue one = Real(1);
    const ScriptValue huge = Real(-2147483648.0);
    Held result;
    Call(result, "variable_global_set", self, {&fresh.v, &one});
    Held read(Get("variable_global_get", {&fresh.v}, self));
    EXPECT_TRUE(read.v.Is(ValueKind::Undefined));
    Held exists(Get("variable_global_exists", {&fresh.v}, self));
    EXPECT_EQ(exists.v.real, 0.0);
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

// A name no slot has yet (a game of any format before per-scope tables names its variables
// through the name list): each local form makes the variable on the calling instance alone, a
// later read there finds it, and the variables the instance already had keep their values, in
// the instance and in its copies.
TEST_F(VariableBuiltinsTest, LocalFormsMakeAVariableOfANewNameOnTheCallingInstanceOnly)
{
    ConsoleCapture console;
    CInstance* other = world->Make(0, 56.0f, 78.0f);
    Held kept("mv_score");
    const ScriptValue forty = Real(40);
    Held result;
    Call(result, "variable_local_set", self, {&kept.v, &forty});

    const ScriptValue two = Real(2);
    const ScriptValue three = Real(3);
    const ScriptValue five = Real(5);
    struct Form {
        const char* set;
        const char* get;
        std::vector<const ScriptValue*> indices;
        double value;
    };
    const Form forms[] = {
        {"variable_local_set", "variable_local_get", {}, 5.0},
        {"variable_local_array_set", "variable_local_array_get", {&three}, 7.0},
        {"variable_local_array2_set", "variable_local_array2_get", {&two, &five}, 9.0},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.set);
        Held name(NameNotInternedYet("mv_brand_new").c_str());
        const ScriptValue value = Real(form.value);
        std::vector<const ScriptValue*> address{&name.v};
        address.insert(address.end(), form.indices.begin(), form.indices.end());
        std::vector<const ScriptValue*> store = address;
        store.push_back(&value);
        const int32_t namesBefore = Code_Variable_NameCount();
        Held before(Get("variable_local_exists", {&name.v}, self));
        EXPECT_EQ(before.v.real, 0.0);
        Held resultOfSet;
        Call(resultOfSet, form.set, self, store);
        EXPECT_EQ(Code_Variable_NameCount(), namesBefore + 1);   // the new name was added once

        Held exists(Get("variable_local_exists", {&name.v}, self));
        EXPECT_EQ(exists.v.real, 1.0);
        const std::vector<const ScriptValue*>& read = address;
        Held got(Get(form.get, read, self));
        EXPECT_TRUE(got.v.Is(ValueKind::Real));
        EXPECT_EQ(got.v.real, form.value);
        // Another instance of the same object has no such variable.
        Held elsewhere(Get("variable_local_exists", {&name.v}, other));
        EXPECT_EQ(elsewhere.v.real, 0.0);
        Held elsewhereRead(Get(form.get, read, other));
        EXPECT_TRUE(elsewhereRead.v.Is(ValueKind::Undefined));
        // A copy of the instance holds it too, and so does an instance loaded from its record.
        CInstance* copy = world->Make(0, 0.0f, 0.0f);
        copy->CopyFrom(*self);
        Held copied(Get(form.get, read, copy));
        EXPECT_EQ(copied.v.real, form.value);
        CByteStream record;
        Instance_Save(*self, record);
        record.SetPosition(0);
        CInstance* loaded = world->Make(0, 0.0f, 0.0f);
        ASSERT_TRUE(Instance_Load(*loaded, record, false));
        Held reloaded(Get(form.get, read, loaded));
        EXPECT_EQ(reloaded.v.real, form.value);
    }
    Held still(Get("variable_local_get", {&kept.v}, self));
    EXPECT_EQ(still.v.real, 40.0);
    EXPECT_EQ(console.Text().find("ERROR"), std::string::npos) << console.Text();
}

}  // namespace

namespace {

// The local forms act on the variables of whatever object runs them: a struct as self (inside a
// with over one, or a method bound to one) keeps the variable, and a built-in variable's name reads
// as on no instance.
TEST_F(VariableBuiltinsTest, LocalFormsOnAStructAsSelfActOnTheStructsOwnVariables)
{
    QMObjectBase* structObject = QMObjectBase_Alloc(uint32_t(slotCount), ValueKind::Unset, false);
    auto* const onStruct = reinterpret_cast<CInstance*>(structObject);
    Held kept("mv_score");
    Held x("x");
    const ScriptValue forty = Real(40);
    Held result;
    Call(result, "variable_local_set", onStruct, {&kept.v, &forty});
    Held read(Get("variable_local_get", {&kept.v}, onStruct));
    EXPECT_EQ(read.v.real, 40.0);
    Held exists(Get("variable_local_exists", {&kept.v}, onStruct));
    EXPECT_EQ(exists.v.real, 1.0);
    Held readX(Get("variable_local_get", {&x.v}, onStruct));
    EXPECT_TRUE(readX.v.Is(ValueKind::Undefined)) << "kind " << readX.v.Kind();
    Call(result, "variable_local_set", onStruct, {&x.v, &forty});
    Held instanceValue(Get("variable_local_get", {&kept.v}, self));
    EXPECT_TRUE(instanceValue.v.Is(ValueKind::Undefined)) << "the instance has no value of its own";
    EXPECT_EQ(self->x, 12.0f);
    QMObjectBase_Free(structObject);
}

}  // namespace
