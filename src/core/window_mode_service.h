#pragma once
// The game window's full-screen mode, as the error path reaches it: a box must not hide behind a
// full-screen window. The null service is a window that is never full screen.
class WindowModeService {
public:
    virtual ~WindowModeService() = default;
    virtual void LeaveFullScreen() = 0;
};
WindowModeService& WindowModes();
// Null puts back the null service.
void WindowModes_Install(WindowModeService* service);
