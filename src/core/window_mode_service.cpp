#include "core/window_mode_service.h"
#include "platform/service_slot.h"

namespace {

class NeverFullScreen final : public WindowModeService {
public:
    void LeaveFullScreen() override {}
};

NeverFullScreen g_windowed;

}  // namespace

constinit ServiceSlot<WindowModeService> WindowModes{"WindowModes", g_windowed};
const ServiceListing g_serviceListed{WindowModes};
