#pragma once
// The operations behind the script's window built-ins: full screen, size, position and size
// limits (carried out by the device's display-change countdown, device_setup.h), the cursor, the
// window colour and caption, the monitors a rectangle lies on, and the area of the window where
// the application surface is shown. Without a window (offscreen rendering) the window is the back
// buffer: its client size is the back buffer's and it sits at the desktop's origin.
#include <cstdint>
#include <string>
#include <vector>
#include "core/pass_slot.h"

struct WindowOpsState {
    // A cursor constant, 0 (cr_default) to -22; other values are stored and change nothing.
    int32_t cursor = 0;
    // The window colour, blue-green-red with the top byte forced to 0xFF.
    uint32_t colour = 0xFFFFFFFFu;
    // The last caption stored; none before the first.
    bool hasCaption = false;
    std::string caption;
    // The game header's caption mode: the title is written only in modes 2 and 3, unless forced.
    int32_t captionMode = 3;
};
extern constinit PassSlot<WindowOpsState> WindowOpsPass;
inline WindowOpsState& WindowOps_State() { return WindowOpsPass.Get(); }

struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Stores the request; the display-change countdown (1) applies it. Entering full screen saves the
// back-buffer size, which leaving it restores.
void Window_SetFullScreen(bool on);
bool Window_GetFullScreen();
// Asks for a client size (both above 0); the countdown (10) applies it unless full screen is on,
// the size is the current one, or a mode change is already due.
void Window_SetSize(int32_t width, int32_t height);
// Places the client area's top-left corner at (x, y) of the desktop.
void Window_SetPosition(int32_t x, int32_t y);
// Position and size together; the coming reset then leaves the window where it was placed.
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
// Where the whole window (its frame, left, top, right, bottom on the desktop) goes to be centred on
// a display of that size, keeping its size: the new left and top.
void Window_CentredFrame(const WindowRect& frame, int32_t displayWidth, int32_t displayHeight, int32_t& left,
                         int32_t& top);
// Centres the window (its frame included) on the first display's desktop; nothing without a window
// or a display.
void Window_Center();
int32_t Window_GetX();
int32_t Window_GetY();
int32_t Window_GetWidth();
int32_t Window_GetHeight();
// The windowed client size: the size the game started with, or since then the size of the last
// resize or of the last application surface made, whichever came last. Leaving full screen without
// another size asked for returns to it.
int32_t Window_GetStartWidth();
int32_t Window_GetStartHeight();
// Sets that size (the room drawing does, each time it makes the application surface); the window
// keeps its present size.
void Window_SetStartSize(int32_t width, int32_t height);
// Client size limits (-1 no limit) that the user's dragging of the window keeps to.
void Window_SetMinWidth(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxHeight(int32_t value);

// For each display: the part of the rectangle (x1, y1)-(x2, y2) on it (all 0 when they do not
// overlap) and the display's own rectangle, 8 values per display, left, top, right, bottom each.
// Answers the number of displays.
int32_t Window_GetVisibleRects(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::vector<double>& out);

// Where the application surface is shown in the window: the whole back buffer, or with keep
// aspect ratio on (and the application surface in use) the largest centred area of the surface's
// shape.
WindowRect Window_GetApplicationRect();

constexpr int32_t kCursorDefault = 0;   // cr_default
constexpr int32_t kCursorNone = -1;     // cr_none
// Stores the constant; 0 to -22 also select and show that cursor.
void Window_SetCursor(int32_t constant);
int32_t Window_GetCursor();
// The colour (blue-green-red) shown where the window has no picture.
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
// In caption modes 2 and 3, or with `force`, stores the text (null as "") and writes the title.
void Window_SetCaption(const char* text, bool force);
// Writes the stored caption as the window title in modes 2 and 3, or with `force`.
void Window_UpdateTitle(bool force);
// The stored caption, null before the first.
const char* Window_GetCaption();
// Moves the mouse pointer to (x, y) of the client area while the window has the focus.
void Window_MouseSet(int32_t x, int32_t y);
