#include "runner/app/services/window_focus_service.h"
#include "platform/service_slot.h"

namespace {

class AlwaysActive final : public WindowFocusService {
public:
    bool MainWindowActive() override { return true; }
    bool TakeActivationLost() override { return false; }
};

AlwaysActive g_alwaysActive;
constinit ServiceSlot<WindowFocusService> g_focus{"WindowFocus", g_alwaysActive};
const ServiceListing g_focusListed{g_focus};

}  // namespace

WindowFocusService& WindowFocus() { return g_focus.Get(); }

void WindowFocus_Install(WindowFocusService* service) { g_focus.Install(service); }
