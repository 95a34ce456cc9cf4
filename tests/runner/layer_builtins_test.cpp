// The layer family as scripts call it: argument counts and their errors, layers by name or id, the
// target room, element families, tile data bits and tile map cells.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/script_object.h"
#include "core/memory_manager.h"
#include "core/counted_array.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/value_test_support.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/layer_builtins.h"
#include "runner/instances/instance_layer_service.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/layer_services.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_layer_service.h"
#include "runner_test_support.h"

namespace {

using value_test::Held;

// Runs the layer rows against a room of its own, made the current room for the length of a test.
// Layers, elements and instances come from the real layer model, so their ids are read back from
// calls and not assumed.
class LayerBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GamePass_Begin();
        Code_Function_FreeAll();
        Layer_RegisterBuiltins();
        saved = GameState_Get().currentRoom;
        GameState_SetCurrentRoom(&room);
        // Turns the layer model on for the test; TearDown turns it off again, as the load state is
        // shared with other suites.
        LoadState_Get().layerModelActive = true;
    }
    void TearDown() override
    {
        // Instances leave their layers while those layers still exist, then the id map, and are
        // deleted last. Deleting them first would leave layer elements and map entries pointing at
        // freed instances.
        for (CInstance* instance : instances) {
            Layer_DetachInstance(&room, instance);
            InstanceIdMap.Remove(instance);
            Instance_Delete(instance);
        }
        Layer_DestroyAll(&room);
        GameState_SetCurrentRoom(saved);
        LayerModel_ResetState();
        // The tile mask is not part of the room, so the 255 that one test sets has to be put back
        // here.
        Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
        LoadState_Get().layerModelActive = false;
        Code_Function_FreeAll();
        room.Reset();   // before the pass its instances and layers belong to ends
        GamePass_End();
    }

    // The result is handed over to the caller, who must release it when it holds a string or an
    // array; Row and the layer name check do so.
    ScriptValue Call(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        return result;
    }
    double Real(const char* name, std::vector<ScriptValue> args)
    {
        return builtin_test::RealResult(Call(name, std::move(args)), name);
    }
    static ScriptValue R(double v) { return ScriptValue::MakeReal(v); }
    // The reals of a one-row array result, which is released.
    static std::vector<double> Row(ScriptValue value)
    {
        // EXPECT_TRUE does not stop the function, so the kind is tested again before the array is
        // touched. A null array or one without rows gives an empty list. The numbers are copied
        // out before the value is released.
        std::vector<double> reals;
        EXPECT_TRUE(value.Is(ValueKind::Array)) << "kind " << value.Kind();
        if (value.Is(ValueKind::Array) && value.arr != nullptr && value.arr->rowCount > 0)
            for (int32_t i = 0; i < value.arr->rows[0].length; ++i) reals.push_back(value.arr->rows[0].values[i].real);
        value.Release();
        return reals;
    }

    // Makes an instance that scripts can find by id but that is on no layer yet. Its depth is set
    // by hand, because Layer_PlaceInstance and the dynamic layers go by it.
    CInstance* MakeInstance(int32_t id, float depth)
    {
        CInstance* instance = Instance_Create(0.0f, 0.0f, id, 0, false);
        instance->depth = depth;
        InstanceIdMap.Insert(id, instance);
        instances.push_back(instance);
        return instance;
    }

    CGameRoom room;
    CGameRoom* saved = nullptr;
    // TearDown deletes what is listed here, so a test that deletes an instance itself must keep it
    // off this list.
    std::vector<CInstance*> instances;
};

TEST_F(LayerBuiltinsTest, TheFamilyRegistersAllItsRowsWithTheirArgumentCounts)
{
    // The total catches a row added or lost anywhere; the samples then check declared argument
    // counts from 0 up to 8.
    EXPECT_EQ(Code_Function_Count(), 144);
    const std::pair<const char*, int32_t> samples[] = {
        {"layer_get_all", 0}, {"tilemap_get_global_mask", 0}, {"layer_create", 2}, {"tilemap_get", 3},
        {"layer_sprite_create", 4}, {"layer_tile_region", 5}, {"layer_tilemap_create", 6}, {"layer_tile_create", 8},
        {"layer_tile_exists", 2}, {"layer_set_target_room", 1}};
    for (const auto& [name, count] : samples) {
        int32_t id = -1;
        ASSERT_TRUE(Code_Function_IdFromName(name, id)) << name;
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        // Starts at a value no sample expects, so a lookup that writes nothing fails.
        int32_t registered = -2;
        Code_Function_GetInfo(id, row, handler, registered);
        EXPECT_EQ(registered, count) << name;
    }
}

TEST_F(LayerBuiltinsTest, WrongCountsAreErrorsThatLeaveTheDefault)
{
    // The defaults differ from row to row: the exists rows and layer_get_x answer 0, the others
    // here -1. The texts are matched as the rows give them, so tile_get_index reports under the
    // name tilemap_tile_get_index and layer_tile_alpha puts its name in quotes.
    struct Case {
        const char* name;
        int32_t given;
        double result;
        const char* error;
    };
    const Case cases[] = {
        {"layer_get_id", 0, -1, "layer_get_id() - wrong number of arguments"},
        {"layer_exists", 2, 0, "layer_exists() - wrong number of arguments"},
        {"layer_get_x", 0, 0, "layer_get_x() - wrong number of arguments"},
        {"layer_create", 0, -1, "layer_create() - must have at least 1 argument"},
        {"layer_get_all", 1, -1, "layer_get_all() - doesn't take any arguments"},
        {"layer_sprite_get_angle", 0, -1, "layer_sprite_get_angle() - wrong number of arguments"},
        {"layer_tile_alpha", 1, -1, "\"layer_tile_alpha\"() - wrong number of arguments"},
        {"layer_tile_exists", 3, 0, "layer_tile_exists() - takes one or two parameters"},
        {"tile_get_index", 2, -1, "tilemap_tile_get_index() - wrong number of arguments"},
        {"tilemap_set", 3, -1, "tilemap_set() - wrong number of arguments\n"},
        {"layer_force_draw_depth", 1, -1, "layer_force_draw_depth() - takes two parameters"},
    };
    for (const Case& c : cases) {
        // Without this, the message of the row before could satisfy the search below.
        ErrorVariables_Clear();
        std::vector<ScriptValue> args(size_t(c.given), R(0));
        ScriptValue result = Call(c.name, args);
        // For this row only the message is checked; its result is not compared.
        if (std::strcmp(c.name, "layer_force_draw_depth") != 0) {
            EXPECT_EQ(builtin_test::RealResult(result, c.name), c.result) << c.name;
        }
        EXPECT_NE(Error_LastText().find(c.error), std::string::npos) << c.name << ": " << Error_LastText();
    }
}

TEST_F(LayerBuiltinsTest, LayersAreFoundByNameWhenGivenTextAndByIdOtherwise)
{
    const double id = Real("layer_create", {R(100), *Held("Background")});
    // The layer was made as "Background", so finding it by "background" shows that names are
    // compared without regard to case.
    EXPECT_EQ(Real("layer_get_id", {*Held("background")}), id);
    // Digits given as text are a name, not an id, so the answer is 0 although a layer with that id
    // exists.
    EXPECT_EQ(Real("layer_exists", {*Held(std::to_string(int(id)).c_str())}), 0.0);
    EXPECT_EQ(Real("layer_exists", {R(id)}), 1.0);
    const double unnamed = Real("layer_create", {R(100)});
    ScriptValue name = Call("layer_get_name", {R(unnamed)});
    ASSERT_TRUE(name.Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(name), "");
    name.Release();

    // layer_get_all holds the layers scripts made, not the dynamic ones.
    CInstance* instance = MakeInstance(200001, 100.0f);
    Layer_PlaceInstance(&room, instance);
    EXPECT_EQ(Row(Call("layer_get_all", {})), (std::vector<double>{id, unnamed}));
    // The instance has this layer's depth of 100, yet placing it by depth did not put it here.
    EXPECT_EQ(Row(Call("layer_get_all_elements", {R(id)})), std::vector<double>{});
}

// The empty text is a name like any other: the layer given it is found by it, one without a name
// is not, and a copy of the room keeps it.
TEST_F(LayerBuiltinsTest, ALayerNamedWithTheEmptyTextIsFoundByItAndKeepsItInACopy)
{
    // This layer has no name and is made first at the same depth. A search that took a missing
    // name for the empty text could answer it instead of the one wanted.
    Real("layer_create", {R(100)});
    const double named = Real("layer_create", {R(100), *Held("")});
    EXPECT_EQ(Real("layer_get_id", {*Held("")}), named);
    // The fixture cleans up only its own room, so the copy's layers are destroyed by hand at the
    // end.
    CGameRoom copy;
    Layer_CopyRoomLayers(&copy, &room);
    const CRoomLayer* copied = Layer_FindByName(&copy, "");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->id, int32_t(named));
    Layer_DestroyAll(&copy);
}

TEST_F(LayerBuiltinsTest, LayerDepthMovesItsInstancesAndVisibilityFollowsTheHalfRule)
{
    const double id = Real("layer_create", {R(10), *Held("Things")});
    CInstance* instance = MakeInstance(200001, 10.0f);
    Call("layer_add_instance", {R(id), R(200001)});
    EXPECT_EQ(instance->layerId, int32_t(id));
    EXPECT_EQ(Real("layer_has_instance", {R(id), R(200001)}), 1.0);
    // A layer's depth is passed on to the instances on it, so the instance moves from 10 to -40
    // with it.
    Call("layer_depth", {R(id), R(-40)});
    EXPECT_EQ(instance->depth, -40.0f);
    EXPECT_EQ(Real("layer_get_depth", {R(id)}), -40.0);
    // The value counts as true from about one half: 0.4 hides the layer and 0.6 shows it.
    Call("layer_set_visible", {R(id), R(0.4)});
    EXPECT_EQ(Real("layer_get_visible", {R(id)}), 0.0);
    Call("layer_set_visible", {R(id), R(0.6)});
    EXPECT_EQ(Real("layer_get_visible", {R(id)}), 1.0);

    // On another layer: -1, not 0.
    const double other = Real("layer_create", {R(5)});
    EXPECT_EQ(Real("layer_has_instance", {R(other), R(200001)}), -1.0);
    runner_test::ConsoleCapture console;
    // Naming the wrong layer prints a line, and the instance is then removed by naming its own
    // layer.
    Call("layer_remove_instance", {R(other), R(200001)});
    EXPECT_TRUE(console.Contains("layer_remove_instance() - instance not on specified layer\n"));
    Call("layer_remove_instance", {R(id), R(200001)});
    EXPECT_FALSE(instance->onLayer);
}

// instance_create_layer puts the new instance on the layer asked for at once: no dynamic layer of
// its depth is made for it on the way, so the next layer and element ids are the next ones.
TEST_F(LayerBuiltinsTest, AnInstanceMadeOnALayerGoesStraightToItAndTakesNoOtherIds)
{
    // The services in place are kept aside and the layer model's own are installed, since
    // CreateOnLayer is reached through them. Both go back at the end of the test.
    RoomLayerService& wiredRooms = RoomLayers();
    InstanceLayerService& wiredInstances = InstanceLayers();
    RoomLayers.Install(&LayerModel_RoomService());
    InstanceLayers.Install(&LayerModel_InstanceService());
    const double id = Real("layer_create", {R(10), *Held("Things")});
    // Reading the next element id does not use it up, so the difference of one found afterwards is
    // the new instance's element alone.
    const int32_t elementId = LayerModel_NextElementId();
    CInstance* instance = InstanceLayers().CreateOnLayer(room, 0.0f, 0.0f, Layer_FindById(&room, int32_t(id)), 0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->layerId, int32_t(id));
    EXPECT_EQ(instance->depth, 10.0f);
    EXPECT_EQ(room.layers.count, 1) << "no other layer is left or made";
    EXPECT_EQ(LayerModel_NextElementId(), elementId + 1) << "one element, the instance's";
    // Layer ids are handed out in turn, so id + 1 here means that no other layer was made in
    // between, not even one already gone again.
    EXPECT_EQ(Real("layer_create", {R(20)}), id + 1);
    // This instance is not in the fixture's list, so it is deleted here, while the layer model's
    // services are still installed.
    room.DeleteInstance(instance);
    InstanceLayers.Install(&wiredInstances);
    RoomLayers.Install(&wiredRooms);
}

// Added again to the layer it is on, an instance gets a new element there; a dynamic layer it is
// alone on stays, with the instance on it.
TEST_F(LayerBuiltinsTest, AnInstanceAddedToTheLayerItIsOnStaysOnIt)
{
    // The two rounds differ in whether removing the old element would leave the dynamic layer
    // empty, the case in which the layer itself could go.
    const struct {
        bool shared;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shared ? "sharing its dynamic layer" : "alone on its dynamic layer");
        // Each round uses other ids, because the instances of the first stay in the id map until
        // TearDown.
        CInstance* instance = MakeInstance(c.shared ? 200012 : 200011, 30.0f);
        Layer_PlaceInstance(&room, instance);
        CInstance* other = c.shared ? MakeInstance(200013, 30.0f) : nullptr;
        if (other != nullptr) Layer_PlaceInstance(&room, other);
        const int32_t layerId = instance->layerId;
        CRoomLayer* layer = Layer_FindById(&room, layerId);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->dynamic);
        // The instance was placed before the other one, so the first element is its own.
        const int32_t oldElement = layer->firstElement->id;

        Call("layer_add_instance", {R(layerId), R(instance->id)});
        // Looked up again instead of reusing the old pointer, which would be stale had the layer
        // been removed along with its last element.
        layer = Layer_FindById(&room, layerId);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(Real("layer_has_instance", {R(layerId), R(instance->id)}), 1.0);
        // The count stays at 1 or 2: the old element is gone and the new one stands last.
        EXPECT_EQ(layer->elementCount, c.shared ? 2 : 1);
        const auto* last = LayerElement_As<CLayerInstanceElement>(layer->lastElement);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->instance, instance);
        EXPECT_NE(last->id, oldElement);
        // Instances of equal depth share a dynamic layer, so leaving these on theirs would spoil
        // the count in the next round, which also uses depth 30.
        Layer_DetachInstance(&room, instance);
        if (other != nullptr) Layer_DetachInstance(&room, other);
    }
}

// The number is stored as given and judged only when a layer call needs the room. The getter
// therefore answers 9999 while layer_create works on the current room. After a reset the getter
// answers -1.
TEST_F(LayerBuiltinsTest, ATargetRoomOutOfRangeFallsBackToTheCurrentRoom)
{
    Call("layer_set_target_room", {R(9999)});
    EXPECT_EQ(Real("layer_get_target_room", {}), 9999.0);
    const double id = Real("layer_create", {R(3), *Held("Here")});
    EXPECT_NE(Layer_FindById(&room, int32_t(id)), nullptr);
    Call("layer_reset_target_room", {});
    EXPECT_EQ(Real("layer_get_target_room", {}), -1.0);
}

TEST_F(LayerBuiltinsTest, ElementFamiliesAnswerTheirDefaultsAndDeleteAnyKind)
{
    const double layer = Real("layer_create", {R(0), *Held("Assets")});
    const double sprite = Real("layer_sprite_create", {R(layer), R(10), R(20), R(3)});
    const double tile = Real("layer_tile_create", {R(layer), R(1), R(2), R(4), R(0), R(0), R(16), R(16)});
    const double background = Real("layer_background_create", {R(layer), R(7)});
    // The default blend differs between the families: a sprite answers 4294967295, which is 32 set
    // bits read unsigned, and a background answers -1.
    EXPECT_EQ(Real("layer_sprite_get_blend", {R(sprite)}), 4294967295.0);
    EXPECT_EQ(Real("layer_background_get_blend", {R(background)}), -1.0);
    EXPECT_EQ(Real("layer_background_get_visible", {R(sprite)}), 1.0);   // not a background
    EXPECT_EQ(Real("layer_sprite_get_x", {R(sprite)}), 10.0);
    // With one argument an element of another kind counts too, so the sprite's id answers 1. With
    // a layer given, the element must be a tile, and the same id answers 0.
    EXPECT_EQ(Real("layer_tile_exists", {R(sprite)}), 1.0);
    EXPECT_EQ(Real("layer_tile_exists", {R(layer), R(sprite)}), 0.0);
    EXPECT_EQ(Real("layer_tile_exists", {R(layer), R(tile)}), 1.0);
    // Unlike layer_set_visible, which takes 0.4 as false, this row takes anything but zero as
    // visible, so 0.2 shows the tile.
    Call("layer_tile_visible", {R(tile), R(0.2)});
    EXPECT_EQ(Real("layer_tile_get_visible", {R(tile)}), 1.0);
    Call("layer_tile_visible", {R(tile), R(0)});
    EXPECT_EQ(Real("layer_tile_get_visible", {R(tile)}), 0.0);
    Call("layer_tile_blend", {R(tile), R(4294967295.0)});
    EXPECT_EQ(Real("layer_tile_get_blend", {R(tile)}), 4294967295.0);
    EXPECT_EQ(Real("layer_get_element_type", {R(tile)}), 7.0);

    // The sprite row destroys a tile here: the element is found by its id, whatever its kind.
    Call("layer_sprite_destroy", {R(tile)});
    EXPECT_EQ(Real("layer_tile_exists", {R(tile)}), 0.0);
    EXPECT_NE(Layer_FindById(&room, int32_t(layer)), nullptr);   // a named layer stays when emptied
}

TEST_F(LayerBuiltinsTest, TileDataBitsFollowTheirRules)
{
    // 0x10000000 is the mirror bit and the low bits hold index 5. Setting index 7 replaces the low
    // bits only and gives 0x10000007.
    const double mirrored5 = double(0x10000005);
    EXPECT_EQ(Real("tile_set_index", {R(mirrored5), R(7)}), double(0x10000007));
    // Flip needs more than one half: 0.5 leaves the data at 0, while 0.51 sets 0x20000000.
    EXPECT_EQ(Real("tile_set_flip", {R(0), R(0.5)}), 0.0);
    EXPECT_EQ(Real("tile_set_flip", {R(0), R(0.51)}), double(0x20000000));
    // A tile is empty when its index is 0, even with the three bits of 0x70000000 set. In the same
    // way, tile_set_empty takes the index away and keeps the mirror bit.
    EXPECT_EQ(Real("tile_get_empty", {R(double(0x70000000))}), 1.0);
    EXPECT_EQ(Real("tile_get_mirror", {R(mirrored5)}), 1.0);
    EXPECT_EQ(Real("tile_set_empty", {R(mirrored5)}), double(0x10000000));
    Call("tilemap_set_global_mask", {R(255)});
    EXPECT_EQ(Real("tilemap_get_global_mask", {}), 255.0);
}

TEST_F(LayerBuiltinsTest, TileMapCellsAreWrittenInRangeAndReadUnsigned)
{
    const double layer = Real("layer_create", {R(0), *Held("Map")});
    // The map is 4 cells wide and 3 high, so columns run from 0 to 3, rows from 0 to 2, and (3, 2)
    // is the last cell.
    const double map = Real("layer_tilemap_create", {R(layer), R(0), R(0), R(-1), R(4), R(3)});
    runner_test::ConsoleCapture console;
    // 0x80000002 less 2^32 is -2147483646. The cell keeps the 32 bits, and reading them unsigned
    // gives 2147483650, so data with the top bit set does not come back negative.
    Call("tilemap_set", {R(map), R(double(0x80000002u) - 4294967296.0), R(3), R(2)});
    EXPECT_EQ(Real("tilemap_get", {R(map), R(3), R(2)}), double(0x80000002u));
    Call("tilemap_set", {R(map), R(1), R(4), R(0)});
    EXPECT_TRUE(console.Contains("tilemap_set() - x coordinate larger than tilemap width\n"));
    // A refused read answers -1, which cannot be mistaken for a cell, as cells are read unsigned.
    EXPECT_EQ(Real("tilemap_get", {R(map), R(0), R(-1)}), -1.0);
    EXPECT_TRUE(console.Contains("tilemap_get() - y coordinate smaller than 0\n"));
    EXPECT_EQ(Real("tilemap_get_width", {R(map)}), 4.0);
    Call("tilemap_clear", {R(map), R(9)});
    EXPECT_EQ(Real("tilemap_get", {R(map), R(0), R(0)}), 9.0);

    // A sprite id is no tile map: nothing happens and nothing is printed.
    const double sprite = Real("layer_sprite_create", {R(layer), R(0), R(0), R(0)});
    // Drops the range messages printed above, so the empty text below speaks for this call alone.
    console.Clear();
    Call("tilemap_clear", {R(sprite), R(1)});
    EXPECT_EQ(console.Text(), "");
    // A width of 0 leaves the map without cells. Reading it is reported as an error, where a bad
    // coordinate only prints a line.
    const double empty = Real("layer_tilemap_create", {R(layer), R(0), R(0), R(-1), R(0), R(3)});
    ErrorVariables_Clear();
    Call("tilemap_get", {R(empty), R(0), R(0)});
    EXPECT_NE(Error_LastText().find("tilemap_get() - tilemap element corrupted"), std::string::npos);
}

// A tile map's tile set is missing only when its background does not exist: a background that
// carries no tile set has tiles of 0 pixels and no tile, so no index fits it and no pixel lies on it.
TEST_F(LayerBuiltinsTest, ABackgroundWithoutATileSetIsATileSetOfNoTiles)
{
    // The background table is shared and TearDown leaves it alone, so the test empties it both
    // before and after.
    BackgroundTable_Reset();
    Background_MakeSlots(1);
    Background_Fill(0, std::make_unique<CBackgroundImage>(), "plain");
    const double layer = Real("layer_create", {R(0), *Held("Map")});
    // Background 0 exists and carries no tile set, while 5 lies outside the table's single slot.
    // The two maps thus keep "no tiles" apart from "no tile set".
    const double map = Real("layer_tilemap_create", {R(layer), R(0), R(0), R(0), R(2), R(1)});
    const double lost = Real("layer_tilemap_create", {R(layer), R(0), R(0), R(5), R(2), R(1)});
    runner_test::ConsoleCapture console;
    ErrorVariables_Clear();
    EXPECT_EQ(Real("tilemap_get_tile_width", {R(map)}), 0.0);
    EXPECT_EQ(Real("tilemap_get_at_pixel", {R(map), R(1), R(0)}), -1.0);
    // The calls on the first map must raise no error; the second map, further down, is the one
    // that does.
    EXPECT_EQ(Error_LastText(), "");
    // Index 1 does not fit a set of no tiles, so the write is refused and the cell still reads 0.
    Call("tilemap_set", {R(map), R(1), R(0), R(0)});
    EXPECT_TRUE(console.Contains("tilemap_set() - tile index outside tile set count\n"));
    EXPECT_EQ(Real("tilemap_get", {R(map), R(0), R(0)}), 0.0);
    Call("draw_tile", {R(0), R(1), R(0), R(0), R(0)});
    EXPECT_TRUE(console.Contains("draw_tile() - tile index outside tile set count\n"));

    Real("tilemap_get_tile_width", {R(lost)});
    EXPECT_NE(Error_LastText().find("tilemap_get_tile_width() - could not find tileset for this map"), std::string::npos);
    BackgroundTable_Reset();
}

// Names and tile map cells are the memory manager's blocks, in the room and in its copies, and go
// back to it when the map and the layer go.
TEST_F(LayerBuiltinsTest, NamesAndTileMapCellsAreBlocksOfTheMemoryManager)
{
    const double layer = Real("layer_create", {R(0), *Held("Cells")});
    // 100 by 50 makes 5000 cells of 4 bytes, 20,000 bytes in all, which is large enough for a heap
    // block and not a pooled one.
    const double map = Real("layer_tilemap_create", {R(layer), R(0), R(0), R(-1), R(100), R(50)});
    CRoomLayer* held = Layer_FindById(&room, int32_t(layer));
    ASSERT_NE(held, nullptr);
    auto* element = LayerElement_As<CLayerTilemapElement>(LayerElement_FindById(&room, int32_t(map)));
    ASSERT_NE(element, nullptr);
    EXPECT_NE(MemoryManager::PoolBlockSizeOf(held->name.c_str()), 0u) << "a short name is a pooled block";
    EXPECT_TRUE(MemoryManager::IsAllocated(element->map.cells.data())) << "20,000 bytes of cells are a heap block";

    CGameRoom copy;
    Layer_CopyRoomLayers(&copy, &room);
    CRoomLayer* copied = Layer_FindById(&copy, int32_t(layer));
    ASSERT_NE(copied, nullptr);
    // The copy must own its name. If both rooms shared one block, destroying the copy's layers
    // would take the name from the original.
    EXPECT_NE(copied->name.c_str(), held->name.c_str());
    EXPECT_STREQ(copied->name.c_str(), "Cells");
    EXPECT_NE(MemoryManager::PoolBlockSizeOf(copied->name.c_str()), 0u);
    auto* copiedMap = LayerElement_As<CLayerTilemapElement>(LayerElement_FindById(&copy, int32_t(map)));
    ASSERT_NE(copiedMap, nullptr);
    EXPECT_TRUE(MemoryManager::IsAllocated(copiedMap->map.cells.data()));
    EXPECT_EQ(copiedMap->map.cells.size(), 5000u);
    // The copy goes before the heap is measured, so its own cells do not enter the figure.
    Layer_DestroyAll(&copy);

    const uint64_t heapBefore = MemoryManager::Stats().heapBytes;
    Call("layer_tilemap_destroy", {R(map)});
    // Adding to the later figure, not subtracting from the earlier one, avoids wrapping below zero
    // in unsigned numbers if the heap had grown. The element pointer from above must not be used
    // after the map is destroyed.
    EXPECT_LE(MemoryManager::Stats().heapBytes + 20000u, heapBefore) << "the cells went back";
}

}  // namespace

namespace {

// tilemap_draw reads the depth of its self: a self that is a struct (inside a with over one, or a
// method bound to one) is no instance, and the map is drawn as for no instance.
TEST_F(LayerBuiltinsTest, ATileMapDrawnWithAStructAsSelfIsDrawnAsForNoInstance)
{
    const double layer = Real("layer_create", {R(0), *Held("Drawn")});
    const double map = Real("layer_tilemap_create", {R(layer), R(0), R(0), R(-1), R(4), R(3)});
    // The struct is passed in the place of an instance by a cast, so the row has to check its kind
    // before reading a depth; the memory is not laid out as a CInstance.
    QMObjectBase* structObject = QMObjectBase_Alloc(2, ValueKind::Unset, false);
    std::vector<ScriptValue> args{R(map), R(8), R(8)};
    ScriptValue result = ScriptValue::MakeUndefined();
    builtin_test::CallByName(result, "tilemap_draw", reinterpret_cast<CInstance*>(structObject),
                             reinterpret_cast<CInstance*>(structObject), args);
    EXPECT_EQ(builtin_test::RealResult(result, "tilemap_draw"), -1.0);
    // The struct must be accepted quietly: the row answers -1 and leaves no error text.
    EXPECT_EQ(Error_LastText(), "");
    // The struct was allocated by the test and is on no list of the fixture, so it is freed here,
    // after the call that used it.
    QMObjectBase_Free(structObject);
}

}  // namespace
