// Room layers read from a layer list: every layer type, the ids they take, copies that keep the
// ids, and damaged layer data refused with the offset where the damage was found.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/room.h"
#include "runner/rooms/tile_maps.h"
#include "runner_test_support.h"

namespace {

// Words of a container laid out by hand; offsets count from its start.
struct Words {
    // The eight filler bytes put the first real item at offset 8, so an offset of 0 is free to
    // mean "no name" in a record.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(8, 0);   // nothing lies at offset 0
    uint32_t Here() const { return uint32_t(bytes.size()); }
    // Appends the value low byte first and returns the offset where the word starts, not the end.
    // Callers keep that offset to point at the word from a record or to Patch it later; the first
    // call on a fresh Words returns 8.
    uint32_t U32(uint32_t value)
    {
        const uint32_t at = Here();
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
        return at;
    }
    // Stores the float's bit pattern, not its value converted to an integer, so 1.0f goes in as
    // 0x3F800000.
    uint32_t F32(float value) { return U32(std::bit_cast<uint32_t>(value)); }
    // Writes the characters and a closing zero with no padding, so what follows need not start on
    // a multiple of four. In Sample, "Background" takes bytes 8 to 18, "Tree" 19 to 23, and the
    // first layer record starts at 24.
    uint32_t Text(const std::string& text)
    {
        const uint32_t at = Here();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
    }
    // Overwrites a word in place, so the container's size and the other offsets stay as they were.
    // All four bytes must already exist, as nothing checks the index.
    void Patch(uint32_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    }
    // Built from the vector's current data pointer and size; a later append can move the storage,
    // so take the span once the container is complete.
    ByteSpan Span() const { return ByteSpan{bytes.data(), bytes.size()}; }
};

// The head of a layer record: name offset, id, type, depth, offsets, speeds, visible.
uint32_t LayerHead(Words& w, uint32_t name, int32_t id, int32_t type, int32_t depth)
{
    // The head is nine words, 36 bytes. A type's own data follows it directly, so the caller must
    // append that data before anything else. Negative numbers keep their two's complement bits:
    // depth -20 is written as 0xFFFFFFEC.
    const uint32_t at = w.U32(name);
    w.U32(uint32_t(id));
    w.U32(uint32_t(type));
    w.U32(uint32_t(depth));
    w.F32(4.0f);
    w.F32(0.0f);
    w.F32(1.0f);
    w.F32(0.0f);
    w.U32(1);
    return at;
}

// One layer of each type: a background, instances 7 and 8, assets (one tile, one sprite "Tree") and
// a 2 x 1 tile map.
struct Sample {
    Words w;
    uint32_t list = 0;
    // Offset of the first cell. The map's two size words lie just before it, at -8 (width 2) and
    // -4 (height 1), which lets the damage cases reach them.
    uint32_t tileMapCells = 0;
    // Offset of the sprite record, whose first word is its name offset; patching here changes
    // where the name is looked for.
    uint32_t spriteRecord = 0;
    // Where the count word lies, not the count itself.
    uint32_t instanceCount = 0;
    std::vector<uint32_t> layers;

    Sample()
    {
        // Texts go in first because the records below need their offsets.
        const uint32_t backName = w.Text("Background");
        const uint32_t treeName = w.Text("Tree");
        layers.push_back(LayerHead(w, backName, 10, 1, 1000));
        // The third word comes back as sprite index 99. The last is a packed colour: the load
        // splits 0x80FF0000 into alpha 128/255 and blend 0xFF0000. The two floats after it are the
        // image index and the image speed.
        for (uint32_t word : {1u, 0u, 99u, 1u, 0u, 0u, 0x80FF0000u}) w.U32(word);
        w.F32(2.0f);
        w.F32(0.5f);
        layers.push_back(LayerHead(w, 0, 11, 2, 0));
        instanceCount = w.U32(2);
        w.U32(7);
        w.U32(8);
        // The tile and sprite records stand between two layer records and are reached only through
        // the lists of offsets below, so they must be written before those lists.
        const uint32_t tile = w.Here();
        for (uint32_t word : {16u, 32u, 3u, 1u, 2u, 8u, 8u, 0u, 0u}) w.U32(word);
        w.F32(1.0f);
        w.F32(2.0f);
        w.U32(0xFF00FF00u);
        spriteRecord = w.U32(treeName);
        for (uint32_t word : {5u, 40u, 50u}) w.U32(word);
        w.F32(1.0f);
        w.F32(1.0f);
        w.U32(0xFF123456u);
        w.F32(0.0f);
        w.F32(2.0f);
        w.F32(45.0f);
        // Each list is a count followed by that many words, here offsets of records. The instance
        // layer uses the same shape with the ids themselves.
        const uint32_t tileList = w.U32(1);
        w.U32(tile);
        const uint32_t spriteList = w.U32(1);
        w.U32(spriteRecord);
        // An asset layer carries no elements after its head, just the offsets of its tile list and
        // its sprite list.
        layers.push_back(LayerHead(w, 0, 12, 3, 50));
        w.U32(tileList);
        w.U32(spriteList);
        // Written last but with the lowest depth, so a load that kept file order would fail the
        // order check.
        layers.push_back(LayerHead(w, 0, 13, 4, -20));
        w.U32(6);
        w.U32(2);
        w.U32(1);
        // A high bit is set in this cell to show that cells are stored whole and not cut down to a
        // tile index.
        tileMapCells = w.U32(0x10000005u);
        w.U32(3);
        // The count lies at list itself and the first layer's offset at list + 4, the second's at
        // list + 8; the damage cases rely on this.
        list = w.U32(uint32_t(layers.size()));
        for (uint32_t layer : layers) w.U32(layer);
    }
};

class LayerLoadingTest : public ::testing::Test {
protected:
    // The rooms belong to the fixture, but the model state, the active flag and the tile mask are
    // shared by the whole process, so they are put back for the next test. Layer_DestroyAll also
    // runs on a room that never got a layer.
    void TearDown() override
    {
        Layer_DestroyAll(&room);
        Layer_DestroyAll(&copy);
        LayerModel_ResetState();
        LoadState_Get().layerModelActive = false;
        Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
    }
    std::vector<CRoomLayer*> Order(CGameRoom& r)
    {
        std::vector<CRoomLayer*> order;
        for (CRoomLayer* layer = r.layers.first; layer != nullptr; layer = layer->next) order.push_back(layer);
        return order;
    }

    CGameRoom room;
    CGameRoom copy;
};

TEST_F(LayerLoadingTest, EveryLayerTypeLoadsItsElementsInOrderWithFreshElementIds)
{
    Sample sample;
    // Read before the load so that the test does not depend on how many elements earlier tests
    // made. The check on back->id below holds only if this call does not use the id up.
    const int32_t firstId = LayerModel_NextElementId();
    ASSERT_TRUE(Layer_LoadRoomLayers(&room, sample.w.Span(), sample.list));
    ASSERT_EQ(room.layers.count, 4);
    std::vector<int32_t> depths;
    for (CRoomLayer* layer : Order(room)) depths.push_back(layer->depth);
    // The list names the layers at depths 1000, 0, 50 and -20; the room holds them in ascending
    // depth.
    EXPECT_EQ(depths, (std::vector<int32_t>{-20, 0, 50, 1000}));
    // The highest id among the loaded layers, 10 to 13. Layers made at run time are numbered after
    // it.
    EXPECT_EQ(LayerModel_State().maxLoadedId, 13);

    CRoomLayer* background = Layer_FindById(&room, 10);
    ASSERT_NE(background, nullptr);
    EXPECT_STREQ(background->name.c_str(), "Background");
    EXPECT_EQ(background->x, 4.0f);
    EXPECT_EQ(background->hspeed, 1.0f);
    auto* back = LayerElement_As<CLayerBackgroundElement>(background->firstElement);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, firstId);
    // The background record has no name of its own; the element takes its layer's.
    EXPECT_STREQ(back->name.c_str(), "Background");
    EXPECT_EQ(back->background->drawn.spriteIndex, 99);
    EXPECT_TRUE(back->background->drawn.tileHorizontally);
    EXPECT_EQ(back->background->drawn.blend, 0xFF0000u);
    EXPECT_FLOAT_EQ(back->background->drawn.alpha, float(128.0 / 255.0));
    EXPECT_EQ(back->background->drawn.imageIndex, 2.0f);
    EXPECT_EQ(back->background->imageSpeed, 0.5f);

    CRoomLayer* instances = Layer_FindById(&room, 11);
    ASSERT_EQ(instances->elementCount, 2);
    EXPECT_EQ(LayerElement_As<CLayerInstanceElement>(instances->lastElement)->instanceId, 8);
    // The result is the id of the holding layer, not a pointer to it.
    EXPECT_EQ(Layer_FindHoldingInstance(&room, 8), 11);

    // Tiles come before sprites and take the lower ids.
    CRoomLayer* assets = Layer_FindById(&room, 12);
    auto* tile = LayerElement_As<CLayerTileElement>(assets->firstElement);
    auto* sprite = LayerElement_As<CLayerSpriteElement>(assets->lastElement);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_LT(tile->id, sprite->id);
    EXPECT_EQ(tile->drawn.x, 16.0f);
    EXPECT_EQ(tile->drawn.spriteIndex, 3);
    EXPECT_EQ(tile->drawn.yscale, 2.0f);
    // The top byte of 0xFF00FF00 is split off here too, leaving the lower 24 bits as the blend.
    EXPECT_EQ(tile->drawn.blend, 0x00FF00u);
    EXPECT_STREQ(sprite->name.c_str(), "Tree");
    EXPECT_EQ(sprite->drawn.x, 40.0f);
    EXPECT_EQ(sprite->drawn.blend, 0x123456u);
    EXPECT_EQ(sprite->drawn.angle, 45.0f);
    EXPECT_EQ(sprite->drawn.imageIndex, 2.0f);

    auto* map = LayerElement_As<CLayerTilemapElement>(Layer_FindById(&room, 13)->firstElement);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->map.tileSet, 6);
    EXPECT_EQ(std::vector<uint32_t>(map->map.cells.begin(), map->map.cells.end()), (std::vector<uint32_t>{0x10000005u, 3u}));
    EXPECT_EQ(map->map.mask, 0x7FFFFFFFu);
}

// The pools are made by the first layer load of the process, which also puts the global tile mask
// back; a later room's layers leave the mask the game has set since.
TEST_F(LayerLoadingTest, ALaterLayerLoadKeepsTheGlobalTileMaskTheGameSet)
{
    // Called directly so that the test does not hang on being the first to load layers. The mask
    // is the default here even if the pools already exist, because TearDown restores it after each
    // test of this class.
    LayerPools_Init();   // what the first layer load of the process runs
    ASSERT_TRUE(LayerPools_Ready());
    EXPECT_EQ(Tilemap_GetGlobalMask(), kDefaultGlobalTileMask);
    // If the load below set the mask up again, the last check would read the default instead of
    // 0xFF.
    Tilemap_SetGlobalMask(0xFFu);
    Sample sample;
    ASSERT_TRUE(Layer_LoadRoomLayers(&room, sample.w.Span(), sample.list));
    EXPECT_EQ(room.layers.count, 4);
    EXPECT_EQ(Tilemap_GetGlobalMask(), 0xFFu);
}

TEST_F(LayerLoadingTest, ACopyKeepsLayerAndElementIdsAndIsNeverDynamic)
{
    Sample sample;
    ASSERT_TRUE(Layer_LoadRoomLayers(&room, sample.w.Span(), sample.list));
    // Marking the source layer makes the check below mean something: a copy that took every field
    // over would come out dynamic as well.
    Layer_FindById(&room, 11)->dynamic = true;
    Layer_CopyRoomLayers(&copy, &room);
    ASSERT_EQ(copy.layers.count, 4);
    // Both lists are walked in step and b is used without a null check, which the asserted count
    // of four allows.
    for (CRoomLayer *a = room.layers.first, *b = copy.layers.first; a != nullptr; a = a->next, b = b->next) {
        EXPECT_EQ(a->id, b->id);
        EXPECT_FALSE(b->dynamic);
        for (CLayerElement *x = a->firstElement, *y = b->firstElement; x != nullptr; x = x->next, y = y->next) {
            ASSERT_NE(y, nullptr);
            EXPECT_NE(x, y);
            EXPECT_EQ(x->id, y->id);
            EXPECT_EQ(x->kind, y->kind);
            // Ids are the same in both rooms, so a lookup in the copy must end at the copy's own
            // element and not at the source's.
            EXPECT_EQ(LayerElement_FindById(&copy, x->id), y);
        }
    }
    auto* copied = LayerElement_As<CLayerBackgroundElement>(Layer_FindById(&copy, 10)->firstElement);
    // The background data hangs on a pointer. Copying just the pointer would leave both rooms
    // sharing one record.
    EXPECT_NE(copied->background, LayerElement_As<CLayerBackgroundElement>(Layer_FindById(&room, 10)->firstElement)->background);
    EXPECT_EQ(copied->background->drawn.spriteIndex, 99);
}

TEST_F(LayerLoadingTest, ALayerTypeBeyondFourMakesALayerWithoutElements)
{
    Words w;
    // Only a head is written: the next word is already the list's count, so the loader must not
    // read type data for type 9.
    const uint32_t layer = LayerHead(w, 0, 3, 9, 0);
    const uint32_t list = w.U32(1);
    w.U32(layer);
    ASSERT_TRUE(Layer_LoadRoomLayers(&room, w.Span(), list));
    ASSERT_NE(Layer_FindById(&room, 3), nullptr);
    EXPECT_EQ(Layer_FindById(&room, 3)->elementCount, 0);
}

// A name offset of 0 is no name; one leading to the empty text names the layer "", and its
// background element takes that name too.
TEST_F(LayerLoadingTest, ANameOfTheEmptyTextIsANameAndNoOffsetIsNone)
{
    Words w;
    // A single zero byte at offset 8, so the offset is not 0 although the text is empty. The
    // records after it start at 9, so the loader also has to read words that are not aligned.
    const uint32_t empty = w.Text("");
    const uint32_t unnamed = LayerHead(w, 0, 3, 9, 0);
    const uint32_t named = LayerHead(w, empty, 4, 1, 0);
    for (uint32_t word : {1u, 0u, 99u, 0u, 0u, 0u, 0xFFFFFFFFu}) w.U32(word);
    w.F32(0.0f);
    w.F32(1.0f);
    const uint32_t list = w.U32(2);
    w.U32(unnamed);
    w.U32(named);
    ASSERT_TRUE(Layer_LoadRoomLayers(&room, w.Span(), list));
    EXPECT_TRUE(Layer_FindById(&room, 3)->name.empty());
    // Both layers show an empty string as name, so getting id 4 proves that the lookup tells a
    // missing name from an empty one.
    const CRoomLayer* found = Layer_FindByName(&room, "");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 4);
    EXPECT_NE(LayerElement_FindByName(Layer_FindById(&room, 4), ""), nullptr);
}

TEST_F(LayerLoadingTest, DamagedLayerDataIsRefusedNamingTheFaultAndWhereItLies)
{
    // Each case changes one word of a sound Sample. The lambdas capture nothing, which lets them
    // be held as plain function pointers.
    struct Case {
        const char* what;
        void (*damage)(Sample&);
        const char* message;
    };
    // An offset of 0x7FFFFFF0 is reported as 2147483632. A count of 0xFFFFFFFF is -1 when signed
    // and must be refused like one that is too large; 0xFFFFFFFE gives the map a height of -2. The
    // name case points exactly at the container's size, the first byte outside it. Only the first
    // two messages include the offset; the others are compared up to the reason.
    const Case cases[] = {
        {"zero layer offset", [](Sample& s) { s.w.Patch(s.list + 4, 0); },
         "layer data: a layer record offset is zero or leaves the container (at 0)"},
        {"layer offset past the end", [](Sample& s) { s.w.Patch(s.list + 8, 0x7FFFFFF0u); },
         "layer data: a layer record offset is zero or leaves the container (at 2147483632)"},
        {"layer count past the end", [](Sample& s) { s.w.Patch(s.list, 1000); },
         "layer data: the layer list's count runs past the end"},
        {"instance count past the end", [](Sample& s) { s.w.Patch(s.instanceCount, 0x40000000u); },
         "layer data: an instance layer's count runs past the end"},
        {"negative instance count", [](Sample& s) { s.w.Patch(s.instanceCount, 0xFFFFFFFFu); },
         "layer data: an instance layer's count runs past the end"},
        {"tile map overruns", [](Sample& s) { s.w.Patch(s.tileMapCells - 8, 4000); },
         "layer data: a tile map's cells overrun the container"},
        {"negative tile map size", [](Sample& s) { s.w.Patch(s.tileMapCells - 4, 0xFFFFFFFEu); },
         "layer data: a tile map has a negative size"},
        {"name past the end", [](Sample& s) { s.w.Patch(s.spriteRecord, uint32_t(s.w.bytes.size())); },
         "layer data: a name runs past the end of the container"},
    };
    for (const Case& c : cases) {
        // Built anew for each case so that damage does not add up.
        Sample sample;
        c.damage(sample);
        // Local to the loop and so out of TearDown's reach; whatever a refused load left in it is
        // cleared at the end of the case.
        CGameRoom damaged;
        runner_test::ConsoleCapture console;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and c.what tells
        // which one failed.
        EXPECT_FALSE(Layer_LoadRoomLayers(&damaged, sample.w.Span(), sample.list)) << c.what;
        EXPECT_TRUE(console.Contains(std::string("Damaged chunk ROOM: ") + c.message)) << c.what << "\n"
                                                                                      << console.Text();
        Layer_DestroyAll(&damaged);
    }
}

TEST_F(LayerLoadingTest, AnEmptyListMakesNothing)
{
    Words w;
    // The count is the container's last word, with no offsets after it. An empty list counts as
    // success, not as damage.
    const uint32_t list = w.U32(0);
    EXPECT_TRUE(Layer_LoadRoomLayers(&room, w.Span(), list));
    EXPECT_EQ(room.layers.count, 0);
}

}  // namespace
