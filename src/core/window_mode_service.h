#pragma once
// The game window's full-screen mode, as the error path reaches it: a box must not hide behind a
// full-screen window. The null service is a window that is never full screen.
#include "platform/service_slot.h"
class WindowModeService {
public:
    virtual ~WindowModeService() = default;
    virtual void LeaveFullScreen() = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<WindowModeService> WindowModes;
