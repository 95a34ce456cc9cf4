#include "runner/app/services/window_focus_service.h"

namespace {

class AlwaysActive final : public WindowFocusService {
public:
    bool MainWindowActive() override { return true; }
    bool TakeActivationLost() override { return false; }
};

AlwaysActive g_alwaysActive;
WindowFocusService* g_focus = &g_alwaysActive;

}  // namespace

WindowFocusService& WindowFocus() { return *g_focus; }

void WindowFocus_Install(WindowFocusService* service) { g_focus = service != nullptr ? service : &g_alwaysActive; }
