#pragma once
// Whether the game's main window is the active window, for the option that pauses the game while
// it is not, and whether it lost the focus since the last frame, for the pause event. The window
// layer installs itself here; without a window the game is never inactive and never loses focus.
#include "platform/service_slot.h"
class WindowFocusService {
public:
    virtual ~WindowFocusService() = default;
    virtual bool MainWindowActive() = 0;
    // True once after each time the main window lost the focus.
    virtual bool TakeActivationLost() = 0;
};

// The installed window layer, or the one that is always active.
// Installing null puts back the one that is always active.
extern constinit ServiceSlot<WindowFocusService> WindowFocus;
