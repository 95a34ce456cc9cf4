#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/object_runtime.h"
#include "core/counted_string.h"
#include "core/gc_object_table.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/core_process.h"
#include "core/script_value_pool.h"
#include "core/slot_map.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "value_test_support.h"

#if defined(GS_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using value_test::Held;

// Objects made by a test are freed (or deleted) at its end, so the shared pools stay consistent.
class ScriptObjectTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        savedMode = CoreSettings_Get().objectModelMode;
        CoreSettings_Get().objectModelMode = false;
        ObjectRuntime.Install(nullptr);
        VariableNames_Free();
    }
    void TearDown() override
    {
        for (QMObjectBase* o : made)
            QMObjectBase_Free(o);
        CoreSettings_Get().objectModelMode = savedMode;
        ObjectRuntime.Install(nullptr);
        VariableNames_Free();
        ValueTest::TearDown();
    }
    QMObjectBase* Alloc(uint32_t slots, uint32_t kind, bool dense)
    {
        QMObjectBase* o = QMObjectBase_Alloc(slots, kind, dense);
        made.push_back(o);
        return o;
    }
    // A new object that keeps its slots in a map (the free list may hold objects with dense arrays,
    // which QMObjectBase_Alloc hands out whatever it is asked for).
    QMObjectBase* NewMapObject(uint32_t slots, uint32_t kind)
    {
        auto* o = new QMObjectBase(slots, kind);
        o->m_gcIndex = GCObjectTable::Add(o);
        made.push_back(o);
        return o;
    }
    // An object freed by the test itself must not be freed again at the end.
    void Forget(QMObjectBase* o) { std::erase(made, o); }

    std::vector<QMObjectBase*> made;
    bool savedMode = false;
};

// An instance-like object: freeing it deletes it.
class CountedInstance : public QMObjectBase {
public:
    explicit CountedInstance(int& deletions) : QMObjectBase(4, ValueKind::Unset), m_deletions(deletions)
    {
        ObjectKind = ObjectKindCode::Instance;
        m_gcIndex = GCObjectTable::Add(this);
    }
    ~CountedInstance() override { ++m_deletions; }

private:
    int& m_deletions;
};

}  // namespace

TEST_F(ScriptObjectTest, FirstReadOfAMapSlotCreatesOneCellOfTheInitialKind)
{
    for (uint32_t kind : {ValueKind::Unset, ValueKind::Undefined}) {
        QMObjectBase* o = NewMapObject(1624, kind);
        EXPECT_FALSE(o->HasDenseSlots());
        EXPECT_EQ(o->GetSlotMap(), nullptr);
        const int32_t usedBefore = CoreProcess_Get().valuePool.UsedCount();

        ScriptValue* cell = o->SlotRef(5);
        EXPECT_EQ(cell->kindWord, kind);
        EXPECT_EQ(cell->i64, 0);
        ASSERT_NE(o->GetSlotMap(), nullptr);
        EXPECT_EQ(o->GetSlotMap()->Capacity(), 8);
        EXPECT_EQ(o->GetSlotMap()->Count(), 1);
        EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), usedBefore + 1);

        EXPECT_EQ(o->SlotRef(5), cell);
        EXPECT_EQ(o->GetSlot(5), cell);
        EXPECT_EQ(o->PeekSlot(5), cell);
        EXPECT_EQ(o->PeekSlot(6), nullptr);
        EXPECT_EQ(o->GetSlotMap()->Count(), 1);
    }
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ScriptObjectTest, DenseSlotsStartAsTheInitialKindAndNeedNoMap)
{
    QMObjectBase* o = Alloc(10, ValueKind::Unset, true);
    ASSERT_TRUE(o->HasDenseSlots());
    EXPECT_EQ(o->SlotCount(), 10u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(o->SlotRef(i), o->DenseSlots() + i);
        EXPECT_EQ(o->SlotRef(i)->kindWord, ValueKind::Unset);
    }
    o->SlotRef(9)->SetReal(4.5);
    EXPECT_EQ(o->GetSlot(9)->real, 4.5);
    EXPECT_EQ(o->GetSlotMap(), nullptr);
    EXPECT_GE(o->m_gcIndex, 0);
    EXPECT_EQ(GCObjectTable::At(o->m_gcIndex), o);
}

TEST_F(ScriptObjectTest, SlotIdOutsideTheObjectIsRefusedAndGivesAScratchZero)
{
    QMObjectBase* dense = Alloc(4, ValueKind::Unset, true);
    QMObjectBase* mapped = NewMapObject(4, ValueKind::Unset);
    const int32_t ids[] = {4, 5, -1, INT32_MIN, INT32_MAX};
    for (QMObjectBase* o : {dense, mapped}) {
        for (int32_t id : ids) {
            BeginAnotherPass();   // a pass for each case: the error ends the game
            value_test::RaisedMessages().clear();
            ScriptValue* cell = o->SlotRef(id);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(OnlyMessage(), "Variable index " + std::to_string(id) + " is out of range for an object with 4 variables");
            EXPECT_EQ(cell->Kind(), ValueKind::Real);
            EXPECT_EQ(cell->real, 0.0);
            if (o->HasDenseSlots()) {
                EXPECT_TRUE(cell < o->DenseSlots() || cell >= o->DenseSlots() + 4);
            }
            // A caller that goes on to write leaves nothing behind for the next one.
            ScriptValue_SetString(*cell, "written after the error");
            ScriptValue* again = o->GetSlot(id);
            EXPECT_EQ(again->Kind(), ValueKind::Real);
            EXPECT_EQ(again->real, 0.0);
        }
    }
    EXPECT_EQ(mapped->GetSlotMap(), nullptr);
    EXPECT_EQ(mapped->PeekSlot(4), nullptr);
}

// A peek makes nothing and raises nothing: ids outside the object, and ids inside it never used,
// answer null on a dense object and on one whose map holds every other id (so that the home entry
// of an id asked for holds another), while the ids used answer their cells.
TEST_F(ScriptObjectTest, PeekAnswersTheCellsMadeAndNullForEveryOtherIdAndMakesNothing)
{
    constexpr uint32_t kSlots = 16;
    QMObjectBase* dense = Alloc(kSlots, ValueKind::Unset, true);
    QMObjectBase* mapped = NewMapObject(kSlots, ValueKind::Unset);
    std::map<int32_t, ScriptValue*> made;
    for (int32_t id = 1; id < static_cast<int32_t>(kSlots); id += 2) made[id] = mapped->GetSlot(id);
    const int32_t usedBefore = CoreProcess_Get().valuePool.UsedCount();
    const int32_t ids[] = {0, 1, 2, 7, 8, 9, 14, 15, 16, 17, 24, -1, INT32_MIN, INT32_MAX};
    for (const int32_t id : ids) {
        SCOPED_TRACE(id);
        const bool inside = id >= 0 && id < static_cast<int32_t>(kSlots);
        EXPECT_EQ(dense->PeekSlot(id), inside ? dense->DenseSlots() + id : nullptr);
        const auto known = made.find(id);
        EXPECT_EQ(mapped->PeekSlot(id), known == made.end() ? nullptr : known->second);
    }
    EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), usedBefore);
    EXPECT_EQ(mapped->GetSlotMap()->Count(), static_cast<int32_t>(made.size()));
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ScriptObjectTest, SlotIdOutsideTheObjectIsAFatalErrorOutsideCaughtMode)
{
    TestProcessExit_Install(nullptr);
    QMObjectBase* o = Alloc(2, ValueKind::Unset, true);
    EXPECT_EXIT(o->SlotRef(2), ::testing::ExitedWithCode(1), "");
}

TEST_F(ScriptObjectTest, FreedObjectIsPooledWithEverySlotReleasedAndReusedFirst)
{
    QMObjectBase* o = QMObjectBase_Alloc(6, ValueKind::Unset, true);
    const int32_t index = o->m_gcIndex;
    const int32_t tableCount = GCObjectTable::Count();
    Held shared("shared text");
    o->GetSlot(0)->Assign(*shared);
    o->GetSlot(1)->SetReal(3.0);
    ASSERT_EQ(shared->str->refCount, 2);

    const int32_t pooled = QMObjectBase_PooledCount();
    QMObjectBase_Free(o);
    EXPECT_EQ(QMObjectBase_PooledCount(), pooled + 1);
    EXPECT_EQ(shared->str->refCount, 1);
    EXPECT_EQ(o->m_gcIndex, -1);
    EXPECT_EQ(GCObjectTable::At(index), nullptr);
    EXPECT_EQ(GCObjectTable::Count(), tableCount - 1);
    EXPECT_EQ(GCObjectTable::Hint(), index);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(o->DenseSlots()[i].Kind(), ValueKind::Undefined);
        EXPECT_EQ(o->DenseSlots()[i].i64, 0);
    }

    QMObjectBase* again = Alloc(6, ValueKind::Unset, true);
    EXPECT_EQ(again, o);
    EXPECT_EQ(QMObjectBase_PooledCount(), pooled);
    EXPECT_EQ(again->m_gcIndex, index);
    EXPECT_EQ(GCObjectTable::At(index), again);
}

TEST_F(ScriptObjectTest, ReusedObjectTakesTheNewInitialKind)
{
    const struct {
        uint32_t kind;
        uint32_t expected;
    } cases[] = {{ValueKind::Unset, ValueKind::Unset}, {ValueKind::Undefined, ValueKind::Undefined}};
    for (const auto& c : cases) {
        QMObjectBase* first = QMObjectBase_Alloc(5, ValueKind::Unset, true);
        first->GetSlot(2)->SetReal(8.0);
        QMObjectBase_Free(first);
        QMObjectBase* reused = Alloc(5, c.kind, true);
        ASSERT_EQ(reused, first);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(reused->GetSlot(i)->kindWord, c.expected) << i;
            EXPECT_EQ(reused->GetSlot(i)->i64, 0) << i;
        }
    }
}

TEST_F(ScriptObjectTest, ReusedDenseObjectGrowsItsArrayWhenAskedForMoreSlotsWithoutDense)
{
    QMObjectBase* small = QMObjectBase_Alloc(2, ValueKind::Unset, true);
    QMObjectBase_Free(small);
    // The kept dense array must cover every slot id below the new count, dense asked for or not.
    QMObjectBase* big = Alloc(40, ValueKind::Unset, false);
    ASSERT_EQ(big, small);
    ASSERT_TRUE(big->HasDenseSlots());
    EXPECT_EQ(big->SlotCapacity(), 40);
    for (int32_t i = 0; i < 40; ++i) {
        EXPECT_EQ(big->GetSlot(i), big->DenseSlots() + i);
        EXPECT_EQ(big->GetSlot(i)->kindWord, ValueKind::Unset) << i;
    }
    big->GetSlot(39)->SetReal(1.0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ScriptObjectTest, DenseArrayMadeForAReusedMapObjectHoldsItsWholeCount)
{
    QMObjectBase* wide = NewMapObject(50, ValueKind::Unset);
    Forget(wide);
    QMObjectBase_Free(wide);
    QMObjectBase* narrow = QMObjectBase_Alloc(3, ValueKind::Unset, true);
    ASSERT_EQ(narrow, wide);
    QMObjectBase_Free(narrow);
    // The capacity left over from the map object must not let a later count pass the 3-slot array.
    QMObjectBase* middle = Alloc(20, ValueKind::Unset, true);
    ASSERT_EQ(middle, wide);
    for (int32_t i = 0; i < 20; ++i) {
        middle->GetSlot(i)->SetReal(i);
        EXPECT_EQ(middle->GetSlot(i), middle->DenseSlots() + i);
    }
}

TEST_F(ScriptObjectTest, FreeingAMapObjectReturnsItsCellsToThePool)
{
    QMObjectBase* o = NewMapObject(1000, ValueKind::Unset);
    Forget(o);
    // The cells come from free ones already in the pool, not from a block added meanwhile.
    if (CoreProcess_Get().valuePool.FreeCount() < 16)
        CoreProcess_Get().valuePool.AddBlock();
    const int32_t used = CoreProcess_Get().valuePool.UsedCount();
    const int32_t free = CoreProcess_Get().valuePool.FreeCount();
    Held text("kept alive by the object");
    for (int32_t id : {1, 50, 999, 7, 300, 301, 302, 303, 304})
        o->GetSlot(id)->Assign(*text);
    EXPECT_EQ(o->GetSlotMap()->Capacity(), 16);
    EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), used + 9);
    EXPECT_EQ(text->str->refCount, 10);

    QMObjectBase_Free(o);
    EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), used);
    EXPECT_EQ(CoreProcess_Get().valuePool.FreeCount(), free);
    EXPECT_EQ(o->GetSlotMap(), nullptr);
    EXPECT_EQ(text->str->refCount, 1);

    QMObjectBase* reused = Alloc(1000, ValueKind::Undefined, false);
    ASSERT_EQ(reused, o);
    EXPECT_EQ(reused->GetSlot(50)->kindWord, ValueKind::Undefined);
}

// Map slots set, read, emptied (unset, as an instance copy empties them) and peeked at in many
// orders agree with a plain map of the same ids at every step; each id keeps the one cell it was
// given at first use, and the object's walk visits the ids in the table order of a map that took
// them in first-use order (what the debugger's view and the instance copy walk).
TEST_F(ScriptObjectTest, MapSlotsAgreeWithAPlainMapInEveryOrderAndWalkInTheTableOrderOfFirstUse)
{
    constexpr uint32_t kVariables = 1624;
    for (const uint32_t seed : {11u, 12u, 13u, 14u}) {
        QMObjectBase* o = NewMapObject(kVariables, ValueKind::Unset);
        std::mt19937 random(seed);
        // A crowded range puts most ids away from their home entries; a wide one spreads them.
        std::uniform_int_distribution<int32_t> ids(0, seed % 2 == 0 ? 60 : static_cast<int32_t>(kVariables) - 1);
        std::uniform_int_distribution<int32_t> op(0, 3);
        std::map<int32_t, ScriptValue*> cells;
        std::map<int32_t, double> values;  // absent: unset
        std::vector<int32_t> firstUse;
        const int32_t usedBefore = CoreProcess_Get().valuePool.UsedCount();
        for (int step = 0; step < 3000; ++step) {
            const int32_t id = ids(random);
            const int what = op(random);
            if (what == 3) {
                ScriptValue* peeked = o->PeekSlot(id);
                const auto known = cells.find(id);
                ASSERT_EQ(peeked, known == cells.end() ? nullptr : known->second) << seed << " " << step;
                continue;
            }
            ScriptValue* cell = o->GetSlot(id);
            const auto [known, fresh] = cells.emplace(id, cell);
            if (fresh)
                firstUse.push_back(id);
            ASSERT_EQ(cell, known->second) << seed << " " << step << " " << id;
            ASSERT_EQ(o->SlotRef(id), cell);
            if (what == 0) {
                cell->SetReal(step + 0.5);
                values[id] = step + 0.5;
            } else if (what == 1) {
                *cell = ScriptValue::MakeUnset();
                values.erase(id);
            } else {
                const auto held = values.find(id);
                if (held == values.end()) {
                    ASSERT_EQ(cell->kindWord, ValueKind::Unset) << seed << " " << step;
                } else {
                    ASSERT_EQ(cell->Kind(), ValueKind::Real);
                    ASSERT_EQ(cell->real, held->second) << seed << " " << step;
                }
            }
        }
        EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), usedBefore + static_cast<int32_t>(cells.size()));
        SlotMap reference(kSlotMapInitialCapacity);
        for (const int32_t id : firstUse)
            reference.Insert(id, cells[id]);
        const SlotMap* map = o->GetSlotMap();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->Capacity(), reference.Capacity());
        int32_t cursor = -1, referenceCursor = -1, key = 0, referenceKey = 0;
        while (ScriptValue* cell = map->NextEntry(cursor, key)) {
            ASSERT_EQ(reference.NextEntry(referenceCursor, referenceKey), cell);
            EXPECT_EQ(key, referenceKey);
            EXPECT_EQ(cursor, referenceCursor);
        }
        EXPECT_EQ(reference.NextEntry(referenceCursor, referenceKey), nullptr);
    }
    EXPECT_TRUE(Raised().empty());
}

// An id at or past the count is refused even where the map holds it (a saved instance's values
// past the game's count go into the map directly), and found ids are not mistaken for it.
TEST_F(ScriptObjectTest, MapIdPastTheCountIsRefusedEvenWhenTheMapHoldsIt)
{
    QMObjectBase* o = NewMapObject(4, ValueKind::Unset);
    ScriptValue* inside = o->GetSlot(3);
    ScriptValue* past = CoreProcess_Get().valuePool.Take(ValueKind::Unset);
    past->SetReal(9.0);
    o->GetSlotMap()->Insert(4, past);
    ASSERT_EQ(o->GetSlotMap()->FindAndRemember(4), past);
    BeginAnotherPass();
    value_test::RaisedMessages().clear();
    ScriptValue* refused = o->GetSlot(4);
    EXPECT_NE(refused, past);
    EXPECT_EQ(OnlyMessage(), "Variable index 4 is out of range for an object with 4 variables");
    EXPECT_EQ(o->GetSlot(3), inside);
}

TEST_F(ScriptObjectTest, FreeingAnInstanceDeletesItInsteadOfPooling)
{
    int deletions = 0;
    auto* instance = new CountedInstance(deletions);
    const int32_t index = instance->m_gcIndex;
    ASSERT_EQ(GCObjectTable::At(index), instance);
    instance->GetSlot(1)->SetReal(2.0);
    const int32_t pooled = QMObjectBase_PooledCount();
    const int32_t cellsUsed = CoreProcess_Get().valuePool.UsedCount();

    QMObjectBase_Free(instance);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(QMObjectBase_PooledCount(), pooled);
    EXPECT_EQ(GCObjectTable::At(index), nullptr);
    EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), cellsUsed - 1);
}

TEST_F(ScriptObjectTest, MarkingReachesEveryObjectOnceAndSkipsTheRest)
{
    CoreSettings_Get().objectModelMode = true;
    QMObjectBase* root = Alloc(3, ValueKind::Unset, true);
    QMObjectBase* viaMap = NewMapObject(100, ValueKind::Unset);
    QMObjectBase* shared = Alloc(1, ValueKind::Unset, true);
    QMObjectBase* getter = Alloc(1, ValueKind::Unset, true);
    QMObjectBase* named = Alloc(1, ValueKind::Unset, true);
    QMObjectBase* unreachable = Alloc(1, ValueKind::Unset, true);
    root->GetSlot(0)->SetObject(viaMap);
    root->GetSlot(1)->SetObject(shared);
    root->GetSlot(2)->SetPointer(unreachable);  // a plain pointer is not a reference
    viaMap->GetSlot(77)->SetObject(shared);     // reachable twice
    viaMap->GetSlot(78)->SetObject(root);       // a cycle
    ScriptValue accessor = ScriptValue::MakeUndefined();
    accessor.object = getter;
    accessor.kindWord = ValueKind::Accessor;
    *shared->GetSlot(0) = accessor;
    viaMap->SetPropertyObject("extra", named, 0);

    ++GC_MarkGeneration();
    std::vector<uint8_t> mark(static_cast<size_t>(GCObjectTable::Capacity()), 0);
    root->Mark(mark.data(), static_cast<int32_t>(mark.size()));
    for (QMObjectBase* o : {root, viaMap, shared, getter, named}) {
        EXPECT_EQ(mark[static_cast<size_t>(o->m_gcIndex)], 1);
        EXPECT_EQ(o->m_markStamp, GC_MarkGeneration());
    }
    EXPECT_EQ(mark[static_cast<size_t>(unreachable->m_gcIndex)], 0);
    EXPECT_LT(unreachable->m_markStamp, GC_MarkGeneration());

    // Within one generation an object is visited once: marking it again changes nothing.
    mark[static_cast<size_t>(shared->m_gcIndex)] = 0;
    ScriptValue_GCMark(*root->GetSlot(1), mark.data(), static_cast<int32_t>(mark.size()));
    EXPECT_EQ(mark[static_cast<size_t>(shared->m_gcIndex)], 0);

    // The next generation marks it again; an index beyond the mark array is not written.
    ++GC_MarkGeneration();
    ASSERT_GE(shared->m_gcIndex, 0);
    std::vector<uint8_t> guarded(static_cast<size_t>(shared->m_gcIndex) + 1, 0);
    shared->Mark(guarded.data(), shared->m_gcIndex);
    EXPECT_EQ(guarded.back(), 0);
    EXPECT_EQ(shared->m_markStamp, GC_MarkGeneration());
}

TEST_F(ScriptObjectTest, MarkingALongChainDoesNotDeepenTheStack)
{
    constexpr int kLength = 200000;
    std::vector<QMObjectBase*> chain;
    chain.reserve(kLength);
    for (int i = 0; i < kLength; ++i)
        chain.push_back(Alloc(1, ValueKind::Unset, true));
    for (int i = 0; i + 1 < kLength; ++i)
        chain[static_cast<size_t>(i)]->GetSlot(0)->SetObject(chain[static_cast<size_t>(i) + 1]);

    ++GC_MarkGeneration();
    std::vector<uint8_t> mark(static_cast<size_t>(GCObjectTable::Capacity()), 0);
    chain.front()->Mark(mark.data(), static_cast<int32_t>(mark.size()));
    int marked = 0;
    for (QMObjectBase* o : chain)
        marked += mark[static_cast<size_t>(o->m_gcIndex)];
    EXPECT_EQ(marked, kLength);
}

// A frame's locals come back from their own list with every slot unset, whatever the frame before
// stored (a text's count given back), registered with the collector while in use; taken by the
// inline and the out-of-line roads alike, and grown when a frame wants more slots.
TEST_F(ScriptObjectTest, FrameLocalsComeBackUnsetFromTheirOwnList)
{
    using Take = QMObjectBase* (*)(uint32_t);
    using Give = void (*)(QMObjectBase*);
    const struct {
        const char* road;
        Take take;
        Give give;
    } roads[] = {{"inline", QMObjectBase_TakeFrameLocals, QMObjectBase_GiveFrameLocals},
                 {"out of line", QMObjectBase_AllocFrameLocals, QMObjectBase_FreeFrameLocals}};
    for (const auto& road : roads) {
        Held shared("shared text");
        QMObjectBase* first = road.take(3);
        ASSERT_TRUE(first->HasRequestedDenseSlots()) << road.road;
        ASSERT_EQ(first->SlotCount(), 3u) << road.road;
        EXPECT_EQ(GCObjectTable::At(first->m_gcIndex), first) << road.road;
        first->GetSlot(0)->Assign(*shared);
        first->GetSlot(2)->SetReal(5.0);
        ASSERT_EQ(shared->str->refCount, 2);
        const int32_t tableCount = GCObjectTable::Count();
        const int32_t pooled = QMObjectBase_PooledCount();
        road.give(first);
        EXPECT_EQ(shared->str->refCount, 1) << road.road;
        EXPECT_EQ(first->m_gcIndex, -1) << road.road;
        EXPECT_EQ(GCObjectTable::Count(), tableCount - 1) << road.road;
        EXPECT_EQ(QMObjectBase_PooledCount(), pooled) << road.road << ": not on the shared free list";

        for (const uint32_t count : {2u, 3u, 5u}) {
            QMObjectBase* again = road.take(count);
            EXPECT_EQ(again, first) << road.road << " " << count;
            EXPECT_EQ(again->SlotCount(), count) << road.road;
            EXPECT_EQ(GCObjectTable::At(again->m_gcIndex), again) << road.road;
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_EQ(again->GetSlot(int32_t(i))->Kind(), ValueKind::Unset) << road.road << " " << count << " slot " << i;
            EXPECT_EQ(again->PeekSlot(int32_t(count)), nullptr) << road.road << ": no slot past the count";
            again->GetSlot(int32_t(count) - 1)->Assign(*shared);
            road.give(again);
        }
        EXPECT_EQ(shared->str->refCount, 1) << road.road;
    }
    // In the object model every frame's locals are ordinary objects of the shared list.
    CoreSettings_Get().objectModelMode = true;
    QMObjectBase* modelLocals = QMObjectBase_TakeFrameLocals(2);
    const int32_t pooled = QMObjectBase_PooledCount();
    QMObjectBase_GiveFrameLocals(modelLocals);
    EXPECT_EQ(QMObjectBase_PooledCount(), pooled + 1);
    EXPECT_NE(CoreProcess_Get().frameLocals, modelLocals);
    CoreSettings_Get().objectModelMode = false;
    QMObjectBase_DeletePooled();
}

// Frames' locals the dispatch loop takes wait unregistered on their own list until something asks
// them to register: given back in the order taken, they leave the collector's table alone and come
// back unset (a text's count given back); registering puts every waiting object in the table; one
// given back while a newer one waits registers them all first, so the newer one stays registered.
TEST_F(ScriptObjectTest, WaitingFrameLocalsStayOutOfTheTableUntilRegistered)
{
    QMObjectBase_DeletePooled();
    Held shared("shared text");
    {
        QMObjectBase* a = QMObjectBase_TakeFrameLocals(3);
        QMObjectBase* b = QMObjectBase_TakeFrameLocals(3);
        QMObjectBase_GiveFrameLocals(b);
        QMObjectBase_GiveFrameLocals(a);
    }
    const int32_t tableCount = GCObjectTable::Count();
    const struct {
        const char* what;
        bool registerBetween;   // register while both wait
        bool outerFirst;        // give the older one back first
    } cases[] = {{"in order", false, false}, {"registered, in order", true, false}, {"older first", false, true}};
    for (const auto& c : cases) {
        QMObjectBase* outer = QMObjectBase_TakeWaitingFrameLocals(3);
        QMObjectBase* inner = QMObjectBase_TakeWaitingFrameLocals(2);
        ASSERT_NE(outer, inner) << c.what;
        EXPECT_EQ(outer->m_gcIndex, kGCIndexWaiting) << c.what;
        EXPECT_EQ(inner->m_gcIndex, kGCIndexWaiting) << c.what;
        EXPECT_EQ(GCObjectTable::Count(), tableCount) << c.what;
        outer->GetSlot(2)->Assign(*shared);
        inner->GetSlot(0)->Assign(*shared);
        inner->GetSlot(1)->SetReal(4.0);
        ASSERT_EQ(shared->str->refCount, 3) << c.what;
        if (c.registerBetween) {
            QMObjectBase_RegisterWaitingFrameLocals();
            EXPECT_EQ(GCObjectTable::At(outer->m_gcIndex), outer) << c.what;
            EXPECT_EQ(GCObjectTable::At(inner->m_gcIndex), inner) << c.what;
            EXPECT_EQ(GCObjectTable::Count(), tableCount + 2) << c.what;
        }
        if (c.outerFirst) {
            QMObjectBase_GiveFrameLocals(outer);
            EXPECT_EQ(GCObjectTable::At(inner->m_gcIndex), inner) << c.what << ": the newer one is registered";
            EXPECT_EQ(GCObjectTable::Count(), tableCount + 1) << c.what;
            QMObjectBase_GiveFrameLocals(inner);
        } else {
            QMObjectBase_GiveFrameLocals(inner);
            QMObjectBase_GiveFrameLocals(outer);
        }
        EXPECT_EQ(outer->m_gcIndex, -1) << c.what;
        EXPECT_EQ(inner->m_gcIndex, -1) << c.what;
        EXPECT_EQ(GCObjectTable::Count(), tableCount) << c.what;
        EXPECT_EQ(shared->str->refCount, 1) << c.what;
        EXPECT_EQ(CoreProcess_Get().waitingFrameLocals, nullptr) << c.what;
        // Both come back from the list with every slot unset.
        QMObjectBase* const first = QMObjectBase_TakeWaitingFrameLocals(3);
        QMObjectBase* const second = QMObjectBase_TakeWaitingFrameLocals(3);
        for (QMObjectBase* again : {first, second}) {
            for (int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(again->GetSlot(i)->Kind(), ValueKind::Unset) << c.what << " slot " << i;
        }
        QMObjectBase_GiveFrameLocals(second);
        QMObjectBase_GiveFrameLocals(first);
    }
    QMObjectBase_DeletePooled();
}

TEST_F(ScriptObjectTest, ObjectTableFillsFromTheHintAndGrowsByHalf)
{
    // Fill the table to its capacity with objects of this test, then one more.
    std::vector<QMObjectBase*> fillers;
    while (GCObjectTable::Count() < GCObjectTable::Capacity())
        fillers.push_back(Alloc(0, ValueKind::Unset, false));
    const int32_t capacity = GCObjectTable::Capacity();
    QMObjectBase* extra = Alloc(0, ValueKind::Unset, false);
    EXPECT_EQ(GCObjectTable::Capacity(), capacity * 3 / 2);
    EXPECT_EQ(GCObjectTable::At(extra->m_gcIndex), extra);
    for (QMObjectBase* o : fillers)
        EXPECT_EQ(GCObjectTable::At(o->m_gcIndex), o);

    // A freed entry is where the next search starts, and the next object takes it.
    QMObjectBase* leaving = fillers[fillers.size() / 2];
    const int32_t index = leaving->m_gcIndex;
    GCObjectTable::Remove(leaving);
    EXPECT_EQ(GCObjectTable::Hint(), index);
    EXPECT_EQ(leaving->m_gcIndex, -1);
    GCObjectTable::Remove(leaving);  // not registered: nothing changes
    EXPECT_EQ(GCObjectTable::Hint(), index);
    leaving->m_gcIndex = GCObjectTable::Add(leaving);
    EXPECT_EQ(leaving->m_gcIndex, index);
}

TEST_F(ScriptObjectTest, PoolHandsOutTheLastCellOfANewBlockFirstAndTakesCellsBack)
{
    ScriptValuePool pool;
    ScriptValue* first = pool.Take(ValueKind::Unset);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.FreeCount(), kScriptValuePoolCellsPerBlock - 1);
    EXPECT_EQ(pool.UsedCount(), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(first->kindWord, ValueKind::Unset);
    EXPECT_EQ(first->flags, 0u);
    EXPECT_EQ(first->i64, 0);

    ScriptValue* second = pool.Take(ValueKind::Undefined);
    EXPECT_EQ(second, first - 1);

    pool.Give(second);
    EXPECT_EQ(pool.UsedCount(), 1);
    EXPECT_EQ(pool.FreeCount(), kScriptValuePoolCellsPerBlock - 1);
#if defined(GS_SANITIZE)
    EXPECT_TRUE(__asan_address_is_poisoned(second));
    EXPECT_FALSE(__asan_address_is_poisoned(first));
#endif
    EXPECT_EQ(pool.Take(ValueKind::Real), second);

    // The whole block is handed out before a second one is made.
    for (int32_t i = 2; i < kScriptValuePoolCellsPerBlock; ++i)
        pool.Take(ValueKind::Real);
    EXPECT_EQ(pool.FreeCount(), 0);
    EXPECT_EQ(pool.BlockCount(), 1);
    pool.Take(ValueKind::Real);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.FreeCount(), kScriptValuePoolCellsPerBlock - 1);
}

TEST_F(ScriptObjectTest, NamedSettersStoreKindPayloadAndFlags)
{
    CoreSettings_Get().objectModelMode = true;
    QMObjectBase* o = NewMapObject(4, ValueKind::Unset);
    QMObjectBase* other = Alloc(1, ValueKind::Unset, true);
    ASSERT_NE(o->m_variables, nullptr);
    int marker = 0;
    Held copied("copied text");

    o->SetPropertyObject("obj", other, 1);
    o->SetPropertyBool("yes", true, 2);
    o->SetPropertyBool("no", false, 3);
    o->SetPropertyInt("int", -7, 4);
    o->SetPropertyReal("real", 2.25, 5);
    o->SetPropertyString("text", "hello", 6);
    o->SetPropertyPointer("[[Call_Cpp]]", &marker, 7 | ValueFlag::OwnedPointer);
    o->SetPropertyNull("null", 0);
    o->SetPropertyValue("copy", *copied, 7);

    auto cell = [&](const char* name) { return o->m_variables->FindByName(name)->value; };
    EXPECT_EQ(cell("obj").Kind(), ValueKind::Object);
    EXPECT_EQ(cell("obj").object, other);
    EXPECT_EQ(cell("obj").flags, 1u);
    EXPECT_EQ(cell("yes").Kind(), ValueKind::Real);
    EXPECT_EQ(cell("yes").real, 1.0);
    EXPECT_EQ(cell("no").real, 0.0);
    EXPECT_EQ(cell("no").flags, 3u);
    EXPECT_EQ(cell("int").Kind(), ValueKind::Real);
    EXPECT_EQ(cell("int").real, -7.0);
    EXPECT_EQ(cell("real").real, 2.25);
    EXPECT_EQ(cell("text").Kind(), ValueKind::String);
    EXPECT_STREQ(ScriptValue_GetText(cell("text")), "hello");
    EXPECT_EQ(cell("text").flags, 6u);
    EXPECT_EQ(cell("[[Call_Cpp]]").Kind(), ValueKind::Pointer);
    EXPECT_EQ(cell("[[Call_Cpp]]").pointer, &marker);
    EXPECT_EQ(cell("[[Call_Cpp]]").flags, 7u);
    EXPECT_EQ(cell("null").Kind(), ValueKind::Null);
    EXPECT_EQ(cell("copy").str, copied->str);
    EXPECT_EQ(copied->str->refCount, 2);
    EXPECT_EQ(o->m_variables->Count(), 9);

    // Setting again replaces the content in place and releases what it held.
    o->SetPropertyReal("copy", 1.5, 0);
    EXPECT_EQ(copied->str->refCount, 1);
    EXPECT_EQ(o->m_variables->Count(), 9);
}

TEST_F(ScriptObjectTest, NamesWithASlotGoToTheSlot)
{
    CoreSettings_Get().objectModelMode = true;
    Code_Variable_InitNames(0, 10);
    Code_Variable_SetName("speed", kScopeSelf, 2);
    Code_Variable_SetName("beyond", kScopeSelf, 9);  // a slot the object does not have
    QMObjectBase* o = NewMapObject(4, ValueKind::Unset);
    o->SetPropertyReal("speed", 6.0, 7);
    ASSERT_NE(o->PeekSlot(2), nullptr);
    EXPECT_EQ(o->PeekSlot(2)->real, 6.0);
    EXPECT_EQ(o->PeekSlot(2)->flags, 7u);
    EXPECT_EQ(o->FindSlotByName("speed"), o->GetSlot(2));
    EXPECT_EQ(o->m_variables->Count(), 0);

    o->SetPropertyReal("beyond", 1.0, 0);
    EXPECT_EQ(o->m_variables->Count(), 1);
    EXPECT_EQ(o->m_variables->FindByName("beyond")->value.real, 1.0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ScriptObjectTest, NothingIsStoredOnAnObjectThatIsNotExtensible)
{
    CoreSettings_Get().objectModelMode = true;
    QMObjectBase* o = NewMapObject(1, ValueKind::Unset);
    o->SetPropertyReal("kept", 1.0, 7);
    EXPECT_TRUE(o->IsExtensible());  // every object, without an object runtime
    struct SealedRuntime final : ObjectRuntimeAbsent {
        bool IsExtensible(const QMObjectBase&) override { return false; }
    } runtime;
    ObjectRuntime.Install(&runtime);
    EXPECT_FALSE(o->IsExtensible());
    o->SetPropertyReal("kept", 2.0, 0);
    o->SetPropertyString("added", "no", 0);
    EXPECT_EQ(o->m_variables->FindByName("kept")->value.real, 1.0);
    EXPECT_EQ(o->m_variables->FindByName("kept")->value.flags, 7u);
    EXPECT_EQ(o->m_variables->FindByName("added"), nullptr);
    ObjectRuntime.Install(nullptr);
}

TEST_F(ScriptObjectTest, WithoutNamedVariablesAnUnknownNameHasNoCell)
{
    QMObjectBase* o = NewMapObject(2, ValueKind::Unset);
    EXPECT_EQ(o->m_variables, nullptr);
    EXPECT_EQ(o->FindSlotByName("anything"), nullptr);
    o->SetPropertyReal("anything", 1.0, 0);  // nowhere to put it: nothing happens
    EXPECT_EQ(o->GetSlot(0)->kindWord, ValueKind::Unset);
    EXPECT_EQ(o->GetSlot(1)->kindWord, ValueKind::Unset);
}

TEST_F(ScriptObjectTest, FreedObjectInObjectModelModeHasItsNamedVariablesCleared)
{
    CoreSettings_Get().objectModelMode = true;
    QMObjectBase* o = NewMapObject(1, ValueKind::Unset);
    Forget(o);
    Held text("named");
    o->SetPropertyValue("a", *text, 0);
    o->SetPropertyValue("b", *text, 0);
    ASSERT_EQ(text->str->refCount, 3);
    QMObjectBase_Free(o);
    EXPECT_EQ(o->m_variables->Count(), 0);
    EXPECT_EQ(text->str->refCount, 1);
    EXPECT_EQ(Alloc(1, ValueKind::Unset, false), o);
}

// A dense array kept from an earlier life holds the slots but is not what the object asked for:
// readers that take dense slots for variables or elements tell the two apart.
TEST_F(ScriptObjectTest, DenseSlotsCountAsRequestedOnlyWhenAskedForOrMadeAsElementCells)
{
    enum class Earlier { MapBlock, DenseBlock };
    const struct {
        const char* what;
        Earlier earlier;
        bool askDense;
        bool resizeCells;
        bool expectDense;
        bool expectRequested;
    } cases[] = {
        {"dense asked for, from a map block", Earlier::MapBlock, true, false, true, true},
        {"dense asked for, from a dense block", Earlier::DenseBlock, true, false, true, true},
        {"no dense asked for, from a map block", Earlier::MapBlock, false, false, false, false},
        {"no dense asked for, from a dense block", Earlier::DenseBlock, false, false, true, false},
        {"element cells made on a map block", Earlier::MapBlock, false, true, true, true},
        {"element cells made on a dense block", Earlier::DenseBlock, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMObjectBase* earlier = c.earlier == Earlier::MapBlock ? NewMapObject(4, ValueKind::Unset) : Alloc(4, ValueKind::Unset, true);
        Forget(earlier);
        ASSERT_EQ(earlier->HasDenseSlots(), c.earlier == Earlier::DenseBlock);
        QMObjectBase_Free(earlier);
        QMObjectBase* o = Alloc(c.resizeCells ? 0 : 4, ValueKind::Unset, c.askDense);
        ASSERT_EQ(o, earlier) << "the free list hands back its newest object";
        if (c.resizeCells) {
            o->ResizeDenseCells(3);
            o->SetDenseCount(3);
        }
        EXPECT_EQ(o->HasDenseSlots(), c.expectDense);
        EXPECT_EQ(o->HasRequestedDenseSlots(), c.expectRequested);
    }
    EXPECT_TRUE(Raised().empty());
}
