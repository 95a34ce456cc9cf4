#include "runner/input/display_service.h"
#include "platform/service_slot.h"

namespace {

class NoDisplay final : public DisplayService {
public:
    int32_t BackBufferWidth() override { return 0; }
    int32_t BackBufferHeight() override { return 0; }
    int32_t AntiAliasing() override { return 0; }
    void WindowToGame(int32_t&, int32_t&) override {}
};

NoDisplay g_noDisplay;

}  // namespace

constinit ServiceSlot<DisplayService> Display{"Display", g_noDisplay};
const ServiceListing g_displayListed{Display};
