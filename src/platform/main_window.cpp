#include "platform/main_window.h"

#include "platform/sdl_library.h"

#include <algorithm>

#include "platform/environment.h"

namespace {

MainWindowState g_window;
SDL_Cursor* g_cursors[kWindowCursorCount] = {};

struct MainWindowOptions {
    bool cursorShown = true;
    bool altEnterSwitch = true;
};
MainWindowOptions g_options;

// SDL has no up-arrow and no help cursor: both show the arrow. Index 1 is the hidden cursor.
constexpr int kSystemCursors[kWindowCursorCount] = {
    SDL_SYSTEM_CURSOR_ARROW,    -1,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_IBEAM,
    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO,
    SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,
    SDL_SYSTEM_CURSOR_SIZEALL,
};

// The largest client size SDL is asked to allow when no maximum is set.
constexpr int kNoMaximum = 16384;

void ApplyCursor()
{
    const int32_t index = g_window.cursor;
    SDL_Cursor* cursor = index >= 0 && index < kWindowCursorCount && g_options.cursorShown ? g_cursors[index] : nullptr;
    if (cursor) Sdl().SetCursor(cursor);
    Sdl().ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

void ApplySizeLimits()
{
    if (!g_window.window) return;
    Sdl().SetWindowMinimumSize(g_window.window, std::max(1, g_window.minWidth), std::max(1, g_window.minHeight));
    Sdl().SetWindowMaximumSize(g_window.window, g_window.maxWidth > 0 ? g_window.maxWidth : kNoMaximum,
                             g_window.maxHeight > 0 ? g_window.maxHeight : kNoMaximum);
}

// The window's frame as SDL knows it; all 0 when the window manager has not reported it (or does
// not frame windows).
WindowFrameSizes FrameSizes()
{
    WindowFrameSizes frame;
    if (Sdl().GetWindowBordersSize(g_window.window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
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

// A decorated window (neither full screen nor borderless) gets its frame from the window manager,
// some time after it was made or left full screen.
void NoteWhetherFramed()
{
    g_window.frameUnknown = !g_window.fullScreen && !g_window.borderless && !Framed(FrameSizes());
}

void NoteSizeChange(int32_t width, int32_t height)
{
    // Full screen the window covers the display: its size is taken as it is, never as a request.
    if (g_window.fullScreen) {
        g_window.clientWidth = width;
        g_window.clientHeight = height;
        return;
    }
    if (g_window.skipFirstSize) {
        g_window.skipFirstSize = false;
        return;
    }
    g_window.clientWidth = width;
    g_window.clientHeight = height;
    g_window.resizeRequested = true;
    g_window.requestedWidth = std::max(1, width);
    g_window.requestedHeight = std::max(1, height);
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

const MainWindowState& MainWindow_State() { return g_window; }

void MainWindow_SetOptions(bool cursorShown, bool altEnterSwitch)
{
    g_options.cursorShown = cursorShown;
    g_options.altEnterSwitch = altEnterSwitch;
    if (g_window.window) ApplyCursor();
}

bool MainWindow_CanCreate()
{
    if (!Platform_HasDisplay()) return false;
    return Sdl_WasInit(SDL_INIT_VIDEO) || Sdl_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool MainWindow_Create(const MainWindowRequest& request)
{
    if (g_window.window) return true;
    if (!Sdl_WasInit(SDL_INIT_VIDEO) && Sdl_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect usable{0, 0, request.width, request.height};
    Sdl().GetDisplayUsableBounds(0, &usable);
    const int32_t width = std::max(1, std::min(request.width, usable.w));
    const int32_t height = std::max(1, std::min(request.height, usable.h));
    // The window's framebuffer only receives the graphics device's finished picture (a colour blit):
    // depth and stencil there would be a window-size buffer nothing reads (8 MB at 1920 x 1080).
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (request.borderless) flags |= SDL_WINDOW_BORDERLESS;
    else if (request.sizeable) flags |= SDL_WINDOW_RESIZABLE;
    if (request.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = Sdl().CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) return false;
    g_window = MainWindowState{};
    g_window.window = window;
    g_window.clientWidth = width;
    g_window.clientHeight = height;
    g_window.windowedWidth = request.width;
    g_window.windowedHeight = request.height;
    g_window.fullScreen = request.fullScreen;
    if (request.fullScreen) MainWindow_GetClientSize(g_window.clientWidth, g_window.clientHeight);
    g_window.sizeable = request.sizeable;
    g_window.borderless = request.borderless;
    for (int32_t i = 0; i < kWindowCursorCount; ++i)
        g_cursors[i] = kSystemCursors[i] < 0 ? nullptr
                                             : Sdl().CreateSystemCursor(static_cast<SDL_SystemCursor>(kSystemCursors[i]));
    g_window.cursor = request.showCursor && g_options.cursorShown ? 0 : -1;
    ApplyCursor();
    NoteWhetherFramed();
    return true;
}

void MainWindow_Destroy()
{
    // Without the library loaded nothing can hold the mouse.
    if (g_window.captureCount > 0)
        if (const SdlLibrary* sdl = SdlLibrary_IfLoaded()) sdl->CaptureMouse(SDL_FALSE);
    if (g_window.window) Sdl().DestroyWindow(g_window.window);
    for (SDL_Cursor*& cursor : g_cursors) {
        if (cursor) Sdl().FreeCursor(cursor);
        cursor = nullptr;
    }
    g_window = MainWindowState{};
}

SDL_Window* MainWindow_Sdl() { return g_window.window; }

bool MainWindow_Exists() { return g_window.window != nullptr; }

bool MainWindow_Show()
{
    if (!g_window.window || (Sdl().GetWindowFlags(g_window.window) & SDL_WINDOW_SHOWN)) return false;
    Sdl().ShowWindow(g_window.window);
    return true;
}

void MainWindow_Raise()
{
    if (g_window.window) Sdl().RaiseWindow(g_window.window);
}

void MainWindow_SetCaption(const char* utf8)
{
    if (g_window.window) Sdl().SetWindowTitle(g_window.window, utf8 ? utf8 : "");
}

void MainWindow_SetCursor(int32_t index)
{
    g_window.cursor = index >= 0 && index < kWindowCursorCount ? index : -1;
    if (g_window.window) ApplyCursor();
}

void MainWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    g_window.minWidth = minWidth > 0 ? minWidth : -1;
    g_window.minHeight = minHeight > 0 ? minHeight : -1;
    g_window.maxWidth = maxWidth > 0 ? maxWidth : -1;
    g_window.maxHeight = maxHeight > 0 ? maxHeight : -1;
    ApplySizeLimits();
}

DesktopArea MainWindow_PlaceOnArea(const DesktopArea& area, const WindowFrameSizes& frame, int32_t width,
                                   int32_t height)
{
    DesktopArea placed;
    placed.width = std::max(1, std::min(width, area.width - frame.left - frame.right));
    placed.height = std::max(1, std::min(height, area.height - frame.top - frame.bottom));
    // A frame wider or taller than the area keeps its top-left corner, the title bar, on it.
    placed.x = area.x + std::max(0, (area.width - (placed.width + frame.left + frame.right)) / 2) + frame.left;
    placed.y = area.y + std::max(0, (area.height - (placed.height + frame.top + frame.bottom)) / 2) + frame.top;
    return placed;
}

void MainWindow_FitToScreen(int32_t& width, int32_t& height)
{
    if (!g_window.window) return;
    DesktopArea area;
    if (!UsableArea(area)) return;
    const DesktopArea placed = MainWindow_PlaceOnArea(area, FrameSizes(), width, height);
    width = placed.width;
    height = placed.height;
}

void MainWindow_FitOnceFramed()
{
    if (!g_window.window || !g_window.frameUnknown) return;
    if (g_window.fullScreen || g_window.borderless) {
        g_window.frameUnknown = false;
        return;
    }
    if (!Framed(FrameSizes())) return;
    g_window.frameUnknown = false;
    MainWindow_SetClientSize(g_window.windowedWidth, g_window.windowedHeight, true);
}

bool MainWindow_GetClientSize(int32_t& width, int32_t& height)
{
    width = height = 0;
    if (!g_window.window) return false;
    int w = 0, h = 0;
    Sdl().GetWindowSize(g_window.window, &w, &h);
    width = w;
    height = h;
    return true;
}

void MainWindow_SetClientSize(int32_t width, int32_t height, bool centre)
{
    if (width < 1 || height < 1) return;
    MainWindow_FitToScreen(width, height);
    g_window.windowedWidth = width;
    g_window.windowedHeight = height;
    if (!g_window.window || g_window.fullScreen) return;
    int oldWidth = 0, oldHeight = 0;
    Sdl().GetWindowSize(g_window.window, &oldWidth, &oldHeight);
    Sdl().SetWindowSize(g_window.window, width, height);
    // A window that changes size is centred again, as the first window is: kept at its old origin
    // a larger window would run past the display's edges. The frame is centred, not only the
    // client area, so the title bar stays on the display too.
    if (centre || oldWidth != width || oldHeight != height) {
        DesktopArea area;
        if (UsableArea(area)) {
            const DesktopArea placed = MainWindow_PlaceOnArea(area, FrameSizes(), width, height);
            Sdl().SetWindowPosition(g_window.window, placed.x, placed.y);
        } else {
            Sdl().SetWindowPosition(g_window.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    g_window.clientWidth = width;
    g_window.clientHeight = height;
    NoteWhetherFramed();
}

void MainWindow_SetFullScreen(bool on)
{
    if (!g_window.window || g_window.fullScreen == on) return;
    if (Sdl().SetWindowFullscreen(g_window.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    g_window.fullScreen = on;
    if (on) MainWindow_GetClientSize(g_window.clientWidth, g_window.clientHeight);
    if (!on) MainWindow_SetClientSize(g_window.windowedWidth, g_window.windowedHeight, true);
}

void MainWindow_SetPosition(int32_t x, int32_t y)
{
    if (g_window.window) Sdl().SetWindowPosition(g_window.window, x, y);
}

bool MainWindow_GetPosition(int32_t& x, int32_t& y)
{
    x = y = 0;
    if (!g_window.window) return false;
    Sdl().GetWindowPosition(g_window.window, &x, &y);
    return true;
}

bool MainWindow_GetFrame(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    left = top = right = bottom = 0;
    if (!g_window.window) return false;
    int x = 0, y = 0, width = 0, height = 0;
    Sdl().GetWindowPosition(g_window.window, &x, &y);
    Sdl().GetWindowSize(g_window.window, &width, &height);
    // Without decorations (or a window manager that does not report them) the borders are 0.
    int borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
    if (Sdl().GetWindowBordersSize(g_window.window, &borderTop, &borderLeft, &borderBottom, &borderRight) != 0)
        borderTop = borderLeft = borderBottom = borderRight = 0;
    left = x - borderLeft;
    top = y - borderTop;
    right = x + width + borderRight;
    bottom = y + height + borderBottom;
    return true;
}

void MainWindow_WarpMouse(int32_t x, int32_t y)
{
    if (g_window.window) Sdl().WarpMouseInWindow(g_window.window, x, y);
}

bool MainWindow_SetBorderless(bool on)
{
    if (!g_window.window) return false;
    Sdl().SetWindowBordered(g_window.window, on ? SDL_FALSE : SDL_TRUE);
    g_window.borderless = on;
    return true;
}

bool MainWindow_TakeResizeRequest(int32_t& width, int32_t& height)
{
    if (!g_window.resizeRequested) return false;
    g_window.resizeRequested = false;
    width = g_window.requestedWidth;
    height = g_window.requestedHeight;
    return true;
}

void MainWindow_NoteButton(bool down)
{
    if (down) {
        if (++g_window.captureCount == 1 && g_window.window) Sdl().CaptureMouse(SDL_TRUE);
        return;
    }
    if (--g_window.captureCount > 0) return;
    g_window.captureCount = 0;
    if (g_window.window) Sdl().CaptureMouse(SDL_FALSE);
}

void MainWindow_AltEnter()
{
    if (!g_options.altEnterSwitch) return;
    const bool wasFullScreen = g_window.fullScreen;
    MainWindow_SetFullScreen(!wasFullScreen);
    if (g_window.fullScreen != wasFullScreen) g_window.fullScreenSwitched = true;
}

bool MainWindow_TakeFullScreenSwitch(bool& fullScreen)
{
    fullScreen = g_window.fullScreen;
    const bool switched = g_window.fullScreenSwitched;
    g_window.fullScreenSwitched = false;
    return switched;
}

bool MainWindow_TakeAltEnter(bool repeat)
{
    if (!g_options.altEnterSwitch) return false;
    if (!repeat) MainWindow_AltEnter();
    g_window.altEnterHeld = true;
    return true;
}

bool MainWindow_TakeAltEnterRelease()
{
    const bool held = g_window.altEnterHeld;
    g_window.altEnterHeld = false;
    return held;
}

bool MainWindow_TakeActivationLost()
{
    const bool lost = g_window.activationLost;
    g_window.activationLost = false;
    return lost;
}

bool MainWindow_HandleEvent(const SDL_Event& event)
{
    if (event.type != SDL_WINDOWEVENT) return false;
    if (g_window.window && event.window.windowID != Sdl().GetWindowID(g_window.window)) return true;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: g_window.focus = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        g_window.focus = false;
        g_window.activationLost = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: NoteSizeChange(event.window.data1, event.window.data2); break;
    default: break;
    }
    MainWindow_FitOnceFramed();
    return true;
}
