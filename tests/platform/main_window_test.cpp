// The main window on SDL's offscreen video driver (a window with no screen): creation from the
// game's option flags, and the window's own events turned into its state.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/main_window.h"
#include "platform/sdl_input.h"
#include "offscreen_video.h"

namespace {

// Gives each test a new 320 by 200 sizeable window with an empty event queue. Tests then pass
// made-up events straight to the window or through the pump and read the result from
// MainWindow_State.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the window is created, because SDL chooses its video driver when video
        // starts.
        test_support::UseOffscreenVideoDriver();
        MainWindowRequest request = MainWindow_RequestFromFlags(320, 200, kWindowFlagSizeable | kWindowFlagShowCursor);
        // A fatal failure here keeps the test body from running without a window.
        ASSERT_TRUE(MainWindow_Create(request)) << SDL_GetError();
        // Creating a window can queue events of its own; they are dropped so that a pumping test
        // meets only what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { MainWindow_Destroy(); }

    // Builds an event addressed to the main window, since one with another window's id is ignored.
    // For a size change data1 is the width and data2 the height.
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

// Works on the request alone, so it needs neither the fixture nor a video driver.
TEST(MainWindowRequestTest, OptionFlagsShapeTheWindow)
{
    struct Case {
        uint32_t flags;
        bool fullScreen, showCursor, sizeable, borderless;
    };
    // Each flag is tried alone to show that it sets one field only, then all together: 0x4061 is
    // 0x4000 + 0x40 + 0x20 + 0x1.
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
    // The windowed size is what leaving full screen returns to; it starts equal to the client
    // size.
    EXPECT_EQ(state.windowedWidth, 320);
    EXPECT_EQ(state.windowedHeight, 200);
    EXPECT_TRUE(state.focus);
    EXPECT_EQ(state.cursor, 0);
    EXPECT_TRUE(state.sizeable);
    EXPECT_TRUE(SDL_GetWindowFlags(MainWindow_Sdl()) & SDL_WINDOW_RESIZABLE);
    // Only the call that first shows the window returns true, so a caller can tell it from later
    // ones.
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

// The loss is remembered apart from the focus state. Lost and regained between two checks, the
// focus reads true again, yet the loss must still be reported, and taking it clears it.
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
    // The first size change after creation counts as the placement of the window, so 500 by 400
    // leaves no request behind.
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400));
    EXPECT_FALSE(MainWindow_TakeResizeRequest(width, height));
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 300));
    // Two changes before a take leave one request with the latest size, so 600 by 300 is never
    // handed out.
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    ASSERT_TRUE(MainWindow_TakeResizeRequest(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    EXPECT_EQ(MainWindow_State().clientWidth, 640);
    EXPECT_FALSE(MainWindow_TakeResizeRequest(width, height));
    // An empty size is raised to 1 by 1, so whoever takes the request does not get a zero
    // dimension.
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    ASSERT_TRUE(MainWindow_TakeResizeRequest(width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
}

// The return value tells whether the event is of the window kind, not whether it changed anything:
// another window's event gives true and is ignored, a key gives false.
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
    // False means that no quit was asked for; the effect of the event shows in the focus.
    EXPECT_FALSE(Platform_PumpInputEvents());
    EXPECT_FALSE(MainWindow_State().focus);
}

TEST_F(MainWindowTest, CursorsAndSizeLimitsAreKept)
{
    MainWindow_SetCursor(3);
    EXPECT_EQ(MainWindow_State().cursor, 3);
    MainWindow_SetCursor(1);   // the hidden cursor
    EXPECT_EQ(MainWindow_State().cursor, 1);
    // A cursor number that is not accepted is stored as -1, unlike 1, which is a valid choice that
    // hides the cursor.
    MainWindow_SetCursor(15);
    EXPECT_EQ(MainWindow_State().cursor, -1);
    // Zero or a negative number means no limit and is stored as -1, so the 0 and the -5 both read
    // back as -1.
    MainWindow_SetSizeLimits(100, 0, 800, -5);
    EXPECT_EQ(MainWindow_State().minWidth, 100);
    EXPECT_EQ(MainWindow_State().minHeight, -1);
    EXPECT_EQ(MainWindow_State().maxWidth, 800);
    EXPECT_EQ(MainWindow_State().maxHeight, -1);
    int w = 0, h = 0;
    // The limit must reach SDL too, not just the stored state.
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
    // A size with a zero dimension is refused, so the windowed width stays 400.
    MainWindow_SetClientSize(0, 300, true);
    EXPECT_EQ(MainWindow_State().windowedWidth, 400);
}

// The windowed size set alone leaves the window as it is; leaving full screen returns to it.
TEST_F(MainWindowTest, AWindowedSizeSetAloneIsTheSizeLeavingFullScreenGives)
{
    MainWindow_SetWindowedSize(256, 144);
    // One bad dimension refuses the pair: the height stays 144 and does not become 100.
    MainWindow_SetWindowedSize(0, 100);
    EXPECT_EQ(MainWindow_State().windowedWidth, 256);
    EXPECT_EQ(MainWindow_State().windowedHeight, 144);
    int w = 0, h = 0;
    SDL_GetWindowSize(MainWindow_Sdl(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(MainWindow_State().clientWidth, 320);
    // The windowed size takes effect only on the way out of full screen, so the trip there and
    // back turns 320 by 200 into 256 by 144.
    MainWindow_SetFullScreen(true);
    MainWindow_SetFullScreen(false);
    SDL_GetWindowSize(MainWindow_Sdl(), &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 144);
}

// A window moved aside and then given another size to centre (as the reset that follows the
// options' resolution does) is centred on the display and lies wholly on it; a size applied without
// centring (the frames of the countdown before that reset) keeps the window's left and top.
TEST_F(MainWindowTest, AWindowSizedToCentreIsCentredWhollyOnTheDisplayAndOtherwiseKeepsItsOrigin)
{
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0) << SDL_GetError();
    // The last size fills the whole usable area, which leaves a single position where the window
    // still fits.
    const struct {
        int32_t width, height;
    } sizes[] = {{display.w / 2, display.h / 2}, {display.w * 3 / 4, display.h * 3 / 4}, {display.w, display.h}};
    for (const auto& size : sizes) {
        // Leaves only a corner of 40 by 30 pixels on the display, so a resize that kept this
        // origin would run off the edge.
        SDL_SetWindowPosition(MainWindow_Sdl(), display.x + display.w - 40, display.y + display.h - 30);
        MainWindow_SetClientSize(size.width, size.height, true);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(MainWindow_Sdl(), &x, &y);
        SDL_GetWindowSize(MainWindow_Sdl(), &w, &h);
        EXPECT_EQ(w, size.width);
        // Half of the free width goes to each side: on a display 1000 wide starting at 0, a window
        // 500 wide starts at 250.
        EXPECT_EQ(x, display.x + (display.w - size.width) / 2) << size.width;
        EXPECT_EQ(y, display.y + (display.h - size.height) / 2) << size.height;
        EXPECT_TRUE(x >= display.x && y >= display.y && x + w <= display.x + display.w && y + h <= display.y + display.h);
    }
    const int32_t left = display.x + 10, top = display.y + 20;
    // The sizes are halved so that the window still fits from this offset, and nothing but
    // centring could move it.
    for (const auto& size : sizes) {
        SDL_SetWindowPosition(MainWindow_Sdl(), left, top);
        MainWindow_SetClientSize(size.width / 2, size.height / 2, false);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(MainWindow_Sdl(), &x, &y);
        SDL_GetWindowSize(MainWindow_Sdl(), &w, &h);
        EXPECT_EQ(w, size.width / 2);
        EXPECT_EQ(x, left) << "a size applied without centring keeps the left";
        EXPECT_EQ(y, top);
    }
}

// The window's frame (a window manager's border and title bar) counts in the fit: a client area as
// large as the display's usable area shrinks by the frame. The frame's top-left corner goes where
// the client area's would be centred on the whole display, unless the window, frame included, would
// then lie off the usable area (under a panel): it is moved onto it, and a frame larger than the
// area keeps its top-left corner (the title bar) on it.
TEST(MainWindowPlacementTest, TheWindowWithItsFrameFitsTheAreaAndIsCentredOnTheDisplay)
{
    const DesktopArea screen{0, 0, 1920, 1080};
    // A panel 32 pixels high along the top leaves 1080 - 32 = 1048 rows usable.
    const DesktopArea underPanel{0, 32, 1920, 1048};
    const struct {
        DesktopArea display, area;
        WindowFrameSizes frame;
        int32_t width, height;
        // The client area without its frame. For 1280 by 720 the centred corner is (320, 180); the
        // frame's corner goes there, so the client area starts at (321, 200). Under the panel a
        // height of 1080 is cut to 1048 - 21 = 1027; centring gives a top of 26, which is moved
        // down to 32, and the 20 of the title bar makes 52.
        DesktopArea placed;
    } cases[] = {
        {screen, screen, {1, 20, 1, 1}, 1920, 1080, {1, 20, 1918, 1059}},
        {screen, screen, {}, 1920, 1080, {0, 0, 1920, 1080}},
        {screen, screen, {1, 20, 1, 1}, 1280, 720, {321, 200, 1280, 720}},
        {screen, screen, {}, 1279, 719, {320, 180, 1279, 719}},
        {screen, screen, {4, 30, 4, 4}, 3000, 2000, {4, 30, 1912, 1046}},
        {{0, 0, 1380, 1040}, {100, 40, 1280, 1000}, {2, 24, 2, 2}, 1280, 1000, {102, 64, 1276, 974}},
        {screen, screen, {1, 20, 1, 1}, 1919, 1061, {1, 20, 1918, 1059}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, {8, 30, 8, 8}, 640, 360, {8, 30, 1, 1}},
        {screen, underPanel, {1, 20, 1, 1}, 1280, 720, {321, 200, 1280, 720}},
        {screen, underPanel, {1, 20, 1, 1}, 1280, 1020, {321, 52, 1280, 1020}},
        {screen, underPanel, {1, 20, 1, 1}, 1280, 1080, {321, 52, 1280, 1027}},
    };
    for (const auto& c : cases) {
        const DesktopArea placed = MainWindow_PlaceOnArea(c.display, c.area, c.frame, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " frame top " << c.frame.top << " area top "
                                        << c.area.y);
        EXPECT_EQ(placed.width, c.placed.width);
        EXPECT_EQ(placed.height, c.placed.height);
        EXPECT_EQ(placed.x, c.placed.x);
        EXPECT_EQ(placed.y, c.placed.y);
        // A frame wider than the area cannot lie inside it, so the bounds below do not apply. This
        // skips just the 10 by 10 area, where the least width of 1 plus 16 of frame makes 17.
        if (placed.width + c.frame.left + c.frame.right > c.area.width) continue;
        EXPECT_GE(placed.x - c.frame.left, c.area.x);
        EXPECT_GE(placed.y - c.frame.top, c.area.y);
        EXPECT_LE(placed.x + placed.width + c.frame.right, c.area.x + c.area.width);
        EXPECT_LE(placed.y + placed.height + c.frame.bottom, c.area.y + c.area.height);
    }
}

// Without a frame from the window manager (the offscreen driver frames nothing) a decorated window
// waits for one; full screen and a borderless window wait for none.
TEST_F(MainWindowTest, ADecoratedWindowWaitsForItsFrameAndAFullScreenOneDoesNot)
{
    EXPECT_TRUE(MainWindow_State().frameUnknown);
    // With no frame reported yet the fit changes nothing: the window goes on waiting and keeps its
    // size.
    MainWindow_FitOnceFramed();
    EXPECT_TRUE(MainWindow_State().frameUnknown);
    EXPECT_EQ(MainWindow_State().clientWidth, 320);
    MainWindow_SetFullScreen(true);
    // Full screen has no frame to wait for, so after this call the wait is over.
    MainWindow_FitOnceFramed();
    EXPECT_FALSE(MainWindow_State().frameUnknown);
    MainWindow_SetFullScreen(false);
    EXPECT_TRUE(MainWindow_State().frameUnknown) << "out of full screen the frame comes later";
    // The fixture's window has to go first, so that a borderless one can be created in its place;
    // that one does not wait even before any fit.
    MainWindow_Destroy();
    ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(320, 200, kWindowFlagBorderless)));
    EXPECT_FALSE(MainWindow_State().frameUnknown);
}

TEST_F(MainWindowTest, AltEnterSwitchesFullScreenOnlyWhenTheOptionsAllowIt)
{
    MainWindow_AltEnter();
    EXPECT_TRUE(MainWindow_State().fullScreen);
    MainWindow_AltEnter();
    EXPECT_FALSE(MainWindow_State().fullScreen);
    // Leaving full screen brings the client size back to the windowed one.
    EXPECT_EQ(MainWindow_State().clientWidth, 320);

    // The second argument forbids the switch, so the next Alt+Enter leaves the window as it is.
    MainWindow_SetOptions(true, false);
    MainWindow_AltEnter();
    EXPECT_FALSE(MainWindow_State().fullScreen);
    // The fixture does not reset the options, so a refusal left in place would break later tests
    // that use Alt+Enter.
    MainWindow_SetOptions(true, true);
}

// The device hears of each switch once, with the mode switched to, so that its own full-screen
// setting follows the window; an Alt+Enter the options refuse switches nothing and tells nothing.
TEST_F(MainWindowTest, EachAltEnterSwitchIsHandedToTheDeviceOnceWithItsMode)
{
    bool fullScreen = false;
    EXPECT_FALSE(MainWindow_TakeFullScreenSwitch(fullScreen));
    // The first Alt+Enter enters full screen and the second leaves it. Each switch is taken before
    // the next is made, and a second take finds nothing.
    for (const bool expected : {true, false}) {
        MainWindow_AltEnter();
        ASSERT_TRUE(MainWindow_TakeFullScreenSwitch(fullScreen)) << expected;
        EXPECT_EQ(fullScreen, expected);
        EXPECT_FALSE(MainWindow_TakeFullScreenSwitch(fullScreen));
    }
    // Only switches made by Alt+Enter are recorded. Handing back one made through this call would
    // tell the device of its own change.
    MainWindow_SetFullScreen(true);
    EXPECT_FALSE(MainWindow_TakeFullScreenSwitch(fullScreen)) << "the device's own switch is not handed back";
    MainWindow_SetOptions(true, false);
    // The window is still full screen here; the refused key leaves nothing to take.
    MainWindow_AltEnter();
    EXPECT_FALSE(MainWindow_TakeFullScreenSwitch(fullScreen));
    MainWindow_SetOptions(true, true);
}

TEST_F(MainWindowTest, WithTheCursorOptionOffTheWindowShowsNoCursor)
{
    // The option has to be off when the window is created, so the fixture's window is replaced by
    // a new one.
    MainWindow_Destroy();
    MainWindow_SetOptions(false, true);
    // The request asks for the cursor, yet the option wins and the state holds -1.
    ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(320, 200, kWindowFlagShowCursor)));
    EXPECT_EQ(MainWindow_State().cursor, -1);
    // SDL_QUERY reads whether the cursor is shown without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    MainWindow_SetOptions(true, true);
    MainWindow_Destroy();
    // The same request now gives the arrow, so the option alone made the difference.
    ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(320, 200, kWindowFlagShowCursor)));
    EXPECT_EQ(MainWindow_State().cursor, 0);
}

TEST_F(MainWindowTest, DestroyingTheWindowPutsItsStateBack)
{
    // Moves the focus away from its starting value, so that finding it true later proves a reset.
    MainWindow_HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // TearDown destroys once more, so destroying must also work when no window exists.
    MainWindow_Destroy();
    EXPECT_FALSE(MainWindow_Exists());
    EXPECT_TRUE(MainWindow_State().focus);
    // The state stays readable without a window and reports a client width of 0.
    EXPECT_EQ(MainWindow_State().clientWidth, 0);
}

}  // namespace
