/*
 * Checks the built-in script variables that expose the room, its backgrounds, its views and its
 * instance list. The fixture makes its own CGameRoom the current room, tests write and read
 * variables by name through the helpers of the global variables fixture, and the results are
 * compared with the room's fields. Some variables draw on shared state outside the room: the
 * runner's frame timer, the load state, the rooms state and the installed background service.
 * Tests that change such state put it back themselves or leave it to the fixture's tear-down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "global_variables_test_support.h"
#include "instance_world.h"
#include "runner/app/frame_tick.h"
#include "runner/load/game_header.h"
#include "runner/rooms/room.h"
#include "runner/load/frame_timer.h"
#include "runner/rooms/background_service.h"
#include "runner/rooms/current_room.h"
#include "core/pending_room_change.h"
#include "runner/rooms/rooms_state.h"
#include "runner/load/load_state.h"

namespace {

using global_variables_test::GlobalVariablesTest;
using global_variables_test::Held;

// Passed for variables written without an index. It is also outside 0 to 7, so on an indexed
// variable it behaves like any other index out of range.
constexpr int32_t kNoIndex = INT32_MIN;

class RoomVariablesTest : public GlobalVariablesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the room is current only while
        // the base's state is in place.
        GlobalVariablesTest::SetUp();
        GameState_SetCurrentRoom(&room);
    }
    void TearDown() override
    {
        // The current room is a bare pointer to a member of this fixture, so it is cleared before
        // that member is destroyed. The service and the layer model flag are cleared here too,
        // because a failed ASSERT can leave a test before it reaches its own clean-up.
        GameState_SetCurrentRoom(nullptr);
        Backgrounds.Install(nullptr);
        LoadState_Get().layerModelActive = false;
        GlobalVariablesTest::TearDown();
    }

    // A new fixture object is made for each test, so the room starts from its constructor's
    // defaults every time.
    CGameRoom room;
};

// Where a row's value lives in the room, read back as a real.
using FieldOf = double (*)(const CGameRoom& room);

// One write and the value expected back from it. The test of the defaults reuses the type for
// reads alone: there `written` is ignored and `field` is null.
struct RowCase {
    const char* row;
    int32_t index;
    double written;
    double readBack;
    FieldOf field;
};

TEST_F(RoomVariablesTest, RowsStoreIntoTheirFieldWithTheirConversion)
{
    // Three conversions are at work. Integer fields take the nearest integer with ties to even, so
    // 800.5 gives 800 and 601.5 gives 602. Flags become 1 only above one half: 0.5 gives 0, 0.6
    // gives 1, and 3 gives 1. Float fields keep the nearest float, hence expected values such as
    // double(0.1f).
    const RowCase cases[] = {
        {"room_width", kNoIndex, 800.5, 800, [](const CGameRoom& r) { return double(r.width); }},
        {"room_height", kNoIndex, 601.5, 602, [](const CGameRoom& r) { return double(r.height); }},
        {"room_persistent", kNoIndex, 0.7, 1, [](const CGameRoom& r) { return double(r.persistent); }},
        {"room_persistent", kNoIndex, 0.4, 0, [](const CGameRoom& r) { return double(r.persistent); }},
        {"background_showcolor", kNoIndex, 0.5, 0, [](const CGameRoom& r) { return double(r.showColour); }},
        {"background_showcolour", kNoIndex, 1, 1, [](const CGameRoom& r) { return double(r.showColour); }},
        {"background_color", kNoIndex, 255.5, 256, [](const CGameRoom& r) { return double(r.colour); }},
        {"view_enabled", kNoIndex, 3, 1, [](const CGameRoom& r) { return double(r.viewsEnabled); }},
        {"background_visible", 2, 0.6, 1, [](const CGameRoom& r) { return double(r.backgrounds[2].visible); }},
        {"background_foreground", 7, 1, 1, [](const CGameRoom& r) { return double(r.backgrounds[7].foreground); }},
        {"background_index", 1, 4.5, 4, [](const CGameRoom& r) { return double(r.backgrounds[1].backgroundIndex); }},
        {"background_x", 3, 10.5, 10.5, [](const CGameRoom& r) { return double(r.backgrounds[3].x); }},
        {"background_y", 4, -0.1, double(-0.1f), [](const CGameRoom& r) { return double(r.backgrounds[4].y); }},
        {"background_htiled", 5, 0.4, 0, [](const CGameRoom& r) { return double(r.backgrounds[5].tileHorizontal); }},
        {"background_vtiled", 6, 0.4, 0, [](const CGameRoom& r) { return double(r.backgrounds[6].tileVertical); }},
        {"background_xscale", 1, 2.5, 2.5, [](const CGameRoom& r) { return double(r.backgrounds[1].xscale); }},
        {"background_yscale", 2, 0.3, double(0.3f), [](const CGameRoom& r) { return double(r.backgrounds[2].yscale); }},
        {"background_hspeed", 3, -1.5, -1.5, [](const CGameRoom& r) { return double(r.backgrounds[3].hspeed); }},
        {"background_vspeed", 4, 0.7, double(0.7f), [](const CGameRoom& r) { return double(r.backgrounds[4].vspeed); }},
        {"background_blend", 5, 65280.5, 65280, [](const CGameRoom& r) { return double(r.backgrounds[5].blend); }},
        {"background_alpha", 6, 0.1, double(0.1f), [](const CGameRoom& r) { return double(r.backgrounds[6].alpha); }},
        {"view_visible", 1, 0.4, 0, [](const CGameRoom& r) { return double(r.views[1].visible); }},
        {"view_visible", 1, 0.6, 1, [](const CGameRoom& r) { return double(r.views[1].visible); }},
        {"view_xview", 2, 10.5, 10.5, [](const CGameRoom& r) { return double(r.views[2].viewX); }},
        {"view_yview", 3, 0.1, double(0.1f), [](const CGameRoom& r) { return double(r.views[3].viewY); }},
        {"view_wview", 4, 1920, 1920, [](const CGameRoom& r) { return double(r.views[4].viewWidth); }},
        {"view_hview", 5, 1080.25, 1080.25, [](const CGameRoom& r) { return double(r.views[5].viewHeight); }},
        {"view_xport", 6, 10.5, 10, [](const CGameRoom& r) { return double(r.views[6].portX); }},
        {"view_xport", 6, 11.5, 12, [](const CGameRoom& r) { return double(r.views[6].portX); }},
        {"view_yport", 7, -3.5, -4, [](const CGameRoom& r) { return double(r.views[7].portY); }},
        {"view_wport", 1, 960.4, 960, [](const CGameRoom& r) { return double(r.views[1].portWidth); }},
        {"view_hport", 2, 540.6, 541, [](const CGameRoom& r) { return double(r.views[2].portHeight); }},
        {"view_angle", 3, 45.3, double(45.3f), [](const CGameRoom& r) { return double(r.views[3].angle); }},
        {"view_hborder", 4, 64.5, 64, [](const CGameRoom& r) { return double(r.views[4].hborder); }},
        {"view_vborder", 5, 65.5, 66, [](const CGameRoom& r) { return double(r.views[5].vborder); }},
        {"view_hspeed", 6, 2.5, 2, [](const CGameRoom& r) { return double(r.views[6].hspeed); }},
        {"view_vspeed", 7, -1, -1, [](const CGameRoom& r) { return double(r.views[7].vspeed); }},
        {"view_object", 0, 12, 12, [](const CGameRoom& r) { return double(r.views[0].followObject); }},
        {"view_surface_id", 1, 3.5, 4, [](const CGameRoom& r) { return double(r.views[1].surfaceId); }},
        {"view_camera", 2, 5, 5, [](const CGameRoom& r) { return double(r.views[2].cameraId); }},
    };
    // Each value is checked both through the variable and straight from the field. A variable
    // bound to the wrong field would still read back what was written, and only the second check
    // would catch it.
    for (const RowCase& c : cases) {
        const std::string what = std::string(c.row) + "[" + std::to_string(c.index) + "] := " + std::to_string(c.written);
        EXPECT_TRUE(Write(c.row, c.written, c.index)) << what;
        EXPECT_EQ(Read(c.row, c.index), c.readBack) << what;
        EXPECT_EQ(c.field(room), c.readBack) << what;
    }
}

TEST_F(RoomVariablesTest, FloatFieldsKeepSinglePrecision)
{
    Write("background_alpha", 0.1, 0);
    const double read = Read("background_alpha", 0);
    // Widening 0.1f to double gives about 0.10000000149, so the value read differs from the real
    // that was written.
    EXPECT_NE(read, 0.1);
    EXPECT_EQ(read, static_cast<double>(0.1f));
    EXPECT_EQ(room.backgrounds[0].alpha, 0.1f);
    // Past the largest float the field becomes infinite.
    Write("view_xview", 1e300, 0);
    EXPECT_EQ(room.views[0].viewX, HUGE_VALF);
}

const char* const kIndexedWritableRows[] = {
    "background_visible", "background_foreground", "background_index", "background_x", "background_y",
    "background_htiled", "background_vtiled", "background_xscale", "background_yscale", "background_hspeed",
    "background_vspeed", "background_blend", "background_alpha", "view_visible", "view_xview", "view_yview",
    "view_wview", "view_hview", "view_xport", "view_yport", "view_wport", "view_hport", "view_angle",
    "view_hborder", "view_vborder", "view_hspeed", "view_vspeed", "view_object", "view_surface_id", "view_camera"};

// 0 and 1 pass every conversion of these rows unchanged, flags included.
TEST_F(RoomVariablesTest, IndexOutsideZeroToSevenWorksOnElementZero)
{
    // 8 is the first index past the end; the rest cover negative values and both ends of the int32
    // range.
    const int32_t outside[] = {8, 9, -1, kNoIndex, 32000 + 1, INT32_MAX};
    for (const char* row : kIndexedWritableRows) {
        // All eight elements start at 0, so a 1 found later in elements 1 to 7 can only come from
        // a write that landed in the wrong place.
        for (int32_t i = 0; i < 8; ++i)
            ASSERT_TRUE(Write(row, 0, i));
        double value = 0;
        for (int32_t index : outside) {
            // The value alternates 1, 0, 1, 0 over the indices, so each write has to change
            // element 0; a write that was dropped would leave the previous value and fail.
            value = 1 - value;
            ASSERT_TRUE(Write(row, value, index)) << row << " " << index;
            EXPECT_EQ(Read(row, 0), value) << row << "[" << index << "] wrote element 0";
            EXPECT_EQ(Read(row, index), value) << row << "[" << index << "] reads element 0";
            for (int32_t i = 1; i < 8; ++i)
                EXPECT_EQ(Read(row, i), 0.0) << row << "[" << index << "] left element " << i << " alone";
        }
    }
}

TEST_F(RoomVariablesTest, EachIndexReachesItsOwnElement)
{
    for (const char* row : kIndexedWritableRows) {
        // Neighbouring elements get different values, 0, 1, 0, 1 and so on, so an index that is
        // off by one shows up in the second loop. All writes come before the first read, which
        // also exposes a write that spills into another element.
        for (int32_t i = 0; i < 8; ++i)
            ASSERT_TRUE(Write(row, i % 2, i));
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(Read(row, i), double(i % 2)) << row << "[" << i << "]";
    }
}

TEST_F(RoomVariablesTest, BackgroundColourReadsAsUnsigned)
{
    // The field is signed and keeps -1, while the variable reads the same 32 bits as unsigned:
    // 2^32 - 1 = 4294967295. Both spellings of the name reach the one field.
    Write("background_colour", -1);
    EXPECT_EQ(room.colour, -1);
    EXPECT_EQ(Read("background_color"), 4294967295.0);
    Write("background_color", 0xC0FFEE);
    EXPECT_EQ(Read("background_colour"), double(0xC0FFEE));
}

TEST_F(RoomVariablesTest, RoomCaptionIsTheRoomsOwnCopy)
{
    EXPECT_EQ(ReadText("room_caption"), "");
    Held text("Level 1");
    ASSERT_TRUE(Variable_SetById(nullptr, Id("room_caption"), kNoIndex, &text.v));
    ASSERT_NE(room.caption, nullptr);
    EXPECT_STREQ(room.caption, "Level 1");
    // The pointers must differ: the room holds its own characters, not those of the script value
    // it was given.
    EXPECT_NE(room.caption, ScriptValue_GetText(text.v));
    EXPECT_EQ(ReadText("room_caption"), "Level 1");
    // Writing a number is accepted, but it clears the caption instead of storing "5"; a null
    // caption then reads as empty text.
    EXPECT_TRUE(Write("room_caption", 5));
    EXPECT_EQ(room.caption, nullptr);
    EXPECT_EQ(ReadText("room_caption"), "");
}

TEST_F(RoomVariablesTest, RoomSpeedBelowOneIsRefusedWithTheMessage)
{
    room.speed = 60;
    // The test is made on the rounded value, so 0.5 and 0.4 fail as 0. The huge 1e12, which no
    // int32 can hold, is refused with the same message although it is positive.
    for (double speed : {0.5, 0.4, 0.0, -5.0, 1e12}) {   // 0.5 rounds to the even 0
        EXPECT_FALSE(Write("room_speed", speed)) << speed;
        // Starts as true so that the false expected below has to come from TakeError.
        bool fatal = true;
        EXPECT_EQ(TakeError(&fatal), "Trying to set the room speed to a value <= 0.") << speed;
        EXPECT_FALSE(fatal) << speed;
        EXPECT_EQ(room.speed, 60) << speed;
    }
    // An accepted speed is cut to its whole part, unlike the other integer variables, which round:
    // 30.7 is stored as 30, not 31, and 1.9 as 1.
    EXPECT_TRUE(Write("room_speed", 30.7));
    EXPECT_EQ(room.speed, 30);
    EXPECT_EQ(Read("room_speed"), 30.0);
    EXPECT_TRUE(Write("room_speed", 1.9));
    EXPECT_EQ(room.speed, 1);
    EXPECT_EQ(TakeError(), "");
}

// A speed whose nearest integer is 1 is taken even when its whole part is 0: the room's speed
// becomes 0, which the frame tick raises to 1 before it paces a frame by it.
TEST_F(RoomVariablesTest, ASpeedThatRoundsToOneIsTakenAndTheTickRaisesItsWholePart)
{
    room.speed = 60;
    EXPECT_TRUE(Write("room_speed", 0.6));
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(room.speed, 0);
    // The call does two things: it returns the rate to use and writes the raised speed back into
    // the room, which the next line checks.
    EXPECT_EQ(FrameTick_Rate(&room), 1);
    EXPECT_EQ(room.speed, 1);
}

TEST_F(RoomVariablesTest, RoomSpeedInTheLayerModelIsTheFrameTimersTarget)
{
    CFrameTimer& timer = Runner_FrameTimer();
    // The timer is shared by the whole runner, so its target is saved here and put back at the end
    // of the test.
    const double savedTarget = timer.TargetFps();
    LoadState_Get().layerModelActive = true;
    // The timer and the room get different speeds, 59.5 and 60, so the read below tells which of
    // the two is the source.
    timer.SetTargetFps(59.5);
    room.speed = 60;
    EXPECT_EQ(Read("room_speed"), 59.5);
    EXPECT_TRUE(Write("room_speed", 30.7));
    EXPECT_EQ(timer.TargetFps(), 30.7);
    EXPECT_EQ(Read("room_speed"), 30.7);
    // The same limit applies as without layers, on the nearest integer: 0.6 rounds to 1 and
    // passes, 0.4 rounds to 0 and is refused. The target keeps the fraction, though, with no cut
    // to a whole number.
    EXPECT_TRUE(Write("room_speed", 0.6));
    EXPECT_EQ(timer.TargetFps(), 0.6);
    EXPECT_FALSE(Write("room_speed", 0.4));
    EXPECT_EQ(timer.TargetFps(), 0.6);
    EXPECT_EQ(TakeError(), "Trying to set the room speed to a value <= 0.");
    // None of the writes above reached the room's own speed.
    EXPECT_EQ(room.speed, 60);
    timer.SetTargetFps(savedTarget);
}

// Writing room asks for the nearest room index (ties to even); with no room loaded each request
// is the fatal "Unexisting room number" naming that index.
TEST_F(RoomVariablesTest, RoomIndexAndOrder)
{
    // With no room playing and no room order set, both variables read as -1.
    EXPECT_EQ(Read("room"), -1.0);
    EXPECT_EQ(Read("room_first"), -1.0);
    RoomsState_Get().currentRoomIndex = 3;
    // The first and last rooms are the ends of this order, not the lowest and highest index: 1 and
    // 9 here, with the playing room 3 in between.
    LoadState_Get().header.roomOrder = {1, 4, 3, 9};
    EXPECT_EQ(Read("room"), 3.0);
    EXPECT_EQ(Read("room_first"), 1.0);
    EXPECT_EQ(Read("room_last"), 9.0);
    // The write itself succeeds even though the room change fails; the failure is reported only as
    // an error. Index 4 stands in the room order, but that does not help, since no room is loaded
    // under it.
    EXPECT_TRUE(Write("room", 4.5));
    EXPECT_EQ(TakeError(), "Unexisting room number: 4");
    BeginAnotherPass();   // the error ended the game
    // The index and order are set again for the new pass before the second request, which rounds
    // 5.5 to the even 6.
    RoomsState_Get().currentRoomIndex = 3;
    LoadState_Get().header.roomOrder = {1, 4, 3, 9};
    EXPECT_TRUE(Write("room", 5.5));
    EXPECT_EQ(TakeError(), "Unexisting room number: 6");
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeAbort);
    // The rooms state and game state are shared, so the index and the pending abort are put back
    // by hand.
    RoomsState_Get().currentRoomIndex = -1;
    GameState_Get().pendingRoomChange = kRoomChangeNone;
}

TEST_F(RoomVariablesTest, InstanceCountAndIdsInListOrder)
{
    std::vector<instance_test::InstancePtr> instances;
    // The list runs from the lowest depth to the highest, and equal depths keep the order of
    // insertion. Ids 100001 to 100004 with depths 5, -1, 5, 0 therefore come out as 100002,
    // 100004, 100001, 100003.
    const float depths[] = {5, -1, 5, 0};
    for (int32_t i = 0; i < 4; ++i) {
        instances.emplace_back(Instance_Create(0, 0, 100001 + i, -1, false));
        instances.back()->depth = depths[i];
        room.activeInstances.InsertByDepth(instances.back().get());
    }
    instances[2]->markedForDestruction = true;   // still in the list, so it counts

    EXPECT_EQ(Read("instance_count"), 4.0);
    // An index outside the list gives -4, whether it equals the count, is negative or is missing.
    // There is no fall back to element 0 as with the background and view variables.
    const std::pair<int32_t, double> cases[] = {
        {0, 100002}, {1, 100004}, {2, 100001}, {3, 100003}, {4, -4}, {-1, -4}, {kNoIndex, -4}};
    for (const auto& [index, id] : cases)
        EXPECT_EQ(Read("instance_id", index), id) << index;

    // The list links the instances themselves and the room outlives this vector, so they are
    // unlinked before the vector goes out of scope.
    for (auto& instance : instances)
        room.activeInstances.Remove(instance.get());
}

// One background asset, index 3, of 64 x 32.
struct FakeBackgrounds final : BackgroundService {
    // For an index other than 3 it returns false and leaves both outputs untouched.
    bool Size(int32_t index, int32_t& width, int32_t& height) override
    {
        if (index != 3)
            return false;
        width = 64;
        height = 32;
        return true;
    }
};

TEST_F(RoomVariablesTest, BackgroundSizeIsThatOfTheSlotsAsset)
{
    FakeBackgrounds backgrounds;
    // Only the address of this local object is handed over, so it has to be uninstalled before the
    // test returns; the call near the end does that.
    Backgrounds.Install(&backgrounds);
    room.backgrounds[2].backgroundIndex = 3;
    EXPECT_EQ(Read("background_width", 2), 64.0);
    EXPECT_EQ(Read("background_height", 2), 32.0);
    // Slot 0 shows no background (index -1).
    EXPECT_EQ(Read("background_width", 0), 0.0);
    // Index 9 falls back to slot 0, which shows no background, so the size is 0 here as well.
    EXPECT_EQ(Read("background_height", 9), 0.0);
    room.backgrounds[4].backgroundIndex = 7;   // names no asset
    EXPECT_EQ(Read("background_width", 4), 0.0);
    Backgrounds.Install(nullptr);   // no background assets at all
    // Slot 2 still names asset 3, which had a size of 64 a moment ago; without a service the
    // answer is 0.
    EXPECT_EQ(Read("background_width", 2), 0.0);
}

TEST_F(RoomVariablesTest, ViewCurrentIsTheViewBeingDrawn)
{
    // The value comes from the game state, not from the room or its views.
    GameState_Get().viewCurrent = 5;
    EXPECT_EQ(Read("view_current"), 5.0);
}

TEST_F(RoomVariablesTest, ANewRoomReadsItsDefaults)
{
    // Nothing is written first, so the third column is a filler and the fourth holds the default.
    // Index 5 stands for an arbitrary slot of the backgrounds and views.
    const RowCase cases[] = {
        {"room_width", kNoIndex, 0, 640, nullptr},     {"room_height", kNoIndex, 0, 480, nullptr},
        {"room_speed", kNoIndex, 0, 30, nullptr},      {"background_color", kNoIndex, 0, 0xC0C0C0, nullptr},
        {"background_showcolor", kNoIndex, 0, 1, nullptr}, {"background_index", 5, 0, -1, nullptr},
        {"background_htiled", 5, 0, 1, nullptr},       {"background_xscale", 5, 0, 1, nullptr},
        {"background_blend", 5, 0, 0xFFFFFF, nullptr}, {"background_alpha", 5, 0, 1, nullptr},
        {"view_wview", 5, 0, 640, nullptr},            {"view_hport", 5, 0, 480, nullptr},
        {"view_hborder", 5, 0, 32, nullptr},           {"view_vspeed", 5, 0, -1, nullptr},
        {"view_object", 5, 0, -1, nullptr},            {"view_surface_id", 5, 0, -1, nullptr},
        {"view_camera", 5, 0, -1, nullptr},            {"view_enabled", kNoIndex, 0, 0, nullptr},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Read(c.row, c.index), c.readBack) << c.row;
}

TEST_F(RoomVariablesTest, BetweenRoomsReadsGiveZeroAndWritesChangeNothing)
{
    // The fixture's room still exists but is no longer current, so its fields can show below
    // whether a write reached it.
    GameState_SetCurrentRoom(nullptr);
    for (const char* row : {"room_width", "room_speed", "background_color", "background_x", "view_xport",
                            "instance_count", "background_width"})
        EXPECT_EQ(Read(row, 2), 0.0) << row;
    // This variable gives the same -4 as for an index outside the list, not the 0 of the others.
    EXPECT_EQ(Read("instance_id", 0), -4.0);
    EXPECT_EQ(ReadText("room_caption"), "");
    // Writes report success although there is no room to store into, so a script running between
    // rooms gets no error from them.
    for (const char* row : {"room_width", "room_persistent", "background_x", "view_xport", "view_enabled"})
        EXPECT_TRUE(Write(row, 5, 2)) << row;
    EXPECT_TRUE(WriteText("room_caption", "none"));
    EXPECT_TRUE(Write("room_speed", 40));
    // The fields still hold a new room's defaults: width 640 rather than 5, speed 30 rather than
    // 40. Background 2 is the one checked because the writes above used index 2.
    EXPECT_EQ(room.width, 640);
    EXPECT_EQ(room.speed, 30);
    EXPECT_EQ(room.backgrounds[2].x, 0.0f);
    EXPECT_EQ(room.caption, nullptr);
}

}  // namespace
