#include "core/window_mode_service.h"

namespace {

class NeverFullScreen final : public WindowModeService {
public:
    void LeaveFullScreen() override {}
};

NeverFullScreen g_windowed;
WindowModeService* g_service = &g_windowed;

}  // namespace

WindowModeService& WindowModes() { return *g_service; }

void WindowModes_Install(WindowModeService* service) { g_service = service ? service : &g_windowed; }
