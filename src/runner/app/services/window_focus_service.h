#pragma once
// Whether the game's main window is the active window, for the option that pauses the game while
// it is not. The window layer installs itself here; without a window the game is never inactive.
class WindowFocusService {
public:
    virtual ~WindowFocusService() = default;
    virtual bool MainWindowActive() = 0;
};

// The installed window layer, or the one that is always active.
WindowFocusService& WindowFocus();
// Null puts back the one that is always active.
void WindowFocus_Install(WindowFocusService* service);
