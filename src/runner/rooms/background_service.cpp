#include "runner/rooms/background_service.h"
#include "platform/service_slot.h"

namespace {

class NoBackgrounds final : public BackgroundService {
public:
    bool Size(int32_t, int32_t&, int32_t&) override { return false; }
};

NoBackgrounds g_noBackgrounds;
constinit ServiceSlot<BackgroundService> g_backgrounds{"Backgrounds", g_noBackgrounds};
const ServiceListing g_backgroundsListed{g_backgrounds};

}  // namespace

BackgroundService& Backgrounds() { return g_backgrounds.Get(); }

void Backgrounds_Install(BackgroundService* service) { g_backgrounds.Install(service); }
