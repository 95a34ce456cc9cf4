// Window operations: full-screen and size requests through the display-change countdown, the
// cursor constants, the window colour and caption, the monitors a rectangle lies on and the area
// of the window where the application surface is shown. No window is made here: the window is the
// back buffer.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/window_ops.h"
#include "platform/main_window.h"
#include "pixel_test_kit.h"

namespace {

// Window queries in these tests answer from the recorded back buffer size, so changing that size
// stands for the window changing. The null device takes the calls that would reach a real one.
class WindowOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        BackBuffer(640, 480);
    }
    void TearDown() override
    {
        // The device is a member of the fixture and dies with it, so the global slot is emptied
        // first. Otherwise it would go on pointing at a destroyed object.
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
        // The tests below write the application surface, the cursor and the size limits, so they
        // are put back by hand here. A value left behind would be the next test's starting state.
        GameState_Get().applicationSurface = kNoApplicationSurface;
        GameState_Get().applicationSurfaceWidth = GameState_Get().applicationSurfaceHeight = -1;
        MainWindow_SetCursor(-1);
        MainWindow_SetSizeLimits(-1, -1, -1, -1);
    }
    // Changes only the recorded size. No device is reset and no countdown starts, so a test can
    // play the outcome of a display change at once.
    static void BackBuffer(int32_t width, int32_t height)
    {
        DeviceSetup_State().backBufferWidth = width;
        DeviceSetup_State().backBufferHeight = height;
    }
    // No surface is created: the id 1 only marks one as present, and the rectangle calculation is
    // given the recorded size to work with.
    static void ApplicationSurface(int32_t width, int32_t height)
    {
        GameState_Get().applicationSurface = 1;
        GameState_Get().applicationSurfaceWidth = width;
        GameState_Get().applicationSurfaceHeight = height;
    }

    NullGraphicsDevice device;
};

// A request sets the flag, saves the current size and starts the countdown at 1. It does not
// change the display itself, so the test plays that part by clearing the countdown and enlarging
// the back buffer.
TEST_F(WindowOps, FullScreenTwiceStartsOneModeChangeAndKeepsTheFirstSizeToReturnTo)
{
    DeviceSetupState& setup = DeviceSetup_State();
    Window_SetFullScreen(true);
    EXPECT_TRUE(Window_GetFullScreen());
    EXPECT_EQ(setup.displayChangeCountdown, 1);
    EXPECT_EQ(setup.preFullScreenWidth, 640);
    EXPECT_EQ(setup.preFullScreenHeight, 480);
    setup.displayChangeCountdown = 0;   // the change was made
    BackBuffer(1920, 1080);
    // The back buffer is now 1920 wide. If a repeated request saved the size again, 1920 would
    // replace 640 and the windowed size would be lost.
    Window_SetFullScreen(true);
    EXPECT_EQ(setup.displayChangeCountdown, 0);
    EXPECT_EQ(setup.preFullScreenWidth, 640);
    Window_SetFullScreen(false);
    EXPECT_FALSE(Window_GetFullScreen());
    EXPECT_EQ(setup.displayChangeCountdown, 1);
    EXPECT_EQ(setup.preFullScreenWidth, 640);   // the reset takes it back
}

// The current size is 640 x 480 in each case. A valid request is recorded as pending even when it
// starts no countdown. Otherwise the countdown is raised to 10, so 4 becomes 10, while 1 stays 1
// because a mode change is due and 12 stays 12 because it is already longer.
TEST_F(WindowOps, ASizeRequestStartsTheSizeCountdownUnlessNothingChangesOrAModeChangeIsDue)
{
    struct Case {
        const char* what;
        int32_t width, height;
        int32_t countdownBefore;
        bool fullScreen;
        int32_t pendingWidth;   // -1: untouched
        int32_t countdownAfter;
    };
    const Case cases[] = {
        {"a new size", 800, 600, 0, false, 800, 10},
        {"the current size", 640, 480, 0, false, 640, 0},
        {"during a size countdown", 800, 600, 4, false, 800, 10},
        {"a mode change due", 800, 600, 1, false, 800, 1},
        {"a countdown above 10", 800, 600, 12, false, 800, 12},
        {"full screen", 800, 600, 0, true, 800, 0},
        {"a zero width", 0, 600, 0, false, -1, 0},
        {"a negative height", 800, -1, 0, false, -1, 0},
    };
    for (const Case& c : cases) {
        DeviceSetupState& setup = DeviceSetup_State();
        // The cases share one setup state. Without -1 here, the 800 of an earlier case would still
        // be pending and the two refused sizes could not be seen to leave it untouched.
        setup.pendingWidth = setup.pendingHeight = -1;
        setup.displayChangeCountdown = c.countdownBefore;
        // Written straight into the state, because Window_SetFullScreen would start a countdown of
        // its own at 1 and hide what the size request does.
        setup.fullScreen = c.fullScreen;
        Window_SetSize(c.width, c.height);
        EXPECT_EQ(setup.pendingWidth, c.pendingWidth) << c.what;
        EXPECT_EQ(setup.displayChangeCountdown, c.countdownAfter) << c.what;
    }
}

TEST_F(WindowOps, ARectangleAsksForItsSizeAndKeepsTheWindowWhereItWasPlaced)
{
    Window_SetRectangle(10, 20, 300, 200);
    EXPECT_EQ(DeviceSetup_State().pendingWidth, 300);
    EXPECT_EQ(DeviceSetup_State().pendingHeight, 200);
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 10);
    EXPECT_TRUE(DeviceSetup_State().resizePending);
    // Without a window the window is the back buffer at the desktop's origin.
    EXPECT_EQ(Window_GetX(), 0);
    // The size still reads as before because 300 x 200 is only pending: nothing in this test ticks
    // the countdown that would apply it.
    EXPECT_EQ(Window_GetWidth(), 640);
    EXPECT_EQ(Window_GetHeight(), 480);
}

// The result is half the difference between the display and the frame, whose size is right minus
// left and bottom minus top. Where the frame stands now has no influence: {100, 50, 741, 530}
// counts as 641 x 480. Negative halves go toward zero, so -89 / 2 gives -44 and not -45.
TEST_F(WindowOps, CentringKeepsTheFramesSizeAndTruncatesTowardZero)
{
    struct Case {
        WindowRect frame;
        int32_t displayWidth, displayHeight;
        int32_t left, top;
    };
    const Case cases[] = {
        {{0, 0, 640, 480}, 1920, 1080, 640, 300},
        {{100, 50, 741, 530}, 1920, 1080, 639, 300},   // 641 x 480: (1920 - 641) / 2 = 639.5
        {{-8, -31, 2001, 1200}, 1920, 1080, -44, -75}, // larger than the display: -44.5 and -75.5 truncated
        {{0, 0, 1, 1}, 0, 0, 0, 0},                    // -0.5 truncated to 0
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output the function failed to write shows up as a mismatch.
        int32_t left = 99, top = 99;
        Window_CentredFrame(c.frame, c.displayWidth, c.displayHeight, left, top);
        EXPECT_EQ(left, c.left) << c.frame.left << ", " << c.frame.right;
        EXPECT_EQ(top, c.top) << c.frame.top << ", " << c.frame.bottom;
    }
    Window_Center();   // without a window: nothing to move, nothing fails
    EXPECT_EQ(Window_GetX(), 0);
}

// Four different values, set in mixed order, show that each setter changes its own limit and
// leaves the other three. Lifting the maximum width with -1 likewise leaves the minimum width at
// 100.
TEST_F(WindowOps, SizeLimitsReachTheWindowAndLiftWithMinusOne)
{
    Window_SetMinWidth(100);
    Window_SetMaxHeight(700);
    Window_SetMinHeight(50);
    Window_SetMaxWidth(900);
    EXPECT_EQ(MainWindow_State().minWidth, 100);
    EXPECT_EQ(MainWindow_State().minHeight, 50);
    EXPECT_EQ(MainWindow_State().maxWidth, 900);
    EXPECT_EQ(MainWindow_State().maxHeight, 700);
    Window_SetMaxWidth(-1);
    EXPECT_EQ(MainWindow_State().maxWidth, -1);
    EXPECT_EQ(MainWindow_State().minWidth, 100);
}

TEST_F(WindowOps, CursorConstantsSelectTheirCursorsAndOthersAreOnlyStored)
{
    // Constant 0 to -22 and the window's cursor each selects.
    const int32_t expected[23] = {0, 1, 0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11, 11, 11, 12, 13, 10, 14};
    // The constants run downward from 0, so the table is indexed by the negated constant: -20
    // reads expected[20], which is 13.
    for (int32_t constant = 0; constant >= -22; --constant) {
        // Neighbouring constants can share a cursor, as -13 to -18 all select 11. Without this
        // reset, a constant that selected nothing would pass on the cursor left by the one before.
        MainWindow_SetCursor(-1);
        Window_SetCursor(constant);
        EXPECT_EQ(Window_GetCursor(), constant);
        EXPECT_EQ(MainWindow_State().cursor, expected[-constant]) << constant;
    }
    Window_SetCursor(-20);   // cr_help
    EXPECT_EQ(MainWindow_State().cursor, 13);
    // These lie just outside or well beyond 0 to -22. The getter still answers the number given,
    // but the window keeps cursor 13 from the call above.
    for (int32_t outside : {5, 1, -23}) {
        Window_SetCursor(outside);
        EXPECT_EQ(Window_GetCursor(), outside);
        EXPECT_EQ(MainWindow_State().cursor, 13) << outside;
    }
}

// The stored colour carries a full alpha byte, while the getter and the device see the lower 24
// bits. A caller's own alpha is dropped on reading: 0xAB654321 comes back as 0x654321.
TEST_F(WindowOps, TheColourReadsBackWithoutItsAlphaAndReachesTheDevice)
{
    Window_SetColour(0x123456);
    EXPECT_EQ(Window_GetColour(), 0x123456u);
    EXPECT_EQ(WindowOps_State().colour, 0xFF123456u);
    EXPECT_EQ(device.WindowColour(), 0x123456u);
    Window_SetColour(0xAB000000u | 0x654321u);
    EXPECT_EQ(Window_GetColour(), 0x654321u);
}

TEST_F(WindowOps, TheCaptionIsStoredOnlyInModesTwoAndThreeOrWhenForced)
{
    EXPECT_EQ(Window_GetCaption(), nullptr);
    Window_SetCaption("first", false);   // mode 3 at start
    ASSERT_NE(Window_GetCaption(), nullptr);
    EXPECT_STREQ(Window_GetCaption(), "first");

    // In mode 1 an unforced caption is ignored and the old text stays. The force argument gets
    // past the mode without changing it.
    WindowOps_State().captionMode = 1;
    Window_SetCaption("second", false);
    EXPECT_STREQ(Window_GetCaption(), "first");
    Window_SetCaption("forced", true);
    EXPECT_STREQ(Window_GetCaption(), "forced");

    WindowOps_State().captionMode = 2;
    // A null caption is a request like any other in mode 2: it replaces the stored text, and the
    // getter then answers a text and not null.
    Window_SetCaption(nullptr, false);
    EXPECT_STREQ(Window_GetCaption(), "");
}

// With keep aspect on, the surface is scaled to the largest size that fits and centred. For 640 x
// 360 in 640 x 480 the height is 360, leaving (480 - 360) / 2 = 60 above. For 640 x 480 in 1920 x
// 1080 the width is 1080 * 640 / 480 = 1440, leaving 240 on the left.
TEST_F(WindowOps, TheApplicationRectangleKeepsTheSurfaceShapeOnlyWithKeepAspectOn)
{
    struct Case {
        const char* what;
        bool keepAspect;
        int32_t surfaceWidth, surfaceHeight;   // 0: no application surface
        int32_t windowWidth, windowHeight;
        WindowRect expected;
    };
    const Case cases[] = {
        {"keep aspect off", false, 640, 360, 640, 480, {0, 0, 640, 480}},
        {"no application surface", true, 0, 0, 800, 600, {0, 0, 800, 600}},
        {"letter-boxed", true, 640, 360, 640, 480, {0, 60, 640, 420}},
        {"pillar-boxed 4:3 in 1920 x 1080", true, 640, 480, 1920, 1080, {240, 0, 1680, 1080}},
        {"pillar-boxed square", true, 400, 400, 800, 600, {100, 0, 700, 600}},
        {"the same shape", true, 320, 240, 640, 480, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        DeviceSetup_State().keepAspectRatio = c.keepAspect;
        BackBuffer(c.windowWidth, c.windowHeight);
        if (c.surfaceWidth > 0) {
            ApplicationSurface(c.surfaceWidth, c.surfaceHeight);
        } else {
            // Clearing the id is enough to mean no surface. The size of the case before stays
            // recorded, and if it were used, 640 x 360 would be letter-boxed in 800 x 600.
            GameState_Get().applicationSurface = kNoApplicationSurface;
        }
        const WindowRect r = Window_GetApplicationRect();
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// Every monitor adds eight numbers: the part of the rectangle on it, then its own desktop area,
// both as left, top, right, bottom. A monitor the rectangle misses still adds its eight, with four
// zeros for the overlap, so the count answered is that of the monitors.
TEST_F(WindowOps, VisibleRectsGiveEachMonitorsShareOfTheRectangleAndTheMonitor)
{
    AdapterRecord left;
    left.desktopWidth = 1920;
    left.desktopHeight = 1080;
    AdapterRecord right;
    right.desktopX = 1920;
    right.desktopWidth = 1280;
    right.desktopHeight = 1024;
    Display_State().adapters = {left, right};

    std::vector<double> rects;
    EXPECT_EQ(Window_GetVisibleRects(2000, 100, 2400, 300, rects), 2);   // wholly on the right one
    EXPECT_EQ(rects, (std::vector<double>{0, 0, 0, 0, 0, 0, 1920, 1080, 2000, 100, 2400, 300, 1920, 0, 3200, 1024}));
    // The rectangle is cut at x = 1920 between the two. Its bottom of 1100 is cut to 1080 on the
    // left monitor but to 1024 on the right one, which is less high.
    Window_GetVisibleRects(1800, 1000, 2000, 1100, rects);   // across both
    EXPECT_EQ(rects, (std::vector<double>{1800, 1000, 1920, 1080, 0, 0, 1920, 1080, 1920, 1000, 2000, 1024, 1920, 0,
                                          3200, 1024}));
    Window_GetVisibleRects(1920, 0, 1920, 10, rects);   // touching edges do not overlap
    // Indices 0 to 3 and 8 to 11 are the two overlaps. No coordinate here is negative, so a sum of
    // zero means that each of them is zero.
    EXPECT_EQ(rects[0] + rects[1] + rects[2] + rects[3] + rects[8] + rects[9] + rects[10] + rects[11], 0.0);
    Display_State().adapters.clear();
    // The vector still holds the numbers of the last call, so this also shows that a call replaces
    // the old contents even when there is nothing to report.
    EXPECT_EQ(Window_GetVisibleRects(0, 0, 10, 10, rects), 0);
    EXPECT_TRUE(rects.empty());
}

// On the GL device: leaving full screen resets the device back to the size it had before.
class WindowOpsOnDevice : public pixel_test::GlDeviceTest {};

TEST_F(WindowOpsOnDevice, LeavingFullScreenRestoresTheSizeSavedWhenItWasEntered)
{
    Window_SetFullScreen(true);
    // The request left the countdown at 1, so this single tick carries out the change and brings
    // the countdown to 0.
    DeviceSetup_FrameTick();
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 0);
    EXPECT_TRUE(DeviceSetup_State().deviceFullScreen);
    Window_SetFullScreen(true);
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 0);
    Window_SetFullScreen(false);
    DeviceSetup_FrameTick();
    EXPECT_FALSE(DeviceSetup_State().deviceFullScreen);
    EXPECT_EQ(DeviceSetup_State().backBufferWidth, kWidth);
    EXPECT_EQ(DeviceSetup_State().backBufferHeight, kHeight);
}

// A size asked for while full screen (no countdown starts for it) is taken by the next reset, which
// stays full screen, as the size to return to.
TEST_F(WindowOpsOnDevice, ASizeAskedForInFullScreenBecomesTheWindowedSizeAtTheNextReset)
{
    Window_SetFullScreen(true);
    DeviceSetup_FrameTick();
    Window_SetSize(kWidth / 2, kHeight / 2);
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 0);
    EXPECT_EQ(Window_GetStartWidth(), kWidth);
    // The pending size waits for a reset, and the size request started none. A countdown of 1
    // makes the next tick perform it.
    DeviceSetup_State().displayChangeCountdown = 1;   // as display_reset asks
    DeviceSetup_FrameTick();
    EXPECT_TRUE(DeviceSetup_State().deviceFullScreen);
    EXPECT_EQ(Window_GetStartWidth(), kWidth / 2);
    EXPECT_EQ(Window_GetStartHeight(), kHeight / 2);
    // The reset has used up the pending size. Left in place, it would be taken again by a later
    // reset.
    EXPECT_EQ(DeviceSetup_State().pendingWidth, -1);
}

}  // namespace
