#include "audio/audio_frame_rate.h"
#include "audio/audio_streams.h"

#include "platform/gs_assert.h"

namespace {

class UnwiredFrameRate final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override
    {
        GS_UNWIRED("AudioFrameRate");
        return 30;
    }
};

class NoStreams final : public AudioStreamService {
public:
    int32_t Play(int32_t, AudioSound&, bool, float) override { return -1; }
    void Stop(int32_t) override {}
    void Pause(int32_t) override {}
    void Resume(int32_t) override {}
    void Seek(int32_t, float) override {}
    float Position(int32_t, const AudioSound&, bool) override { return 0.0f; }
    void Tick() override {}
    void Shutdown() override {}
};

UnwiredFrameRate g_unwiredFrameRate;
AudioFrameRateService* g_frameRate = &g_unwiredFrameRate;
NoStreams g_noStreams;
AudioStreamService* g_streams = &g_noStreams;

}  // namespace

AudioFrameRateService& AudioFrameRate() { return *g_frameRate; }

void AudioFrameRate_Install(AudioFrameRateService* service)
{
    g_frameRate = service != nullptr ? service : &g_unwiredFrameRate;
}

AudioStreamService& AudioStreams() { return *g_streams; }

void AudioStreams_Install(AudioStreamService* service) { g_streams = service != nullptr ? service : &g_noStreams; }
