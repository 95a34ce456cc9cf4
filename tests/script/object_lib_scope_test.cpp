// Variable access along the object model's scope chain: the global object linked to its side
// object, call scopes in front of it, accessors on the way, and the function object of a name that
// only a built-in function has.
#include <gtest/gtest.h>

#include <vector>

#include "core/builtin_registry.h"
#include "core/gc_object_table.h"
#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "object_lib_test_support.h"
#include "script/object/functions.h"
#include "script/object/lib/scope_variables.h"

using namespace object_lib_test;

namespace {

double g_getterAnswer = 0;
std::vector<double> g_setterValues;

bool ReadScore(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(g_getterAnswer);
    return true;
}

bool WriteScore(CInstance*, int32_t, const ScriptValue* value)
{
    g_setterValues.push_back(value->real);
    return true;
}

class ScopeChainLib : public ObjectLibTest {
protected:
    void SetUp() override
    {
        // Names are the variable-name list's own (ids 100000 + position), as before per-scope tables.
        VariableNames_Free();
        m_headBefore = ScopeChain_Head();
        ScopeChain_SetHead(Global());
        g_getterAnswer = 0;
        g_setterValues.clear();
    }
    void TearDown() override
    {
        ScopeChain_SetHead(m_headBefore);
        VariableNames_Free();
        ObjectLibTest::TearDown();
    }

    static QMObjectBase* Side() { return JSRuntime_Get().globalSideObject; }
    // A scope with no slots at all, only a named list (as a call scope may be).
    static QMObjectBase* SlotlessScope()
    {
        QMObjectBase* scope = QMObjectBase_Alloc(0, ValueKind::Unset, false);
        if (!scope->m_variables)
            scope->m_variables = new CVariableList();
        return scope;
    }
    // The id of a name; ids of the first names fall on the global object's four slots.
    static int32_t Id(const char* name) { return Code_Variable_InternName(name); }
    static ScriptValue Read(const char* name, AccessResult* answer = nullptr)
    {
        ScriptValue out = ScriptValue::MakeReal(-1);
        const AccessResult read = ScopeVar_Get(Id(name), NoArrayIndex, &out);
        if (answer)
            *answer = read;
        return out;
    }
    static void Write(const char* name, double value)
    {
        const ScriptValue number = ScriptValue::MakeReal(value);
        EXPECT_TRUE(ScopeVar_Set(Id(name), NoArrayIndex, &number).Ok()) << name;
    }

private:
    QMObjectBase* m_headBefore = nullptr;
};

TEST_F(ScopeChainLib, GlobalObjectLeadsToTheSideObjectAndNoFurther)
{
    ASSERT_NE(Side(), nullptr);
    EXPECT_EQ(Global()->m_nextScope, Side());
    EXPECT_EQ(Side()->m_nextScope, nullptr);
}

TEST_F(ScopeChainLib, ReadsFindTheFirstScopeThatHoldsTheName)
{
    Id("shadowed");  // slot 0 of the global object
    Global()->GetSlot(0)->SetReal(5);
    Side()->SetPropertyReal("shadowed", 9, JSFlags::Listed);
    Side()->SetPropertyReal("c_white", 16777215, JSFlags::Listed);

    const struct {
        const char* name;
        double expected;
    } cases[] = {
        {"shadowed", 5},        // the global object's slot comes before the side object
        {"c_white", 16777215},  // only the side object has it
    };
    for (const auto& c : cases) {
        ScriptValue value = Read(c.name);
        ASSERT_TRUE(value.Is(ValueKind::Real)) << c.name;
        EXPECT_EQ(value.real, c.expected) << c.name;
    }
    // The global object's own named properties are found before the side object.
    ScriptValue math = Read("Math");
    ASSERT_TRUE(math.Is(ValueKind::Object));
    EXPECT_EQ(math.object, JSLib_OwnNamed(Global(), "Math")->object);
    // Every built-in function row is a function object on the side object.
    ScriptValue typeOf = Read("@@typeof@@");
    ASSERT_TRUE(typeOf.Is(ValueKind::Object));
    EXPECT_EQ(typeOf.object, JSLib_OwnNamed(Side(), "@@typeof@@")->object);
}

TEST_F(ScopeChainLib, MissingNamesReadUnsetOrAsTheBuiltInFunction)
{
    AccessResult answer = AccessResult::Failed();
    ScriptValue missing = Read("nowhere_at_all", &answer);
    EXPECT_TRUE(missing.Is(ValueKind::Unset));
    EXPECT_TRUE(answer.Ok()) << "the global object's slot read answered";

    // A built-in function whose row the side object does not hold still reads as a function
    // object that calls it.
    Side()->m_variables->Remove(Side()->m_variables->FindByName("@@typeof@@"));
    ScriptValue function = Read("@@typeof@@", &answer);
    EXPECT_TRUE(answer.Ok());
    ASSERT_TRUE(function.Is(ValueKind::Object));
    int32_t row = -1;
    ASSERT_TRUE(Code_Function_IdFromName("@@typeof@@", row));
    const ScriptValue* call = JSLib_OwnNamed(function.object, "[[Call_Cpp]]");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->pointer, reinterpret_cast<void*>(Code_Function_Row(row)->handler));
    EXPECT_EQ(call->flags, 0u);
    // A plain object with the handler alone: no prototype, so no methods of functions reach it.
    EXPECT_EQ(JSLib_OwnNamed(function.object, "[[Prototype]]"), nullptr);
    EXPECT_EQ(JSLib_OwnNamed(function.object, "[[Class]]"), nullptr);
    EXPECT_TRUE(Get(function, "call").Is(ValueKind::Unset));

    // A chain without any slot array has no slot read to answer with.
    ScopeChain_SetHead(SlotlessScope());
    Read("nowhere_at_all", &answer);
    EXPECT_FALSE(answer.Ok());
}

TEST_F(ScopeChainLib, AccessorsOnTheSideObjectRunTheirGetterAndSetter)
{
    Side()->SetPropertyObject("score", JS_NewNativeAccessor(ReadScore, WriteScore), JSFlags::Listed);
    g_getterAnswer = 42;
    ScriptValue score = Read("score");
    ASSERT_TRUE(score.Is(ValueKind::Real));
    EXPECT_EQ(score.real, 42);

    Write("score", 7);
    EXPECT_EQ(g_setterValues, std::vector<double>{7});
    const ScriptValue* stored = JSLib_OwnNamed(Side(), "score");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(JS_IsAccessorValue(*stored)) << "the setter ran; the accessor stays";
}

// A write along the scope chain hands the setter call the property's own cell: with only a getter,
// nothing is called and the property itself becomes undefined.
TEST_F(ScopeChainLib, AWriteToAnAccessorWithoutASetterMakesThePropertyUndefined)
{
    Side()->SetPropertyObject("score", JS_NewNativeAccessor(ReadScore, nullptr), JSFlags::Listed);
    g_getterAnswer = 42;
    ASSERT_EQ(Read("score").real, 42);

    Write("score", 7);
    EXPECT_TRUE(g_setterValues.empty());
    const ScriptValue* stored = JSLib_OwnNamed(Side(), "score");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->Is(ValueKind::Undefined));
    EXPECT_TRUE(Read("score").Is(ValueKind::Undefined)) << "the getter is no longer reached";
}

TEST_F(ScopeChainLib, WritesGoToTheHolderOrElseToTheHead)
{
    Side()->SetPropertyReal("c_white", 1, JSFlags::Listed);
    Write("c_white", 2);
    EXPECT_EQ(JSLib_OwnNamed(Side(), "c_white")->real, 2);
    EXPECT_EQ(JSLib_OwnNamed(Side(), "c_white")->flags, JSFlags::Listed) << "a held variable keeps its flags";
    EXPECT_EQ(JSLib_OwnNamed(Global(), "c_white"), nullptr);

    // A new name with a slot of the head: the slot, with the three flags.
    Id("fresh");  // slot 1 after c_white
    Write("fresh", 3);
    EXPECT_EQ(Global()->GetSlot(1)->real, 3);
    EXPECT_EQ(Global()->GetSlot(1)->flags, ValueFlag::Enumerable | ValueFlag::Configurable | ValueFlag::Writable);

    // A call scope without slots in front: a new name becomes its named entry, found again by the
    // next read; names it lacks are still read further out.
    QMObjectBase* call = SlotlessScope();
    call->m_nextScope = Global();
    ScopeChain_SetHead(call);
    Write("local_only", 4);
    ScriptValue local = Read("local_only");
    ASSERT_TRUE(local.Is(ValueKind::Real));
    EXPECT_EQ(local.real, 4);
    ASSERT_NE(JSLib_OwnNamed(call, "local_only"), nullptr);
    EXPECT_EQ(Read("fresh").real, 3);
    EXPECT_EQ(Read("c_white").real, 2);

    ScopeChain_SetHead(Global());
    EXPECT_TRUE(Read("local_only").Is(ValueKind::Unset)) << "the call scope's name is not global";
}

TEST_F(ScopeChainLib, DeleteRemovesOnlyConfigurableVariables)
{
    Id("in_slot");  // the global object's slot 0
    Write("in_slot", 3);
    Side()->SetPropertyReal("fixed", 1, JSFlags::Listed);
    Side()->SetPropertyReal("loose", 2, JSFlags::Listed | ValueFlag::Configurable);

    EXPECT_FALSE(ScopeVar_Delete(Id("fixed"), NoArrayIndex));
    EXPECT_EQ(Read("fixed").real, 1);
    EXPECT_TRUE(ScopeVar_Delete(Id("loose"), NoArrayIndex));
    EXPECT_TRUE(Read("loose").Is(ValueKind::Unset));
    EXPECT_TRUE(ScopeVar_Delete(Id("in_slot"), NoArrayIndex));
    EXPECT_TRUE(Global()->GetSlot(0)->Is(ValueKind::Unset));
    EXPECT_TRUE(ScopeVar_Delete(Id("never_there"), NoArrayIndex));
}

TEST_F(ScopeChainLib, ACollectionKeepsTheOuterScopesOfAMarkedScope)
{
    QMObjectBase* inner = JS_NewOrdinaryObject();
    QMObjectBase* outer = JS_NewOrdinaryObject();
    inner->m_nextScope = outer;
    std::vector<uint8_t> mark(static_cast<size_t>(GCObjectTable::Capacity()), 0);
    ++GC_MarkGeneration();
    inner->Mark(mark.data(), static_cast<int32_t>(mark.size()));
    ASSERT_GE(outer->m_gcIndex, 0);
    EXPECT_EQ(mark[static_cast<size_t>(outer->m_gcIndex)], 1);
}

// Whether a call scope keeps variables in slots is decided by how it was made, not by what its
// block held before: an ordinary object that kept a dense array from its earlier life has its
// slots read and written as one that keeps them in a map does (not at all, as variables).
TEST_F(ScopeChainLib, AnOrdinaryScopeKeepsNoVariablesInSlotsWhateverItsBlockHeld)
{
    Id("outer");     // slot 0
    Id("new_name");  // slot 1
    const auto clearGlobalSlots = [] {
        for (int32_t slot : {0, 1}) {
            Global()->GetSlot(slot)->Release();
            *Global()->GetSlot(slot) = ScriptValue::MakeUnset();
        }
    };
    clearGlobalSlots();
    Global()->GetSlot(0)->SetReal(5);
    for (const bool denseBefore : {false, true}) {
        SCOPED_TRACE(denseBefore ? "block kept a dense slot array" : "block kept its slots in a map");
        QMObjectBase* block;
        if (denseBefore) {
            block = QMObjectBase_Alloc(4, ValueKind::Unset, true);
        } else {
            block = new QMObjectBase(4, ValueKind::Unset);
            block->m_gcIndex = GCObjectTable::Add(block);
        }
        QMObjectBase_Free(block);
        QMObjectBase* call = QMObjectBase_Alloc(4, ValueKind::Unset, false);
        ASSERT_EQ(call, block);
        ASSERT_EQ(call->HasDenseSlots(), denseBefore);
        if (!call->m_variables)
            call->m_variables = new CVariableList();
        call->GetSlot(0)->SetReal(7);
        call->m_nextScope = Global();
        ScopeChain_SetHead(call);

        EXPECT_EQ(Read("outer").real, 5) << "the global object's variable, not the call scope's slot";
        Write("new_name", 3);
        EXPECT_NE(JSLib_OwnNamed(call, "new_name"), nullptr) << "a new variable is a named entry";
        EXPECT_EQ(Read("new_name").real, 3);
        EXPECT_TRUE(Global()->GetSlot(1)->Is(ValueKind::Unset));
        ScopeChain_SetHead(Global());
    }
    clearGlobalSlots();
}

}  // namespace
