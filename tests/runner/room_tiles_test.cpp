/*
 * Exercises the tile list of a CGameRoom held directly by the fixture, with no container loaded
 * and no room made current. Tiles are built by a small helper, added through AddTile, then looked
 * up, moved, hidden, sorted or deleted by id, by index or by depth. Expected ids follow from the
 * shared last-tile-id counter, which the fixture sets before each test, so the order of the
 * AddTile calls decides which id a tile carries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "container_bytes_test_support.h"
#include "runner/load/game_header.h"
#include "runner/rooms/room.h"
#include "runner/load/load_state.h"

namespace {

RoomTile Tile(float x, float y, int32_t width, int32_t height, float depth, float xscale = 1.0f)
{
    RoomTile tile;
    tile.x = x;
    tile.y = y;
    tile.width = width;
    tile.height = height;
    tile.depth = depth;
    tile.xscale = xscale;
    return tile;
}

class RoomTiles : public ::testing::Test {
protected:
    // AddTile numbers tiles from this counter, so the first tile of each test gets 10000001, the
    // second 10000002, whatever earlier tests added.
    void SetUp() override { LoadState_Get().header.lastTileId = 10000000; }

    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const RoomTile& tile : room.tiles)
            ids.push_back(tile.id);
        return ids;
    }
    std::vector<float> Depths() const
    {
        std::vector<float> depths;
        for (const RoomTile& tile : room.tiles)
            depths.push_back(tile.depth);
        return depths;
    }

    container_test::HeaderScope header;
    CGameRoom room;
};

TEST_F(RoomTiles, AddedTilesTakeNewIdsAndAreFoundById)
{
    RoomTile tile = Tile(0, 0, 16, 16, 0);
    tile.id = 5;   // replaced
    EXPECT_EQ(room.AddTile(tile), 0);
    EXPECT_EQ(room.AddTile(tile), 1);
    EXPECT_EQ(room.AddTile(tile), 2);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{10000001, 10000002, 10000003}));
    // The cache holds the index of the tile last added or found: 2 after the third add, then 1 and
    // 0 as the lookups below hit.
    EXPECT_EQ(room.tileCache, 2);
    EXPECT_EQ(room.FindTile(10000002), 1);
    EXPECT_EQ(room.tileCache, 1);
    EXPECT_EQ(room.FindTile(10000001), 0);
    EXPECT_EQ(room.FindTile(5), -1);
    // The failed search for id 5 left the cache at the last hit, index 0.
    EXPECT_EQ(room.tileCache, 0);
}

TEST_F(RoomTiles, DeletingMovesTheLaterTilesDownAndIgnoresIndicesOutOfRange)
{
    for (int i = 0; i < 5; ++i)
        room.AddTile(Tile(0, 0, 16, 16, 0));
    // With five tiles the last valid index is 4, so 5 is the first one out of range.
    room.DeleteTile(5);
    room.DeleteTile(-1);
    EXPECT_EQ(room.tiles.size(), 5u);
    room.DeleteTile(1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{10000001, 10000003, 10000004, 10000005}));
    // The cache pointed past the new end: the lookup still finds the tile by its id.
    EXPECT_EQ(room.FindTile(10000005), 3);
    EXPECT_EQ(room.FindTile(10000002), -1);
}

TEST_F(RoomTiles, ALayerIsEveryTileOfOneDepthComparedAsFloats)
{
    room.AddTile(Tile(0, 0, 16, 16, 0.1f));
    room.AddTile(Tile(0, 0, 16, 16, 7.0f));
    room.AddTile(Tile(10, 20, 16, 16, 0.1f));
    const float layer = static_cast<float>(0.1);   // the script's real 0.1 becomes the nearest float

    room.HideTileLayer(layer);
    EXPECT_EQ(room.tiles[0].visible, 0);
    EXPECT_EQ(room.tiles[1].visible, 1);
    EXPECT_EQ(room.tiles[2].visible, 0);
    room.ShowTileLayer(layer);
    EXPECT_EQ(room.tiles[2].visible, 1);

    // The offsets are added to each matching tile: 10 + 3 = 13 and 20 - 4 = 16.
    room.ShiftTileLayer(layer, 3.0f, -4.0f);
    EXPECT_EQ(room.tiles[2].x, 13.0f);
    EXPECT_EQ(room.tiles[2].y, 16.0f);
    EXPECT_EQ(room.tiles[1].x, 0.0f);

    room.SetTileLayerDepth(layer, 1000000.5f);
    EXPECT_EQ(Depths(), (std::vector<float>{1000000.5f, 7.0f, 1000000.5f}));

    room.DeleteTileLayer(1000000.5f);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{10000002}));
    room.DeleteTileLayer(7.0f);
    // Removing the last tile also gives the storage back, and the next add reserves room for ten
    // tiles at once.
    EXPECT_TRUE(room.tiles.empty());
    EXPECT_EQ(room.tiles.capacity(), 0u);
    room.AddTile(Tile(0, 0, 16, 16, 0));
    EXPECT_EQ(room.tiles.capacity(), 10u);
}

TEST_F(RoomTiles, ATileContainsItsLeftAndTopEdgesButNotItsRightAndBottom)
{
    room.AddTile(Tile(0, 0, 16, 16, 0));
    struct Case {
        double x, y;
        int32_t found;
    };
    for (const Case& c : {Case{0.0, 0.0, 0}, Case{15.9, 15.9, 0}, Case{16.0, 5.0, -1}, Case{5.0, 16.0, -1},
                          Case{-0.1, 5.0, -1}}) {
        EXPECT_EQ(room.FindTileAtPoint(0.0f, c.x, c.y), c.found) << c.x << ", " << c.y;
    }
    // Scales stretch the tile.
    room.AddTile(Tile(100, 0, 16, 16, 5.0f, 2.0f));
    // The width counts after scaling: 100 + 16 * 2 = 132 is the first x outside.
    EXPECT_EQ(room.FindTileAtPoint(5.0f, 131.0, 3.0), 1);
    EXPECT_EQ(room.FindTileAtPoint(5.0f, 132.0, 3.0), -1);
}

TEST_F(RoomTiles, FindingAtAPointTakesTheNearestCentreAndTheLowestIndexOnATie)
{
    room.AddTile(Tile(0, 0, 32, 32, 1.0f));     // centre (16, 16)
    room.AddTile(Tile(8, 8, 16, 16, 1.0f));     // centre (16, 16): a tie with the first
    room.AddTile(Tile(10, 10, 8, 8, 1.0f));     // centre (14, 14)
    room.AddTile(Tile(13, 13, 2, 2, 2.0f));     // another depth
    EXPECT_EQ(room.FindTileAtPoint(1.0f, 16.0, 16.0), 0);
    // All three tiles of depth 1 contain (14, 14), but the third is centred exactly there while
    // the others are centred at (16, 16).
    EXPECT_EQ(room.FindTileAtPoint(1.0f, 14.0, 14.0), 2);
    EXPECT_EQ(room.FindTileAtPoint(2.0f, 14.0, 14.0), 3);
    EXPECT_EQ(room.FindTileAtPoint(3.0f, 14.0, 14.0), -1);

    room.DeleteTileLayerAt(1.0f, 9.0, 9.0);   // the first two contain (9, 9), the third does not
    EXPECT_EQ(Ids(), (std::vector<int32_t>{10000003, 10000004}));
}

TEST_F(RoomTiles, SortingPutsTheDeepestFirstAndKeepsTheOrderOfEqualDepths)
{
    for (float depth : {5.0f, 10.0f, 5.0f, -1.0f, 10.0f})
        room.AddTile(Tile(0, 0, 1, 1, depth));
    room.SortTiles();
    EXPECT_EQ(Depths(), (std::vector<float>{10.0f, 10.0f, 5.0f, 5.0f, -1.0f}));
    // Ids show what depths alone cannot: the two tiles of depth 10 stay in the order they were
    // added, and sorting again changes nothing.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{10000002, 10000005, 10000001, 10000003, 10000004}));
    room.SortTiles();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{10000002, 10000005, 10000001, 10000003, 10000004}));
}

}  // namespace
