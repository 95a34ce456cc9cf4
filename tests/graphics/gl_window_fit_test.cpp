// The picture in a real window under Debian's Xvfb, read back from the display server's own screen
// image (its -fbdir file): a 16:9 game full screen on a 5:4 and on a 16:10 display keeps its aspect
// ratio with bars in the window colour, or fills the screen with keep-aspect off; a back buffer shown
// in a window of another size is fitted the same way; and a window asked for larger than the screen
// opens on it, not hanging off its edges. Each display runs in a process of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/presentation.h"
#include "graphics/surface.h"
#include "graphics/window_ops.h"
#include "platform/gl_context.h"
#include "platform/main_window.h"
#include "virtual_display.h"


namespace {

namespace fs = std::filesystem;
using test_display::kXvfb;

std::string MadeFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    return folder.string();
}

// A display server of one screen size whose screen image lies in a folder of its own.
class ImagedDisplay : public test_display::VirtualDisplay {
public:
    ImagedDisplay(const std::string& screen, const fs::path& folder)
        : VirtualDisplay(200, screen + "x24", {"-fbdir", MadeFolder(folder)})
    {
    }
};

// The screen as the display server holds it (an XWD image: a big-endian header, then 32-bit pixels
// with blue in the lowest byte), as 0xRRGGBB.
struct Screen {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

Screen ReadScreen(const fs::path& folder)
{
    std::ifstream in(folder / "Xvfb_screen0", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&](size_t index) {
        const size_t at = index * 4;
        return at + 4 <= bytes.size() ? uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                            uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]
                                      : 0u;
    };
    Screen screen;
    const uint32_t headerSize = word(0), bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    screen.width = int32_t(word(4));
    screen.height = int32_t(word(5));
    const size_t start = headerSize + size_t(colours) * 12;
    if (bitsPerPixel != 32 || start + size_t(bytesPerLine) * size_t(screen.height) > bytes.size()) return {};
    screen.pixels.resize(size_t(screen.width) * size_t(screen.height));
    for (int32_t y = 0; y < screen.height; ++y)
        for (int32_t x = 0; x < screen.width; ++x) {
            const size_t at = start + size_t(y) * bytesPerLine + size_t(x) * 4;
            screen.pixels[size_t(y) * size_t(screen.width) + size_t(x)] =
                uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16;
        }
    return screen;
}

// The first and the last row of column x that hold `colour`; -1 when none does.
void RowsOf(const Screen& screen, int32_t x, uint32_t colour, int32_t& first, int32_t& last)
{
    first = last = -1;
    for (int32_t y = 0; y < screen.height; ++y)
        if (screen.At(x, y) == colour) {
            if (first < 0) first = y;
            last = y;
        }
}

void ColumnsOf(const Screen& screen, int32_t y, uint32_t colour, int32_t& first, int32_t& last)
{
    first = last = -1;
    for (int32_t x = 0; x < screen.width; ++x)
        if (screen.At(x, y) == colour) {
            if (first < 0) first = x;
            last = x;
        }
}

constexpr uint32_t kBlueWindow = 0xFF0000;   // script colour (blue-green-red)
constexpr uint32_t kGreenPicture = 0x00FF00;
constexpr uint32_t kBlueSeen = 0x0000FF;     // as the screen holds it (red-green-blue)
constexpr uint32_t kGreenSeen = 0x00FF00;

// One frame as the room's draw ends it: the window cleared to its colour, a 1920 x 1080 application
// surface (all green) drawn over the window's area, then presented.
void PresentGreenPicture()
{
    const int32_t surface = Surface_Create(1920, 1080, -1);
    Start_Frame();
    if (surface < 0 || !Surface_SetTarget(0, surface)) std::_Exit(3);
    Draw_Clear(kGreenPicture);
    Surface_ResetTarget();
    GR_D3D_SetViewport(0, 0, Window_GetWidth(), Window_GetHeight());
    Draw_Clear(Window_GetColour());
    AppSurface_DrawToWindow(surface, 0, 0, Window_GetWidth(), Window_GetHeight(), DeviceSetup_State().keepAspectRatio,
                            true);
    End_Frame(true);
    glFinish();
    Surface_FreeAll();
}

void Settle()
{
    // Let the server take the window's changes and the swapped picture.
    for (int i = 0; i < 10; ++i) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// In a child: opens the game's window on the display the parent started, as `flags` ask, on `device`.
// Only this child sees the display: the tests that run after in the parent have none.
void OpenOnTestDisplay(GlGraphicsDevice& device, int32_t width, int32_t height, uint32_t flags)
{
    setenv("DISPLAY", std::getenv("GS_TEST_FIT_DISPLAY"), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    GraphicsPass_Begin();
    Graphics_Device.Install(&device);
    device.CreateMainWindow(width, height, flags);
    if (!MainWindow_Exists() || !GR_D3D_Init(width, height, flags)) std::_Exit(2);
    Window_SetColour(kBlueWindow);
}

// Runs in a child, on the display the parent started: opens the game's window as `flags` ask, shows a frame,
// and reports what the screen shows as one line on standard error.
void ShowOn(const fs::path& folder, uint32_t flags, bool dragWindow)
{
    GlGraphicsDevice device;
    OpenOnTestDisplay(device, 1920, 1080, flags);
    Settle();
    if (dragWindow) {
        // The user drags the window to another size; the device has not been reset for it yet.
        SDL_SetWindowSize(MainWindow_Sdl(), 600, 600);
        Settle();
    }
    // A busy machine's server can take a while to show the frame: presented again until the
    // middle of the picture is on screen (at most about ten seconds).
    Screen screen;
    for (int tries = 0; tries < 30; ++tries) {
        PresentGreenPicture();
        Settle();
        screen = ReadScreen(folder);
        const int32_t x = dragWindow ? 300 : screen.width / 2, y = dragWindow ? 300 : screen.height / 2;
        if (!screen.pixels.empty() && screen.At(x, y) == kGreenSeen) break;
    }
    if (screen.pixels.empty()) std::_Exit(4);
    int32_t top = -1, bottom = -1, left = -1, right = -1, barTop = -1, barBottom = -1;
    RowsOf(screen, dragWindow ? 300 : screen.width / 2, kGreenSeen, top, bottom);
    ColumnsOf(screen, dragWindow ? 300 : screen.height / 2, kGreenSeen, left, right);
    RowsOf(screen, dragWindow ? 300 : screen.width / 2, kBlueSeen, barTop, barBottom);
    std::fprintf(stderr, "picture x %d..%d y %d..%d bars %d..%d\n", left, right, top, bottom, barTop, barBottom);
    std::fflush(stderr);
    std::_Exit(0);
}

// Runs in a child: a window asked for at 1920 x 1080 on a smaller screen, then a reset of the device
// as display_reset makes one: the window and the back buffer fit the screen.
void OpenTooLargeWindow()
{
    GlGraphicsDevice device;
    OpenOnTestDisplay(device, 1920, 1080, 0);
    Settle();
    GR_D3D_Reset();
    Settle();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(MainWindow_Sdl(), &x, &y);
    SDL_GetWindowSize(MainWindow_Sdl(), &width, &height);
    std::fprintf(stderr, "window at %d,%d size %dx%d back buffer %dx%d\n", x, y, width, height,
                 device.BackBufferWidth(), device.BackBufferHeight());
    std::fflush(stderr);
    std::_Exit(0);
}

constexpr uint32_t kFullScreen = 0x1;
constexpr uint32_t kKeepAspect = 0x10;

// Hands the window its events, as the frame loop's pump does.
void PumpWindowEvents()
{
    for (int i = 0; i < 5; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) MainWindow_HandleEvent(event);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Runs in a child: a full-screen game whose options choose a smaller window size, which they apply
// by leaving full screen for a frame and entering it again the next (a reset each), and then
// reports where its picture lies on the screen.
void LeaveAndEnterFullScreen(const fs::path& folder)
{
    GlGraphicsDevice device;
    OpenOnTestDisplay(device, 960, 540, kFullScreen);
    PresentGreenPicture();
    PumpWindowEvents();
    Window_SetSize(640, 360);
    Window_SetFullScreen(false);
    DeviceSetup_FrameTick();
    PumpWindowEvents();
    Window_SetFullScreen(true);
    for (int frame = 0; frame < 12; ++frame) {
        DeviceSetup_FrameTick();
        PumpWindowEvents();
    }
    Screen screen;
    for (int tries = 0; tries < 30; ++tries) {
        PresentGreenPicture();
        Settle();
        screen = ReadScreen(folder);
        if (!screen.pixels.empty() && screen.At(2, 2) == kGreenSeen && screen.At(957, 537) == kGreenSeen) break;
    }
    if (screen.pixels.empty()) std::_Exit(4);
    int32_t top = -1, bottom = -1, left = -1, right = -1;
    RowsOf(screen, screen.width / 4, kGreenSeen, top, bottom);
    ColumnsOf(screen, screen.height / 4, kGreenSeen, left, right);
    std::fprintf(stderr, "full screen %d picture x %d..%d y %d..%d\n", Window_GetFullScreen() ? 1 : 0, left, right,
                 top, bottom);
    std::fflush(stderr);
    std::_Exit(0);
}

struct Fit {
    const char* screen;
    uint32_t flags;
    bool dragWindow;
    const char* expected;
};


// 1920 x 1080 on 1280 x 1024 keeping the aspect ratio is 1280 x 720 with bars of 152 above and
// below; on 1280 x 800 it is 1280 x 720 with bars of 40. The 600 x 600 window shows its 1280 x 800
// back buffer 600 x 375 high from row 112, so the picture's rows 40..759 land on rows 131..468 (a
// row either way at the blended edges).
const Fit kFits[] = {
    {"1280x1024", kFullScreen | kKeepAspect, false, "picture x 0..1279 y 152..871 bars 0..1023\n"},
    {"1280x800", kFullScreen | kKeepAspect, false, "picture x 0..1279 y 40..759 bars 0..799\n"},
    {"1280x1024", kFullScreen, false, "picture x 0..1279 y 0..1023 bars -1..-1\n"},
    {"1280x800", kKeepAspect, true, "picture x 0\\.\\.599 y 1(3[0-3]|29)\\.\\.46[6-9] bars 0\\.\\.599\n"},
};

class GlWindowFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        struct stat info;
        ASSERT_EQ(stat(kXvfb, &info), 0) << "Xvfb is missing (Debian's xvfb package)";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The death test's child finds the screen image where the parent's display writes it.
        if (const char* inherited = std::getenv("GS_TEST_FIT_FOLDER")) {
            folder = inherited;
        } else {
            folder = fs::path(::testing::TempDir()) / ("window_fit_" + std::to_string(getpid()));
            setenv("GS_TEST_FIT_FOLDER", folder.c_str(), 1);
            owner = true;
        }
    }
    void TearDown() override
    {
        if (!owner) return;
        unsetenv("GS_TEST_FIT_FOLDER");
        fs::remove_all(folder);
    }
    fs::path folder;
    bool owner = false;
};

TEST_F(GlWindowFitTest, TheGamePictureKeepsItsShapeOnScreensOfOtherShapes)
{
    // The death test's child runs this program again and runs only its own case: it finds the
    // display the parent started for that case through the environment and starts none itself.
    const bool parent = std::getenv("GS_TEST_FIT_DISPLAY") == nullptr;
    for (const Fit& fit : kFits) {
        std::optional<ImagedDisplay> display;
        if (parent) {
            display.emplace(fit.screen, folder);
            ASSERT_TRUE(display->Running());
            setenv("GS_TEST_FIT_DISPLAY", display->Name().c_str(), 1);
        }
        EXPECT_EXIT(ShowOn(folder, fit.flags, fit.dragWindow), ::testing::ExitedWithCode(0), fit.expected)
            << fit.screen << " flags " << fit.flags;
    }
    if (parent) unsetenv("GS_TEST_FIT_DISPLAY");
}

TEST_F(GlWindowFitTest, AWindowLargerThanTheScreenOpensOnIt)
{
    const bool parent = std::getenv("GS_TEST_FIT_DISPLAY") == nullptr;
    std::optional<ImagedDisplay> display;
    if (parent) {
        display.emplace("1280x1024", folder);
        ASSERT_TRUE(display->Running());
        setenv("GS_TEST_FIT_DISPLAY", display->Name().c_str(), 1);
    }
    EXPECT_EXIT(OpenTooLargeWindow(), ::testing::ExitedWithCode(0),
                "window at 0,0 size 1280x1024 back buffer 1280x1024\n");
    if (parent) unsetenv("GS_TEST_FIT_DISPLAY");
}

// Without a window manager nothing but the program itself makes a shown window cover the screen.
TEST_F(GlWindowFitTest, AWindowSizeChosenInFullScreenKeepsThePictureOnTheWholeScreen)
{
    const bool parent = std::getenv("GS_TEST_FIT_DISPLAY") == nullptr;
    std::optional<ImagedDisplay> display;
    if (parent) {
        display.emplace("960x540", folder);
        ASSERT_TRUE(display->Running());
        setenv("GS_TEST_FIT_DISPLAY", display->Name().c_str(), 1);
    }
    EXPECT_EXIT(LeaveAndEnterFullScreen(folder), ::testing::ExitedWithCode(0), "full screen 1 picture x 0..959 y 0..539\n");
    if (parent) unsetenv("GS_TEST_FIT_DISPLAY");
}

}  // namespace
