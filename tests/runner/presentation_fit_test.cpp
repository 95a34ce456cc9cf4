// The window fitted to the room that plays: the extent of its visible ports (at least 8 x 8) with
// views, the room's size without, nothing when that is the size the window started with.
#include <gtest/gtest.h>

#include <limits>

#include "core/game_state.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "runner/rooms/presentation_fit.h"
#include "runner/rooms/room.h"

namespace {

class FitToRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        previous = Room_Current();
        GameState_SetCurrentRoom(&room);
        DeviceSetup_State().windowedWidth = 640;   // the size the window started with
        DeviceSetup_State().windowedHeight = 480;
    }
    void TearDown() override
    {
        GameState_SetCurrentRoom(previous);
        GraphicsPass_Begin();
    }
    void Port(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        room.views[index].visible = 1;
        room.views[index].portX = x;
        room.views[index].portY = y;
        room.views[index].portWidth = width;
        room.views[index].portHeight = height;
    }
    static std::pair<int32_t, int32_t> Screen()
    {
        return {DeviceSetup_State().screenWidth, DeviceSetup_State().screenHeight};
    }

    CGameRoom room;
    CGameRoom* previous = nullptr;
};

TEST_F(FitToRoom, TheVisiblePortsDecideWithViewsAndTheRoomWithout)
{
    room.width = 320;
    room.height = 200;
    Window_FitToRoom();
    EXPECT_EQ(Screen(), (std::pair<int32_t, int32_t>{320, 200}));

    room.viewsEnabled = 1;
    Port(0, 10, 10, 100, 50);
    Port(3, 200, 0, 50, 300);
    Port(5, 0, 0, 900, 900);
    room.views[5].visible = 0;
    Window_FitToRoom();
    EXPECT_EQ(Screen(), (std::pair<int32_t, int32_t>{250, 300}));

    // Ports within 8 x 8, or none visible, give 8 x 8.
    for (RoomView& view : room.views) view.visible = 0;
    Port(1, 0, 0, 4, 4);
    Window_FitToRoom();
    EXPECT_EQ(Screen(), (std::pair<int32_t, int32_t>{8, 8}));
}

TEST_F(FitToRoom, TheStartSizeLeavesTheScreenAsItIs)
{
    DeviceSetup_State().screenWidth = 100;
    DeviceSetup_State().screenHeight = 100;
    room.width = 640;
    room.height = 480;
    Window_FitToRoom();
    EXPECT_EQ(Screen(), (std::pair<int32_t, int32_t>{100, 100}));
    GameState_SetCurrentRoom(nullptr);
    room.width = 300;
    Window_FitToRoom();
    EXPECT_EQ(Screen(), (std::pair<int32_t, int32_t>{100, 100}));
}

// Ports and rooms come from game files and saves: sums past int32 and sizes past what a window
// holds are brought to at most 16384 on a side (or the display), negative ones to at least 1.
TEST_F(FitToRoom, ExtremePortsAndRoomsGiveASizeTheWindowCanHold)
{
    struct Case {
        int32_t x, y, width, height;
        std::pair<int32_t, int32_t> screen;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {2147483600, 2147483600, 100, 100, {16384, 16384}},
        {kMax, 0, kMax, 10, {16384, 10}},
        {0, kMax, 10, kMax, {10, 16384}},
        {kMin, kMin, kMin, kMin, {8, 8}},
        {kMin, 0, kMax, 20, {8, 20}},
        {-100, -100, 50, 50, {8, 8}},
        {16000, 0, 384, 9, {16384, 9}},
        {16000, 0, 385, 9, {16384, 9}},
    };
    room.viewsEnabled = 1;
    for (const Case& c : cases) {
        Port(0, c.x, c.y, c.width, c.height);
        Window_FitToRoom();
        EXPECT_EQ(Screen(), c.screen) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }

    room.viewsEnabled = 0;
    room.width = kMax;
    room.height = kMin;
    Window_FitToRoom();
    EXPECT_EQ(Screen(), (std::pair<int32_t, int32_t>{16384, 1}));
}

}  // namespace
