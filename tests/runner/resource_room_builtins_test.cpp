// The room and time-line built-ins: templates changed field by field, instances and tiles added
// with new ids, and moments edited.
#include <gtest/gtest.h>

#include <cstring>

#include "draw/background_table.h"
#include "resource_builtins_test_support.h"
#include "runner/load/load_state.h"
#include "runner/objects/timeline.h"
#include "runner/objects/timeline_table.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

namespace {

using resource_test::Real;

// Rooms rm_start and rm_next; time line tl_wave with moments at steps 5 and 10; background 0.
class RoomBuiltins : public resource_test::ResourceGame {
protected:
    void SetUp() override
    {
        container_writer::ContainerWriter& w = writer;
        w.Rooms({{.name = "rm_start"}, {.name = "rm_next"}});
        w.Timelines({{.name = "tl_wave", .moments = {{.step = 5, .actionCodeIds = {0}}, {.step = 10, .actionCodeIds = {0}}}}});
        Load();
        // The tile tests need a background that exists, because room_tile_add refuses an index
        // without one.
        Background_AddEmpty();
        // Fixed counters make the ids predictable: the next instance gets 100001 and the next tile
        // 10000001.
        LoadState_Get().header.lastInstanceId = 100000;
        LoadState_Get().header.lastTileId = 10000000;
    }
};

TEST_F(RoomBuiltins, SettersChangeTheTemplate)
{
    Do("room_set_width", {Real(0), Real(800)});
    Do("room_set_height", {Real(0), Real(600)});
    Do("room_set_persistent", {Real(0), Real(1)});
    // The colour is set while its show flag is 0, so a mix-up of the two arguments would show in
    // either field.
    Do("room_set_background_colour", {Real(0), Real(0x123456), Real(0)});
    Do("room_set_view_enabled", {Real(0), Real(1)});
    ScriptValue caption = ScriptValue::MakeUndefined();
    ScriptValue_SetString(caption, "Level one");
    Do("room_set_caption", {Real(0), caption});
    Do("room_set_code", {Real(0), caption});
    // The value is released before the room is read, so the room has to keep the caption and the
    // code alive by itself.
    caption.Release();
    // This reference is used until the end of the test, also after room_duplicate has added a
    // room. It relies on rooms staying where they are when the table grows.
    const CGameRoom& room = *Room_Get(0);
    EXPECT_EQ(room.width, 800);
    EXPECT_EQ(room.height, 600);
    EXPECT_EQ(room.persistent, 1);
    EXPECT_EQ(room.colour, 0x123456);
    EXPECT_EQ(room.showColour, 0);
    EXPECT_EQ(room.viewsEnabled, 1);
    EXPECT_STREQ(room.caption, "Level one");
    EXPECT_STREQ(room.creationCodeText, "Level one");

    // A duplicate owns its own copy of the text.
    const double copy = Call("room_duplicate", {Real(0)});
    // Rooms 0 and 1 were loaded, so the copy takes the next index.
    EXPECT_EQ(copy, 2);
    ScriptValue code = ScriptValue::MakeUndefined();
    ScriptValue_SetString(code, "changed");
    Do("room_set_code", {Real(0), code});
    code.Release();
    EXPECT_STREQ(room.creationCodeText, "changed");
    EXPECT_STREQ(Room_Get(2)->creationCodeText, "Level one");

    // After the room and the slot come visible, foreground, background index, x, y, the two tiling
    // flags, the two speeds and alpha. No argument carries the blend colour, which is why it must
    // keep its value.
    Do("room_set_background", {Real(0), Real(3), Real(1), Real(1), Real(0), Real(10), Real(20), Real(0), Real(1),
                               Real(1.5), Real(-2), Real(0.25)});
    const RoomBackground& slot = room.backgrounds[3];
    EXPECT_EQ(slot.visible, 1);
    EXPECT_EQ(slot.foreground, 1);
    EXPECT_EQ(slot.backgroundIndex, 0);
    EXPECT_EQ(slot.x, 10.0f);
    EXPECT_EQ(slot.tileHorizontal, 0);
    EXPECT_EQ(slot.tileVertical, 1);
    EXPECT_EQ(slot.vspeed, -2.0f);
    EXPECT_EQ(slot.alpha, 0.25f);
    EXPECT_EQ(slot.blend, 0xFFFFFF) << "the blend colour stays";

    // View 7 is the last valid one. After the visible flag come the view's position and size, the
    // port's position and size, the borders, the speeds and the object to follow. Nearly all the
    // numbers differ, so arguments read in the wrong order would be noticed.
    Do("room_set_view", {Real(0), Real(7), Real(1), Real(5), Real(6), Real(320), Real(240), Real(1), Real(2), Real(640),
                         Real(480), Real(16), Real(8), Real(3), Real(4), Real(1)});
    const RoomView& view = room.views[7];
    EXPECT_EQ(view.visible, 1);
    EXPECT_EQ(view.viewWidth, 320.0f);
    EXPECT_EQ(view.portHeight, 480);
    EXPECT_EQ(view.hborder, 16);
    EXPECT_EQ(view.vspeed, 4);
    EXPECT_EQ(view.followObject, 1);

    // Slots and views outside 0..7 and missing rooms change nothing.
    const RoomView before = room.views[0];
    // Index 8 is one past the last view. The whole of view 0 is compared below, so a call that
    // fell back to the first view would be caught whichever field it wrote.
    Do("room_set_view", {Real(0), Real(8), Real(1), Real(5), Real(6), Real(1), Real(1), Real(1), Real(2), Real(3),
                         Real(4), Real(16), Real(8), Real(3), Real(4), Real(1)});
    Do("room_set_width", {Real(9), Real(1)});
    EXPECT_EQ(std::memcmp(&before, &room.views[0], sizeof before), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(RoomBuiltins, InstancesAndTilesTakeNewIds)
{
    // Positions lose their fraction: 10.7 becomes 10 and 20.2 becomes 20.
    EXPECT_EQ(Call("room_instance_add", {Real(1), Real(10.7), Real(20.2), Real(3)}), 100001);
    EXPECT_EQ(Call("room_instance_add", {Real(9), Real(0), Real(0), Real(3)}), -1);
    const CGameRoom& room = *Room_Get(1);
    ASSERT_EQ(room.templateInstances.size(), 1u);
    EXPECT_EQ(room.templateInstances[0].x, 10);
    EXPECT_EQ(room.templateInstances[0].y, 20);
    EXPECT_EQ(room.templateInstances[0].objectIndex, 3);
    Do("room_instance_clear", {Real(1)});
    EXPECT_TRUE(room.templateInstances.empty());

    // The arguments are room, background, the part's left, top, width and height, then x, y and
    // depth.
    EXPECT_EQ(Call("room_tile_add", {Real(1), Real(0), Real(0), Real(0), Real(16), Real(16), Real(32), Real(48), Real(100)}),
              10000001);
    struct Case {
        double alpha;
        uint32_t colour;
    };
    // Alpha is limited to 0..1 and becomes the top byte, with the fraction dropped: 0.5 x 255 =
    // 127.5 gives 0x7F. The lower three bytes stay white even when alpha is 0.
    for (const Case& c : {Case{2, 0xFFFFFFFFu}, Case{0.5, 0x7FFFFFFFu}, Case{-1, 0x00FFFFFFu}}) {
        const double id = Call("room_tile_add_ext", {Real(1), Real(0), Real(0), Real(0), Real(16), Real(16), Real(0),
                                                     Real(0), Real(0), Real(2), Real(3), Real(c.alpha)});
        EXPECT_EQ(room.templateTiles.back().id, id);
        EXPECT_EQ(room.templateTiles.back().colour, c.colour) << c.alpha;
        EXPECT_EQ(room.templateTiles.back().xscale, 2.0f);
    }
    // The tile from the plain call is still first after three more were added, and it is opaque
    // white without having been given a colour.
    EXPECT_EQ(room.templateTiles[0].x, 32);
    EXPECT_EQ(room.templateTiles[0].depth, 100);
    EXPECT_EQ(room.templateTiles[0].colour, 0xFFFFFFFFu);

    // Background 5 is missing, which is reported; a missing room in the next call also answers -1.
    EXPECT_EQ(Call("room_tile_add", {Real(1), Real(5), Real(0), Real(0), Real(16), Real(16), Real(0), Real(0), Real(0)}), -1);
    EXPECT_TRUE(ErrorHas("Background does not exist."));
    EXPECT_EQ(Call("room_tile_add_ext", {Real(9), Real(0), Real(0), Real(0), Real(16), Real(16), Real(0), Real(0), Real(0),
                                         Real(1), Real(1), Real(1)}),
              -1);
    Do("room_tile_clear", {Real(1)});
    EXPECT_TRUE(room.templateTiles.empty());
}

TEST_F(RoomBuiltins, RoomsAreAddedCopiedAndAssigned)
{
    EXPECT_EQ(Call("room_exists", {Real(1)}), 1);
    EXPECT_EQ(Call("room_exists", {Real(2)}), 0);
    EXPECT_EQ(Text("room_get_name", {Real(1)}), "rm_next");
    EXPECT_EQ(Call("room_duplicate", {Real(5)}), -1);
    const double added = Call("room_add", {});
    // The new room takes index 2, which room_exists denied above.
    EXPECT_EQ(added, 2);
    // Room 1 gets a width of its own first, so 123 in room 2 can only have come from the assign.
    Do("room_set_width", {Real(1), Real(123)});
    Do("room_assign", {Real(added), Real(1)});
    EXPECT_EQ(Room_Get(2)->width, 123);
    // Checked before the failing assign, so the message found afterwards belongs to that call.
    EXPECT_EQ(TakeError(), "");
    Do("room_assign", {Real(added), Real(7)});
    EXPECT_TRUE(ErrorHas("Error assigning a room."));
    int32_t id = -1;
    EXPECT_FALSE(Code_Function_IdFromName("room_get_camera", id)) << "only in camera mode";
}

TEST_F(RoomBuiltins, TimeLineMomentsAreAddedReplacedAndCleared)
{
    EXPECT_EQ(Call("timeline_size", {Real(0)}), 2);
    // The largest step that has a moment, not a count.
    EXPECT_EQ(Call("timeline_max_moment", {Real(0)}), 10);
    Do("timeline_moment_add_script", {Real(0), Real(5), Real(3)});   // a step with a moment
    EXPECT_EQ(Call("timeline_size", {Real(0)}), 2);
    const CTimeLine& timeline = *TimeLine_Get(0);
    // An entry can hold something other than a script, so its kind is confirmed before the script
    // number is read from it.
    ASSERT_TRUE(CTimeLine::IsScriptEntry(timeline.GetMomentEntry(0)));
    EXPECT_EQ(CTimeLine::ScriptOfEntry(timeline.GetMomentEntry(0)), 3) << "the moment now runs script 3";
    Do("timeline_moment_add_script", {Real(0), Real(7), Real(4)});
    EXPECT_EQ(Call("timeline_size", {Real(0)}), 3);
    // Step 7 goes between 5 and 10: moments are kept in order of their step, not in the order they
    // were added.
    EXPECT_EQ(timeline.GetMomentTime(1), 7);
    Do("timeline_moment_clear", {Real(0), Real(10)});
    // With step 10 gone, steps 5 and 7 are left and 7 is the latest.
    EXPECT_EQ(Call("timeline_max_moment", {Real(0)}), 7);
    Do("timeline_clear", {Real(0)});
    EXPECT_EQ(Call("timeline_size", {Real(0)}), 0);
    // An empty time line answers 0 here, while a missing one answers -1 below.
    EXPECT_EQ(Call("timeline_max_moment", {Real(0)}), 0);

    struct Case {
        const char* name;
        double expected;
    };
    for (const Case& c : {Case{"timeline_exists", 0}, Case{"timeline_size", -1}, Case{"timeline_max_moment", -1}})
        EXPECT_EQ(Call(c.name, {Real(4)}), c.expected) << c.name;
    Do("timeline_moment_add_script", {Real(4), Real(1), Real(1)});
    EXPECT_EQ(Call("timeline_delete", {Real(4)}), 0);
    EXPECT_TRUE(ErrorHas("Trying to delete non-existing timeline."));
    const double added = Call("timeline_add", {});
    EXPECT_EQ(added, 1);
    // The default name ends in the index the time line was given, here 1.
    EXPECT_EQ(Text("timeline_get_name", {Real(added)}), "__newtimeline1");
    EXPECT_EQ(Call("timeline_delete", {Real(added)}), 1);
    EXPECT_EQ(Call("timeline_exists", {Real(added)}), 0);
    console.Clear();
    Do("timeline_moment_add", {Real(0), Real(1), Real(2)});
    EXPECT_TRUE(console.Contains("timeline_moment_add :: deprecated function\n"));
}

}  // namespace
