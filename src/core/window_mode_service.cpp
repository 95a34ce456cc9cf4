#include "core/window_mode_service.h"
#include "platform/service_slot.h"

namespace {

class NeverFullScreen final : public WindowModeService {
public:
    void LeaveFullScreen() override {}
};

NeverFullScreen g_windowed;
constinit ServiceSlot<WindowModeService> g_service{"WindowModes", g_windowed};
const ServiceListing g_serviceListed{g_service};

}  // namespace

WindowModeService& WindowModes() { return g_service.Get(); }

void WindowModes_Install(WindowModeService* service) { g_service.Install(service); }
