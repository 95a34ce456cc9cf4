#include "audio/audio_async.h"
#include "audio/audio_buffers.h"
#include "audio/audio_files.h"
#include "audio/audio_frame_rate.h"
#include "audio/audio_overlay_canvas.h"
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

class UnwiredFiles final : public AudioFileService {
public:
    bool ReadGameFile(const char*, std::vector<uint8_t>&) override
    {
        GS_UNWIRED("AudioFiles::ReadGameFile");
        return false;
    }
    bool FindFile(const char*, std::string&) override
    {
        GS_UNWIRED("AudioFiles::FindFile");
        return false;
    }
};

class UnwiredAsync final : public AudioAsyncService {
public:
    int32_t CreateMap() override
    {
        GS_UNWIRED("AudioAsync::CreateMap");
        return -1;
    }
    void AddReal(int32_t, const char*, double) override { GS_UNWIRED("AudioAsync::AddReal"); }
    void AddText(int32_t, const char*, const char*) override { GS_UNWIRED("AudioAsync::AddText"); }
    void PostMapEvent(int32_t, int32_t, int32_t) override { GS_UNWIRED("AudioAsync::PostMapEvent"); }
};

class UnwiredBuffers final : public AudioBufferService {
public:
    bool Bytes(int32_t, const uint8_t*&, int32_t&) override
    {
        GS_UNWIRED("AudioBuffers::Bytes");
        return false;
    }
    void AddUse(int32_t) override { GS_UNWIRED("AudioBuffers::AddUse"); }
    void ReleaseUse(int32_t) override { GS_UNWIRED("AudioBuffers::ReleaseUse"); }
    int32_t CreateFilled(const uint8_t*, int32_t) override
    {
        GS_UNWIRED("AudioBuffers::CreateFilled");
        return -1;
    }
};

// Nothing to draw on: the overlays draw nothing.
class NoOverlayCanvas final : public AudioOverlayCanvas {
public:
    void FillRect(float, float, float, float, uint32_t) override {}
    void PrintOutlined(float, float, uint32_t, uint32_t, const char*) override {}
    float TextWidth(const char*) override { return 0.0f; }
    float LineHeight() override { return 0.0f; }
};

UnwiredFiles g_unwiredFiles;
AudioFileService* g_files = &g_unwiredFiles;
UnwiredAsync g_unwiredAsync;
AudioAsyncService* g_async = &g_unwiredAsync;
UnwiredBuffers g_unwiredBuffers;
AudioBufferService* g_buffers = &g_unwiredBuffers;
UnwiredFrameRate g_unwiredFrameRate;
AudioFrameRateService* g_frameRate = &g_unwiredFrameRate;
NoStreams g_noStreams;
NoOverlayCanvas g_noOverlay;
AudioOverlayCanvas* g_overlay = &g_noOverlay;
AudioStreamService* g_streams = &g_noStreams;

}  // namespace

AudioFrameRateService& AudioFrameRate() { return *g_frameRate; }

void AudioFrameRate_Install(AudioFrameRateService* service)
{
    g_frameRate = service != nullptr ? service : &g_unwiredFrameRate;
}

AudioStreamService& AudioStreams() { return *g_streams; }

void AudioStreams_Install(AudioStreamService* service) { g_streams = service != nullptr ? service : &g_noStreams; }

AudioFileService& AudioFiles() { return *g_files; }

void AudioFiles_Install(AudioFileService* service) { g_files = service != nullptr ? service : &g_unwiredFiles; }

AudioAsyncService& AudioAsync() { return *g_async; }

void AudioAsync_Install(AudioAsyncService* service) { g_async = service != nullptr ? service : &g_unwiredAsync; }

AudioBufferService& AudioBuffers() { return *g_buffers; }

void AudioBuffers_Install(AudioBufferService* service) { g_buffers = service != nullptr ? service : &g_unwiredBuffers; }

AudioOverlayCanvas& AudioOverlay() { return *g_overlay; }

void AudioOverlay_Install(AudioOverlayCanvas* canvas) { g_overlay = canvas != nullptr ? canvas : &g_noOverlay; }
