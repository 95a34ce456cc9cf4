#pragma once
// The main window: one SDL window per process that shows the game. It keeps the window's state
// (client size, the size to return to from full screen, focus, size limits, cursors) and turns the
// window's own events into that state: focus, size changes (a resize request that the graphics
// device takes each frame) and closing (SDL then asks the program to quit).
#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

// What the game asks of its window, from the game's header option flags.
struct MainWindowRequest {
    int32_t width = 0;            // client size wanted
    int32_t height = 0;
    bool fullScreen = false;      // 0x1
    bool showCursor = true;       // 0x20, and the runner's cursor option
    bool sizeable = false;        // 0x40
    bool borderless = false;      // 0x4000
};
constexpr uint32_t kWindowFlagFullScreen = 0x1;
constexpr uint32_t kWindowFlagShowCursor = 0x20;
constexpr uint32_t kWindowFlagSizeable = 0x40;
constexpr uint32_t kWindowFlagBorderless = 0x4000;
MainWindowRequest MainWindow_RequestFromFlags(int32_t width, int32_t height, uint32_t flags);

// Number of cursors the window offers, indexed as the game's cursor table: 0 arrow, 1 none, 2 cross,
// 3 I-beam, 4-7 the four sizing arrows (NE-SW, N-S, NW-SE, W-E), 8 up arrow, 9 wait, 10 hand,
// 11 not allowed, 12 arrow with wait, 13 help, 14 move.
constexpr int32_t kWindowCursorCount = 15;

struct MainWindowState {
    SDL_Window* window = nullptr;
    // The client area's size, at creation and as the window reports it since.
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    // The client size to return to when leaving full screen: the size asked for at creation, the
    // size each resize gave the window, and the application surface's each time one is made.
    int32_t windowedWidth = 0;
    int32_t windowedHeight = 0;
    // The client size the window was last given (at creation, or by MainWindow_SetClientSize), which
    // a window placed before its frame was known is fitted to again.
    int32_t placedWidth = 0;
    int32_t placedHeight = 0;
    bool focus = true;
    // The window lost the focus since the frame last asked (MainWindow_TakeActivationLost).
    bool activationLost = false;
    // The first size change after creation is the window manager placing it: it is not a request.
    bool skipFirstSize = true;
    // A size change the device has not taken yet.
    bool resizeRequested = false;
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    // Client size limits; -1 is no limit.
    int32_t minWidth = -1;
    int32_t minHeight = -1;
    int32_t maxWidth = -1;
    int32_t maxHeight = -1;
    // The cursor shown over the client area: an index of the cursor table, -1 none.
    int32_t cursor = -1;
    bool fullScreen = false;
    bool sizeable = false;
    bool borderless = false;
    // Mouse buttons pressed inside the window and not yet released: while any is held the window
    // keeps the mouse, so a release outside it still arrives.
    int32_t captureCount = 0;
    // The window was sized and placed while its frame was not known yet (just made, or just out of
    // full screen, before the window manager framed it): it is fitted again once the frame is known.
    bool frameUnknown = false;
    // An Alt+Enter switched between full screen and the window since the device last asked.
    bool fullScreenSwitched = false;
    // The first display's mode (its place in SDL's list) that full screen shows; -1 shows the desktop
    // at its own mode.
    int32_t fullScreenMode = -1;
};
const MainWindowState& MainWindow_State();

// The runner's options that shape every window it makes: the cursor shows only when they allow
// it, and Alt+Enter switches full screen only when they allow it. Both start on.
void MainWindow_SetOptions(bool cursorShown, bool altEnterSwitch);

// True when a window can be made here (a display and SDL's video layer).
bool MainWindow_CanCreate();
// Why no window can be made here, as one line for the player: empty when one can, or when the
// environment asked for drawing without a display (Platform_OffscreenAsked), which needs no word.
std::string MainWindow_NoWindowLine();
// Makes the window centred on the first display, its client area the requested size cut to the
// display's usable area. False (and no window) when SDL cannot make it.
bool MainWindow_Create(const MainWindowRequest& request);
// Destroys the window; the state goes back to its start values.
void MainWindow_Destroy();
SDL_Window* MainWindow_Sdl();
bool MainWindow_Exists();
// Shows the window the first time a frame is presented; true when it was shown now.
bool MainWindow_Show();
// Brings the window to the front and gives it the input focus; nothing without a window.
void MainWindow_Raise();

void MainWindow_SetCaption(const char* utf8);
// Selects a cursor of the table (-1 or an index without a cursor hides it).
void MainWindow_SetCursor(int32_t index);
// Limits the client size the user can drag the window to; -1 lifts a limit.
void MainWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
// Sets the client size (windowed only), cut to what the display's usable area holds with the
// window's frame, and remembers it as the windowed size; `centre` also centres the window on its
// display.
void MainWindow_SetClientSize(int32_t width, int32_t height, bool centre);
// Sets the client size to return to when leaving full screen; the window keeps its present size.
void MainWindow_SetWindowedSize(int32_t width, int32_t height);
// Cuts a client size to what fits on the first display's usable area beside the window's frame;
// nothing without a window.
void MainWindow_FitToScreen(int32_t& width, int32_t& height);

// A rectangle of the desktop, and the widths of a window's frame (border and title bar) on each side.
struct DesktopArea {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
struct WindowFrameSizes {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// Where a window with that frame goes on a display whose usable area (the display less its panels)
// is `area`: its client size cut so that the client area and the frame around it fit the area (each
// side at least 1), and its frame's top-left corner where the client area's would be, centred on
// the whole display ((display width - client width) / 2, and the same down), moved onto the area
// where the window, frame included, would lie off it (a frame larger than the area keeps its
// top-left corner on it). The answer is the client area's place and size.
DesktopArea MainWindow_PlaceOnArea(const DesktopArea& display, const DesktopArea& area, const WindowFrameSizes& frame,
                                   int32_t width, int32_t height);
// A window placed before its frame was known is fitted and centred again once the window manager
// has framed it (MainWindowState::frameUnknown); the pump and the window's events call it.
void MainWindow_FitOnceFramed();
// The client area's size as the window has it now; false (0, 0) without a window.
bool MainWindow_GetClientSize(int32_t& width, int32_t& height);
// Full screen covers the first display, at the mode MainWindow_SetFullScreenMode chose or else at the
// desktop's own mode.
void MainWindow_SetFullScreen(bool on);
// Chooses the mode full screen shows: the first display's mode at `modeIndex` of SDL's list, or the
// desktop's own mode with -1. A window in full screen changes mode at once; a windowed one keeps the
// choice for when it goes full screen. SDL gives the desktop its own mode back when the window leaves
// full screen or is destroyed. False (and nothing changes) without a window or when SDL refuses the mode.
bool MainWindow_SetFullScreenMode(int32_t modeIndex);
// The size of the mode MainWindow_SetFullScreenMode chose; false while full screen shows the
// desktop's own mode, or without a window.
bool MainWindow_GetFullScreenModeSize(int32_t& width, int32_t& height);
// Places the window so that its client area's top-left corner lies at (x, y) on the desktop.
void MainWindow_SetPosition(int32_t x, int32_t y);
// The desktop position of the client area's top-left corner; false (0, 0) without a window.
bool MainWindow_GetPosition(int32_t& x, int32_t& y);
// The desktop rectangle of the whole window, border and title bar included; false (all 0) without
// a window.
bool MainWindow_GetFrame(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
// Moves the mouse pointer to (x, y) of the client area.
void MainWindow_WarpMouse(int32_t x, int32_t y);
// Takes the window's border and title bar away or gives them back; false when there is no window.
bool MainWindow_SetBorderless(bool on);

// Takes the size change waiting since the last call: true with the new client size, each side at
// least 1.
bool MainWindow_TakeResizeRequest(int32_t& width, int32_t& height);

// A mouse button went down (true) or up inside the window; the first held button captures the
// mouse and the last release lets it go.
void MainWindow_NoteButton(bool down);
// Alt+Enter: switches between full screen and the window when the options allow it.
void MainWindow_AltEnter();
// True once after an Alt+Enter switched the window, with the mode it switched to: the graphics
// device takes it as its own full-screen setting, so that its next reset keeps the window so.
bool MainWindow_TakeFullScreenSwitch(bool& fullScreen);

// Hands one event to the window when it is one of the window's own events; false for others.
bool MainWindow_HandleEvent(const SDL_Event& event);
// True once after each loss of the focus (with or without a window), for the game's pause event.
bool MainWindow_TakeActivationLost();
