#include "runner/app/services/audio_tick_service.h"

namespace {

class Silence final : public AudioTickService {
public:
    void Tick() override {}
};

Silence g_silence;
AudioTickService* g_audio = &g_silence;

}  // namespace

AudioTickService& AudioTick() { return *g_audio; }

void AudioTick_Install(AudioTickService* service) { g_audio = service != nullptr ? service : &g_silence; }
