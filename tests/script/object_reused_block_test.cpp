// Objects made on a block from the free list, whatever that block held before: an earlier dense
// slot array (a call's locals, an element store) stays with the block, and the object's properties
// must still be listed, counted and frozen as on a block that never had one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/gc_object_table.h"
#include "core/instance_record_state.h"
#include "core/script_object.h"
#include "core/variable_names.h"
#include "object_lib_test_support.h"

using namespace object_lib_test;

namespace {

enum class EarlierLife { MapSlots, DenseSlots };

const char* Describe(EarlierLife life) { return life == EarlierLife::MapSlots ? "block kept its slots in a map" : "block kept a dense slot array"; }

class ReusedBlock : public ObjectLibTest {
protected:
    void SetUp() override
    {
        m_instanceVariables = InstanceRecordState_Get().variableCount;
        // Slots 0 and 1 are the runtime's own: "temperature" takes slot 2.
        VariableNames_Free();
        Code_Variable_SetFormatVersion(15);
        Code_Variable_InitNames(0, 3);
        Code_Variable_SetName("temperature", kScopeSelf, 2);
        InstanceRecordState_Get().variableCount = 3;
    }
    void TearDown() override
    {
        VariableNames_Free();
        InstanceRecordState_Get().variableCount = m_instanceVariables;
        ObjectLibTest::TearDown();
    }

    // Puts a block of that earlier life at the head of the free list, so the next object made
    // takes it; returns it.
    static QMObjectBase* LeaveBlockOnFreeList(EarlierLife life)
    {
        QMObjectBase* block;
        if (life == EarlierLife::DenseSlots) {
            block = QMObjectBase_Alloc(3, ValueKind::Unset, true);
        } else {
            block = new QMObjectBase(3, ValueKind::Unset);
            block->m_gcIndex = GCObjectTable::Add(block);
        }
        block->GetSlot(2)->SetReal(-1);
        QMObjectBase_Free(block);
        return block;
    }

    // The names a for-in loop lists, sorted.
    static std::vector<std::string> ForInNames(const ScriptValue& object)
    {
        std::vector<std::string> names;
        ScriptValue iterator = object_test::CallBuiltin("@@ForInIterator@@", {object});
        EXPECT_TRUE(iterator.Is(ValueKind::Iterator));
        for (;;) {
            ScriptValue name = object_test::CallBuiltin("@@ForInIteratorGetNext@@", {iterator});
            if (!name.Is(ValueKind::String))
                break;
            names.push_back(TextOf(name));
        }
        object_test::CallBuiltin("@@ForInIteratorDelete@@", {iterator});
        std::sort(names.begin(), names.end());
        return names;
    }

    // The elements of an Array of texts, sorted.
    static std::vector<std::string> SortedTexts(const ScriptValue& array)
    {
        std::vector<std::string> texts;
        QMObjectBase* store = JS_Array_Store(array.Is(ValueKind::Object) ? array.object : nullptr);
        EXPECT_NE(store, nullptr);
        for (uint32_t i = 0; store && i < store->SlotCount(); ++i) {
            ScriptValue text = ScriptValue::MakeUnset();
            JS_ToString(text, *store->GetSlot(static_cast<int32_t>(i)));
            texts.push_back(TextOf(text));
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    static bool Truth(ScriptValue value)
    {
        EXPECT_TRUE(value.Is(ValueKind::Bool)) << "kind " << value.Kind();
        return value.real != 0;
    }

private:
    int32_t m_instanceVariables = 0;
};

TEST_F(ReusedBlock, OrdinaryObjectListsAndFreezesItsSlotProperty)
{
    for (const EarlierLife life : {EarlierLife::MapSlots, EarlierLife::DenseSlots}) {
        SCOPED_TRACE(Describe(life));
        QMObjectBase* block = LeaveBlockOnFreeList(life);
        QMObjectBase* made = JS_NewOrdinaryObject();
        ASSERT_EQ(made, block);
        ASSERT_EQ(made->HasDenseSlots(), life == EarlierLife::DenseSlots) << "the block's storage is what the case is about";
        ScriptValue object = ObjectValue(made);
        made->SetPropertyReal("temperature", 20, 7);
        made->SetPropertyReal("label", 1, 7);
        ASSERT_EQ(JSLib_OwnNamed(made, "temperature"), nullptr) << "the property lives in its slot";

        const std::vector<std::string> expected{"label", "temperature"};
        EXPECT_EQ(ForInNames(object), expected);
        EXPECT_EQ(SortedTexts(Static("Object", "keys", {object})), expected);
        EXPECT_EQ(SortedTexts(Static("Object", "getOwnPropertyNames", {object})), expected);

        Static("Object", "freeze", {object});
        EXPECT_EQ(Raised(), "");
        EXPECT_TRUE(Truth(Static("Object", "isFrozen", {object})));
        const ScriptValue* slot = made->PeekSlot(2);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->flags & (ValueFlag::Writable | ValueFlag::Configurable), 0u) << "freezing reached the slot";
        ScriptValue hotter = ScriptValue::MakeReal(30);
        JS_Put(made, hotter, "temperature", false);
        EXPECT_EQ(Get(object, "temperature").real, 20);
    }
}

TEST_F(ReusedBlock, ArrayListsItsElements)
{
    for (const EarlierLife life : {EarlierLife::MapSlots, EarlierLife::DenseSlots}) {
        SCOPED_TRACE(Describe(life));
        QMObjectBase* block = LeaveBlockOnFreeList(life);
        ScriptValue array = Array({ScriptValue::MakeReal(10), ScriptValue::MakeReal(20)});
        ASSERT_EQ(array.object, block) << "the array object itself takes the block";
        ASSERT_EQ(array.object->HasDenseSlots(), life == EarlierLife::DenseSlots);
        // Literal elements are not enumerable: make them so, as a for-in loop lists only those.
        QMObjectBase* store = JS_Array_Store(array.object);
        ASSERT_NE(store, nullptr);
        for (int32_t i = 0; i < 2; ++i) store->GetSlot(i)->flags = 7;
        array.object->SetPropertyReal("temperature", 5, 7);

        EXPECT_EQ(ForInNames(array), (std::vector<std::string>{"0", "1", "temperature"}));
        EXPECT_EQ(SortedTexts(Static("Object", "getOwnPropertyNames", {array})),
                  (std::vector<std::string>{"0", "1", "length", "temperature"}));
    }
}

}  // namespace
