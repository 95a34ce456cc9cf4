// A text record kept as a map key remembers the entry that holds it, so that a set or find with that
// very record skips the map's index. One record may be the key of entries in several maps, and a
// map may be destroyed and another made at its address; each case below changes two maps that
// share a key record and then asks both with it. A remembered entry that outlived its map, its
// key or its place as the first equal entry would answer wrongly (or read freed memory).
#include <functional>
#include <new>
#include <string>

#include "core/memory_manager.h"
#include "ds_list_map_support.h"

namespace {

class DsMapKeyEntryTest : public DsListMapTest {};

// Two maps in fixed storage, so that one destroyed and made again keeps its address.
class TwoMaps {
public:
    TwoMaps()
    {
        for (int i = 0; i < 2; ++i) Make(i);
    }
    ~TwoMaps()
    {
        for (int i = 0; i < 2; ++i) m_maps[i]->~CDS_Map();
    }
    TwoMaps(const TwoMaps&) = delete;
    TwoMaps& operator=(const TwoMaps&) = delete;

    CDS_Map& operator[](int i) { return *m_maps[i]; }
    void Remake(int i)
    {
        m_maps[i]->~CDS_Map();
        Make(i);
    }

private:
    void Make(int i) { m_maps[i] = ::new (static_cast<void*>(m_storage[i])) CDS_Map(); }

    alignas(CDS_Map) unsigned char m_storage[2][sizeof(CDS_Map)];
    CDS_Map* m_maps[2] = {};
};

// What Find answers for a key in one map: no entry (found false), or the entry's real value.
struct Answer {
    bool found;
    double value;
};

void ExpectAnswers(CDS_Map& map, const Held& key, const Answer& expected, const char* which)
{
    SCOPED_TRACE(which);
    const DsMapPair* pair = map.Find(*key);
    ASSERT_EQ(pair != nullptr, expected.found);
    if (pair != nullptr) {
        EXPECT_TRUE(IsReal(pair->value, expected.value)) << pair->value.real;
    }
    // The built-ins' quick answer agrees wherever it gives one.
    if (const DsMapPair* quick = map.FindHeldText(*key); quick != nullptr) {
        EXPECT_EQ(quick, pair);
    }
    // A look-up by another record of the same text finds the same entry.
    EXPECT_EQ(map.Find(*Text(TextOf(*key).c_str())), pair);
}

TEST_F(DsMapKeyEntryTest, AKeyRecordSharedByTwoMapsFindsEachMapsOwnEntryThroughEveryChange)
{
    const Held key = Text("key");
    struct Case {
        const char* name;
        std::function<void(TwoMaps&)> change;   // after both maps set key, B first, then A
        Answer a, b;                            // what each map's Find(key) answers then
        int32_t sizeA, sizeB;
    };
    const Case cases[] = {
        {"nothing changed", [](TwoMaps&) {}, {true, 1}, {true, 2}, 2, 1},
        {"set again in B, then in A",
         [&](TwoMaps& m) {
             m[1].Set(*key, *Real(3), nullptr);
             m[0].Set(*key, *Real(4), nullptr);
         },
         {true, 4}, {true, 3}, 2, 1},
        {"A destroyed and made again at its address",
         [](TwoMaps& m) { m.Remake(0); }, {false, 0}, {true, 2}, 0, 1},
        {"A destroyed, made again and set",
         [&](TwoMaps& m) {
             m.Remake(0);
             m[0].Set(*key, *Real(5), nullptr);
         },
         {true, 5}, {true, 2}, 1, 1},
        {"A cleared", [](TwoMaps& m) { m[0].Clear(); }, {false, 0}, {true, 2}, 0, 1},
        {"A cleared and its storage given to another text first",
         [](TwoMaps& m) {
             m[0].Clear();
             m[0].Set(*Text("other key"), *Real(6), nullptr);
         },
         {false, 0}, {true, 2}, 1, 1},
        {"the entry deleted from A", [&](TwoMaps& m) { m[0].Delete(*key); }, {false, 0}, {true, 2}, 1, 1},
        {"the entry deleted from A and set again",
         [&](TwoMaps& m) {
             m[0].Delete(*key);
             m[0].Set(*key, *Real(7), nullptr);
         },
         {true, 7}, {true, 2}, 2, 1},
        {"A's entry given another record of the text, which then deletes it",
         [](TwoMaps& m) {
             const Held other = Text("key");
             m[0].Set(*other, *Real(8), nullptr);
             m[0].Delete(*other);
         },
         {false, 0}, {true, 2}, 1, 1},
        {"B's entry given another record of the text, which then deletes it, then A set",
         [&](TwoMaps& m) {
             const Held other = Text("key");
             m[1].Set(*other, *Real(8), nullptr);
             m[1].Delete(*other);
             m[0].Set(*key, *Real(9), nullptr);
         },
         {true, 9}, {false, 0}, 2, 0},
        {"the key set in A with flags on its value",
         [&](TwoMaps& m) {
             Held flagged = key;
             (*flagged).flags = ValueFlag::Enumerable;
             m[0].Set(*flagged, *Real(10), nullptr);
         },
         {true, 10}, {true, 2}, 2, 1},
        {"A read from a text holding the key",
         // Record 402 written by a map that held "key" -> 11.
         [](TwoMaps& m) {
             CDS_Map source;
             source.Set(*Text("key"), *Real(11), nullptr);
             char* text = source.WriteToString();
             ASSERT_TRUE(m[0].ReadFromString(text, false));
             MemFree(text);
         },
         {true, 11}, {true, 2}, 1, 1},
        {"B given A's entries, then A's entry deleted",
         [&](TwoMaps& m) {
             m[1].Assign(&m[0]);
             m[0].Delete(*key);
         },
         {false, 0}, {true, 1}, 1, 2},
        {"A given B's entries, then B destroyed and made again",
         [](TwoMaps& m) {
             m[0].Assign(&m[1]);
             m.Remake(1);
         },
         {true, 2}, {false, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoMaps maps;
        maps[0].Set(*Text("before"), *Real(-1), nullptr);
        maps[1].Set(*key, *Real(2), nullptr);
        maps[0].Set(*key, *Real(1), nullptr);
        c.change(maps);
        ExpectAnswers(maps[0], key, c.a, "A");
        ExpectAnswers(maps[1], key, c.b, "B");
        // Sets by the record go to the same entries (or add one).
        maps[0].Set(*key, *Real(100), nullptr);
        maps[1].Set(*key, *Real(200), nullptr);
        EXPECT_EQ(maps[0].Size(), c.sizeA + (c.a.found ? 0 : 1));
        EXPECT_EQ(maps[1].Size(), c.sizeB + (c.b.found ? 0 : 1));
        ExpectAnswers(maps[0], key, {true, 100}, "A after the sets");
        ExpectAnswers(maps[1], key, {true, 200}, "B after the sets");
    }
}

// The oldest map text adds its entries as it reads them, so a text read twice is two entries, and
// look-ups of it find the first until that is deleted, whichever entry's own record asks.
TEST_F(DsMapKeyEntryTest, ATextReadTwiceFindsItsFirstEntryEvenByTheSecondEntrysRecord)
{
    CDS_Map map;
    // Key "ab" with value 2.0, key "ab" with value 3.0.
    ASSERT_TRUE(map.ReadFromString("1:6162:4000000000000000,1:6162:4008000000000000", false));
    ASSERT_EQ(map.Size(), 2);
    const DsMapPair* first = map.FindFirst();
    ASSERT_NE(first, nullptr);
    const DsMapPair* second = map.FindNext(first->key);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->key.str, second->key.str);
    const Held secondKey(second->key);
    EXPECT_EQ(map.Find(*secondKey), first);
    EXPECT_TRUE(map.FindHeldText(*secondKey) == nullptr || map.FindHeldText(*secondKey) == first);
    map.Set(*secondKey, *Real(4), nullptr);
    EXPECT_TRUE(IsReal(first->value, 4));
    EXPECT_TRUE(IsReal(second->value, 3));
    ASSERT_TRUE(map.Delete(*secondKey));
    ASSERT_EQ(map.Size(), 1);
    const DsMapPair* left = map.Find(*secondKey);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(IsReal(left->value, 3));
}

}  // namespace
