// The maps asynchronous results travel in: the data structures' service makes real maps, and with
// nothing installed a request for a map fails loudly in test builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ds_list_map_support.h"
#include "io/async_request.h"
#include "library/ds_async_maps.h"
#include "library/ds_native.h"

namespace {

class DsAsyncMapsTest : public DsListMapTest {
protected:
    void SetUp() override
    {
        DsListMapTest::SetUp();
        AsyncMaps.Install(&DataStructures_AsyncMaps());
    }
    void TearDown() override
    {
        AsyncMaps.Install(nullptr);
        DsListMapTest::TearDown();
    }
};

TEST_F(DsAsyncMapsTest, ResultMapsAreDataStructureMapsScriptsCanRead)
{
    AsyncMapService& maps = AsyncMaps();
    Call("ds_map_create", {});   // index 0 is taken: the result map gets the next free one
    const int32_t map = maps.Create();
    ASSERT_EQ(map, 1);
    maps.AddReal(map, "id", 7);
    maps.AddText(map, "status", "done");
    maps.AddReal(map, "id", 8);   // a key that exists keeps its first value
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {Real(map), Text("id")}), 7));
    EXPECT_EQ(TextOf(*Call("ds_map_find_value", {Real(map), Text("status")})), "done");
    EXPECT_TRUE(IsReal(*Call("ds_map_size", {Real(map)}), 2));
    maps.Destroy(map);
    EXPECT_EQ(DsMap_Get(map), nullptr);
    EXPECT_FALSE(Reported());
}

// Header maps are read back as text pairs in walk order; a map that holds anything but text, or no
// map at all, cannot serve. Clear empties a live map and keeps its index.
TEST_F(DsAsyncMapsTest, TextEntriesAndClearServeLiveMapsOnly)
{
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    maps.AddText(map, "Accept", "text/plain");
    maps.AddText(map, "X-Name", "value");
    std::vector<std::pair<std::string, std::string>> entries;
    ASSERT_TRUE(maps.TextEntries(map, entries));
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"Accept", "text/plain"}, {"X-Name", "value"}}));
    maps.AddReal(map, "Count", 3);
    EXPECT_FALSE(maps.TextEntries(map, entries));

    EXPECT_TRUE(maps.Clear(map));
    EXPECT_TRUE(IsReal(*Call("ds_map_size", {Real(map)}), 0));
    EXPECT_TRUE(maps.TextEntries(map, entries));
    EXPECT_TRUE(entries.empty());
    maps.Destroy(map);
    EXPECT_FALSE(maps.Clear(map));
    EXPECT_FALSE(maps.TextEntries(map, entries));
    EXPECT_FALSE(Reported());
}

TEST_F(DsAsyncMapsTest, InsertsAddOnlyNewKeysOfLiveMaps)
{
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    EXPECT_TRUE(maps.InsertReal(map, "id", 7));
    EXPECT_FALSE(maps.InsertReal(map, "id", 8));
    EXPECT_TRUE(maps.InsertText(map, "status", "done"));
    EXPECT_FALSE(maps.InsertText(map, "status", "again"));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {Real(map), Text("id")}), 7));
    EXPECT_EQ(TextOf(*Call("ds_map_find_value", {Real(map), Text("status")})), "done");
    maps.Destroy(map);
    EXPECT_FALSE(maps.InsertReal(map, "id", 1));
    EXPECT_FALSE(maps.InsertText(-1, "id", "x"));
    EXPECT_FALSE(Reported());
}

#if defined(GS_SANITIZE)
TEST(AsyncMapsDeathTest, WithNothingInstalledAMapRequestFailsLoudly)
{
    AsyncMaps.Install(nullptr);
    EXPECT_DEATH(AsyncMaps().Create(), "service not wired: AsyncMaps::Create");
    EXPECT_DEATH(AsyncMaps().Destroy(0), "service not wired: AsyncMaps::Destroy");
}
#endif

}  // namespace
