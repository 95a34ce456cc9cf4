// With a display (Debian's Xvfb, started for the test): each window cursor the window is given is
// the one the display server shows over it. The up arrow and the help cursor are no arrow: SDL's
// system set has neither, and the window draws them itself. The body runs in a fresh copy of this
// program, so the display's libraries never meet the other tests.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/main_window.h"
#include "display_test_run.h"

namespace {

constexpr int32_t kArrowCursor = 0, kUpArrowCursor = 8, kHelpCursor = 13;

// The cursor's picture as the server shows it: its size, hot spot and pixels.
std::vector<unsigned long> ShownCursor(Display* x)
{
    XFixesCursorImage* image = XFixesGetCursorImage(x);
    if (!image) return {};
    std::vector<unsigned long> picture = {image->width, image->height, image->xhot, image->yhot};
    picture.insert(picture.end(), image->pixels, image->pixels + size_t(image->width) * image->height);
    XFree(image);
    return picture;
}

std::vector<unsigned long> CursorOverTheWindow(Display* x, int32_t index)
{
    MainWindow_SetCursor(index);
    for (int frame = 0; frame < 10; ++frame) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        XSync(x, False);
        SDL_Delay(10);
    }
    return ShownCursor(x);
}

void ShowTheCursorsOn(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    Display* x = XOpenDisplay(display.c_str());
    if (!x || !MainWindow_Create(MainWindow_RequestFromFlags(200, 100, kWindowFlagShowCursor))) {
        std::fprintf(stderr, "no window\n");
        std::_Exit(1);
    }
    SDL_ShowWindow(MainWindow_Sdl());
    SDL_WarpMouseInWindow(MainWindow_Sdl(), 100, 50);
    const std::vector<unsigned long> arrow = CursorOverTheWindow(x, kArrowCursor);
    const std::vector<unsigned long> up = CursorOverTheWindow(x, kUpArrowCursor);
    const std::vector<unsigned long> help = CursorOverTheWindow(x, kHelpCursor);
    // The up arrow points with the middle of its top edge, the help arrow with its top-left corner.
    std::fprintf(stderr, "arrow %d, up arrow %s, help %s, up hot spot %lu,%lu, help hot spot %lu,%lu\n", !arrow.empty(),
                 up.empty() || up == arrow ? "the arrow" : "its own", help.empty() || help == arrow || help == up ? "the arrow" : "its own",
                 up.size() > 3 ? up[2] : 99, up.size() > 3 ? up[3] : 99, help.size() > 3 ? help[2] : 99,
                 help.size() > 3 ? help[3] : 99);
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(WindowCursorDisplayTest, TheUpArrowAndTheHelpCursorAreShownAsTheirOwnShapes)
{
    test_display::ExpectOnDisplay(460, "640x480x24", ShowTheCursorsOn,
                                  "arrow 1, up arrow its own, help its own, up hot spot 7,0, help hot spot 0,0\n");
}

}  // namespace
