#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>

#include "core/memory_manager.h"
#include "core/slot_map.h"
#include "core/value.h"

namespace {

// Distinct fake cells: the map only stores the pointers.
ScriptValue g_cells[4096];

ScriptValue* CellFor(int32_t key) { return &g_cells[key % 4096]; }

int32_t DistanceOf(const SlotMap& map, int32_t position)
{
    const int32_t mask = map.Capacity() - 1;
    return (map.Capacity() + position - (map.EntryAt(position).hash & mask)) & mask;
}

}  // namespace

TEST(SlotMapTest, HashIsKeyPlusOneWithinThirtyOneBits)
{
    const struct {
        int32_t key;
        int32_t hash;
    } cases[] = {{0, 1}, {5, 6}, {1623, 1624}, {0x7FFFFFFE, 0x7FFFFFFF}, {-1, 0}, {0x7FFFFFFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SlotMap_HashKey(c.key), c.hash) << c.key;
}

TEST(SlotMapTest, GrowThresholdIsFourFifthsOfTheCapacityTruncated)
{
    const struct {
        int32_t capacity;
        int32_t threshold;
    } cases[] = {{8, 6}, {16, 12}, {32, 25}, {64, 51}, {1024, 819}};
    for (const auto& c : cases) {
        SlotMap map(c.capacity);
        EXPECT_EQ(map.GrowThreshold(), c.threshold) << c.capacity;
        EXPECT_EQ(map.Count(), 0);
    }
}

TEST(SlotMapTest, MapOfEightTakesSevenEntriesAndGrowsOnTheEighth)
{
    SlotMap map(kSlotMapInitialCapacity);
    for (int32_t key = 0; key < 7; ++key)
        map.Insert(key * 3, CellFor(key));
    EXPECT_EQ(map.Capacity(), 8);
    EXPECT_EQ(map.Count(), 7);

    map.Insert(100, CellFor(100));
    EXPECT_EQ(map.Capacity(), 16);
    EXPECT_EQ(map.GrowThreshold(), 12);
    EXPECT_EQ(map.Count(), 8);
    for (int32_t key = 0; key < 7; ++key) {
        const int32_t at = map.Find(key * 3);
        ASSERT_GE(at, 0) << key;
        EXPECT_EQ(map.ValueAt(at), CellFor(key));
    }
    EXPECT_EQ(map.ValueAt(map.Find(100)), CellFor(100));
}

TEST(SlotMapTest, RicherEntryTakesThePlaceOfACloserResident)
{
    // Capacity 8: keys 0, 8 and 16 share home 1; key 1 has home 2.
    SlotMap map(8);
    map.Insert(0, CellFor(0));
    map.Insert(8, CellFor(8));
    map.Insert(1, CellFor(1));
    EXPECT_EQ(map.EntryAt(1).key, 0);
    EXPECT_EQ(map.EntryAt(2).key, 8);
    EXPECT_EQ(map.EntryAt(3).key, 1);

    // Key 16 reaches position 3 at distance 2, where key 1 sits at distance 1: 16 takes the place
    // and key 1 moves on to 4.
    map.Insert(16, CellFor(16));
    EXPECT_EQ(map.EntryAt(3).key, 16);
    EXPECT_EQ(map.EntryAt(4).key, 1);
    EXPECT_EQ(map.EntryAt(4).value, CellFor(1));
    for (int32_t key : {0, 8, 1, 16})
        EXPECT_EQ(map.ValueAt(map.Find(key)), CellFor(key)) << key;
    // A missing key of the same home stops at the first resident closer to its home than the probe.
    EXPECT_EQ(map.Find(24), -1);
    EXPECT_EQ(map.Find(2), -1);
}

TEST(SlotMapTest, InsertOfAnExistingKeyReplacesItsValueAndKeepsTheCount)
{
    SlotMap map(8);
    map.Insert(4, CellFor(4));
    map.Insert(12, CellFor(12));
    map.Insert(4, CellFor(99));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.ValueAt(map.Find(4)), CellFor(99));
    int32_t key = -5;
    EXPECT_EQ(map.GetEntryAt(2, key), nullptr);
    EXPECT_EQ(key, -5);
}

TEST(SlotMapTest, AgreesWithAReferenceMapAndKeepsTheRobinHoodOrder)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> keys(0, 20000);
    std::map<int32_t, ScriptValue*> reference;
    SlotMap map(kSlotMapInitialCapacity);
    for (int i = 0; i < 3000; ++i) {
        const int32_t key = keys(random);
        ScriptValue* value = &g_cells[i % 4096];
        map.Insert(key, value);
        reference[key] = value;
    }
    ASSERT_EQ(map.Count(), static_cast<int32_t>(reference.size()));
    EXPECT_LE(map.Count(), map.GrowThreshold() + 1);
    for (const auto& [key, value] : reference) {
        const int32_t at = map.Find(key);
        ASSERT_GE(at, 0) << key;
        EXPECT_EQ(map.ValueAt(at), value);
    }
    for (int32_t key = 20001; key < 20400; ++key)
        EXPECT_EQ(map.Find(key), -1);

    // Every displaced entry follows a live entry that is at least as far from its own home, less one.
    for (int32_t p = 0; p < map.Capacity(); ++p) {
        if (map.EntryAt(p).hash == 0)
            continue;
        const int32_t distance = DistanceOf(map, p);
        if (distance == 0)
            continue;
        const int32_t before = (p + map.Capacity() - 1) & (map.Capacity() - 1);
        ASSERT_NE(map.EntryAt(before).hash, 0) << p;
        EXPECT_GE(DistanceOf(map, before), distance - 1) << p;
    }
}

TEST(SlotMapTest, WalksVisitEveryLiveEntryInTableOrder)
{
    SlotMap map(8);
    const std::set<int32_t> inserted = {3, 11, 40, 7, 0, 1000};
    for (int32_t key : inserted)
        map.Insert(key, CellFor(key));

    std::set<int32_t> seen;
    int32_t cursor = -1;
    int32_t key = 0;
    int32_t n = 0;
    int32_t lastCursor = -1;
    while (ScriptValue* value = map.NextEntry(cursor, key)) {
        EXPECT_GT(cursor, lastCursor);
        lastCursor = cursor;
        EXPECT_EQ(value, CellFor(key));
        int32_t keyAt = -1;
        EXPECT_EQ(map.GetEntryAt(n++, keyAt), value);
        EXPECT_EQ(keyAt, key);
        seen.insert(key);
    }
    EXPECT_EQ(seen, inserted);
    EXPECT_EQ(map.NextEntry(cursor, key), nullptr);

    int32_t untouched = 77;
    EXPECT_EQ(map.GetEntryAt(-1, untouched), nullptr);
    EXPECT_EQ(map.GetEntryAt(map.Count(), untouched), nullptr);
    EXPECT_EQ(untouched, 77);
}

// The first try of a lookup (home entry or remembered key) never answers a wrong cell: at every
// step of inserts, replacements and lookups in many orders it answers the reference map's cell or
// null, and once a key was found away from home it answers that key without a walk.
TEST(SlotMapTest, FirstTryAnswersTheReferenceCellOrNothingThroughInsertsReplacementsAndGrowth)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 random(seed);
        // Narrow key ranges crowd the table (most keys away from home), wide ones spread it.
        std::uniform_int_distribution<int32_t> keys(0, seed % 2 == 0 ? 40 : 1623);
        std::uniform_int_distribution<int32_t> op(0, 9);
        std::map<int32_t, ScriptValue*> reference;
        SlotMap map(kSlotMapInitialCapacity);
        for (int step = 0; step < 4000; ++step) {
            const int32_t key = keys(random);
            const int what = op(random);
            if (what < 3) {
                ScriptValue* value = &g_cells[(step * 7 + key) % 4096];
                map.Insert(key, value);
                reference[key] = value;
            } else {
                const auto known = reference.find(key);
                ScriptValue* const expected = known == reference.end() ? nullptr : known->second;
                EXPECT_EQ(map.FindAndRemember(key), expected) << seed << " " << step << " " << key;
                const int32_t at = map.Find(key);
                EXPECT_EQ(at < 0 ? nullptr : map.ValueAt(at), expected);
                if (expected != nullptr) {
                    EXPECT_EQ(map.ValueAtHomeOrRemembered(static_cast<uint32_t>(key)), expected) << seed << " " << step;
                }
            }
            for (int32_t probe = 0; probe < 48; ++probe) {
                ScriptValue* const first = map.ValueAtHomeOrRemembered(static_cast<uint32_t>(probe));
                if (first == nullptr)
                    continue;
                const auto known = reference.find(probe);
                ASSERT_NE(known, reference.end()) << seed << " " << step << " " << probe;
                ASSERT_EQ(first, known->second) << seed << " " << step << " " << probe;
            }
        }
        ASSERT_EQ(map.Count(), static_cast<int32_t>(reference.size()));
    }
}

TEST(SlotMapTest, FirstTryOfAKeyNoEntryCanHoldIsNothing)
{
    SlotMap map(kSlotMapInitialCapacity);
    for (int32_t key = 0; key < 6; ++key)
        map.Insert(key, CellFor(key));
    for (const uint32_t key : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFF8u})
        EXPECT_EQ(map.ValueAtHomeOrRemembered(key), nullptr) << key;
    // A key whose low bits and home are another's.
    EXPECT_EQ(map.ValueAtHomeOrRemembered(8u), nullptr);
}

// A map keeps the entries of its first table in itself and takes a block for a grown table: while
// it lives it holds one block (two once grown), every key answers its cell through every lookup
// and walk, and ending it gives back every block it took, whether it grew or not.
TEST(SlotMapTest, AMapHoldsItsFirstTableItselfAndGivesBackEveryBlockItTook)
{
    const struct {
        int32_t keys;
        int32_t keyStride;
        int32_t capacity;
    } cases[] = {{0, 1, 8}, {1, 1, 8}, {3, 1, 8}, {3, 9, 8}, {6, 1, 8}, {7, 13, 8},
                 {8, 1, 16}, {13, 5, 16}, {20, 5, 32}, {40, 3, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys " << c.keyStride << " apart");
        const MemoryStats before = MemoryManager::Stats();
        SlotMap* map = new SlotMap(kSlotMapInitialCapacity);
        for (int32_t i = 0; i < c.keys; ++i) map->Insert(i * c.keyStride, CellFor(i));
        ASSERT_EQ(map->Capacity(), c.capacity);
        EXPECT_EQ(map->EntriesInside(), c.capacity == kSlotMapInitialCapacity);
        const int32_t blocks = c.capacity == kSlotMapInitialCapacity ? 1 : 2;
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks + uint64_t(blocks));
        std::set<int32_t> walked;
        int32_t cursor = -1;
        int32_t key = 0;
        while (ScriptValue* value = map->NextEntry(cursor, key)) {
            EXPECT_EQ(value, CellFor(key / c.keyStride)) << key;
            walked.insert(key);
        }
        EXPECT_EQ(walked.size(), size_t(c.keys));
        for (int32_t i = 0; i < c.keys; ++i) {
            EXPECT_EQ(map->FindAndRemember(i * c.keyStride), CellFor(i)) << i;
            EXPECT_EQ(map->ValueAtHomeOrRemembered(uint32_t(i * c.keyStride)), CellFor(i)) << i;
        }
        delete map;
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
    }
}
