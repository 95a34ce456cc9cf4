#include "platform/main_window.h"

#include "platform/sdl_library.h"

#include <algorithm>
#include <vector>

#include "platform/drawn_cursors.h"
#include "platform/environment.h"
#include "platform/gl_context.h"
#include "platform/platform_process.h"

namespace {

MainWindowState& Window() { return PlatformProcess_Get().window; }
SDL_Cursor* (&Cursors())[kWindowCursorCount] { return PlatformProcess_Get().cursors; }
MainWindowOptions& Options() { return PlatformProcess_Get().windowOptions; }

// Index 1 is the hidden cursor. SDL's system set has no up arrow and no help cursor: those two are
// drawn here (kDrawnCursor).
constexpr int kHiddenCursor = -1, kDrawnCursor = -2;
constexpr int32_t kHelpCursor = 13;   // the other drawn one is the up arrow, 8
constexpr int kSystemCursors[kWindowCursorCount] = {
    SDL_SYSTEM_CURSOR_ARROW,    kHiddenCursor,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_IBEAM,
    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,
    kDrawnCursor,               SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO,
    SDL_SYSTEM_CURSOR_WAITARROW, kDrawnCursor,
    SDL_SYSTEM_CURSOR_SIZEALL,
};

SDL_Cursor* MakeCursor(int32_t index)
{
    if (kSystemCursors[index] == kHiddenCursor) return nullptr;
    if (kSystemCursors[index] != kDrawnCursor)
        return Sdl().CreateSystemCursor(static_cast<SDL_SystemCursor>(kSystemCursors[index]));
    const DrawnCursorShape& shape = index == kHelpCursor ? DrawnCursor_Help() : DrawnCursor_UpArrow();
    std::vector<uint8_t> data, mask;
    DrawnCursor_Planes(shape, data, mask);
    return Sdl().CreateCursor(data.data(), mask.data(), shape.width, shape.height, shape.hotX, shape.hotY);
}

// The largest client size SDL is asked to allow when no maximum is set.
constexpr int kNoMaximum = 16384;

void ApplyCursor()
{
    const int32_t index = Window().cursor;
    SDL_Cursor* cursor = index >= 0 && index < kWindowCursorCount && Options().cursorShown ? Cursors()[index] : nullptr;
    if (cursor) Sdl().SetCursor(cursor);
    Sdl().ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

void ApplySizeLimits()
{
    if (!Window().window) return;
    Sdl().SetWindowMinimumSize(Window().window, std::max(1, Window().minWidth), std::max(1, Window().minHeight));
    Sdl().SetWindowMaximumSize(Window().window, Window().maxWidth > 0 ? Window().maxWidth : kNoMaximum,
                             Window().maxHeight > 0 ? Window().maxHeight : kNoMaximum);
}

// The window's frame as SDL knows it; all 0 when the window manager has not reported it (or does
// not frame windows).
WindowFrameSizes FrameSizes()
{
    WindowFrameSizes frame;
    if (Sdl().GetWindowBordersSize(Window().window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = WindowFrameSizes{};
    return frame;
}

bool Framed(const WindowFrameSizes& frame) { return frame.left > 0 || frame.top > 0 || frame.right > 0 || frame.bottom > 0; }

bool UsableArea(DesktopArea& area)
{
    SDL_Rect usable{};
    if (Sdl().GetDisplayUsableBounds(0, &usable) != 0) return false;
    area = DesktopArea{usable.x, usable.y, usable.w, usable.h};
    return true;
}

// The first display whole; its usable area where SDL cannot tell it.
DesktopArea DisplayArea(const DesktopArea& usable)
{
    SDL_Rect bounds{};
    if (Sdl().GetDisplayBounds(0, &bounds) != 0) return usable;
    return DesktopArea{bounds.x, bounds.y, bounds.w, bounds.h};
}

// A decorated window (neither full screen nor borderless) gets its frame from the window manager,
// some time after it was made or left full screen.
void NoteWhetherFramed()
{
    Window().frameUnknown = !Window().fullScreen && !Window().borderless && !Framed(FrameSizes());
}

// The window covers the display it will show full screen: the desktop, or the chosen mode's size.
void CoverDisplay()
{
    const int display = Sdl().GetWindowDisplayIndex(Window().window);
    SDL_Rect bounds{};
    if (Sdl().GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    int32_t width = bounds.w, height = bounds.h;
    MainWindow_GetFullScreenModeSize(width, height);
    Sdl().SetWindowSize(Window().window, width, height);
    Sdl().SetWindowPosition(Window().window, bounds.x, bounds.y);
}

constexpr int kFirstDisplay = 0;

// Exclusive full screen sets the display to the chosen mode; without one the window covers the
// desktop at its own mode.
Uint32 FullScreenFlags()
{
    return Window().fullScreenMode >= 0 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void NoteSizeChange(int32_t width, int32_t height)
{
    // Full screen the window covers the display: its size is taken as it is, never as a request.
    if (Window().fullScreen) {
        Window().clientWidth = width;
        Window().clientHeight = height;
        return;
    }
    if (Window().skipFirstSize) {
        Window().skipFirstSize = false;
        return;
    }
    Window().clientWidth = width;
    Window().clientHeight = height;
    Window().resizeRequested = true;
    Window().requestedWidth = std::max(1, width);
    Window().requestedHeight = std::max(1, height);
}

}  // namespace

MainWindowRequest MainWindow_RequestFromFlags(int32_t width, int32_t height, uint32_t flags)
{
    MainWindowRequest request;
    request.width = width;
    request.height = height;
    request.fullScreen = (flags & kWindowFlagFullScreen) != 0;
    request.showCursor = (flags & kWindowFlagShowCursor) != 0;
    request.sizeable = (flags & kWindowFlagSizeable) != 0;
    request.borderless = (flags & kWindowFlagBorderless) != 0;
    return request;
}

const MainWindowState& MainWindow_State() { return Window(); }

void MainWindow_SetOptions(bool cursorShown, bool altEnterSwitch)
{
    Options().cursorShown = cursorShown;
    Options().altEnterSwitch = altEnterSwitch;
    if (Window().window) ApplyCursor();
}

bool MainWindow_CanCreate()
{
    if (!Platform_HasDisplay()) return false;
    return Sdl_WasInit(SDL_INIT_VIDEO) || Sdl_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::string MainWindow_NoWindowLine()
{
    if (Platform_OffscreenAsked()) return {};
    if (!Platform_HasDisplay())
        return "No display found (DISPLAY and WAYLAND_DISPLAY are not set): the game is drawn offscreen and not shown.\n";
    if (MainWindow_CanCreate()) return {};
    return "The display could not be opened (" + Sdl_Error() + "): the game is drawn offscreen and not shown.\n";
}

bool MainWindow_Create(const MainWindowRequest& request)
{
    if (Window().window) return true;
    if (!Sdl_WasInit(SDL_INIT_VIDEO) && Sdl_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect usable{0, 0, request.width, request.height};
    Sdl().GetDisplayUsableBounds(0, &usable);
    const int32_t width = std::max(1, std::min(request.width, usable.w));
    const int32_t height = std::max(1, std::min(request.height, usable.h));
    // The window's framebuffer only receives the graphics device's finished picture (a colour blit):
    // depth and stencil there would be a window-size buffer nothing reads (8 MB at 1920 x 1080).
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Platform_GlPrepareDriver();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (request.borderless) flags |= SDL_WINDOW_BORDERLESS;
    else if (request.sizeable) flags |= SDL_WINDOW_RESIZABLE;
    if (request.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = Sdl().CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) return false;
    Window() = MainWindowState{};
    Window().window = window;
    Window().clientWidth = width;
    Window().clientHeight = height;
    Window().windowedWidth = Window().placedWidth = request.width;
    Window().windowedHeight = Window().placedHeight = request.height;
    Window().fullScreen = request.fullScreen;
    if (request.fullScreen) MainWindow_GetClientSize(Window().clientWidth, Window().clientHeight);
    Window().sizeable = request.sizeable;
    Window().borderless = request.borderless;
    for (int32_t i = 0; i < kWindowCursorCount; ++i) Cursors()[i] = MakeCursor(i);
    Window().cursor = request.showCursor && Options().cursorShown ? 0 : -1;
    ApplyCursor();
    NoteWhetherFramed();
    return true;
}

void MainWindow_Destroy()
{
    // Without the library loaded nothing can hold the mouse.
    if (Window().captureCount > 0)
        if (const SdlLibrary* sdl = SdlLibrary_IfLoaded()) sdl->CaptureMouse(SDL_FALSE);
    if (Window().window) Sdl().DestroyWindow(Window().window);
    for (SDL_Cursor*& cursor : Cursors()) {
        if (cursor) Sdl().FreeCursor(cursor);
        cursor = nullptr;
    }
    Window() = MainWindowState{};
}

SDL_Window* MainWindow_Sdl() { return Window().window; }

bool MainWindow_Exists() { return Window().window != nullptr; }

bool MainWindow_Show()
{
    if (!Window().window || (Sdl().GetWindowFlags(Window().window) & SDL_WINDOW_SHOWN)) return false;
    Sdl().ShowWindow(Window().window);
    return true;
}

void MainWindow_Raise()
{
    if (Window().window) Sdl().RaiseWindow(Window().window);
}

void MainWindow_SetCaption(const char* utf8)
{
    if (Window().window) Sdl().SetWindowTitle(Window().window, utf8 ? utf8 : "");
}

void MainWindow_SetCursor(int32_t index)
{
    Window().cursor = index >= 0 && index < kWindowCursorCount ? index : -1;
    if (Window().window) ApplyCursor();
}

void MainWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    Window().minWidth = minWidth > 0 ? minWidth : -1;
    Window().minHeight = minHeight > 0 ? minHeight : -1;
    Window().maxWidth = maxWidth > 0 ? maxWidth : -1;
    Window().maxHeight = maxHeight > 0 ? maxHeight : -1;
    ApplySizeLimits();
}

DesktopArea MainWindow_PlaceOnArea(const DesktopArea& display, const DesktopArea& area, const WindowFrameSizes& frame,
                                   int32_t width, int32_t height)
{
    DesktopArea placed;
    placed.width = std::max(1, std::min(width, area.width - frame.left - frame.right));
    placed.height = std::max(1, std::min(height, area.height - frame.top - frame.bottom));
    const int32_t outerWidth = placed.width + frame.left + frame.right;
    const int32_t outerHeight = placed.height + frame.top + frame.bottom;
    // Off the usable area the title bar could lie under a panel or past the display's edge, out of
    // the player's reach; a frame wider or taller than the area keeps its top-left corner on it.
    const int32_t left = display.x + (display.width - placed.width) / 2;
    const int32_t top = display.y + (display.height - placed.height) / 2;
    placed.x = std::max(area.x, std::min(left, area.x + area.width - outerWidth)) + frame.left;
    placed.y = std::max(area.y, std::min(top, area.y + area.height - outerHeight)) + frame.top;
    return placed;
}

void MainWindow_FitToScreen(int32_t& width, int32_t& height)
{
    if (!Window().window) return;
    DesktopArea area;
    if (!UsableArea(area)) return;
    const DesktopArea placed = MainWindow_PlaceOnArea(area, area, FrameSizes(), width, height);
    width = placed.width;
    height = placed.height;
}

void MainWindow_FitOnceFramed()
{
    if (!Window().window || !Window().frameUnknown) return;
    if (Window().fullScreen || Window().borderless) {
        Window().frameUnknown = false;
        return;
    }
    if (!Framed(FrameSizes())) return;
    Window().frameUnknown = false;
    MainWindow_SetClientSize(Window().placedWidth, Window().placedHeight, true);
}

bool MainWindow_GetClientSize(int32_t& width, int32_t& height)
{
    width = height = 0;
    if (!Window().window) return false;
    int w = 0, h = 0;
    Sdl().GetWindowSize(Window().window, &w, &h);
    width = w;
    height = h;
    return true;
}

void MainWindow_SetClientSize(int32_t width, int32_t height, bool centre)
{
    if (width < 1 || height < 1) return;
    MainWindow_FitToScreen(width, height);
    Window().windowedWidth = Window().placedWidth = width;
    Window().windowedHeight = Window().placedHeight = height;
    if (!Window().window || Window().fullScreen) return;
    Sdl().SetWindowSize(Window().window, width, height);
    // A size applied while a display change counts down keeps the window's left and top; the reset
    // that ends the countdown centres it (unless the user sized it), on the display's usable area.
    if (centre) {
        DesktopArea area;
        if (UsableArea(area)) {
            const DesktopArea placed = MainWindow_PlaceOnArea(DisplayArea(area), area, FrameSizes(), width, height);
            Sdl().SetWindowPosition(Window().window, placed.x, placed.y);
        } else {
            Sdl().SetWindowPosition(Window().window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    Window().clientWidth = width;
    Window().clientHeight = height;
    NoteWhetherFramed();
}

void MainWindow_SetWindowedSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1) return;
    Window().windowedWidth = width;
    Window().windowedHeight = height;
}

void MainWindow_SetFullScreen(bool on)
{
    if (!Window().window || Window().fullScreen == on) return;
    // Full screen is asked of the window manager; a window already shown keeps its own size and
    // place where none answers (or where one answers only part of a quick leave-and-enter), and SDL
    // would then take the window for the display-sized one it asked for. Made to cover its display
    // first, the window is right whoever answers; leaving full screen gives it its windowed size again.
    if (on) CoverDisplay();
    if (Sdl().SetWindowFullscreen(Window().window, on ? FullScreenFlags() : 0) != 0) return;
    Window().fullScreen = on;
    if (on) MainWindow_GetClientSize(Window().clientWidth, Window().clientHeight);
    if (!on) MainWindow_SetClientSize(Window().windowedWidth, Window().windowedHeight, true);
}

bool MainWindow_SetFullScreenMode(int32_t modeIndex)
{
    if (!Window().window) return false;
    if (modeIndex >= 0) {
        SDL_DisplayMode mode{};
        if (Sdl().GetDisplayMode(kFirstDisplay, modeIndex, &mode) != 0) return false;
        // Already in exclusive full screen, SDL switches the display to the new mode here.
        if (Sdl().SetWindowDisplayMode(Window().window, &mode) != 0) return false;
    }
    const int32_t previous = Window().fullScreenMode;
    Window().fullScreenMode = modeIndex;
    if (!Window().fullScreen) return true;
    if (Sdl().SetWindowFullscreen(Window().window, FullScreenFlags()) != 0) {
        Window().fullScreenMode = previous;
        return false;
    }
    MainWindow_GetClientSize(Window().clientWidth, Window().clientHeight);
    return true;
}

bool MainWindow_GetFullScreenModeSize(int32_t& width, int32_t& height)
{
    if (!Window().window || Window().fullScreenMode < 0) return false;
    SDL_DisplayMode mode{};
    if (Sdl().GetDisplayMode(kFirstDisplay, Window().fullScreenMode, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void MainWindow_SetPosition(int32_t x, int32_t y)
{
    if (Window().window) Sdl().SetWindowPosition(Window().window, x, y);
}

bool MainWindow_GetPosition(int32_t& x, int32_t& y)
{
    x = y = 0;
    if (!Window().window) return false;
    Sdl().GetWindowPosition(Window().window, &x, &y);
    return true;
}

bool MainWindow_GetFrame(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    left = top = right = bottom = 0;
    if (!Window().window) return false;
    int x = 0, y = 0, width = 0, height = 0;
    Sdl().GetWindowPosition(Window().window, &x, &y);
    Sdl().GetWindowSize(Window().window, &width, &height);
    // Without decorations (or a window manager that does not report them) the borders are 0.
    int borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
    if (Sdl().GetWindowBordersSize(Window().window, &borderTop, &borderLeft, &borderBottom, &borderRight) != 0)
        borderTop = borderLeft = borderBottom = borderRight = 0;
    left = x - borderLeft;
    top = y - borderTop;
    right = x + width + borderRight;
    bottom = y + height + borderBottom;
    return true;
}

void MainWindow_WarpMouse(int32_t x, int32_t y)
{
    if (Window().window) Sdl().WarpMouseInWindow(Window().window, x, y);
}

bool MainWindow_SetBorderless(bool on)
{
    if (!Window().window) return false;
    Sdl().SetWindowBordered(Window().window, on ? SDL_FALSE : SDL_TRUE);
    Window().borderless = on;
    return true;
}

bool MainWindow_TakeResizeRequest(int32_t& width, int32_t& height)
{
    if (!Window().resizeRequested) return false;
    Window().resizeRequested = false;
    width = Window().requestedWidth;
    height = Window().requestedHeight;
    return true;
}

void MainWindow_NoteButton(bool down)
{
    if (down) {
        if (++Window().captureCount == 1 && Window().window) Sdl().CaptureMouse(SDL_TRUE);
        return;
    }
    if (--Window().captureCount > 0) return;
    Window().captureCount = 0;
    if (Window().window) Sdl().CaptureMouse(SDL_FALSE);
}

void MainWindow_AltEnter()
{
    if (!Options().altEnterSwitch) return;
    const bool wasFullScreen = Window().fullScreen;
    MainWindow_SetFullScreen(!wasFullScreen);
    if (Window().fullScreen != wasFullScreen) Window().fullScreenSwitched = true;
}

bool MainWindow_TakeFullScreenSwitch(bool& fullScreen)
{
    fullScreen = Window().fullScreen;
    const bool switched = Window().fullScreenSwitched;
    Window().fullScreenSwitched = false;
    return switched;
}

bool MainWindow_TakeActivationLost()
{
    const bool lost = Window().activationLost;
    Window().activationLost = false;
    return lost;
}

bool MainWindow_HandleEvent(const SDL_Event& event)
{
    if (event.type != SDL_WINDOWEVENT) return false;
    if (Window().window && event.window.windowID != Sdl().GetWindowID(Window().window)) return true;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: Window().focus = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Window().focus = false;
        Window().activationLost = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: NoteSizeChange(event.window.data1, event.window.data2); break;
    default: break;
    }
    MainWindow_FitOnceFramed();
    return true;
}
