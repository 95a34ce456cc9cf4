#include "runner/app/services/audio_tick_service.h"
#include "platform/service_slot.h"

namespace {

class Silence final : public AudioTickService {
public:
    void Tick() override {}
};

Silence g_silence;
constinit ServiceSlot<AudioTickService> g_audio{"AudioTick", g_silence};
const ServiceListing g_audioListed{g_audio};

}  // namespace

AudioTickService& AudioTick() { return g_audio.Get(); }

void AudioTick_Install(AudioTickService* service) { g_audio.Install(service); }
