/*
 * Copies what SDL says about displays and the desktop mouse into the platform's own types. A query
 * that fails leaves the defaults of its fields and the display stays in the list. The mouse calls
 * do nothing unless SDL's video layer is already running; they don't start it.
 */
#include "platform/display_list.h"

#include "platform/sdl_library.h"

#include "platform/main_window.h"

namespace {

PlatformDisplayMode ModeOf(const SDL_DisplayMode& mode)
{
    // Colour depth as the bytes a pixel takes: SDL counts 24 bits for formats that store 32.
    return {mode.w, mode.h, int32_t(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate};
}

}  // namespace

std::vector<PlatformDisplay> Platform_ListDisplays()
{
    std::vector<PlatformDisplay> displays;
    if (!MainWindow_CanCreate()) return displays;
    // A negative count, SDL's sign of failure, simply runs the loop no times; the mode count below
    // works the same way.
    const int count = Sdl().GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        PlatformDisplay display;
        if (const char* name = Sdl().GetDisplayName(i)) display.name = name;
        SDL_Rect bounds{};
        if (Sdl().GetDisplayBounds(i, &bounds) == 0) {
            display.x = bounds.x;
            display.y = bounds.y;
        }
        SDL_DisplayMode mode{};
        // Sets both modes first, so `desktop` still holds the desktop's own mode if the query for
        // the current one fails.
        if (Sdl().GetDesktopDisplayMode(i, &mode) == 0) display.original = display.desktop = ModeOf(mode);
        if (Sdl().GetCurrentDisplayMode(i, &mode) == 0) display.desktop = ModeOf(mode);
        const int modes = Sdl().GetNumDisplayModes(i);
        for (int m = 0; m < modes; ++m)
            if (Sdl().GetDisplayMode(i, m, &mode) == 0) display.modes.push_back(ModeOf(mode));
        displays.push_back(std::move(display));
    }
    return displays;
}

bool Platform_GlobalMouse(int32_t& x, int32_t& y)
{
    // `x` and `y` keep the caller's values on this path.
    if (!Sdl_WasInit(SDL_INIT_VIDEO)) return false;
    int mx = 0, my = 0;
    Sdl().GetGlobalMouseState(&mx, &my);
    x = mx;
    y = my;
    return true;
}

void Platform_WarpGlobalMouse(int32_t x, int32_t y)
{
    if (Sdl_WasInit(SDL_INIT_VIDEO)) Sdl().WarpMouseGlobal(x, y);
}
