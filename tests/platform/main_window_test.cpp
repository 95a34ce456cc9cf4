// The main window on SDL's offscreen video driver (a window with no screen): creation from the
// game's option flags, and the window's own events turned into its state.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/main_window.h"
#include "platform/sdl_input.h"

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver && std::strcmp(driver, "offscreen") != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        MainWindowRequest request = MainWindow_RequestFromFlags(320, 200, kWindowFlagSizeable | kWindowFlagShowCursor);
        ASSERT_TRUE(MainWindow_Create(request)) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { MainWindow_Destroy(); }

    static SDL_Event WindowEvent(SDL_WindowEventID id, int32_t data1 = 0, int32_t data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(MainWindow_Sdl());
        event.window.event = Uint8(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }
};

TEST(MainWindowRequestTest, OptionFlagsShapeTheWindow)
{
    struct Case {
        uint32_t flags;
        bool fullScreen, showCursor, sizeable, borderless;
    };
    const Case cases[] = {{0, false, false, false, false},
                          {0x1, true, false, false, false},
                          {0x20, false, true, false, false},
                          {0x40, false, false, true, false},
                          {0x4000, false, false, false, true},
                          {0x4061, true, true, true, true}};
    for (const Case& c : cases) {
        const MainWindowRequest r = MainWindow_RequestFromFlags(640, 480, c.flags);
        EXPECT_EQ(r.width, 640);
        EXPECT_EQ(r.fullScreen, c.fullScreen) << c.flags;
        EXPECT_EQ(r.showCursor, c.showCursor) << c.flags;
        EXPECT_EQ(r.sizeable, c.sizeable) << c.flags;
        EXPECT_EQ(r.borderless, c.borderless) << c.flags;
    }
}

TEST_F(MainWindowTest, TheWindowStartsAtTheRequestedClientSizeWithFocusAndTheArrow)
{
    const MainWindowState& state = MainWindow_State();
    ASSERT_TRUE(MainWindow_Exists());
    EXPECT_EQ(state.clientWidth, 320);
    EXPECT_EQ(state.clientHeight, 200);
    EXPECT_EQ(state.windowedWidth, 320);
    EXPECT_EQ(state.windowedHeight, 200);
    EXPECT_TRUE(state.focus);
    EXPECT_EQ(state.cursor, 0);
    EXPECT_TRUE(state.sizeable);
    EXPECT_TRUE(SDL_GetWindowFlags(MainWindow_Sdl()) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(MainWindow_Show());
    EXPECT_FALSE(MainWindow_Show());
}

TEST_F(MainWindowTest, FocusFollowsTheWindowsFocusEvents)
{
    EXPECT_TRUE(MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(MainWindow_State().focus);
    EXPECT_TRUE(MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(MainWindow_State().focus);
}

TEST_F(MainWindowTest, ALossOfFocusIsTakenOnceEvenAfterTheFocusCameBack)
{
    EXPECT_FALSE(MainWindow_TakeActivationLost());
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(MainWindow_TakeActivationLost());
    EXPECT_FALSE(MainWindow_TakeActivationLost());
}

TEST_F(MainWindowTest, TheFirstSizeChangeIsThePlacementAndLaterOnesAreRequestsTakenOnce)
{
    int32_t width = 0, height = 0;
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400));
    EXPECT_FALSE(MainWindow_TakeResizeRequest(width, height));
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 300));
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    ASSERT_TRUE(MainWindow_TakeResizeRequest(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    EXPECT_EQ(MainWindow_State().clientWidth, 640);
    EXPECT_FALSE(MainWindow_TakeResizeRequest(width, height));
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    ASSERT_TRUE(MainWindow_TakeResizeRequest(width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
}

TEST_F(MainWindowTest, EventsOfOtherWindowsAndOtherKindsLeaveTheState)
{
    SDL_Event other = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    other.window.windowID += 100;
    EXPECT_TRUE(MainWindow_HandleEvent(other));
    EXPECT_TRUE(MainWindow_State().focus);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(MainWindow_HandleEvent(key));
}

TEST_F(MainWindowTest, ThePumpHandsTheWindowItsEvents)
{
    SDL_Event event = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_FALSE(Platform_PumpInputEvents());
    EXPECT_FALSE(MainWindow_State().focus);
}

TEST_F(MainWindowTest, CursorsAndSizeLimitsAreKept)
{
    MainWindow_SetCursor(3);
    EXPECT_EQ(MainWindow_State().cursor, 3);
    MainWindow_SetCursor(1);   // the hidden cursor
    EXPECT_EQ(MainWindow_State().cursor, 1);
    MainWindow_SetCursor(15);
    EXPECT_EQ(MainWindow_State().cursor, -1);
    MainWindow_SetSizeLimits(100, 0, 800, -5);
    EXPECT_EQ(MainWindow_State().minWidth, 100);
    EXPECT_EQ(MainWindow_State().minHeight, -1);
    EXPECT_EQ(MainWindow_State().maxWidth, 800);
    EXPECT_EQ(MainWindow_State().maxHeight, -1);
    int w = 0, h = 0;
    SDL_GetWindowMaximumSize(MainWindow_Sdl(), &w, &h);
    EXPECT_EQ(w, 800);
}

TEST_F(MainWindowTest, ASetClientSizeBecomesTheWindowedSize)
{
    MainWindow_SetClientSize(400, 300, true);
    EXPECT_EQ(MainWindow_State().clientWidth, 400);
    EXPECT_EQ(MainWindow_State().windowedHeight, 300);
    int w = 0, h = 0;
    SDL_GetWindowSize(MainWindow_Sdl(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    MainWindow_SetClientSize(0, 300, true);
    EXPECT_EQ(MainWindow_State().windowedWidth, 400);
}

// A window moved aside and then given another size (as the options' resolution does) is centred
// on the display and lies wholly on it; the same size asked again leaves it where it is.
TEST_F(MainWindowTest, AWindowThatChangesSizeIsCentredWhollyOnTheDisplay)
{
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0) << SDL_GetError();
    const struct {
        int32_t width, height;
    } sizes[] = {{display.w / 2, display.h / 2}, {display.w * 3 / 4, display.h * 3 / 4}, {display.w, display.h}};
    for (const auto& size : sizes) {
        SDL_SetWindowPosition(MainWindow_Sdl(), display.x + display.w - 40, display.y + display.h - 30);
        MainWindow_SetClientSize(size.width, size.height, false);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(MainWindow_Sdl(), &x, &y);
        SDL_GetWindowSize(MainWindow_Sdl(), &w, &h);
        EXPECT_EQ(w, size.width);
        EXPECT_EQ(x, display.x + (display.w - size.width) / 2) << size.width;
        EXPECT_EQ(y, display.y + (display.h - size.height) / 2) << size.height;
        EXPECT_TRUE(x >= display.x && y >= display.y && x + w <= display.x + display.w && y + h <= display.y + display.h);
    }
    SDL_SetWindowPosition(MainWindow_Sdl(), display.x + 10, display.y + 20);
    MainWindow_SetClientSize(display.w, display.h, false);
    int x = 0, y = 0;
    SDL_GetWindowPosition(MainWindow_Sdl(), &x, &y);
    EXPECT_EQ(x, display.x + 10) << "no size change, no move";
    EXPECT_EQ(y, display.y + 20);
}

TEST_F(MainWindowTest, AltEnterSwitchesFullScreenOnlyWhenTheOptionsAllowIt)
{
    MainWindow_AltEnter();
    EXPECT_TRUE(MainWindow_State().fullScreen);
    MainWindow_AltEnter();
    EXPECT_FALSE(MainWindow_State().fullScreen);
    EXPECT_EQ(MainWindow_State().clientWidth, 320);

    MainWindow_SetOptions(true, false);
    MainWindow_AltEnter();
    EXPECT_FALSE(MainWindow_State().fullScreen);
    MainWindow_SetOptions(true, true);
}

TEST_F(MainWindowTest, WithTheCursorOptionOffTheWindowShowsNoCursor)
{
    MainWindow_Destroy();
    MainWindow_SetOptions(false, true);
    ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(320, 200, kWindowFlagShowCursor)));
    EXPECT_EQ(MainWindow_State().cursor, -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    MainWindow_SetOptions(true, true);
    MainWindow_Destroy();
    ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(320, 200, kWindowFlagShowCursor)));
    EXPECT_EQ(MainWindow_State().cursor, 0);
}

TEST_F(MainWindowTest, DestroyingTheWindowPutsItsStateBack)
{
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    MainWindow_Destroy();
    EXPECT_FALSE(MainWindow_Exists());
    EXPECT_TRUE(MainWindow_State().focus);
    EXPECT_EQ(MainWindow_State().clientWidth, 0);
}

}  // namespace
