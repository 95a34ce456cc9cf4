// What a map costs: an empty map holds no bucket table, the table's pages come as keys arrive, and
// JSON of many empty objects costs what its maps hold. Measured through AddressSanitizer's count
// of the bytes allocated (without it these checks are skipped).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ds_list_map_support.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/json_text.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

class DsMapMemoryTest : public DsListMapTest {
protected:
    void SetUp() override
    {
#if !defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "needs AddressSanitizer's allocation count";
#endif
        DsListMapTest::SetUp();
    }
    static size_t Allocated()
    {
#if defined(__SANITIZE_ADDRESS__)
        return __sanitizer_get_current_allocated_bytes();
#else
        return 0;
#endif
    }
};

TEST_F(DsMapMemoryTest, AnEmptyMapCostsAFewHundredBytesAndItsTableGrowsWithItsKeys)
{
    constexpr int kMaps = 2000;
    std::vector<CDS_Map*> maps;
    maps.reserve(kMaps);
    const size_t before = Allocated();
    for (int i = 0; i < kMaps; ++i) maps.push_back(new CDS_Map());
    const size_t empty = (Allocated() - before) / kMaps;
    EXPECT_LE(empty, 300u);
    // A key each: one page of buckets, the page table and the occupancy bits, the index, the node.
    for (int i = 0; i < kMaps; ++i) maps[size_t(i)]->Add(ScriptValue::MakeReal(i), ScriptValue::MakeReal(1));
    const size_t oneKey = (Allocated() - before) / kMaps;
    EXPECT_LE(oneKey, 4096u);
    // 64 keys of one map still find their entries; the walk holds them all.
    CDS_Map& big = *maps[0];
    for (int k = 1; k < 64; ++k) big.Add(ScriptValue::MakeReal(k * 7919), ScriptValue::MakeReal(k));
    EXPECT_EQ(big.Size(), 64);
    int walked = 0;
    for (const DsMapPair* pair = big.FindFirst(); pair != nullptr; pair = big.FindNext(pair->key)) ++walked;
    EXPECT_EQ(walked, 64);
    EXPECT_EQ(big.Find(ScriptValue::MakeReal(63 * 7919))->value.real, 63);
    for (CDS_Map* map : maps) delete map;
}

// A list of empty objects: each a map that holds nothing (at 64 KB a map, 20,000 of them were 1.3 GB).
TEST_F(DsMapMemoryTest, JsonOfManyEmptyObjectsCostsWhatItsMapsHold)
{
    constexpr int kObjects = 20000;
    std::string text = "{ \"l\": [";
    for (int i = 0; i < kObjects; ++i) text += i == 0 ? "{}" : ",{}";
    text += "] }";
    const size_t before = Allocated();
    const int32_t map = DsMap_FromJSONText(text.c_str(), -1);
    ASSERT_GE(map, 0);
    EXPECT_LE((Allocated() - before) / kObjects, 400u);
    const DsMapPair* member = DataStructures_Get().mapPool.Get(map)->Find(*Text("l"));
    ASSERT_NE(member, nullptr);
    const CDS_List* list = DataStructures_Get().listPool.Get(int32_t(member->value.real));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLength(), kObjects);
    DataStructures_Get().mapPool.Destroy(map);
}

}  // namespace
