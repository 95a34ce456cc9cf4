/*
 * Backs the focus slot with fixed answers, so pausing code needs no special case for a run without
 * a window.
 */
#include "runner/app/services/window_focus_service.h"
#include "platform/service_slot.h"

namespace {

class AlwaysActive final : public WindowFocusService {
public:
    bool MainWindowActive() override { return true; }
    bool TakeActivationLost() override { return false; }
};

AlwaysActive g_alwaysActive;

}  // namespace

constinit ServiceSlot<WindowFocusService> WindowFocus{"WindowFocus", g_alwaysActive};
const ServiceListing g_focusListed{WindowFocus};
