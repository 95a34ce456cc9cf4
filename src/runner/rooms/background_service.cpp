/*
 * Defines the Backgrounds slot with a default service whose Size answers false to every request
 * and leaves both outputs untouched.
 */
#include "runner/rooms/background_service.h"
#include "platform/service_slot.h"

namespace {

class NoBackgrounds final : public BackgroundService {
public:
    bool Size(int32_t, int32_t&, int32_t&) override { return false; }
};

NoBackgrounds g_noBackgrounds;

}  // namespace

constinit ServiceSlot<BackgroundService> Backgrounds{"Backgrounds", g_noBackgrounds};
const ServiceListing g_backgroundsListed{Backgrounds};
