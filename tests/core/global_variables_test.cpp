/*
 * Exercises the store of script globals: making and freeing the global object, reading and writing
 * by variable id, the declared flags, and the saved stretch of bytes. Ids start at 100000, so slot
 * k is reached as 100000 + k. The base fixture gives each test a new object with six slots and a
 * recorder for shown errors; the save fixture builds on it, fills slots with different kinds of
 * value and writes the expected bytes by hand to compare with. The global object, the declared
 * flags and the installed runtime outlive a test, so the fixture clears them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/builtin_registry.h"
#include "core/byte_stream.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/object_runtime.h"
#include "core/script_object.h"
#include "core/value_elements.h"
#include "core/value_serialise.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "variable_test_support.h"

namespace {

using ::testing::HasSubstr;

constexpr int32_t kGlobals = 6;

class GlobalVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GlobalVar_CreateObject returns an object that already exists whatever size is asked for,
        // so one left over would keep its old slots and values.
        GlobalVar_FreeObject();
        GlobalVar_CreateObject(kGlobals);
    }
    void TearDown() override
    {
        // A test may install a runtime that lives on its own stack, and a failed ASSERT leaves the
        // test before its own uninstall. The pointer is therefore dropped here, before anything is
        // freed.
        ObjectRuntime.Install(nullptr);
        GlobalVar_FreeObject();
        GlobalVar_FreeDeclared();
    }
    static ScriptValue* Slot(int32_t k) { return GlobalVar_Object()->GetSlot(k); }

    variable_test::ErrorRecorder errors;
    ScriptValue out = ScriptValue::MakeUndefined();
};

TEST_F(GlobalVariablesTest, GlobalObjectHasUnsetSlotsAndIsMadeOnce)
{
    QMObjectBase* global = GlobalVar_Object();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->SlotCount(), static_cast<uint32_t>(kGlobals));
    EXPECT_TRUE(global->HasDenseSlots());
    for (int32_t k = 0; k < kGlobals; ++k)
        EXPECT_TRUE(Slot(k)->Is(ValueKind::Unset));
    // The object exists already, so the request for 100 slots gives back the same six-slot object.
    EXPECT_EQ(GlobalVar_CreateObject(100), global);
}

TEST_F(GlobalVariablesTest, TheGlobalObjectHeadsTheScopeChainUntilFreed)
{
    QMObjectBase* global = GlobalVar_Object();
    EXPECT_EQ(ScopeChain_Head(), global);
    EXPECT_EQ(global->m_nextScope, nullptr);

    // A global object recycled from the free list starts with no link from its earlier life.
    QMObjectBase* outer = QMObjectBase_Alloc(0, ValueKind::Unset, false);
    // Plants a link for the next life to inherit: if making the object did not clear it, the check
    // on again would find outer here.
    global->m_nextScope = outer;
    GlobalVar_FreeObject();
    EXPECT_EQ(ScopeChain_Head(), nullptr);
    QMObjectBase* again = GlobalVar_CreateObject(kGlobals);
    EXPECT_EQ(ScopeChain_Head(), again);
    EXPECT_EQ(again->m_nextScope, nullptr);
    QMObjectBase_Free(outer);
}

TEST_F(GlobalVariablesTest, WritesKeepFlagsAndGiveNewGlobalsAllThree)
{
    const ScriptValue five = ScriptValue::MakeReal(5);
    // Id 100002 is slot 2. The slot was unset, so this write makes a new global and gives it its
    // flags.
    GlobalVar_Set(100000 + 2, NoArrayIndex, &five);
    EXPECT_EQ(Slot(2)->real, 5.0);
    EXPECT_EQ(Slot(2)->flags, ValueFlag::Enumerable | ValueFlag::Configurable | ValueFlag::Writable);

    // Narrowed to one flag, so that the next write would show if it put the other two back.
    Slot(2)->flags = ValueFlag::Enumerable;
    const ScriptValue six = ScriptValue::MakeReal(6);
    GlobalVar_Set(100000 + 2, NoArrayIndex, &six);
    EXPECT_EQ(Slot(2)->real, 6.0);
    EXPECT_EQ(Slot(2)->flags, ValueFlag::Enumerable);

    EXPECT_TRUE(GlobalVar_Get(100000 + 2, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 6.0);

    // Slot 3 is still unset: writing element [0, 1] has to make the array first, without showing
    // an error.
    GlobalVar_Set(100000 + 3, ArrayIndex_Pack(0, 1), &six);
    EXPECT_TRUE(GlobalVar_Get(100000 + 3, ArrayIndex_Pack(0, 1), &out));
    EXPECT_EQ(out.real, 6.0);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(GlobalVariablesTest, DeclaredFlagsCoverTenThousandGlobals)
{
    EXPECT_FALSE(GlobalVar_IsDeclared(100000));
    GlobalVar_ResetDeclared();
    EXPECT_EQ(GlobalVar_DeclaredCount(), kGlobalDeclaredFlagCount);
    // Ids on both sides of the flag range: 100000 and 109999 are the first and last of the ten
    // thousand, 99999 and 110000 lie just outside. INT32_MIN less 100000 does not fit in 32 bits,
    // so a plain subtraction would overflow.
    for (int32_t id : {99999, 100000, 109999, 110000, -5, INT32_MIN})
        EXPECT_FALSE(GlobalVar_IsDeclared(id)) << id;
}

// In the object model a global that is unset in its slot is looked up by name in the global
// object's named list, and a name of a built-in function reads as a function object.
TEST_F(GlobalVariablesTest, UnsetGlobalsOfTheObjectModelFallBackToNamesAndFunctions)
{
    // Notes which handler it was asked to wrap and answers with -77, a number no other step here
    // writes, so a read can be traced to this call.
    struct FunctionRuntime final : ObjectRuntimeAbsent {
        BuiltinHandler made = nullptr;
        bool MakeFunctionObject(BuiltinHandler handler, ScriptValue* out) override
        {
            made = handler;
            out->SetReal(-77);  // stands for the new object
            return true;
        }
    } runtime;
    ObjectRuntime.Install(&runtime);
    const BuiltinHandler handler = [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.SetReal(1);
    };
    Code_Function_FreeAll();
    ASSERT_GE(Code_Function_Register("global_test_function", handler, 0), 0);
    const int32_t named = Code_Variable_Intern("global_test_named");
    const int32_t function = Code_Variable_Intern("global_test_function");
    const int32_t plain = Code_Variable_Intern("global_test_plain");
    // The object is made anew because six slots may not reach the interned ids. The size is taken
    // from plain, the last name interned: an id of 100008 would ask for 9 slots, the last being
    // slot 8.
    GlobalVar_FreeObject();
    QMObjectBase* global = GlobalVar_CreateObject(plain - 100000 + 1);
    // Only the first name goes in the list, so the other two reads must get past it: one ends at
    // the function, the other finds nothing.
    global->m_variables = new CVariableList();
    VariableListNode* node = VariableListNode_CreateByName("global_test_named");
    node->value.SetReal(5);
    global->m_variables->Add(node);

    EXPECT_TRUE(GlobalVar_Get(named, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 5.0);
    EXPECT_TRUE(GlobalVar_Get(function, NoArrayIndex, &out));
    EXPECT_EQ(runtime.made, handler);
    EXPECT_EQ(out.real, -77.0);
    // Clears the -77, so that the Unset found below must come from this read.
    out.SetUndefined();
    EXPECT_TRUE(GlobalVar_Get(plain, NoArrayIndex, &out));  // the slot read itself succeeded
    EXPECT_TRUE(out.Is(ValueKind::Unset));

    // A set slot is read as it is.
    const ScriptValue two = ScriptValue::MakeReal(2);
    // The list still holds 5 under this name: reading 2 shows that the slot is asked first.
    GlobalVar_Set(named, NoArrayIndex, &two);
    EXPECT_TRUE(GlobalVar_Get(named, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 2.0);

    Code_Function_FreeAll();
    ObjectRuntime.Install(nullptr);
    // The list is deleted by the test, and the pointer is cleared with it: TearDown still has to
    // free the object and must not find a pointer to deleted memory.
    delete global->m_variables;
    global->m_variables = nullptr;
}

// Saved globals: count, values, flag count, flags; every number a little-endian i32.
class GlobalSaveTest : public GlobalVariablesTest {
protected:
    void SetUp() override
    {
        // Must come first: Slot reads the global object that the base SetUp makes.
        GlobalVariablesTest::SetUp();
        Slot(0)->SetReal(1.5);
        Slot(1)->SetUndefined();
        Slot(1)->str = new CountedString("level_3.ini");
        Slot(1)->kindWord = ValueKind::String;
        const ScriptValue seven = ScriptValue::MakeReal(7);
        ScriptValue_WriteIndexed(*Slot(2), seven, ArrayIndex_Pack(1, 2));
        // Undefined is a value that was set, unlike the unset slots 3 and 5, and a load must keep
        // the two apart.
        Slot(4)->SetUndefined();
        // Slots 3 and 5 stay unset.
        GlobalVar_ResetDeclared();
    }
    // The stretch written by hand from the current slots, with the given flags.
    void Record(CByteStream& record, std::initializer_list<int32_t> flags, int32_t zeroFlags = 0)
    {
        record.WriteInt32(kGlobals);
        for (int32_t k = 0; k < kGlobals; ++k)
            ScriptValue_WriteToBuffer(*Slot(k), record);
        // The count covers both groups: no listed flags and 10,000 zeros give 10,000, while {1, 0,
        // 7} alone gives 3.
        record.WriteInt32(static_cast<int32_t>(flags.size()) + zeroFlags);
        for (int32_t flag : flags)
            record.WriteInt32(flag);
        for (int32_t i = 0; i < zeroFlags; ++i)
            record.WriteInt32(0);
    }
    // The position is taken as the length, so both streams must still stand at the end of what was
    // written, not rewound.
    static bool SameBytes(const CByteStream& a, const CByteStream& b)
    {
        return a.GetPosition() == b.GetPosition() &&
               std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetPosition())) == 0;
    }
};

TEST_F(GlobalSaveTest, SaveWritesTheLayoutAndLoadRestoresIt)
{
    CByteStream expected;
    Record(expected, {}, kGlobalDeclaredFlagCount);
    CByteStream saved;
    GlobalVar_SaveToBuffer(saved);
    EXPECT_TRUE(SameBytes(saved, expected));

    CByteStream withFlags;
    // 7 stands for any flag that is not zero: it loads as declared and is saved again as 1.
    Record(withFlags, {1, 0, 7});

    // Load into a fresh global object.
    GlobalVar_FreeObject();
    GlobalVar_CreateObject(kGlobals);
    // Kept before rewinding, to check that the load uses up the whole stretch and no more.
    const int64_t end = withFlags.GetPosition();
    withFlags.SetPosition(0);
    ASSERT_TRUE(GlobalVar_LoadFromBuffer(withFlags));
    EXPECT_EQ(withFlags.GetPosition(), end);
    EXPECT_EQ(Slot(0)->real, 1.5);
    ASSERT_TRUE(Slot(1)->Is(ValueKind::String));
    EXPECT_STREQ(Slot(1)->str->text, "level_3.ini");
    EXPECT_TRUE(GlobalVar_Get(100000 + 2, ArrayIndex_Pack(1, 2), &out));
    EXPECT_EQ(out.real, 7.0);
    EXPECT_TRUE(Slot(3)->Is(ValueKind::Unset));
    EXPECT_TRUE(Slot(4)->Is(ValueKind::Undefined));
    EXPECT_EQ(GlobalVar_DeclaredCount(), 3);
    EXPECT_TRUE(GlobalVar_IsDeclared(100000));
    EXPECT_FALSE(GlobalVar_IsDeclared(100001));
    EXPECT_TRUE(GlobalVar_IsDeclared(100002));
    EXPECT_FALSE(GlobalVar_IsDeclared(100003));

    // Saving again gives the same stretch, flags as 0 and 1.
    CByteStream again;
    GlobalVar_SaveToBuffer(again);
    CByteStream normalised;
    Record(normalised, {1, 0, 1});
    EXPECT_TRUE(SameBytes(again, normalised));

    // The loaded array is the slot's own: writing an element changes it in place.
    const ScriptValue eight = ScriptValue::MakeReal(8);
    CountedArray* record = Slot(2)->arr;
    GlobalVar_Set(100000 + 2, ArrayIndex_Pack(1, 2), &eight);
    EXPECT_EQ(Slot(2)->arr, record);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(GlobalSaveTest, AnotherGlobalCountIsTheFormatError)
{
    CByteStream saved;
    // One global too many, with seven sound values and a flag count after it, so that the count is
    // the only thing to refuse.
    saved.WriteInt32(kGlobals + 1);
    for (int32_t k = 0; k <= kGlobals; ++k)
        ScriptValue_WriteToBuffer(ScriptValue::MakeReal(9), saved);
    saved.WriteInt32(0);
    saved.SetPosition(0);
    EXPECT_FALSE(GlobalVar_LoadFromBuffer(saved));
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_THAT(errors.Texts()[0], HasSubstr("Save game format has changed"));
    EXPECT_EQ(Slot(0)->real, 1.5);  // nothing was read
    EXPECT_EQ(saved.GetPosition(), 0);
}

// A stretch cut anywhere, or with a flag count the bytes cannot hold, changes nothing.
TEST_F(GlobalSaveTest, DamagedStretchesAreRefusedWhole)
{
    CByteStream saved;
    GlobalVar_SaveToBuffer(saved);
    const int64_t size = saved.GetPosition();
    // Every cut inside the values and the flag count, and a few inside the 10,000 flags.
    const int64_t flagsStart = size - 4 * kGlobalDeclaredFlagCount;
    std::vector<int64_t> cuts;
    // The last cut, at flagsStart, keeps the whole flag count with no flag behind it.
    for (int64_t cut = 0; cut <= flagsStart; ++cut)
        cuts.push_back(cut);
    // Cuts after one byte of the first flag, after one whole flag, around the middle, and with the
    // last flag missing or one byte short.
    for (int64_t cut : {flagsStart + 1, flagsStart + 4, size / 2, size - 4, size - 1})
        cuts.push_back(cut);
    for (int64_t cut : cuts) {
        SCOPED_TRACE(cut);
        CByteStream damaged;
        damaged.Write(saved.GetBuffer(), cut);
        damaged.SetPosition(0);
        // Puts the count back to 10,000 for each cut, so a load that changed it is seen in that
        // round.
        GlobalVar_ResetDeclared();
        EXPECT_FALSE(GlobalVar_LoadFromBuffer(damaged));
        EXPECT_EQ(damaged.GetPosition(), 0);
        EXPECT_EQ(Slot(0)->real, 1.5);
        EXPECT_STREQ(Slot(1)->str->text, "level_3.ini");
        EXPECT_EQ(GlobalVar_DeclaredCount(), kGlobalDeclaredFlagCount);
    }

    CByteStream overclaim;
    // Keeps the values only: the 4 bytes of the flag count and all the flags are left off, to be
    // replaced below.
    overclaim.Write(saved.GetBuffer(), size - 4 - 4 * kGlobalDeclaredFlagCount);
    // Claims 2147483647 flags where one follows. Four bytes for each is 8589934588, which no
    // longer fits in 32 bits, so a size worked out in 32 bits could seem to fit.
    overclaim.WriteInt32(0x7FFFFFFF);
    overclaim.WriteInt32(1);
    overclaim.SetPosition(0);
    EXPECT_FALSE(GlobalVar_LoadFromBuffer(overclaim));
    EXPECT_EQ(GlobalVar_DeclaredCount(), kGlobalDeclaredFlagCount);
    // Cut stretches are refused silently, unlike a different number of globals, which shows an
    // error.
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
