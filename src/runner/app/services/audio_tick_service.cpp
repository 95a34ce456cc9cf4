/*
 * Provides the slot for the per-frame audio tick, filled at first by a fallback that does nothing.
 */
#include "runner/app/services/audio_tick_service.h"
#include "platform/service_slot.h"

namespace {

class Silence final : public AudioTickService {
public:
    void Tick() override {}
};

Silence g_silence;

}  // namespace

constinit ServiceSlot<AudioTickService> AudioTick{"AudioTick", g_silence};
const ServiceListing g_audioListed{AudioTick};
