/*
 * Hands out the installed display service, or a stand-by object that reports zero sizes and no
 * anti-aliasing while no device is installed.
 */
#include "runner/builtins/display_service.h"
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
// constinit makes the slot ready before any dynamic initialiser runs.
constinit ServiceSlot<DisplayService> g_display{"Display", g_noDisplay};
const ServiceListing g_displayListed{g_display};

}  // namespace

DisplayService& Display() { return g_display.Get(); }

void Display_Install(DisplayService* service) { g_display.Install(service); }
