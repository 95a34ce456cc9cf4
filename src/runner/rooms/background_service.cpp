#include "runner/rooms/background_service.h"

namespace {

class NoBackgrounds final : public BackgroundService {
public:
    bool Size(int32_t, int32_t&, int32_t&) override { return false; }
};

NoBackgrounds g_noBackgrounds;
BackgroundService* g_backgrounds = &g_noBackgrounds;

}  // namespace

BackgroundService& Backgrounds() { return *g_backgrounds; }

void Backgrounds_Install(BackgroundService* service)
{
    g_backgrounds = service != nullptr ? service : &g_noBackgrounds;
}
