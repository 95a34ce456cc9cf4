#include "runner/builtins/display_service.h"

namespace {

class NoDisplay final : public DisplayService {
public:
    int32_t BackBufferWidth() override { return 0; }
    int32_t BackBufferHeight() override { return 0; }
    int32_t AntiAliasing() override { return 0; }
    void WindowToGame(int32_t&, int32_t&) override {}
};

NoDisplay g_noDisplay;
DisplayService* g_display = &g_noDisplay;

}  // namespace

DisplayService& Display() { return *g_display; }

void Display_Install(DisplayService* service) { g_display = service != nullptr ? service : &g_noDisplay; }
