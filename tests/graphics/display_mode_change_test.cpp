// Display mode changes on a display that lists several modes (the X server's dummy driver,
// virtual_display.h): a change to a listed mode is tested and set while the window is full screen,
// one that is not listed is refused, values of 0 or less keep that part of the mode, and leaving full
// screen gives the desktop its own mode back. The body runs in a process of its own, as the window
// test beside it does, and prints what it saw as one line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <chrono>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/window_ops.h"
#include "platform/main_window.h"
#include "virtual_display.h"

namespace {

using test_display::VirtualDisplay;

constexpr int kSettleFrames = 10;
constexpr int kFrameMs = 20;

std::string Mode()
{
    return std::to_string(Display_GetWidth()) + "x" + std::to_string(Display_GetHeight()) + "@" +
           std::to_string(Display_GetFrequency());
}

// The device's reset takes the change as the display built-ins ask for it: the back buffer's size,
// then the window's.
std::string Reset(GlGraphicsDevice& device)
{
    GR_D3D_Reset();
    // The window's size as the display server reports it, some time after the change, as a game's
    // frames take it (no input reaches anything here: only the window's own events are handed on).
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) MainWindow_HandleEvent(event);
        std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
    }
    return std::to_string(device.BackBufferWidth()) + "x" + std::to_string(device.BackBufferHeight()) + " window " +
           std::to_string(Window_GetWidth()) + "x" + std::to_string(Window_GetHeight());
}

void ChangeModesOn(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    GlGraphicsDevice device;
    GraphicsPass_Begin();
    Graphics_Device.Install(&device);
    device.CreateMainWindow(320, 240, kWindowFlagFullScreen);
    if (!MainWindow_Exists() || !GR_D3D_Init(320, 240, kWindowFlagFullScreen)) {
        std::fprintf(stderr, "no window\n");
        std::_Exit(1);
    }
    Start_Frame();
    End_Frame(true);   // shows the window
    // Each call is made before what it changed is read: the parts of one expression are not in order.
    std::string seen = "desktop " + Mode();
    seen += " back " + std::to_string(device.BackBufferWidth()) + "x" + std::to_string(device.BackBufferHeight());
    seen += " test";
    const int32_t tests[][4] = {{640, 480, 0, 0}, {800, 600, 60, 32}, {641, 480, 0, 0},
                                {640, 480, 61, 0}, {0, 0, 0, 16},     {0, 0, 0, 0}};
    for (const int32_t* request : tests)
        seen += " " + std::to_string(Display_TestAll(request[0], request[1], request[2], request[3]));
    seen += " still " + Mode();
    auto change = [&seen](const char* what, bool done) {
        seen += what;
        seen += done ? " 1" : " 0";
        seen += " now " + Mode();
    };
    auto reset = [&seen, &device]() { seen += " back " + Reset(device); };
    change(" | size 640x480", Display_SetSize(640, 480));
    reset();
    change(" | 700x500", Display_SetSize(700, 500));
    change(" | all 800x600", Display_SetAll(800, 600, 0, 0));
    reset();
    change(" | 75 Hz", Display_SetFrequency(75));
    change(" 16 bits", Display_SetColourDepth(16));
    Window_SetFullScreen(false);
    seen += " | windowed";
    reset();
    seen += " now " + Mode();
    Window_SetFullScreen(true);
    seen += " | full";
    reset();
    seen += " now " + Mode();
    change(" | own", Display_SetAll(1280, 1024, 60, 32));
    reset();
    seen += "\n";
    std::fputs(seen.c_str(), stderr);
    std::fflush(stderr);
    // The window goes with the process; SDL gives the desktop its own mode back first.
    MainWindow_Destroy();
    std::_Exit(0);
}

TEST(DisplayModeChangeTest, AListedModeIsTestedAndSetFullScreenAndAnotherIsRefused)
{
    struct stat info;
    ASSERT_EQ(stat(test_display::kXorg, &info), 0) << "the X server is missing (Debian's xserver-xorg-core package)";
    ASSERT_EQ(stat(test_display::kDummyDriver, &info), 0)
        << "the dummy video driver is missing (Debian's xserver-xorg-video-dummy package)";
    std::optional<VirtualDisplay> display;
    std::string name;
    if (const char* started = std::getenv("GS_TEST_MODES_DISPLAY")) {
        name = started;
    } else {
        display.emplace(400, VirtualDisplay::Kind::DummyModes);
        ASSERT_TRUE(display->Running());
        name = display->Name();
        setenv("GS_TEST_MODES_DISPLAY", name.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ChangeModesOn(name), ::testing::ExitedWithCode(0),
                "desktop 1280x1024@60 back 1280x1024 test 1 1 0 0 0 1 still 1280x1024@60"
                " \\| size 640x480 1 now 640x480@60 back 640x480 window 640x480"
                " \\| 700x500 0 now 640x480@60"
                " \\| all 800x600 1 now 800x600@60 back 800x600 window 800x600"
                " \\| 75 Hz 1 now 800x600@75 16 bits 0 now 800x600@75"
                " \\| windowed back 320x240 window 320x240 now 1280x1024@60"
                " \\| full back 800x600 window 800x600 now 800x600@75"
                " \\| own 1 now 1280x1024@60 back 1280x1024 window 1280x1024\n");
    unsetenv("GS_TEST_MODES_DISPLAY");
}

}  // namespace
