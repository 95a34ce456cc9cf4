// Room layers: the id map, the pools, depth order, dynamic layers and merging, element ids and
// lookups, and instances placed, moved and removed.
#include <gtest/gtest.h>

#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/room.h"

namespace {

// A room of its own with the layer model on; the model is off again afterwards.
class LayerModelTest : public ::testing::Test {
protected:
    // With the flag off, Layer_PlaceInstance places nothing, so most of these tests need it on
    // from the start.
    void SetUp() override { LoadState_Get().layerModelActive = true; }
    void TearDown() override
    {
        // Each instance leaves its layer and the id map before it is deleted, so neither keeps a
        // pointer to freed memory. This also runs for instances that are on no layer. The layers
        // go afterwards.
        for (CInstance* instance : instances) {
            Layer_DetachInstance(&room, instance);
            InstanceIdMap.Remove(instance);
            Instance_Delete(instance);
        }
        Layer_DestroyAll(&room);
        LayerModel_ResetState();
        LoadState_Get().layerModelActive = false;
    }

    // The fixture owns what this returns and deletes it in TearDown. The instance is entered in
    // the id map but in no list of the room; a test that adds it to one must take it out again
    // before it ends.
    CInstance* MakeInstance(int32_t id, float depth)
    {
        CInstance* instance = Instance_Create(0.0f, 0.0f, id, 0, false);
        instance->depth = depth;
        InstanceIdMap.Insert(id, instance);
        instances.push_back(instance);
        return instance;
    }
    // Depths in list order, so a test can check the sorting without knowing layer ids.
    std::vector<int32_t> Depths()
    {
        std::vector<int32_t> depths;
        for (CRoomLayer* layer = room.layers.first; layer != nullptr; layer = layer->next) depths.push_back(layer->depth);
        return depths;
    }
    std::vector<CRoomLayer*> Order()
    {
        std::vector<CRoomLayer*> order;
        for (CRoomLayer* layer = room.layers.first; layer != nullptr; layer = layer->next) order.push_back(layer);
        return order;
    }

    CGameRoom room;
    std::vector<CInstance*> instances;
};

TEST(LayerIdMap, GrowsOnTheHundredAndFourthInsertAndKeepsEveryKeyThroughRemovals)
{
    // The map stores pointers to the caller's values, so the vector is given its full size up
    // front and must not be resized while the map is in use.
    IdMap<int> map(128);
    std::vector<int> values(400);
    // Keys 0, 128, 256 up to 13056 are multiples of the capacity. The 103 entries are the most
    // that 128 slots take before growing.
    for (int i = 0; i < 103; ++i) map.Insert(i * 128, &values[size_t(i)]);   // all collide in one run
    EXPECT_EQ(map.Capacity(), 128);
    map.Insert(103 * 128, &values[103]);
    EXPECT_EQ(map.Capacity(), 256);
    // Growing has to place every entry anew for the larger capacity; a key left at its old place
    // could no longer be found.
    for (int i = 0; i < 104; ++i) EXPECT_EQ(map.Get(i * 128), &values[size_t(i)]) << i;
    // Removing keys from the middle of the collided run leaves the rest findable.
    for (int i = 10; i < 60; i += 3) map.Remove(i * 128);
    // The loop above removed i = 10, 13 and so on up to 58, 17 keys, and 87 must remain. A lookup
    // that stopped at a gap left by a removal would miss the keys that had been pushed past it.
    for (int i = 0; i < 104; ++i) {
        const bool removed = i >= 10 && i < 60 && (i - 10) % 3 == 0;
        EXPECT_EQ(map.Get(i * 128), removed ? nullptr : &values[size_t(i)]) << i;
    }
    // Replacing a key counts it once.
    const int32_t count = map.Count();
    // Key 0 is still in the map, since removals began at i = 10. The new pointer replaces the old
    // one and the count stays the same.
    map.Insert(0, &values[300]);
    EXPECT_EQ(map.Count(), count);
    EXPECT_EQ(map.Get(0), &values[300]);
    EXPECT_EQ(map.Get(-1), nullptr);
}

TEST(LayerIdMap, AnEmptyMapFindsAndRemovesNothingAndTakesKeysAgain)
{
    std::vector<int> values(300);
    IdMap<int> map(128);
    // Stores keys 0, 7, 14 and so on; fill(3) puts in exactly the first three keys that
    // expectEmpty asks for.
    const auto fill = [&](int count) {
        for (int i = 0; i < count; ++i) map.Insert(i * 7, &values[size_t(i)]);
    };
    // Asks for keys that were stored earlier (0, 7, 14) and for some that never are (127 and -5).
    // Each is also removed while absent, and the count is read again afterwards because such a
    // removal must not push it below zero.
    const auto expectEmpty = [&](const char* when, int32_t capacity) {
        EXPECT_EQ(map.Count(), 0) << when;
        EXPECT_EQ(map.Capacity(), capacity) << when;
        for (int key : {0, 7, 14, 127, -5}) {
            EXPECT_EQ(map.Get(key), nullptr) << when << " " << key;
            EXPECT_EQ(map.Find(key), -1) << when << " " << key;
            map.Remove(key);
        }
        EXPECT_EQ(map.Count(), 0) << when;
    };
    expectEmpty("fresh", 128);
    fill(3);
    map.Clear();
    expectEmpty("cleared", 128);
    fill(150);   // grows past 128 entries
    for (int i = 0; i < 150; ++i) map.Remove(i * 7);
    // Neither removing every key nor clearing shrinks the map: once grown, it stays at 256.
    expectEmpty("every key removed", 256);
    fill(150);
    map.Clear();
    expectEmpty("cleared after growing", 256);
    // Emptying must leave the slots usable, so a larger fill than before has to be found in full.
    fill(200);
    EXPECT_EQ(map.Count(), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(map.Get(i * 7), &values[size_t(i)]) << i;
}

TEST(LayerPoolsTest, GrowsByTheGrowthCountThenDoublesAndHandsBackFreshRecords)
{
    LayerPool<CLayerSpriteElement> pool(4);
    std::vector<CLayerSpriteElement*> taken;
    pool.Prime();
    for (int i = 0; i < 5; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.Made(), 8);   // 4 first, 4 more on the fifth take
    // Nine records are now out. The ninth take finds the eight used up, and the pool doubles from
    // 8 to 16.
    for (int i = 0; i < 4; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.Made(), 16);  // then 8
    // The record is dirtied before it goes back, so that leftovers would show in the checks below.
    taken[0]->drawn.x = 99.0f;
    taken[0]->id = 5;
    taken[0]->name.Set("tree", 0);
    pool.GiveBack(taken[0]);
    CLayerSpriteElement* again = pool.Take();
    // Seven other records are free at this point, yet the one given back last is handed out first.
    EXPECT_EQ(again, taken[0]);
    EXPECT_EQ(again->drawn.x, 0.0f);
    EXPECT_EQ(again->id, -1);
    EXPECT_TRUE(again->name.empty());
    // Blend and image speed were never changed here, but their defaults are not zero, so a reset
    // that merely cleared the memory would fail.
    EXPECT_EQ(again->drawn.blend, 0xFFFFFFFFu);
    EXPECT_EQ(again->imageSpeed, 1.0f);
}

TEST(LayerPoolsTest, RecordsComeFromTheMemoryManagerInOneBlockPerFill)
{
    // The counters cover the whole process, so the checks compare with this reading and not with
    // fixed numbers.
    const MemoryStats before = MemoryManager::Stats();
    {
        LayerPool<CRoomLayer> pool(4);
        pool.Prime();
        const MemoryStats primed = MemoryManager::Stats();
        EXPECT_EQ(primed.heapBlocks, before.heapBlocks + 1);
        EXPECT_EQ(primed.heapBytes, before.heapBytes + 4 * sizeof(CRoomLayer));
        // The fifth take goes past the four primed records and adds four more, eight in total.
        // None is given back, and the pool's end must still release the blocks they lie in.
        for (int i = 0; i < 5; ++i) pool.Take();
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes + 8 * sizeof(CRoomLayer));
    }
    // The pool's end gives its blocks back.
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
}

// An old tile map's tiles go in blocks of 32 from the tile-block pool; tearing the element down gives
// them back, and a room copy duplicates them into blocks of its own.
TEST_F(LayerModelTest, OldTileMapsTakeTheirTileBlocksFromThePoolAndGiveThemBack)
{
    LayerPools_Init();
    LayerPool<OldTileBlock>& blocks = Layer_Pools().tileBlocks;
    // The shared pool may have been used by earlier tests, so only differences are checked. They
    // come out exact as long as enough blocks are free; a refill during the test would add to the
    // count.
    const int32_t freeBefore = blocks.FreeCount();
    auto* element = LayerPool_Take<CLayerOldTilemapElement>();
    // Forty tiles need two blocks: 32 in the first and 8 in the last. Tile 39 is therefore entry 7
    // of the last block.
    for (int32_t i = 0; i < 40; ++i) {
        RoomTileRecord tile;
        tile.x = i;
        tile.id = 10000000 + i;
        element->sourceTiles.push_back(tile);
    }
    CRoomLayer* layer = Layer_Create(&room, 0, "Old");
    // Passing true sets the element up at once, and that step sorts sourceTiles into blocks.
    Layer_AddNewElement(&room, layer, element, true);
    ASSERT_EQ(element->blocks.count, 2);
    EXPECT_EQ(blocks.FreeCount(), freeBefore - 2);
    EXPECT_EQ(element->blocks.first->count, 32);
    EXPECT_EQ(element->blocks.last->count, 8);
    EXPECT_EQ(element->blocks.last->tiles[7].x, 39.0f);
    EXPECT_EQ(element->blocks.last->tiles[7].id, 10000039);

    CGameRoom copy;
    Layer_CopyRoomLayers(&copy, &room);
    // The copy keeps the element's id, so the same id finds the counterpart in the other room.
    auto* copied = LayerElement_As<CLayerOldTilemapElement>(LayerElement_FindById(&copy, element->id, nullptr));
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->blocks.count, 2);
    EXPECT_NE(copied->blocks.first, element->blocks.first);
    EXPECT_EQ(copied->blocks.last->tiles[7].id, 10000039);
    EXPECT_TRUE(copied->setUp);
    // Two blocks for the original and two for the copy.
    EXPECT_EQ(blocks.FreeCount(), freeBefore - 4);

    Layer_DestroyAll(&copy);
    // Tears down the element alone; it stays on its layer until the fixture destroys the room's
    // layers.
    LayerElement_TearDown(element);
    EXPECT_TRUE(element->blocks.Empty());
    EXPECT_EQ(blocks.FreeCount(), freeBefore);
}

TEST_F(LayerModelTest, LayersOfEqualDepthKeepTheirOrderAndRuntimeIdsFollowTheLoadedOnes)
{
    // Stands for a room whose highest loaded layer id was 1000, without loading one.
    LayerModel_State().maxLoadedId = 1000;
    CRoomLayer* a = Layer_Create(&room, 10, "A");
    CRoomLayer* b = Layer_Create(&room, 10, nullptr);
    CRoomLayer* near = Layer_Create(&room, -5, nullptr);
    CRoomLayer* c = Layer_Create(&room, 10, nullptr);
    EXPECT_EQ(a->id, 1001);
    EXPECT_EQ(b->id, 1002);
    // near goes to the front for its lower depth, although it was made third. The layers at depth
    // 10 stay in the order they were made.
    EXPECT_EQ((Order()), (std::vector<CRoomLayer*>{near, a, b, c}));
    // The layer is called "A", so the name lookup ignores case.
    EXPECT_EQ(Layer_FindByName(&room, "a"), a);
    EXPECT_EQ(Layer_FindById(&room, c->id), c);
    // Four layers took 1001 to 1004. Without the new maximum the next id would be 1005; it has to
    // jump past 2000 so that it cannot meet a loaded id.
    LayerModel_State().maxLoadedId = 2000;
    EXPECT_EQ(Layer_Create(&room, 0, nullptr)->id, 2001);
}

TEST_F(LayerModelTest, LoweredLayersGoBeforeTheirEqualsRaisedOnesAfterOrIntoADynamicOne)
{
    CRoomLayer* a = Layer_Create(&room, 0, nullptr);
    CRoomLayer* b = Layer_Create(&room, 10, nullptr);
    CRoomLayer* c = Layer_Create(&room, 20, nullptr);
    // c comes down from 20 to 10 and lands in front of b, which is already there.
    Layer_SetDepth(&room, c, 10, false);
    EXPECT_EQ((Order()), (std::vector<CRoomLayer*>{a, c, b}));
    // a goes up from 0 to 10 and lands behind both.
    Layer_SetDepth(&room, a, 10, false);
    EXPECT_EQ((Order()), (std::vector<CRoomLayer*>{c, b, a}));

    // Two dynamic layers: raising one onto the other's depth merges it, lowering does not.
    CRoomLayer* low = Layer_CreateDynamic(&room, 50);
    CRoomLayer* high = Layer_CreateDynamic(&room, 60);
    CInstance* first = MakeInstance(200001, 50.0f);
    CInstance* second = MakeInstance(200002, 60.0f);
    Layer_AddInstance(&room, low, first);
    Layer_AddInstance(&room, high, second);
    // low rises from 50 to 60 and meets high. Its instance moves over to high and low disappears,
    // leaving a, b, c and high.
    Layer_SetDepth(&room, low, 60, true);
    EXPECT_EQ(room.layers.count, 4);
    EXPECT_EQ(Layer_FindById(&room, low->id), nullptr);
    EXPECT_EQ(high->elementCount, 2);
    EXPECT_EQ(first->layerId, high->id);
    CRoomLayer* deeper = Layer_CreateDynamic(&room, 70);
    // Coming down from 70 to 60 does not merge: deeper stays a layer of its own, in front of high,
    // which makes five.
    Layer_SetDepth(&room, deeper, 60, true);
    EXPECT_EQ(room.layers.count, 5);
    EXPECT_EQ((Order()), (std::vector<CRoomLayer*>{c, b, a, deeper, high}));
}

TEST_F(LayerModelTest, ElementsAreFoundByIdAndForgottenWhenDeleted)
{
    CRoomLayer* layer = Layer_CreateDynamic(&room, 3);
    auto* sprite = LayerPool_Take<CLayerSpriteElement>();
    auto* tile = LayerPool_Take<CLayerTileElement>();
    const int32_t spriteId = Layer_AddNewElement(&room, layer, sprite, true);
    const int32_t tileId = Layer_AddNewElement(&room, layer, tile, true);
    EXPECT_EQ(tileId, spriteId + 1);
    EXPECT_TRUE(sprite->setUp);
    CRoomLayer* found = nullptr;
    EXPECT_EQ(LayerElement_FindById(&room, spriteId, &found), sprite);
    EXPECT_EQ(found, layer);
    // The room remembers the element found last. Deleting that element has to clear the memory, or
    // a later lookup could hand out a record that is back in the pool.
    EXPECT_EQ(room.layers.lastFound, sprite);
    LayerElement_Delete(&room, layer, sprite);
    EXPECT_EQ(room.layers.lastFound, nullptr);
    EXPECT_EQ(LayerElement_FindById(&room, spriteId), nullptr);
    // Removing the last element of a dynamic layer destroys it when asked.
    const int32_t layerId = layer->id;
    // The sprite is already gone, so the tile is the layer's last element. The layer's id was
    // saved beforehand because the layer does not survive this call.
    Layer_RemoveElement(&room, tileId, true);
    EXPECT_EQ(Layer_FindById(&room, layerId), nullptr);
    // Without a layer there is nothing to add to, and the result is -1 instead of an id.
    EXPECT_EQ(Layer_AddNewElement(&room, nullptr, LayerPool_Take<CLayerTileElement>(), false), -1);
}

TEST_F(LayerModelTest, InstancesGoToDynamicLayersByTruncatedDepthAndEmptiedOnesDisappear)
{
    CInstance* a = MakeInstance(200001, 100.0f);
    CInstance* b = MakeInstance(200002, 100.0f);
    // -7.9 is cut towards zero and gives -7; rounding down would give -8.
    CInstance* c = MakeInstance(200003, -7.9f);
    Layer_PlaceInstance(&room, a);
    Layer_PlaceInstance(&room, b);
    Layer_PlaceInstance(&room, c);
    // Three instances make two layers, since the second one at depth 100 joins the layer made for
    // the first.
    EXPECT_EQ((Depths()), (std::vector<int32_t>{-7, 100}));
    EXPECT_EQ(a->layerId, b->layerId);
    EXPECT_TRUE(a->onLayer);
    const int32_t shared = a->layerId;
    // b still holds the shared layer, so it must outlive this call; detaching b then empties it
    // and it goes.
    Layer_DetachInstance(&room, a);
    EXPECT_EQ(a->layerId, -1);
    EXPECT_FALSE(a->onLayer);
    EXPECT_NE(Layer_FindById(&room, shared), nullptr);
    Layer_DetachInstance(&room, b);
    EXPECT_EQ(Layer_FindById(&room, shared), nullptr);

    // Off: nothing is placed.
    LoadState_Get().layerModelActive = false;
    Layer_PlaceInstance(&room, a);
    EXPECT_FALSE(a->onLayer);
}

TEST_F(LayerModelTest, ADepthChangeMovesALoneInstancesLayerOrMovesASharingInstanceAlone)
{
    CRoomLayer* named = Layer_Create(&room, 10, "Things");
    CInstance* alone = MakeInstance(200001, 10.0f);
    Layer_AddInstance(&room, named, alone);
    // Setting the depth does not move anything by itself. The layers follow when
    // Layer_InstanceDepthChanged is called afterwards.
    alone->depth = 30.0f;
    Layer_InstanceDepthChanged(&room, alone);
    // The instance was the layer's only element, so the layer itself moves to 30 and the instance
    // keeps its layer id. That holds for a named layer too.
    EXPECT_EQ(named->depth, 30);
    EXPECT_EQ(alone->layerId, named->id);

    CInstance* other = MakeInstance(200002, 30.0f);
    Layer_AddInstance(&room, named, other);
    // Now two instances share the layer. Only this one leaves, for a new dynamic layer at depth 5,
    // cut from 5.5, and the named layer stays where it is.
    other->depth = 5.5f;
    Layer_InstanceDepthChanged(&room, other);
    EXPECT_EQ(named->elementCount, 1);
    CRoomLayer* moved = Layer_FindById(&room, other->layerId);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->dynamic);
    EXPECT_EQ(moved->depth, 5);

    // A destroyed layer leaves its instance alive on no layer; its depth changes do nothing then.
    Layer_Destroy(&room, named->id);
    EXPECT_EQ(alone->layerId, -1);
    EXPECT_FALSE(alone->onLayer);
    // The instance is on no layer any more, so the change must not create one for it.
    alone->depth = 1.0f;
    Layer_InstanceDepthChanged(&room, alone);
    EXPECT_EQ(alone->layerId, -1);
}

TEST_F(LayerModelTest, RoomStartBindsInstanceElementsByIdAndRoomEndReleasesThem)
{
    CRoomLayer* layer = Layer_Create(&room, 0, "Instances");
    auto* element = LayerPool_Take<CLayerInstanceElement>();
    // The element knows its instance only by id. It is added with false, so it stays unbound until
    // the room starts.
    element->instanceId = 200005;
    Layer_AddNewElement(&room, layer, element, false);
    CInstance* bound = MakeInstance(200005, 40.0f);
    room.activeInstances.InsertByDepth(bound);
    Layer_RoomStart(&room);
    EXPECT_TRUE(element->setUp);
    EXPECT_EQ(element->instance, bound);
    EXPECT_EQ(bound->layerId, layer->id);
    EXPECT_EQ(room.layers.count, 1);   // already bound, not placed again
    // Room start makes this instance and room end clears it again.
    EXPECT_NE(LayerModel_State().scriptInstance, nullptr);
    Layer_RoomEnd(&room);
    // Room end undoes the binding but keeps the element on its layer.
    EXPECT_FALSE(element->setUp);
    EXPECT_EQ(bound->layerId, -1);
    EXPECT_EQ(LayerModel_State().scriptInstance, nullptr);
    // TearDown deletes the instance, so it has to leave the room's list first.
    room.activeInstances.Remove(bound);
}

// Room start places the instances no element binds in the order of the instance-id map (bucket
// by bucket, id AND 511), the deactivated among the active: each of three depths makes its
// dynamic layer in that order, whatever order the room's lists hold them in. An instance the map
// holds for another room (a kept room not playing) goes on no layer of this one.
TEST_F(LayerModelTest, RoomStartPlacesTheRoomsInstancesInTheOrderOfTheInstanceIdMap)
{
    // 200000 AND 511 is 320. Depths fall as ids rise, so walking by ascending depth would create
    // the layers in the opposite order and fail the checks.
    CInstance* first = MakeInstance(200000, 30.0f);    // buckets 320, 321, 322
    CInstance* second = MakeInstance(200001, 20.0f);
    CInstance* third = MakeInstance(200002, 10.0f);
    // In the id map but in neither list of this room, as an instance of another room would be.
    CInstance* elsewhere = MakeInstance(200003, 5.0f);
    room.activeInstances.InsertByDepth(third);
    room.activeInstances.InsertByDepth(first);
    room.deactivatedInstances.Append(second);
    Layer_RoomStart(&room);
    ASSERT_TRUE(first->onLayer && second->onLayer && third->onLayer);
    // Layers made at run time get rising ids, so comparing layer ids shows which was created
    // first.
    EXPECT_LT(first->layerId, second->layerId);
    EXPECT_LT(second->layerId, third->layerId);
    EXPECT_FALSE(elsewhere->onLayer);
    Layer_RoomEnd(&room);
    // Both lists must let go of the instances before TearDown deletes them; second is in the
    // deactivated list, so it is removed from there.
    room.activeInstances.Remove(first);
    room.activeInstances.Remove(third);
    room.deactivatedInstances.Remove(second);
}

}  // namespace
