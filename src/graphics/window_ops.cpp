/*
 * Carries out the scripts' window requests: size, position, full screen, limits, cursor, colour
 * and caption. Size and full-screen changes are not made here; they are recorded in the device
 * setup state with a countdown. Position, limits and cursor go straight to the main window. Size
 * queries ask the window when it exists and otherwise fall back to the device setup.
 */
#include "graphics/window_ops.h"

#include "core/game_state.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/graphics_device.h"
#include "platform/main_window.h"

namespace {

constexpr int32_t kCountdownAfterMode = 1;
constexpr int32_t kCountdownAfterSize = 10;

// Cursor constants 0 to -22 and the window's cursor each selects (main_window.h numbers them).
constexpr int32_t kCursorOfConstant[23] = {
    0,                        // cr_default
    1,                        // cr_none
    0,                        // cr_arrow
    2,                        // cr_cross
    3,                        // cr_beam
    1,                        // -5, no name
    4, 5, 6, 7,               // cr_size_nesw, cr_size_ns, cr_size_nwse, cr_size_we
    8,                        // cr_uparrow
    9,                        // cr_hourglass
    10,                       // cr_drag
    11, 11, 11, 11, 11, 11,   // cr_nodrop, cr_hsplit, cr_vsplit, cr_multidrag, cr_sqlwait, cr_no
    12,                       // cr_appstart
    13,                       // cr_help
    10,                       // cr_handpoint
    14,                       // cr_size_all
};

}  // namespace

void Window_SetFullScreen(bool on)
{
    DeviceSetupState& setup = DeviceSetup_State();
    // Besides saving work, this keeps a repeated request for full screen from overwriting the
    // remembered windowed size with the full-screen one.
    if (setup.fullScreen == on) return;
    if (on) {
        setup.preFullScreenWidth = setup.backBufferWidth;
        setup.preFullScreenHeight = setup.backBufferHeight;
    }
    setup.fullScreen = on;
    setup.displayChangeCountdown = kCountdownAfterMode;
}

bool Window_GetFullScreen() { return DeviceSetup_State().fullScreen; }

void Window_SetSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return;
    DeviceSetupState& setup = DeviceSetup_State();
    // Recorded before the checks below, so the newest size replaces an earlier pending one even
    // when no countdown is started.
    setup.pendingWidth = width;
    setup.pendingHeight = height;
    if ((width == Window_GetWidth() && height == Window_GetHeight()) || setup.fullScreen) return;
    // A countdown of 1 or above 10 is left as it is, so a size request does not delay a
    // full-screen change just asked for. Other values, such as 0 or 4, go to 10, so a run of size
    // requests keeps restarting the wait.
    if (setup.displayChangeCountdown == kCountdownAfterMode || setup.displayChangeCountdown > kCountdownAfterSize)
        return;
    setup.displayChangeCountdown = kCountdownAfterSize;
}

void Window_SetPosition(int32_t x, int32_t y) { MainWindow_SetPosition(x, y); }

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    // Set whatever Window_SetSize decided, so a call that changes only the position raises it too.
    DeviceSetup_State().resizePending = true;
}

// Equals (display size - frame size) / 2 on each axis. A frame from 100 to 900 on a display 1920
// wide gets left = (100 + 1920 - 900) / 2 = 560. A frame larger than the display gets a negative
// position.
void Window_CentredFrame(const WindowRect& frame, int32_t displayWidth, int32_t displayHeight, int32_t& left,
                         int32_t& top)
{
    left = (frame.left + displayWidth - frame.right) / 2;
    top = (frame.top + displayHeight - frame.bottom) / 2;
}

void Window_Center()
{
    WindowRect frame;
    if (!MainWindow_GetFrame(frame.left, frame.top, frame.right, frame.bottom)) return;
    const int32_t displayWidth = Display_GetWidth(), displayHeight = Display_GetHeight();
    if (displayWidth < 0 || displayHeight < 0) return;
    int32_t left = 0, top = 0;
    Window_CentredFrame(frame, displayWidth, displayHeight, left, top);
    // The window is placed by its client area, which sits inside the frame by the border.
    int32_t clientX = 0, clientY = 0;
    MainWindow_GetPosition(clientX, clientY);
    // With the frame at 100, the client area at 108 and a centred left of 560, the client area
    // goes to 560 + 8 = 568.
    MainWindow_SetPosition(left + (clientX - frame.left), top + (clientY - frame.top));
}

int32_t Window_GetX()
{
    int32_t x = 0, y = 0;
    MainWindow_GetPosition(x, y);
    return x;
}

int32_t Window_GetY()
{
    int32_t x = 0, y = 0;
    MainWindow_GetPosition(x, y);
    return y;
}

int32_t Window_GetWidth()
{
    return MainWindow_Exists() ? MainWindow_State().clientWidth : DeviceSetup_State().backBufferWidth;
}

int32_t Window_GetHeight()
{
    return MainWindow_Exists() ? MainWindow_State().clientHeight : DeviceSetup_State().backBufferHeight;
}

int32_t Window_GetStartWidth()
{
    return MainWindow_Exists() ? MainWindow_State().windowedWidth : DeviceSetup_State().windowedWidth;
}

int32_t Window_GetStartHeight()
{
    return MainWindow_Exists() ? MainWindow_State().windowedHeight : DeviceSetup_State().windowedHeight;
}

// Both copies are written so that the start size reads the same before and after the window
// exists.
void Window_SetStartSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1) return;
    DeviceSetup_State().windowedWidth = width;
    DeviceSetup_State().windowedHeight = height;
    MainWindow_SetWindowedSize(width, height);
}

// The window takes its four limits together, so each of these setters passes the other three back
// unchanged.
void Window_SetMinWidth(int32_t value)
{
    const MainWindowState& w = MainWindow_State();
    MainWindow_SetSizeLimits(value, w.minHeight, w.maxWidth, w.maxHeight);
}

void Window_SetMaxWidth(int32_t value)
{
    const MainWindowState& w = MainWindow_State();
    MainWindow_SetSizeLimits(w.minWidth, w.minHeight, value, w.maxHeight);
}

void Window_SetMinHeight(int32_t value)
{
    const MainWindowState& w = MainWindow_State();
    MainWindow_SetSizeLimits(w.minWidth, value, w.maxWidth, w.maxHeight);
}

void Window_SetMaxHeight(int32_t value)
{
    const MainWindowState& w = MainWindow_State();
    MainWindow_SetSizeLimits(w.minWidth, w.minHeight, w.maxWidth, value);
}

// Writes eight numbers for each display: the part of the given rectangle that lies on it, then the
// display's own desktop rectangle, both as left, top, right, bottom. Returns the number of
// displays.
int32_t Window_GetVisibleRects(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::vector<double>& out)
{
    const std::vector<AdapterRecord>& adapters = Display_State().adapters;
    // Clears old contents as well, so a display the rectangle misses keeps four zeros for its
    // overlap.
    out.assign(adapters.size() * 8, 0.0);
    for (size_t i = 0; i < adapters.size(); ++i) {
        const AdapterRecord& a = adapters[i];
        const int32_t left = a.desktopX, top = a.desktopY;
        const int32_t right = a.desktopX + a.desktopWidth, bottom = a.desktopY + a.desktopHeight;
        double* entry = &out[i * 8];
        // Strict comparisons mean that merely touching an edge is no overlap. For x from 1800 to
        // 2000 across displays at 0..1920 and 1920..3840, the first gets 1800..1920 and the second
        // 1920..2000.
        if (x2 > left && x1 < right && y2 > top && y1 < bottom) {
            entry[0] = x1 > left ? x1 : left;
            entry[1] = y1 > top ? y1 : top;
            entry[2] = x2 < right ? x2 : right;
            entry[3] = y2 < bottom ? y2 : bottom;
        }
        entry[4] = left;
        entry[5] = top;
        entry[6] = right;
        entry[7] = bottom;
    }
    return static_cast<int32_t>(adapters.size());
}

// The area of the back buffer that the application surface covers: all of it, or the largest
// centred rectangle of the surface's shape when the aspect ratio is kept. The size test also keeps
// the divisions below away from zero.
WindowRect Window_GetApplicationRect()
{
    const DeviceSetupState& setup = DeviceSetup_State();
    WindowRect rect;
    rect.right = setup.backBufferWidth;
    rect.bottom = setup.backBufferHeight;
    const bool surfaceInUse = GameState_Get().applicationSurface != kNoApplicationSurface &&
                              GameState_Get().applicationSurfaceWidth > 0 && GameState_Get().applicationSurfaceHeight > 0;
    if (!setup.keepAspectRatio || !surfaceInUse) return rect;
    const float a = static_cast<float>(GameState_Get().applicationSurfaceWidth);
    const float b = static_cast<float>(GameState_Get().applicationSurfaceHeight);
    const float w = static_cast<float>(setup.backBufferWidth);
    const float h = static_cast<float>(setup.backBufferHeight);
    const float aspect = a / b;
    // The back buffer is taller than the surface's shape, so bars go above and below. A 320x160
    // surface in 800x600 has aspect 2 and 600 > 400, so 400 rows are shown, from top 100 to bottom
    // 500.
    if (h > w / aspect) {
        const float shown = (b / a) * w;
        rect.top = static_cast<int32_t>((h - shown) * 0.5f);
        rect.bottom = static_cast<int32_t>(static_cast<float>(rect.top) + shown);
    } else {
        // Here the bars go left and right: 640x480 in 1920x1080 is shown 1440 wide, from 240 to
        // 1680.
        const float shown = h * aspect;
        rect.left = static_cast<int32_t>((w - shown) * 0.5f);
        rect.right = static_cast<int32_t>(static_cast<float>(rect.left) + shown);
    }
    return rect;
}

void Window_SetCursor(int32_t constant)
{
    // Stored before the range check, so Window_GetCursor returns any value set, even one that
    // leaves the window's cursor unchanged.
    WindowOps_State().cursor = constant;
    if (constant > 0 || constant < -22) return;
    // Constants are negative and index the table by their magnitude: -21 reads entry 21, which is
    // cursor 10.
    MainWindow_SetCursor(kCursorOfConstant[-constant]);
}

int32_t Window_GetCursor() { return WindowOps_State().cursor; }

void Window_SetColour(uint32_t colour)
{
    // The stored colour is made opaque, while the device and Window_GetColour see only the low 24
    // bits.
    WindowOps_State().colour = colour | 0xFF000000u;
    Graphics_Device().SetWindowColour(colour & 0xFFFFFFu);
}

uint32_t Window_GetColour() { return WindowOps_State().colour & 0xFFFFFFu; }

void Window_SetCaption(const char* text, bool force)
{
    WindowOpsState& windowOps = WindowOps_State();
    const bool modeWrites = windowOps.captionMode == 2 || windowOps.captionMode == 3;
    // In other modes an unforced caption is dropped without being stored, so Window_GetCaption
    // does not report it.
    if (!modeWrites && !force) return;
    windowOps.caption = text != nullptr ? text : "";
    // Tells an empty caption from one never set, for which Window_GetCaption returns null.
    windowOps.hasCaption = true;
    Window_UpdateTitle(force);
}

void Window_UpdateTitle(bool force)
{
    WindowOpsState& windowOps = WindowOps_State();
    // Tested again because this can be called without Window_SetCaption; force lets the stored
    // caption through in any mode.
    const bool modeWrites = windowOps.captionMode == 2 || windowOps.captionMode == 3;
    if (modeWrites || force) MainWindow_SetCaption(windowOps.caption.c_str());
}

// The pointer is into the stored string, so it holds only until the caption is next set.
const char* Window_GetCaption() { return WindowOps_State().hasCaption ? WindowOps_State().caption.c_str() : nullptr; }

void Window_MouseSet(int32_t x, int32_t y)
{
    // Without focus the request is dropped, leaving the pointer alone while the user works in
    // another window.
    if (MainWindow_State().focus) MainWindow_WarpMouse(x, y);
}
