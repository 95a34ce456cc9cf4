// Window positions and room coordinates through the views drawn this frame: one view (plain,
// scaled, turned, through a camera), the view under the point, the window scaled to the room when
// no view is drawn to the screen, and the mouse devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "runner/app/services/service_host_runner.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/input/input_state.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/view_update.h"
#include "runner/rooms/view_camera_service.h"
#include "services/service_host.h"

namespace {

// Camera 7 sees room x = 128 nx + 128 and room y = 64 ny + 64 (nx, ny from -1 to 1).
class OneCamera final : public ViewCameraService {
public:
    int32_t Make(const RoomView&) override { return -1; }
    int32_t Copy(int32_t) override { return -1; }
    void Destroy(int32_t) override {}
    void ResetAll() override {}
    bool InverseViewProjection(int32_t cameraId, float matrix[16]) override
    {
        if (cameraId != 7) return false;
        const float m[16] = {128, 0, 0, 0, 0, 64, 0, 0, 0, 0, 1, 0, 128, 64, 0, 1};
        for (int i = 0; i < 16; ++i) matrix[i] = m[i];
        return true;
    }
};

struct Point {
    int32_t x, y;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }

class WindowViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        WindowViews_State() = WindowViewState{};
        RoomRender_State() = RoomRenderState{};
        GameState_Get().applicationSurface = kNoApplicationSurface;
        GameState_Get().applicationSurfaceWidth = GameState_Get().applicationSurfaceHeight = -1;
        previousRoom = Room_Current();
        GameState_SetCurrentRoom(&room);
        room.width = 640;
        room.height = 480;
        Window(640, 480);
    }
    void TearDown() override
    {
        GameState_SetCurrentRoom(previousRoom);
        WindowViews_State() = WindowViewState{};
        RoomRender_State() = RoomRenderState{};
        GraphicsPass_Begin();
        LoadState_Get().layerModelActive = false;
        ViewCameras.Install(nullptr);
        GameState_Get().applicationSurface = kNoApplicationSurface;
        GameState_Get().applicationSurfaceWidth = GameState_Get().applicationSurfaceHeight = -1;
        IO_FrameInput().mouseX = IO_FrameInput().mouseY = 0;
    }
    // No window is made: the back buffer is the window.
    static void Window(int32_t width, int32_t height)
    {
        DeviceSetup_State().backBufferWidth = width;
        DeviceSetup_State().backBufferHeight = height;
    }
    static void Surface(int32_t width, int32_t height)
    {
        GameState_Get().applicationSurface = 1;
        GameState_Get().applicationSurfaceWidth = width;
        GameState_Get().applicationSurfaceHeight = height;
    }
    // A visible room view drawn to the screen, entered in the table.
    void View(int32_t index, float portX, float portY, float portW, float portH, float viewX, float viewY, float viewW,
              float viewH, float angle = 0.0f, int32_t surface = -1)
    {
        room.views[index].visible = 1;
        WindowView_Set(index, portX, portY, portW, portH, viewX, viewY, viewW, viewH, angle, surface, -1);
    }
    static Point ToRoom(int32_t index, int32_t x, int32_t y)
    {
        Point p{-999, -999};
        View_WindowToRoom(index, x, y, p.x, p.y);
        return p;
    }
    static Point ToWindow(int32_t index, float x, float y)
    {
        Point p{};
        View_RoomToWindow(index, x, y, p.x, p.y);
        return p;
    }
    static Point ThroughViews(int32_t x, int32_t y)
    {
        Point p{};
        Window_ViewsToRoom(x, y, p.x, p.y);
        return p;
    }

    CGameRoom room;
    CGameRoom* previousRoom = nullptr;
};

TEST_F(WindowViews, TheTableCountsActiveEntriesAndIgnoresIndicesOutsideIt)
{
    WindowView_Set(0, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);
    WindowView_Set(31, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);
    WindowView_Set(0, 0, 0, 2, 2, 0, 0, 2, 2, 0, -1, -1);   // again: counted once
    WindowView_Set(32, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);
    WindowView_Set(-1, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);
    EXPECT_EQ(WindowViews_State().activeCount, 2);
    EXPECT_EQ(WindowViews_State().entries[0].portWidth, 2.0f);
    WindowView_Clear(31);
    WindowView_Clear(31);
    EXPECT_EQ(WindowViews_State().activeCount, 1);
    WindowView_ClearAll();
    EXPECT_EQ(WindowViews_State().activeCount, 0);
    EXPECT_FALSE(WindowViews_State().entries[0].active);
}

TEST_F(WindowViews, RoomToWindowScalesThroughThePortAndGivesTheRoundedPositionForAnInactiveView)
{
    View(0, 0, 0, 1280, 960, 0, 0, 640, 480);
    EXPECT_EQ(ToWindow(0, 100, 50), (Point{200, 100}));
    EXPECT_EQ(ToWindow(1, 100.6f, 49.4f), (Point{101, 49}));    // inactive
    EXPECT_EQ(ToWindow(40, 100.6f, 49.4f), (Point{101, 49}));   // outside the table
    View(2, 10, 20, 100, 100, 50, 50, 0, 100);                  // a view of width 0
    EXPECT_EQ(ToWindow(2, 7, 8), (Point{7, 8}));
}

TEST_F(WindowViews, WindowToRoomGoesThroughTheSurfaceTheVisiblePortAndTheView)
{
    // The window is twice the application surface; the view shows a quarter of the room at
    // (100, 50) in the port at (320, 0) of the surface.
    Window(1280, 960);
    Surface(640, 480);
    View(0, 320, 0, 320, 240, 100, 50, 160, 120);
    EXPECT_EQ(ToRoom(0, 640, 0), (Point{100, 50}));
    EXPECT_EQ(ToRoom(0, 960, 240), (Point{180, 110}));
    EXPECT_EQ(ToRoom(0, 0, 0), (Point{-60, 50}));   // left of the port: still through the view
    // Nothing is written for an inactive view or one with an empty port.
    EXPECT_EQ(ToRoom(1, 10, 10), (Point{-999, -999}));
    View(3, 0, 0, 0, 100, 0, 0, 100, 100);
    EXPECT_EQ(ToRoom(3, 10, 10), (Point{-999, -999}));
    // The port scale divides the surface position.
    RoomRender_State().portScaleX = RoomRender_State().portScaleY = 2.0f;
    EXPECT_EQ(ToRoom(0, 1280, 0), (Point{100, 50}));
}

TEST_F(WindowViews, ATurnedViewTurnsAboutItsCentreBothWays)
{
    Window(100, 100);
    Surface(100, 100);
    View(0, 0, 0, 100, 100, 0, 0, 100, 100, 90.0f);
    EXPECT_EQ(ToRoom(0, 75, 50), (Point{50, 75}));
    EXPECT_EQ(ToWindow(0, 50, 75), (Point{75, 50}));
    EXPECT_EQ(ToRoom(0, 50, 50), (Point{50, 50}));   // the centre stays
    // Below 0.01 degrees there is no turn.
    View(0, 0, 0, 100, 100, 0, 0, 100, 100, 0.005f);
    EXPECT_EQ(ToRoom(0, 75, 50), (Point{75, 50}));
}

TEST_F(WindowViews, ThroughACameraTheInverseViewProjectionMapsThePortBothWays)
{
    OneCamera cameras;
    ViewCameras.Install(&cameras);
    LoadState_Get().layerModelActive = true;
    Window(256, 128);
    Surface(256, 128);
    WindowView_Set(0, 0, 0, 256, 128, 0, 0, 256, 128, 0, -1, 7);
    EXPECT_EQ(ToRoom(0, 64, 32), (Point{64, 32}));
    EXPECT_EQ(ToRoom(0, 128, 64), (Point{128, 64}));
    EXPECT_EQ(ToWindow(0, 64, 32), (Point{64, 32}));
    EXPECT_EQ(ToWindow(0, 192, 96), (Point{192, 96}));
    // A view whose camera does not exist gives the port pixel.
    WindowView_Set(1, 10, 0, 256, 128, 0, 0, 256, 128, 0, -1, 3);
    EXPECT_EQ(ToRoom(1, 64, 32), (Point{54, 32}));
    EXPECT_EQ(ToWindow(1, 64.4f, 31.6f), (Point{64, 32}));
}

TEST_F(WindowViews, ThePointGoesThroughTheHighestViewThatHoldsItElseTheLowestTried)
{
    View(0, 0, 0, 100, 100, 0, 0, 100, 100);
    View(1, 50, 0, 100, 100, 1000, 0, 100, 100);
    EXPECT_EQ(ThroughViews(60, 10), (Point{1010, 10}));   // both ports: the higher index
    EXPECT_EQ(ThroughViews(10, 10), (Point{10, 10}));     // only view 0 holds it
    EXPECT_EQ(ThroughViews(300, 300), (Point{300, 300})); // none: view 0, the last tried

    // A view drawn to a surface, or not visible in the room, is not under any point.
    WindowView_Set(1, 50, 0, 100, 100, 1000, 0, 100, 100, 0, 5, -1);
    EXPECT_EQ(ThroughViews(60, 10), (Point{60, 10}));
    View(1, 50, 0, 100, 100, 1000, 0, 100, 100);
    room.views[1].visible = 0;
    EXPECT_EQ(ThroughViews(60, 10), (Point{60, 10}));
}

TEST_F(WindowViews, WithoutAViewOnTheScreenTheWindowIsScaledToTheRoom)
{
    Window(1280, 960);
    EXPECT_EQ(ThroughViews(100, 101), (Point{50, 50}));
    // Letter-boxed: the bars are left out of the scale and the position.
    DeviceSetup_State().keepAspectRatio = true;
    Window(640, 480);
    Surface(640, 360);
    room.height = 360;
    EXPECT_EQ(ThroughViews(320, 240), (Point{320, 180}));
    EXPECT_EQ(ThroughViews(0, 60), (Point{0, 0}));
}

TEST_F(WindowViews, MouseDevicesMapThroughTheViewsAndOnlyZeroToNineExist)
{
    View(0, 0, 0, 320, 240, 40, 30, 160, 120);
    IO_FrameInput().mouseX = 100;
    IO_FrameInput().mouseY = 60;
    EXPECT_EQ(Window_MouseGetX(), 100);
    EXPECT_EQ(Window_ViewsMouseGetX(0), 90);
    EXPECT_EQ(Window_ViewsMouseGetY(0), 60);
    EXPECT_EQ(Window_ViewMouseGetX(0), 90);
    EXPECT_EQ(Window_ViewMouseGetY(0), 60);
    // A view that shows nothing answers the position relative to the application rectangle.
    EXPECT_EQ(Window_ViewMouseGetX(5), 100);
    int32_t x = -1, y = -1;
    Window_DeviceToRoom(10, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // With no room playing, the window position itself.
    GameState_SetCurrentRoom(nullptr);
    Window_DeviceToRoom(0, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);
}

// The size the debug overlay reads the mouse in: the first view's port while views are on and it is
// visible, else the room's size; nothing with no room playing.
TEST_F(WindowViews, TheOverlaysMouseSizeIsTheFirstVisiblePortElseTheRoom)
{
    room.views[0].portWidth = 320;
    room.views[0].portHeight = 200;
    struct Case {
        uint8_t viewsEnabled, firstVisible;
        int32_t width, height;
    };
    const Case cases[] = {{0, 1, 640, 480}, {1, 1, 320, 200}, {1, 0, 640, 480}};
    for (const Case& c : cases) {
        room.viewsEnabled = c.viewsEnabled;
        room.views[0].visible = c.firstVisible;
        int32_t width = -1, height = -1;
        ASSERT_TRUE(ServiceHost_Runner().RoomScreenSize(width, height));
        EXPECT_EQ(width, c.width) << int(c.viewsEnabled) << int(c.firstVisible);
        EXPECT_EQ(height, c.height) << int(c.viewsEnabled) << int(c.firstVisible);
    }
    GameState_SetCurrentRoom(nullptr);
    int32_t width = -1, height = -1;
    EXPECT_FALSE(ServiceHost_Runner().RoomScreenSize(width, height));
}

// The room pass's view update enters each visible view and takes out the others.
TEST_F(WindowViews, TheViewUpdateEntersTheVisibleViewsOfTheRoom)
{
    WindowView_Set(2, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);
    room.viewsEnabled = 1;
    room.views[0].visible = 1;
    room.views[0].portX = 320;
    room.views[0].portWidth = 320;
    room.views[0].portHeight = 240;
    room.views[0].viewX = 100;
    room.views[0].viewWidth = 160;
    room.views[0].viewHeight = 120;
    room.views[0].angle = 5.0f;
    room.views[0].surfaceId = 4;
    Room_UpdateViews(room, 640, 480);
    const WindowViewState& table = WindowViews_State();
    EXPECT_EQ(table.activeCount, 1);
    EXPECT_TRUE(table.entries[0].active);
    EXPECT_FALSE(table.entries[2].active);
    EXPECT_EQ(table.entries[0].portX, 320.0f);
    EXPECT_EQ(table.entries[0].viewWidth, 160.0f);
    EXPECT_EQ(table.entries[0].angle, 5.0f);
    EXPECT_EQ(table.entries[0].surfaceId, 4);
    room.viewsEnabled = 0;
    Room_UpdateViews(room, 640, 480);
    EXPECT_EQ(table.activeCount, 0);
}

// Ports anywhere in the 32-bit range: the extent of the ports and the port scale are computed
// without overflow (in 64 bits), and a window point maps through such a port to a room point.
TEST_F(WindowViews, ExtremePortsAndViewsScaleWithoutOverflow)
{
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    struct Port {
        int32_t x, y, width, height;
    };
    struct Case {
        std::vector<Port> ports;
        float viewX, viewWidth;
    };
    const Case cases[] = {
        {{{2147483600, 0, 100, 240}}, 0.0f, 640.0f},
        {{{-2147483000, 0, 100, 100}, {2147483000, 0, 100, 100}}, 0.0f, 640.0f},
        {{{kMax, kMax, kMax, kMax}}, 3.0e38f, 3.0e38f},
        {{{kMin, kMin, kMin, kMin}}, -3.0e38f, -1.0f},
        {{{kMin, 0, kMax, 480}, {kMax, kMin, kMax, kMax}}, std::numeric_limits<float>::infinity(), 640.0f},
        {{{0, 0, kMin, kMin}, {kMax, kMax, 1, 1}}, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    room.viewsEnabled = 1;
    for (const Case& c : cases) {
        for (RoomView& view : room.views) view.visible = 0;
        int64_t left = 999999, top = 999999, right = -999999, bottom = -999999;
        for (size_t i = 0; i < c.ports.size(); ++i) {
            RoomView& view = room.views[i];
            const Port& port = c.ports[i];
            view.visible = 1;
            view.portX = port.x;
            view.portY = port.y;
            view.portWidth = port.width;
            view.portHeight = port.height;
            view.viewX = c.viewX;
            view.viewWidth = c.viewWidth;
            left = std::min<int64_t>(left, port.x);
            top = std::min<int64_t>(top, port.y);
            right = std::max<int64_t>(right, int64_t(port.x) + port.width);
            bottom = std::max<int64_t>(bottom, int64_t(port.y) + port.height);
        }
        Room_UpdateViews(room, 640, 480);
        const std::string name = std::to_string(c.ports[0].x) + "," + std::to_string(c.ports[0].width);
        EXPECT_EQ(RoomRender_State().portScaleX, 640.0f / float(right - left)) << name;
        EXPECT_EQ(RoomRender_State().portScaleY, 480.0f / float(bottom - top)) << name;
        EXPECT_EQ(WindowViews_State().entries[0].portX, float(c.ports[0].x)) << name;
        // A window point through each view: computed without a fault, whatever it gives.
        for (size_t i = 0; i < c.ports.size(); ++i) {
            for (const Point window : {Point{0, 0}, Point{639, 479}}) ToRoom(int32_t(i), window.x, window.y);
            ToWindow(int32_t(i), 100.0f, 100.0f);
        }
        ThroughViews(320, 240);
    }
}

}  // namespace
