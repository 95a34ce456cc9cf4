// The tile built-ins on the playing room's run-time tiles: adding, finding by id, depth and
// position, reading and writing fields, and the operations on every tile of one depth.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/value.h"
#include "room_test_support.h"
#include "runner/builtins/tile_builtins.h"
#include "runner/rooms/background_service.h"

namespace {

// Backgrounds 0 to 2 exist, each 64 x 32.
class ThreeBackgrounds final : public BackgroundService {
public:
    // Indices 0 to 2 succeed; on any other index it answers false and leaves width and height as
    // the caller set them. The tests use 7 as a background that does not exist for adding, and 99
    // as one that tile_set_background stores all the same.
    bool Size(int32_t index, int32_t& width, int32_t& height) override
    {
        if (index < 0 || index > 2)
            return false;
        width = 64;
        height = 32;
        return true;
    }
};

ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }

// Calls the tile built-ins by name, as a script would, and checks both their answers and the tiles
// they leave in world.room. The room is a member, so each test starts with its own tile list.
class TileBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied first so that built-ins registered by an earlier test in the same process cannot
        // answer for the tile ones.
        Code_Function_FreeAll();
        Tile_RegisterBuiltins();
        Backgrounds.Install(&backgrounds);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be taken out
        // before the fixture is destroyed.
        Backgrounds.Install(nullptr);
        Code_Function_FreeAll();
    }

    ScriptValue Call(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        // Starting from undefined lets a test tell a built-in that wrote no result from one that
        // answered 0 or an empty array.
        ScriptValue result = ScriptValue::MakeUndefined();
        std::vector<ScriptValue> args(arguments);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        return result;
    }
    double CallReal(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        return builtin_test::RealResult(Call(name, arguments), name);
    }
    // tile_add(background 1, left, top, 16, 16, x, y, depth); answers the id.
    double Add(double x, double y, double depth, double width = 16, double height = 16)
    {
        // The source left 2 and top 3 are the same for every tile added here; tests that need
        // other source fields call tile_add themselves.
        return CallReal("tile_add", {Real(1), Real(2), Real(3), Real(width), Real(height), Real(x), Real(y), Real(depth)});
    }
    // Gives the ids in array order, unsorted, so comparing two lists also checks that the
    // remaining tiles kept their order.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const RoomTile& tile : world.room.tiles)
            ids.push_back(tile.id);
        return ids;
    }
    // The reals of a one-row array result.
    static std::vector<double> Row(const ScriptValue& value)
    {
        // The ASSERT macros work only in functions returning void, so a wrong kind is recorded
        // with EXPECT and then tested again below, before the array is dereferenced.
        std::vector<double> reals;
        EXPECT_TRUE(value.Is(ValueKind::Array)) << "kind " << value.Kind();
        // An array without rows gives an empty list, the same as one row of length 0, so callers
        // need not know which form an empty result takes.
        if (!value.Is(ValueKind::Array) || value.arr == nullptr || value.arr->rowCount == 0)
            return reals;
        EXPECT_EQ(value.arr->rowCount, 1);
        for (int32_t i = 0; i < value.arr->rows[0].length; ++i)
            reals.push_back(value.arr->rows[0].values[i].real);
        return reals;
    }
    // Looks for the message anywhere in the last error text, so whatever else that text holds does
    // not matter.
    bool Reported(const char* message) const { return Error_LastText().find(message) != std::string::npos; }

    room_test::RoomWorld world;   // the playing room is world.room; tile ids count from 10000001
    ThreeBackgrounds backgrounds;
};

TEST_F(TileBuiltins, AddingNeedsAnExistingBackgroundAndGivesTheNextIdWithDefaultFields)
{
    // Background 7 is outside 0 to 2. The refused add answers -1, stores no tile and uses up no
    // id: the next successful add still gets 10000001.
    EXPECT_EQ(CallReal("tile_add", {Real(7), Real(0), Real(0), Real(16), Real(16), Real(0), Real(0), Real(0)}), -1.0);
    EXPECT_TRUE(Reported("Background does not exist."));
    EXPECT_TRUE(world.room.tiles.empty());
    // Without this, the error of the refused add would still be set when Error_Occurred is checked
    // after the two good ones.
    ErrorVariables_Clear();

    // 10.5, -3.25 and 1000000.5 are all exact in a 32-bit float, so they come back unchanged and
    // can be compared with plain equality.
    const double id = CallReal("tile_add", {Real(2), Real(4), Real(8), Real(24), Real(12), Real(10.5), Real(-3.25),
                                            Real(1000000.5)});
    EXPECT_EQ(id, 10000001.0);
    EXPECT_EQ(Add(0, 0, 0), 10000002.0);
    EXPECT_FALSE(Error_Occurred());

    struct Field {
        const char* getter;
        double expected;
    };
    const Field fields[] = {
        {"tile_get_x", 10.5},         {"tile_get_y", -3.25},       {"tile_get_background", 2},
        {"tile_get_left", 4},         {"tile_get_top", 8},         {"tile_get_width", 24},
        {"tile_get_height", 12},      {"tile_get_depth", 1000000.5}, {"tile_get_xscale", 1},
        {"tile_get_yscale", 1},       {"tile_get_blend", 0xFFFFFF}, {"tile_get_alpha", 1},
        {"tile_get_visible", 1},
    };
    for (const Field& field : fields)
        EXPECT_EQ(CallReal(field.getter, {Real(id)}), field.expected) << field.getter;
    EXPECT_EQ(CallReal("tile_exists", {Real(id)}), 1.0);
    EXPECT_EQ(CallReal("tile_exists", {Real(5)}), 0.0);
    EXPECT_EQ(CallReal("tile_get_count", {}), 2.0);
}

TEST_F(TileBuiltins, EachSetterWritesExactlyItsFields)
{
    // A bystander at index 0; the tile being set is at index 1, so a setter that always wrote to
    // the first tile would be caught.
    Add(1, 2, 3);
    const double id = Add(5, 6, 7);
    // Each expect function makes the intended change on a copy of the tile. The lambdas capture
    // nothing, which is what lets them convert to a plain function pointer.
    struct Case {
        const char* setter;
        std::vector<double> values;
        void (*expect)(RoomTile&);
    };
    const Case cases[] = {
        {"tile_set_position", {-4.5, 9}, [](RoomTile& t) { t.x = -4.5f; t.y = 9.0f; }},
        {"tile_set_visible", {0}, [](RoomTile& t) { t.visible = 0; }},
        {"tile_set_background", {99}, [](RoomTile& t) { t.backgroundIndex = 99; }},   // need not exist
        {"tile_set_region", {1, 2, 3, 4}, [](RoomTile& t) { t.left = 1; t.top = 2; t.width = 3; t.height = 4; }},
        {"tile_set_depth", {0.1}, [](RoomTile& t) { t.depth = 0.1f; }},
        {"tile_set_scale", {-2, 0.5}, [](RoomTile& t) { t.xscale = -2.0f; t.yscale = 0.5f; }},
        {"tile_set_blend", {0x123456}, [](RoomTile& t) { t.blend = 0x123456; }},
        {"tile_set_alpha", {3.5}, [](RoomTile& t) { t.alpha = 3.5f; }},   // not limited
    };
    for (const Case& c : cases) {
        // Copied before the call and afresh for each case, because the changes add up: the copy
        // carries what earlier setters wrote, and only this setter's fields may differ from it.
        RoomTile expected = world.room.tiles[1];
        c.expect(expected);
        const RoomTile first = world.room.tiles[0];
        std::vector<ScriptValue> args{Real(id)};
        for (double value : c.values)
            args.push_back(Real(value));
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, c.setter, nullptr, nullptr, args);
        const RoomTile& actual = world.room.tiles[1];
        // Every field is compared, including the id, so a setter that writes one field too many
        // fails just as one that misses its own.
        EXPECT_TRUE(actual.x == expected.x && actual.y == expected.y && actual.backgroundIndex == expected.backgroundIndex &&
                    actual.left == expected.left && actual.top == expected.top && actual.width == expected.width &&
                    actual.height == expected.height && actual.depth == expected.depth && actual.id == expected.id &&
                    actual.xscale == expected.xscale && actual.yscale == expected.yscale &&
                    actual.blend == expected.blend && actual.alpha == expected.alpha &&
                    actual.visible == expected.visible)
            << c.setter;
        EXPECT_EQ(world.room.tiles[0].x, first.x) << c.setter << " changed another tile";
        EXPECT_FALSE(Error_Occurred()) << c.setter;
    }
}

TEST_F(TileBuiltins, AnIdNoTileHasReportsAndChangesNothing)
{
    // Only one tile is added, so id + 1 belongs to no tile.
    const double id = Add(1, 2, 3);
    for (const char* getter : {"tile_get_x", "tile_get_depth", "tile_get_alpha", "tile_get_background"}) {
        // Cleared in each round so that the message found below comes from this getter and not
        // from the one before.
        ErrorVariables_Clear();
        EXPECT_EQ(CallReal(getter, {Real(id + 1)}), 0.0) << getter;
        EXPECT_TRUE(Reported("Tile does not exist.")) << getter;
    }
    ErrorVariables_Clear();
    Call("tile_set_position", {Real(id + 1), Real(50), Real(60)});
    EXPECT_TRUE(Reported("Tile does not exist."));
    ErrorVariables_Clear();
    Call("tile_delete", {Real(id + 1)});
    EXPECT_TRUE(Reported("Tile does not exist."));
    // Stops the test here if the tile is gone, since the next line reads index 0.
    ASSERT_EQ(world.room.tiles.size(), 1u);
    EXPECT_EQ(world.room.tiles[0].x, 1.0f);
}

TEST_F(TileBuiltins, DeletingByIdMovesTheLaterTilesDown)
{
    const double a = Add(0, 0, 0), b = Add(0, 0, 0), c = Add(0, 0, 0);
    // tile_get_id takes a position, not an id. With the middle tile gone, position 1 holds c, and
    // positions 2 and -1 lie outside the array and give -1.
    Call("tile_delete", {Real(b)});
    EXPECT_EQ(CallReal("tile_get_id", {Real(0)}), a);
    EXPECT_EQ(CallReal("tile_get_id", {Real(1)}), c);
    EXPECT_EQ(CallReal("tile_get_id", {Real(2)}), -1.0);
    EXPECT_EQ(CallReal("tile_get_id", {Real(-1)}), -1.0);
    EXPECT_EQ(CallReal("tile_exists", {Real(b)}), 0.0);
    EXPECT_FALSE(Error_Occurred());   // tile_get_id reports nothing
}

TEST_F(TileBuiltins, FindingAtAPointTakesTheNearestCentreOfThatDepthAndTheEarlierOnATie)
{
    const double left = Add(0, 0, 5, 16, 16);     // centre (8, 8)
    const double right = Add(8, 0, 5, 16, 16);    // centre (16, 8)
    Add(0, 0, 6, 16, 16);                         // another depth
    // The point x 9 is 1 from the left centre and 7 from the right one; x 15 is the reverse, and x
    // 12 is 4 from both.
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(9), Real(8)}), left);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(15), Real(8)}), right);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(12), Real(8)}), left);   // equally near
    // A tile 16 wide at x 0 holds x 0 and 15.9 but not 16.
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(0), Real(0)}), left);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(23.9), Real(0)}), right);
    // The right tile spans x 8 up to but not including 24, so 23.9 finds it and 24 finds nothing.
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(24), Real(0)}), -1.0);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(7), Real(4), Real(4)}), -1.0);
}

TEST_F(TileBuiltins, LayerOperationsTouchOnlyTheTilesOfThatDepth)
{
    // Depth 0.1 is not exact in binary: the stored float differs from the double passed in, so the
    // layer calls find these tiles only if they compare as floats. The tile between them, at depth
    // 2, must stay as it is.
    Add(0, 0, 0.1);
    Add(10, 10, 2);
    Add(20, 20, 0.1);
    Call("tile_layer_hide", {Real(0.1)});
    EXPECT_EQ(world.room.tiles[0].visible, 0);
    EXPECT_EQ(world.room.tiles[1].visible, 1);
    EXPECT_EQ(world.room.tiles[2].visible, 0);
    Call("tile_layer_show", {Real(0.1)});
    EXPECT_EQ(world.room.tiles[0].visible + world.room.tiles[2].visible, 2);

    Call("tile_layer_shift", {Real(0.1), Real(1.5), Real(-2)});
    EXPECT_EQ(world.room.tiles[0].x, 1.5f);
    EXPECT_EQ(world.room.tiles[0].y, -2.0f);
    EXPECT_EQ(world.room.tiles[1].x, 10.0f);
    EXPECT_EQ(world.room.tiles[2].y, 18.0f);

    // From here on the first and third tiles are found under depth 9, no longer under 0.1.
    Call("tile_layer_depth", {Real(0.1), Real(9)});
    EXPECT_EQ(world.room.tiles[0].depth, 9.0f);
    EXPECT_EQ(world.room.tiles[1].depth, 2.0f);
    EXPECT_EQ(world.room.tiles[2].depth, 9.0f);

    const std::vector<int32_t> before = Ids();
    // After the shift the third tile covers x 21.5 to 37.5 and y 18 to 34. The second covers 10 to
    // 26 on both axes, so it holds the point too, but its depth is 2 and it stays.
    Call("tile_layer_delete_at", {Real(9), Real(25), Real(20)});   // only the third holds the point
    EXPECT_EQ(Ids(), (std::vector<int32_t>{before[0], before[1]}));
    Call("tile_layer_delete", {Real(9)});
    EXPECT_EQ(Ids(), (std::vector<int32_t>{before[1]}));
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(TileBuiltins, DeletingEveryTileFreesTheArrayAndTheNextAddGrowsItByTen)
{
    // Twelve tiles take the array past ten places, so the capacity of 10 seen at the end cannot be
    // left over from this first filling.
    for (int i = 0; i < 12; ++i)
        Add(i, 0, 4);
    Call("tile_layer_delete", {Real(4)});
    EXPECT_EQ(world.room.tiles.size(), 0u);
    // A size of 0 alone could leave the storage allocated; the capacity shows that it was
    // released.
    EXPECT_EQ(world.room.tiles.capacity(), 0u);
    Add(0, 0, 4);
    EXPECT_EQ(world.room.tiles.capacity(), 10u);
}

TEST_F(TileBuiltins, IdArraysListTilesInIndexOrder)
{
    // No tiles: the result stays undefined.
    EXPECT_TRUE(Call("tile_get_ids", {}).Is(ValueKind::Undefined));
    EXPECT_TRUE(Call("tile_get_ids_at_depth", {Real(0)}).Is(ValueKind::Undefined));

    const double a = Add(0, 0, 0.1), b = Add(0, 0, 3), c = Add(0, 0, 0.1);
    EXPECT_EQ(Row(Call("tile_get_ids", {})), (std::vector<double>{a, b, c}));
    // The depth is compared as a float: 0.1 finds the tiles stored with depth 0.1f.
    EXPECT_EQ(Row(Call("tile_get_ids_at_depth", {Real(0.1)})), (std::vector<double>{a, c}));
    // A room with tiles but none at this depth gives an empty array, unlike a room without tiles,
    // where the result stays undefined.
    const ScriptValue none = Call("tile_get_ids_at_depth", {Real(8)});
    EXPECT_TRUE(none.Is(ValueKind::Array));
    EXPECT_TRUE(Row(none).empty());

    // One argument too many for a built-in that takes none: the call is reported and the result
    // stays undefined, although the room has three tiles to list.
    std::vector<ScriptValue> extra{Real(1)};
    ScriptValue result = ScriptValue::MakeUndefined();
    builtin_test::CallByName(result, "tile_get_ids", nullptr, nullptr, extra);
    EXPECT_TRUE(result.Is(ValueKind::Undefined));
    EXPECT_TRUE(Reported("Incorrect argument count"));
}

}  // namespace
