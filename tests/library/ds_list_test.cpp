// CDS_List: growth, positions, comparison, sorting, shuffling, and the nested structures it owns.
#include <algorithm>
#include <vector>

#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/random.h"
#include "ds_list_map_support.h"

namespace {

class DsListTest : public DsListMapTest {};

TEST_F(DsListTest, AddGrowsBySixteenThenByAnEighth)
{
    CDS_List list;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 200; ++i) {
        list.Add(*Real(i));
        if (capacities.empty() || capacities.back() != list.GetCapacity())
            capacities.push_back(list.GetCapacity());
    }
    const std::vector<int32_t> expected = {16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182, 204};
    EXPECT_EQ(capacities, expected);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(IsReal(*list.GetItem(i), i));
}

// AddReal is Add of a real: the same growth, and the same values over every kind of vacant slot
// (never used, emptied by Clear after holding a text, emptied by Delete).
TEST_F(DsListTest, AddRealGrowsAndStoresAsAddDoes)
{
    CDS_List byAdd, byAddReal;
    for (int i = 0; i < 200; ++i) {
        byAdd.Add(*Real(i));
        byAddReal.AddReal(i);
        ASSERT_EQ(byAddReal.GetCapacity(), byAdd.GetCapacity()) << i;
    }
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(IsReal(*byAddReal.GetItem(i), i)) << i;

    CDS_List reused;
    reused.Add(*Text("held"));
    reused.Add(*Text("also"));
    reused.Clear();
    reused.AddReal(7);
    reused.Add(*Real(1));
    reused.Delete(1);
    reused.AddReal(8);
    ASSERT_EQ(reused.GetLength(), 2);
    EXPECT_TRUE(IsReal(*reused.GetItem(0), 7));
    EXPECT_TRUE(IsReal(*reused.GetItem(1), 8));
}

// Reserve makes room ahead without touching what the list holds; once that room is used up, Add
// grows by its own rule again.
TEST_F(DsListTest, ReserveKeepsTheValuesAndAddGrowsPastItByTheRule)
{
    CDS_List list;
    list.Add(*Text("first"));
    list.Add(*Real(2));
    list.Reserve(1000);
    EXPECT_EQ(list.GetCapacity(), 1000);
    list.Reserve(10);  // never shrinks
    EXPECT_EQ(list.GetCapacity(), 1000);
    ASSERT_EQ(list.GetLength(), 2);
    EXPECT_EQ(TextOf(*list.GetItem(0)), "first");
    EXPECT_TRUE(IsReal(*list.GetItem(1), 2));
    while (list.GetLength() < 1000) list.AddReal(list.GetLength());
    EXPECT_EQ(list.GetCapacity(), 1000);
    list.AddReal(1000);
    EXPECT_EQ(list.GetCapacity(), 1000 + 1000 / 8);
    list.Set(1200, *Real(5), nullptr);  // past the length: the reserved, never-used slots read 0
    EXPECT_TRUE(IsReal(*list.GetItem(1100), 0));
}

TEST_F(DsListTest, InsertAppendsAtTheLengthAndIgnoresPositionsBeyond)
{
    CDS_List list;
    list.Add(*Real(1));
    list.Add(*Real(3));
    list.Insert(1, *Real(2));
    list.Insert(3, *Real(4));
    list.Insert(5, *Real(99));
    list.Insert(-1, *Real(99));
    ASSERT_EQ(list.GetLength(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(IsReal(*list.GetItem(i), i + 1));
}

TEST_F(DsListTest, SetBeyondTheEndExposesWhatVacantSlotsHold)
{
    CDS_List fresh;
    fresh.Set(5, *Text("x"), nullptr);
    ASSERT_EQ(fresh.GetLength(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(IsReal(*fresh.GetItem(i), 0)) << i;  // never used: the real 0
    EXPECT_EQ(TextOf(*fresh.GetItem(5)), "x");

    CDS_List cleared;
    cleared.Add(*Real(1));
    cleared.Add(*Real(2));
    cleared.Clear();
    cleared.Set(2, *Text("x"), nullptr);
    ASSERT_EQ(cleared.GetLength(), 3);
    EXPECT_EQ(cleared.GetItem(0)->kindWord, ValueKind::Undefined);  // emptied by Clear
    EXPECT_EQ(cleared.GetItem(1)->kindWord, ValueKind::Undefined);

    Held old;
    cleared.Set(-1, *Real(7), &*old);
    EXPECT_EQ(old->kindWord, ValueKind::Undefined);
    EXPECT_EQ(cleared.GetLength(), 3);
    cleared.Set(2, *Real(7), &*old);
    EXPECT_EQ(TextOf(*old), "x");
}

TEST_F(DsListTest, ReplaceAndDeleteWorkOnlyInsideTheList)
{
    CDS_List list;
    for (int i = 0; i < 3; ++i)
        list.Add(*Real(i));
    list.Replace(3, *Real(9));
    list.Replace(1, *Text("one"));
    list.Delete(3);
    list.Delete(0);
    ASSERT_EQ(list.GetLength(), 2);
    EXPECT_EQ(TextOf(*list.GetItem(0)), "one");
    EXPECT_TRUE(IsReal(*list.GetItem(1), 2));
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST_F(DsListTest, FindIndexComparesUnderThePrecision)
{
    CDS_List list;
    list.Add(*Text("a"));
    list.Add(*Real(1));
    EXPECT_EQ(list.FindIndex(*Real(1.000000001)), 1);
    EXPECT_EQ(list.FindIndex(*Text("1")), -1);
    EXPECT_EQ(list.FindIndex(*Text("a")), 0);
    EXPECT_EQ(list.FindIndex(*Held(ScriptValue::MakeInt32(1))), 1);
}

TEST_F(DsListTest, SortIsStableAscendingAndReversesEqualsDescending)
{
    struct Case {
        std::vector<Held> input;
        bool ascending;
        std::vector<Held> expected;
    };
    const Held trueValue(ScriptValue::MakeBool(true));
    const Case cases[] = {
        {{Real(3), Real(1), Real(2)}, true, {Real(1), Real(2), Real(3)}},
        {{Real(3), Real(1), Real(2)}, false, {Real(3), Real(2), Real(1)}},
        {{Real(1), Text("a"), Real(2)}, true, {Real(1), Real(2), Text("a")}},
        {{Text("b"), Text("a"), Text("c")}, true, {Text("a"), Text("b"), Text("c")}},
        // The real 1 and the bool true compare equal: kept ascending, exchanged descending.
        {{Real(1), trueValue}, true, {Real(1), trueValue}},
        {{Real(1), trueValue}, false, {trueValue, Real(1)}},
    };
    int n = 0;
    for (const Case& c : cases) {
        CDS_List list;
        for (const Held& v : c.input)
            list.Add(*v);
        list.Sort(c.ascending);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const ScriptValue& got = *list.GetItem(static_cast<int32_t>(i));
            EXPECT_EQ(got.kindWord, c.expected[i]->kindWord) << "case " << n << " at " << i;
            EXPECT_EQ(DS_Compare(got, *c.expected[i]), 0) << "case " << n << " at " << i;
        }
        ++n;
    }
}

TEST_F(DsListTest, ShuffleMakesEightExchangesPerElementFromTheGenerator)
{
    CDS_List list;
    for (int i = 0; i < 10; ++i)
        list.Add(*Real(i));
    Random_SetSeed(1234);
    // The same exchanges done by hand on a plain array.
    std::vector<int> expected(10);
    for (int i = 0; i < 10; ++i)
        expected[i] = i;
    for (int n = 0; n < 80; ++n) {
        const uint32_t a = Random_Int(10);
        const uint32_t b = Random_Int(10);
        std::swap(expected[a], expected[b]);
    }
    const uint32_t nextAfterHand = Random_Next();

    Random_SetSeed(1234);
    list.Shuffle();
    EXPECT_EQ(Random_Next(), nextAfterHand);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(IsReal(*list.GetItem(i), expected[i])) << i;

    CDS_List empty;
    Random_SetSeed(1);
    const uint32_t first = Random_Next();
    Random_SetSeed(1);
    empty.Shuffle();
    EXPECT_EQ(Random_Next(), first);
}

TEST_F(DsListTest, StringCountsComeBackWhenValuesLeave)
{
    const Held text = Text("shared");
    const CountedString* record = text->str;
    const int32_t base = record->refCount;
    {
        CDS_List list;
        list.Add(*text);
        list.Add(*text);
        list.Insert(0, *text);
        list.Set(5, *text, nullptr);
        EXPECT_EQ(record->refCount, base + 4);
        list.Delete(0);
        EXPECT_EQ(record->refCount, base + 3);
        CDS_List copy;
        copy.Assign(&list);
        EXPECT_EQ(record->refCount, base + 6);
        copy.Assign(nullptr);
        EXPECT_EQ(record->refCount, base + 3);
    }
    EXPECT_EQ(record->refCount, base);
}

// A copy takes the source's capacity: a Set past it afterwards grows the list into slots never used
// (the real 0), whatever the copy's own slots held before (values, slots emptied by Clear).
TEST_F(DsListTest, ACopyTakesTheSourcesCapacitySoSlotsPastItReadAsNeverUsed)
{
    const Held text = Text("held");
    const int32_t base = text->str->refCount;
    CDS_List source;
    source.Add(*Text("s"));
    CDS_List copy;
    for (int i = 0; i < 20; ++i)
        copy.Add(*text);
    copy.Clear();
    copy.Set(40, *text, nullptr);
    copy.Assign(&source);
    EXPECT_EQ(copy.GetLength(), 1);
    EXPECT_EQ(copy.GetCapacity(), source.GetCapacity());
    EXPECT_EQ(text->str->refCount, base) << "the values the copy held are given back";

    copy.Set(45, *Real(9), nullptr);
    ASSERT_EQ(copy.GetLength(), 46);
    EXPECT_EQ(TextOf(*copy.GetItem(0)), "s");
    for (int i = 1; i < 45; ++i)
        EXPECT_TRUE(IsReal(*copy.GetItem(i), 0)) << i << " kind " << copy.GetItem(i)->kindWord;
}

TEST_F(DsListTest, ClearDestroysMarkedStructuresAndDeleteDoesNot)
{
    const int32_t listIndex = DataStructures_Get().listPool.Add(new CDS_List());
    CDS_List* outer = DataStructures_Get().listPool.Get(listIndex);
    const int32_t kept = DataStructures_Get().mapPool.Add(new CDS_Map());
    const int32_t owned = DataStructures_Get().mapPool.Add(new CDS_Map());
    const int32_t ownedList = DataStructures_Get().listPool.Add(new CDS_List());
    outer->Add(*Real(kept));
    outer->GetItem(0)->kindWord |= kDsMapMark;
    outer->Add(*Real(owned));
    outer->GetItem(1)->kindWord |= kDsMapMark;
    outer->Add(*Real(ownedList));
    outer->GetItem(2)->kindWord |= kDsListMark;
    outer->Add(*Real(40));  // names nothing live: ignored
    outer->GetItem(3)->kindWord |= kDsMapMark;

    outer->Delete(0);
    EXPECT_TRUE(DataStructures_Get().mapPool.IsLive(kept));
    outer->Clear();
    EXPECT_FALSE(DataStructures_Get().mapPool.IsLive(owned));
    EXPECT_FALSE(DataStructures_Get().listPool.IsLive(ownedList));
    EXPECT_TRUE(DataStructures_Get().mapPool.IsLive(kept));
    EXPECT_TRUE(DataStructures_Get().listPool.IsLive(listIndex));
    EXPECT_EQ(outer->GetLength(), 0);
    EXPECT_EQ(DataStructures_Get().mapPool.NewIndex(), owned);  // the freed index is reused
}

TEST_F(DsListTest, NestedChainsAndCyclesAreEachDestroyedOnce)
{
    // a -> b -> map m -> list c, and c -> a closing a cycle.
    const int32_t a = DataStructures_Get().listPool.Add(new CDS_List());
    const int32_t b = DataStructures_Get().listPool.Add(new CDS_List());
    const int32_t c = DataStructures_Get().listPool.Add(new CDS_List());
    const int32_t m = DataStructures_Get().mapPool.Add(new CDS_Map());
    auto markAdd = [](CDS_List* list, int32_t index, uint32_t mark) {
        list->Add(*Real(index));
        list->GetItem(list->GetLength() - 1)->kindWord |= mark;
    };
    markAdd(DataStructures_Get().listPool.Get(a), b, kDsListMark);
    markAdd(DataStructures_Get().listPool.Get(b), m, kDsMapMark);
    ScriptValue marked = ScriptValue::MakeReal(c);
    marked.kindWord = kDsListMark;
    DataStructures_Get().mapPool.Get(m)->Add(*Text("child"), marked);
    markAdd(DataStructures_Get().listPool.Get(c), a, kDsListMark);

    EXPECT_TRUE(DataStructures_Get().listPool.Destroy(a));
    for (int32_t index : {a, b, c})
        EXPECT_FALSE(DataStructures_Get().listPool.IsLive(index)) << index;
    EXPECT_FALSE(DataStructures_Get().mapPool.IsLive(m));
}

TEST_F(DsListTest, ListMarkedInsideItselfIsClearedNotDestroyed)
{
    const int32_t self = DataStructures_Get().listPool.Add(new CDS_List());
    CDS_List* list = DataStructures_Get().listPool.Get(self);
    list->Add(*Real(self));
    list->GetItem(0)->kindWord |= kDsListMark;
    list->Clear();
    ASSERT_TRUE(DataStructures_Get().listPool.IsLive(self));
    EXPECT_EQ(list->GetLength(), 0);

    // Read from a text while marked: the clear that comes first must not delete the list.
    list->Add(*Real(self));
    list->GetItem(0)->kindWord |= kDsListMark;
    EXPECT_TRUE(list->ReadFromString("2E0100000100000000000000000000000000C03F", false));
    ASSERT_TRUE(DataStructures_Get().listPool.IsLive(self));
    EXPECT_TRUE(IsReal(*list->GetItem(0), 0.125));
}

TEST_F(DsListTest, CopiesNameTheSameNestedStructures)
{
    const int32_t source = DataStructures_Get().listPool.Add(new CDS_List());
    const int32_t copy = DataStructures_Get().listPool.Add(new CDS_List());
    const int32_t nested = DataStructures_Get().mapPool.Add(new CDS_Map());
    DataStructures_Get().listPool.Get(source)->Add(*Real(nested));
    DataStructures_Get().listPool.Get(source)->GetItem(0)->kindWord |= kDsMapMark;
    DataStructures_Get().listPool.Get(copy)->Assign(DataStructures_Get().listPool.Get(source));
    EXPECT_TRUE(DS_IsMarked(*DataStructures_Get().listPool.Get(copy)->GetItem(0)));

    DataStructures_Get().listPool.Destroy(source);
    EXPECT_FALSE(DataStructures_Get().mapPool.IsLive(nested));
    // The copy still names the index; once it is reused, clearing the copy destroys the new map.
    const int32_t reused = DataStructures_Get().mapPool.Add(new CDS_Map());
    EXPECT_EQ(reused, nested);
    DataStructures_Get().listPool.Get(copy)->Clear();
    EXPECT_FALSE(DataStructures_Get().mapPool.IsLive(reused));
}

}  // namespace

namespace {

// An array read from a text is owned by its slot; the claim must follow the cell when slots move
// (insert, delete, growth, sort), or a later owner check would name a stale address.
TEST_F(DsListTest, ArrayOwnershipFollowsMovingSlots)
{
    CDS_List list;
    // 302, one element: an array of one row holding the real 7.
    const char* text = "2E01000001000000020000000100000001000000000000000000000000001C40";
    ASSERT_TRUE(list.ReadFromString(text, false));
    ASSERT_EQ(list.GetItem(0)->arr->owner, list.GetItem(0));

    list.Insert(0, *Real(1));
    EXPECT_EQ(list.GetItem(1)->arr->owner, list.GetItem(1));
    for (int i = 0; i < 40; ++i)
        list.Add(*Real(100 + i));  // grows the storage past the length read
    EXPECT_EQ(list.GetItem(1)->arr->owner, list.GetItem(1));
    list.Delete(0);
    EXPECT_EQ(list.GetItem(0)->arr->owner, list.GetItem(0));
    list.Sort(true);  // reals sort below the array
    const int32_t last = list.GetLength() - 1;
    ASSERT_TRUE(list.GetItem(last)->Is(ValueKind::Array));
    EXPECT_EQ(list.GetItem(last)->arr->owner, list.GetItem(last));
    EXPECT_EQ(list.GetItem(last)->arr->rows[0].values[0].real, 7.0);
}

}  // namespace
