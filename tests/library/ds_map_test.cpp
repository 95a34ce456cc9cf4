// CDS_Map: keys, hashing, the bucket walk, and the nested structures it owns.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/counted_string.h"
#include "core/crc_hash.h"
#include "ds_list_map_support.h"
#include "library/ds_native.h"

namespace {

class DsMapTest : public DsListMapTest {};

// Keys in insertion order, with the walk order and buckets worked out apart from this code by a
// short python3 script: bucket = (zlib.crc32(bytes) ^ 0xFFFFFFFF) & (buckets - 1), where bytes are
// a string's UTF-8 text or a real's 8 little-endian double bytes; buckets ascending, insertion
// order within a bucket.
struct Key {
    const char* text;  // null for a real
    double real;
};
const Key kKeys[] = {
    {"alpha", 0}, {"beta", 0}, {"gamma", 0}, {"delta", 0}, {nullptr, 1.0}, {nullptr, 2.0},
    {nullptr, 3.0}, {"epsilon", 0}, {nullptr, 0.5}, {"zeta", 0}, {nullptr, 1.000000001},
};
constexpr size_t kKeysCount = sizeof kKeys / sizeof kKeys[0];
struct Walked {
    const char* text;
    double real;
    uint32_t bucket;
};
// 16 buckets: "delta", 1, 2 and 1.000000001 share bucket 6.
const Walked kWalk16[] = {
    {"alpha", 0, 5},  {"delta", 0, 6},    {nullptr, 1.0, 6}, {nullptr, 2.0, 6},
    {nullptr, 1.000000001, 6}, {"epsilon", 0, 7}, {nullptr, 0.5, 7}, {"beta", 0, 12},
    {"zeta", 0, 12},  {"gamma", 0, 14},   {nullptr, 3.0, 14},
};
const Walked kWalk4096[] = {
    {nullptr, 2.0, 262},  {"delta", 0, 294},   {"zeta", 0, 1260},          {"epsilon", 0, 1511},
    {"alpha", 0, 1685},   {nullptr, 1.000000001, 1750}, {nullptr, 3.0, 2830}, {"beta", 0, 2972},
    {nullptr, 1.0, 3094}, {nullptr, 0.5, 3655}, {"gamma", 0, 3982},
};

Held KeyValue(const char* text, double real) { return text != nullptr ? Text(text) : Real(real); }

bool SameKey(const ScriptValue& key, const char* text, double real)
{
    if (text != nullptr)
        return key.kindWord == ValueKind::String && TextOf(key) == text;
    return key.kindWord == ValueKind::Real && key.real == real;
}

void FillWithKeys(CDS_Map& map)
{
    int n = 0;
    for (const Key& k : kKeys)
        ASSERT_TRUE(map.Add(*KeyValue(k.text, k.real), *Real(n++))) << n;
}

bool NearOne(const Walked& w) { return w.text == nullptr && (w.real == 1.0 || w.real == 1.000000001); }

// Checks the walk step by step: the first entry, each key's bucket against the fixture, and from
// each key the next one. For 1 and 1.000000001 the walk's first equal key may be the other one,
// so their step is checked backwards from the key that follows.
template <size_t N>
void ExpectWalk(const CDS_Map& map, const Walked (&expected)[N])
{
    ASSERT_EQ(map.Size(), static_cast<int32_t>(N));
    const uint32_t mask = static_cast<uint32_t>(map.BucketCount() - 1);
    EXPECT_TRUE(SameKey(map.FindFirst()->key, expected[0].text, expected[0].real));
    EXPECT_TRUE(SameKey(map.FindLast()->key, expected[N - 1].text, expected[N - 1].real));
    for (size_t i = 0; i < N; ++i) {
        const Walked& w = expected[i];
        EXPECT_EQ(DS_HashValue(*KeyValue(w.text, w.real)) & mask, w.bucket) << "step " << i;
        if (i + 1 == N)
            break;
        const Walked& after = expected[i + 1];
        const DsMapPair* pair = NearOne(w) ? map.FindPrevious(*KeyValue(after.text, after.real))
                                           : map.FindNext(*KeyValue(w.text, w.real));
        ASSERT_NE(pair, nullptr) << "step " << i;
        EXPECT_TRUE(SameKey(pair->key, NearOne(w) ? w.text : after.text, NearOne(w) ? w.real : after.real))
            << "step " << i;
    }
}

TEST_F(DsMapTest, CrcIsTheReflectedCrcWithoutFinalInversion)
{
    EXPECT_EQ(CRC_HashString("abc"), 0xCADBBE3Du);
    EXPECT_EQ(DS_HashValue(*Text("alpha")), 0x2F1FC695u);
    EXPECT_EQ(DS_HashValue(*Real(1.0)), 0x3807EC16u);
    // Numbers of every kind hash as their double.
    EXPECT_EQ(DS_HashValue(*Held(ScriptValue::MakeInt32(1))), 0x3807EC16u);
    EXPECT_EQ(DS_HashValue(*Held(ScriptValue::MakeInt64(1))), 0x3807EC16u);
    EXPECT_EQ(DS_HashValue(*Held(ScriptValue::MakeBool(true))), 0x3807EC16u);
    EXPECT_EQ(DS_HashValue(*Held(ScriptValue::MakeUndefined())), 0u);
}

// Keys hash eight bytes a step: texts of every length around the steps, with bytes of every value,
// and numbers of many bit patterns hash as the byte-at-a-time CRC does.
TEST_F(DsMapTest, KeysHashAsTheCrcOfTheirBytes)
{
    std::string text;
    for (int length = 0; length <= 40; ++length) {
        EXPECT_EQ(DS_HashValue(*Text(text.c_str())), CRC_HashString(text.c_str())) << "length " << length;
        text.push_back(static_cast<char>(1 + (length * 97) % 255));
    }
    for (const double real : {0.0, -0.0, 1.0, -1.5, 3.0e300, 1e-310, 123456789.125, -7.0e-5}) {
        EXPECT_EQ(DS_HashValue(*Real(real)), CRC_HashBuffer(&real, sizeof real)) << real;
    }
    int marker = 0;
    const ScriptValue pointer = ScriptValue::MakePointer(&marker);
    EXPECT_EQ(DS_HashValue(pointer), CRC_HashBuffer(&pointer.i64, sizeof pointer.i64));
}

TEST_F(DsMapTest, WalkFollowsBucketsThenInsertionOrder)
{
    CDS_Map small(16);
    FillWithKeys(small);
    ExpectWalk(small, kWalk16);
    CDS_Map large;
    FillWithKeys(large);
    ExpectWalk(large, kWalk4096);

    // FindLast and FindPrevious walk the other way.
    const DsMapPair* pair = small.FindLast();
    EXPECT_TRUE(SameKey(pair->key, nullptr, 3.0));
    pair = small.FindPrevious(pair->key);
    EXPECT_TRUE(SameKey(pair->key, "gamma", 0));
    pair = small.FindPrevious(pair->key);
    EXPECT_TRUE(SameKey(pair->key, "zeta", 0));
    EXPECT_EQ(small.FindPrevious(*Text("alpha")), nullptr);
    EXPECT_EQ(small.FindNext(*Real(3.0)), nullptr);
    EXPECT_EQ(small.FindNext(*Text("missing")), nullptr);
}

// A walk that hands each answered key back (as find_next from a script does) visits the entries in
// the same order as one with fresh copies of the keys; an entry deleted in between is no longer
// found, and a walk goes on from a key added meanwhile.
TEST_F(DsMapTest, WalkByAnsweredKeysMatchesAWalkByFreshKeysAndSeesDeletions)
{
    for (int32_t buckets : {16, 4096}) {
        CDS_Map map(buckets);
        FillWithKeys(map);
        // Without the near-equal key, from which the walk would go back to the first equal one.
        ASSERT_TRUE(map.Delete(*Real(1.000000001)));
        std::vector<std::string> byAnswered, byFresh;
        for (const DsMapPair* pair = map.FindFirst(); pair != nullptr && byAnswered.size() <= kKeysCount;
             pair = map.FindNext(pair->key))
            byAnswered.push_back(TextOf(pair->key) + "/" + std::to_string(pair->value.real));
        Held key(map.FindFirst()->key);
        for (const DsMapPair* pair = map.FindFirst(); pair != nullptr;) {
            byFresh.push_back(TextOf(pair->key) + "/" + std::to_string(pair->value.real));
            key = pair->key.Is(ValueKind::String) ? Text(TextOf(pair->key).c_str()) : Held(pair->key);
            pair = map.FindNext(*key);
            if (byFresh.size() > kKeysCount) break;
        }
        EXPECT_EQ(byAnswered, byFresh) << buckets;
        EXPECT_EQ(byAnswered.size(), static_cast<size_t>(map.Size())) << buckets;

        // The entry last answered leaves the map: its key is no longer found by the walk.
        const DsMapPair* afterZeta = map.FindNext(*Text("zeta"));
        const DsMapPair* zeta = map.FindFirst();
        while (zeta != nullptr && TextOf(zeta->key) != "zeta") zeta = map.FindNext(zeta->key);
        ASSERT_NE(zeta, nullptr);   // the walk stands on zeta
        const Held zetaKey(zeta->key);
        ASSERT_TRUE(map.Delete(*zetaKey));
        EXPECT_EQ(map.FindNext(*zetaKey), nullptr) << buckets;
        ASSERT_TRUE(map.Add(*zetaKey, *Real(99)));
        EXPECT_EQ(map.FindNext(*zetaKey), afterZeta) << buckets;
        map.Clear();
        EXPECT_EQ(map.FindNext(*zetaKey), nullptr) << buckets;
    }
}

TEST_F(DsMapTest, NearEqualKeysAreTwoEntriesAndTheWalkFindsTheFirstEqual)
{
    CDS_Map map(16);
    FillWithKeys(map);
    // 1 and 1.000000001 compare equal but hash apart.
    ASSERT_NE(map.Find(*Real(1.000000001)), nullptr);
    EXPECT_EQ(map.Find(*Real(1.000000001))->key.real, 1.000000001);
    EXPECT_EQ(map.Find(*Real(1.0))->key.real, 1.0);
    // The walk's first key equal to 1.000000001 is 1 (bucket 6, inserted earlier): next is 2.
    EXPECT_TRUE(SameKey(map.FindNext(*Real(1.000000001))->key, nullptr, 2.0));
    EXPECT_TRUE(SameKey(map.FindPrevious(*Real(1.000000001))->key, "delta", 0));
}

// The oldest map text appends its entries without a look for equal keys, so a map read from it
// (and a copy of that map) may hold one text twice. A walk step from either entry's key steps on
// from the first entry holding that text, whichever record the key came from.
TEST_F(DsMapTest, AWalkFromAKeyHeldTwiceStepsOnFromItsFirstEntry)
{
    // "b" = 4, then "a" = 2 and "a" = 3: bucket order puts "b" first (4096 buckets).
    const char* text = "1:61,4000000000000000,1:61,4008000000000000,1:62,4010000000000000";
    CDS_Map read;
    ASSERT_TRUE(read.ReadFromString(text, false));
    CDS_Map copied;
    copied.Assign(&read);
    for (CDS_Map* map : {&read, &copied}) {
        ASSERT_EQ(map->Size(), 3);
        const DsMapPair* first = map->FindFirst();
        ASSERT_TRUE(SameKey(first->key, "b", 0));
        const DsMapPair* firstA = map->FindNext(first->key);
        ASSERT_TRUE(IsReal(firstA->value, 2));
        const DsMapPair* secondA = map->FindNext(firstA->key);
        ASSERT_TRUE(IsReal(secondA->value, 3));
        // From the second "a" by its own key, as from a fresh "a": the entry after the first "a".
        const DsMapPair* fromOwnKey = map->FindNext(secondA->key);
        EXPECT_EQ(fromOwnKey, secondA);
        EXPECT_EQ(map->FindNext(*Text("a")), secondA);
    }
}

TEST_F(DsMapTest, AddReplaceSetAndDelete)
{
    CDS_Map map;
    EXPECT_TRUE(map.Add(*Text("k"), *Real(1)));
    EXPECT_FALSE(map.Add(*Text("k"), *Real(2)));
    EXPECT_TRUE(IsReal(map.Find(*Text("k"))->value, 1));
    EXPECT_TRUE(map.Replace(*Text("k"), *Real(3)));
    EXPECT_TRUE(IsReal(map.Find(*Text("k"))->value, 3));
    EXPECT_FALSE(map.Replace(*Text("new"), *Real(4)));
    EXPECT_TRUE(IsReal(map.Find(*Text("new"))->value, 4));

    // The int32 1 finds the real key 1 and takes its place.
    map.Add(*Real(1), *Text("one"));
    Held old;
    map.Set(*Held(ScriptValue::MakeInt32(1)), *Text("uno"), &*old);
    EXPECT_EQ(TextOf(*old), "one");
    const DsMapPair* pair = map.Find(*Real(1));
    EXPECT_EQ(pair->key.kindWord, ValueKind::Int32);
    EXPECT_EQ(TextOf(pair->value), "uno");
    map.Set(*Text("fresh"), *Real(8), &*old);
    EXPECT_TRUE(IsReal(*old, 8));
    EXPECT_EQ(map.Size(), 4);

    // "a" and 1 never meet.
    EXPECT_EQ(map.Find(*Text("1")), nullptr);
    EXPECT_FALSE(map.Delete(*Text("absent")));
    EXPECT_TRUE(map.Delete(*Text("k")));
    EXPECT_FALSE(map.Exists(*Text("k")));
    EXPECT_EQ(map.Size(), 3);
    CDS_Map empty;
    EXPECT_EQ(empty.FindFirst(), nullptr);
    EXPECT_EQ(empty.FindLast(), nullptr);
}

// String keys are told apart by their texts, whichever records hold them; a string without text
// equals no key, itself included, so each one added is a new entry that no look-up finds.
TEST_F(DsMapTest, StringKeysMatchByTextAndAStringWithoutTextMatchesNothing)
{
    CDS_Map map;
    const Held key = Text("shared");
    ASSERT_TRUE(map.Add(*key, *Real(1)));
    EXPECT_TRUE(IsReal(map.Find(*key)->value, 1));             // the same record
    EXPECT_TRUE(IsReal(map.Find(*Text("shared"))->value, 1));  // another record, the same text
    EXPECT_EQ(map.Find(*Text("share")), nullptr);
    EXPECT_EQ(map.Find(*Text("shared ")), nullptr);
    EXPECT_EQ(map.FindNext(*Text("shared")), nullptr);

    ScriptValue textless = ScriptValue::MakeUndefined();
    textless.str = new CountedString(static_cast<const char*>(nullptr));
    textless.kindWord = ValueKind::String;
    const Held noText(textless);
    textless.Release();
    EXPECT_TRUE(map.Add(*noText, *Real(2)));
    EXPECT_TRUE(map.Add(*noText, *Real(3)));
    EXPECT_EQ(map.Size(), 3);
    EXPECT_EQ(map.Find(*noText), nullptr);
    EXPECT_FALSE(map.Delete(*noText));
}

// Set's quick ways (the remembered entry, the first entry of the key's hash) take a key by its
// record: a record without text must still miss them, hashed before or not, so that each set adds
// an entry and no look-up finds one.
TEST_F(DsMapTest, AStringWithoutTextIsSetAsANewEntryEachTimeAndNeverFound)
{
    for (const bool hashedFirst : {false, true}) {
        SCOPED_TRACE(hashedFirst ? "hashed before the sets" : "not hashed before");
        CDS_Map map;
        ScriptValue textless = ScriptValue::MakeUndefined();
        textless.str = new CountedString(static_cast<const char*>(nullptr));
        textless.kindWord = ValueKind::String;
        const Held noText(textless);
        textless.Release();
        if (hashedFirst) {
            EXPECT_EQ(DS_HashValue(*noText), 0xFFFFFFFFu);
        }
        map.Set(*noText, *Real(1), nullptr);
        EXPECT_EQ(map.Find(*noText), nullptr);
        map.Set(*noText, *Real(2), nullptr);
        EXPECT_EQ(map.Find(*noText), nullptr);
        EXPECT_FALSE(map.Exists(*noText));
        EXPECT_EQ(map.Size(), 2);
    }
}

// A text's hash is kept with its record once looked up; a text that grows in place afterwards
// (its one holder appending to it) is hashed again: a look-up by the grown text finds its entry, and
// one by the old text does not find it under the old hash.
TEST_F(DsMapTest, ATextLookedUpThenGrownInPlaceIsHashedAgain)
{
    CDS_Map map;
    ASSERT_TRUE(map.Add(*Text("key1"), *Real(1)));
    ASSERT_TRUE(map.Add(*Text("key"), *Real(2)));
    const Held grown = Text("key");
    ASSERT_TRUE(IsReal(map.Find(*grown)->value, 2));
    EXPECT_EQ(DS_HashValue(*grown), DS_HashValue(*Text("key")));
    ASSERT_TRUE(CountedString_AppendInPlace(grown->str, "1", 1));
    EXPECT_EQ(DS_HashValue(*grown), DS_HashValue(*Text("key1")));
    const DsMapPair* found = map.Find(*grown);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(IsReal(found->value, 1));
    map.Set(*grown, *Real(3), nullptr);
    EXPECT_TRUE(IsReal(map.Find(*Text("key1"))->value, 3));
    EXPECT_TRUE(IsReal(map.Find(*Text("key"))->value, 2));
    EXPECT_EQ(map.Size(), 2);
}

TEST_F(DsMapTest, DeleteKeepsTheOrderOfTheOtherEntriesInTheBucket)
{
    CDS_Map map(16);
    FillWithKeys(map);
    EXPECT_TRUE(map.Delete(*Real(2.0)));
    const DsMapPair* pair = map.FindNext(*Text("delta"));
    EXPECT_TRUE(SameKey(pair->key, nullptr, 1.0));
    pair = map.FindPrevious(*Text("epsilon"));
    EXPECT_TRUE(SameKey(pair->key, nullptr, 1.000000001));
    EXPECT_EQ(map.Size(), 10);
}

TEST_F(DsMapTest, EventMapFromAListOfEntries)
{
    const DsMapEntry entries[] = {{"id", 3, nullptr}, {"result", 0, "ok"}, {"id", 9, nullptr}};
    const int32_t index = DsMap_CreateFromList(3, entries);
    CDS_Map* map = DsMap_Get(index);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Size(), 2);
    EXPECT_TRUE(IsReal(map->Find(*Text("id"))->value, 3));
    EXPECT_EQ(TextOf(map->Find(*Text("result"))->value), "ok");
    EXPECT_EQ(DsMap_Get(-1), nullptr);
    EXPECT_EQ(DsMap_Get(index + 1), nullptr);
    DsMap_Destroy(index);
    EXPECT_EQ(DsMap_Get(index), nullptr);
}

TEST_F(DsMapTest, ClearDestroysMarkedValuesAndAssignDoesNot)
{
    const int32_t mapIndex = DataStructures_Get().mapPool.Add(new CDS_Map());
    const int32_t nested = DataStructures_Get().listPool.Add(new CDS_List());
    DsMap_AddList(mapIndex, "child", nested);
    CDS_Map* map = DataStructures_Get().mapPool.Get(mapIndex);
    EXPECT_TRUE(DS_IsMarked(map->Find(*Text("child"))->value));

    CDS_Map other;
    other.Add(*Text("x"), *Real(1));
    map->Assign(&other);
    EXPECT_TRUE(DataStructures_Get().listPool.IsLive(nested));
    EXPECT_EQ(map->Size(), 1);

    DsMap_AddList(mapIndex, "child", nested);
    map->Delete(*Text("child"));
    EXPECT_TRUE(DataStructures_Get().listPool.IsLive(nested));

    DsMap_AddList(mapIndex, "child", nested);
    map->Clear();
    EXPECT_FALSE(DataStructures_Get().listPool.IsLive(nested));
    EXPECT_EQ(map->Size(), 0);
    EXPECT_FALSE(Reported());
}

// Clear walks for the structures marked values name only when a marked value has entered since the
// map was last emptied; each way in below must be noted, or the nested list would outlive the map.
TEST_F(DsMapTest, ClearDestroysANestedListWhicheverWayItsMarkedValueEntered)
{
    struct Way {
        const char* name;
        std::function<void(CDS_Map&, const ScriptValue&)> enter;   // the marked value into the map
    };
    const Held kept = Text("kept");
    const Way ways[] = {
        {"added by a text key", [](CDS_Map& map, const ScriptValue& marked) { map.Add(*Text("new"), marked); }},
        {"set by a new real key", [](CDS_Map& map, const ScriptValue& marked) { map.Set(*Real(9), marked, nullptr); }},
        {"set over a real by the text record kept as its key",
         [&](CDS_Map& map, const ScriptValue& marked) { map.Set(*kept, marked, nullptr); }},
        {"set over a real by another record of the text",
         [](CDS_Map& map, const ScriptValue& marked) { map.Set(*Text("kept"), marked, nullptr); }},
        {"set over a real by a whole-number key found before",
         [](CDS_Map& map, const ScriptValue& marked) {
             ASSERT_NE(map.Find(*Real(3)), nullptr);
             map.Set(*Real(3), marked, nullptr);
         }},
        {"set over a real with the old value wanted",
         [](CDS_Map& map, const ScriptValue& marked) {
             Held old;
             map.Set(*Real(3), marked, &*old);
         }},
        {"replacing a real", [](CDS_Map& map, const ScriptValue& marked) { map.Replace(*Real(3), marked); }},
        {"copied from another map",
         [](CDS_Map& map, const ScriptValue& marked) {
             CDS_Map source;
             source.Add(*Text("nested"), marked);
             map.Assign(&source);
             // Emptied without destroying what its marks name, which the map now owns.
             const CDS_Map empty;
             source.Assign(&empty);
         }},
        {"after the map was emptied by a read, added",
         [](CDS_Map& map, const ScriptValue& marked) {
             ASSERT_TRUE(map.ReadFromString("0:401C000000000000:4051800000000000", false));
             map.Add(*Text("new"), marked);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CDS_Map map;
        // Once cleared with a nested list, so that a note kept from before would not hide a miss.
        ScriptValue first = ScriptValue::MakeReal(DataStructures_Get().listPool.Add(new CDS_List()));
        first.kindWord = kDsListMark;
        map.Add(*Text("earlier"), first);
        map.Clear();
        ASSERT_FALSE(DataStructures_Get().listPool.IsLive(static_cast<int32_t>(first.real)));
        map.Set(*kept, *Real(1), nullptr);
        map.Set(*Real(3), *Real(2), nullptr);
        const int32_t nested = DataStructures_Get().listPool.Add(new CDS_List());
        ScriptValue marked = ScriptValue::MakeReal(nested);
        marked.kindWord = kDsListMark;
        way.enter(map, marked);
        ASSERT_TRUE(DataStructures_Get().listPool.IsLive(nested));
        map.Clear();
        EXPECT_FALSE(DataStructures_Get().listPool.IsLive(nested));
        EXPECT_EQ(map.Size(), 0);
    }
    EXPECT_FALSE(Reported());
}

TEST_F(DsMapTest, NativeAddsCheckTheirIndices)
{
    const int32_t index = DsMap_Create();
    DsMap_AddInt(index, "i", 4);
    DsMap_AddInt64(index, "l", INT64_C(1) << 40);
    DsMap_AddString(index, "s", "text");
    DsMap_AddReal(index, "i", 99);  // exists: unchanged
    EXPECT_TRUE(DsMap_InsertReal(index, "r", 0.5));
    EXPECT_FALSE(DsMap_InsertReal(index, "r", 1.5));
    EXPECT_TRUE(DsMap_InsertString(index, "t", "u"));
    CDS_Map* map = DsMap_Get(index);
    EXPECT_TRUE(IsReal(map->Find(*Text("i"))->value, 4));
    EXPECT_EQ(map->Find(*Text("l"))->value.i64, INT64_C(1) << 40);
    EXPECT_EQ(TextOf(map->Find(*Text("s"))->value), "text");
    EXPECT_EQ(TextOf(map->Find(*Text("t"))->value), "u");
    EXPECT_FALSE(Reported());

    EXPECT_FALSE(DsMap_InsertReal(index + 1, "r", 1));
    EXPECT_FALSE(Reported());  // the insert forms report nothing
    DsMap_AddReal(index + 1, "r", 1);
    EXPECT_TRUE(Reported());
    ForgetErrors();
    DsMap_AddList(index, "list", 7);
    EXPECT_TRUE(Reported("Invalid list index for value"));

    const int32_t list = DsList_Create();
    DsList_AddInt64(list, 5);
    DsList_AddMap(list, index);
    EXPECT_TRUE(DS_IsMarked(*DataStructures_Get().listPool.Get(list)->GetItem(1)));
    DsList_Clear(list);
    EXPECT_EQ(DsMap_Get(index), nullptr);
}

TEST_F(DsMapTest, SmallBucketCountsAndCountsBelowOne)
{
    EXPECT_EQ(CDS_Map(0).BucketCount(), kDsMapDefaultBuckets);
    EXPECT_EQ(CDS_Map(-3).BucketCount(), kDsMapDefaultBuckets);
    CDS_Map one(1);
    FillWithKeys(one);
    // One bucket: the walk is the insertion order.
    const DsMapPair* pair = one.FindFirst();
    EXPECT_TRUE(SameKey(pair->key, "alpha", 0));
    EXPECT_TRUE(SameKey(one.FindLast()->key, nullptr, 1.000000001));
}

// Walks in both directions over bucket counts that do and do not fill whole 64-bit words, with
// buckets emptied by deletions and filled again: the order is the buckets ascending and insertion
// order within each, as worked out here from DS_HashValue.
TEST_F(DsMapTest, WalksSkipEmptiedBucketsAtEveryBucketCount)
{
    for (int32_t buckets : {1, 3, 63, 64, 65, 100, 4096}) {
        CDS_Map map(buckets);
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(map.Add(*Real(i), *Real(0)));
        for (int i = 0; i < 300; i += 3) ASSERT_TRUE(map.Delete(*Real(i)));
        for (int i = 0; i < 300; i += 21) ASSERT_TRUE(map.Add(*Real(i), *Real(0)));
        std::vector<double> live;
        for (int i = 0; i < 300; ++i) {
            if (i % 3 != 0) live.push_back(i);
        }
        for (int i = 0; i < 300; i += 21) live.push_back(i);
        const uint32_t mask = static_cast<uint32_t>(buckets - 1);
        std::stable_sort(live.begin(), live.end(), [&](double a, double b) {
            return (DS_HashValue(*Real(a)) & mask) < (DS_HashValue(*Real(b)) & mask);
        });

        std::vector<double> forward, backward;
        for (const DsMapPair* pair = map.FindFirst(); pair != nullptr && forward.size() <= live.size();
             pair = map.FindNext(pair->key))
            forward.push_back(pair->key.real);
        for (const DsMapPair* pair = map.FindLast(); pair != nullptr && backward.size() <= live.size();
             pair = map.FindPrevious(pair->key))
            backward.insert(backward.begin(), pair->key.real);
        EXPECT_EQ(forward, live) << buckets;
        EXPECT_EQ(backward, live) << buckets;

        // Emptied completely, then one entry again: the walk finds only that one.
        map.Clear();
        EXPECT_EQ(map.FindFirst(), nullptr) << buckets;
        EXPECT_EQ(map.FindLast(), nullptr) << buckets;
        ASSERT_TRUE(map.Add(*Real(299), *Real(1)));
        ASSERT_NE(map.FindFirst(), nullptr);
        EXPECT_EQ(map.FindFirst(), map.FindLast()) << buckets;
        EXPECT_EQ(map.FindNext(*Real(299)), nullptr) << buckets;
        ASSERT_TRUE(map.Delete(*Real(299)));
        EXPECT_EQ(map.FindFirst(), nullptr) << buckets;
    }
}

}  // namespace
