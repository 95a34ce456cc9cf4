/*
 * Gives each audio service slot here a fallback object, so a call has something to reach before a
 * real service is installed. There are two sorts: the stream and overlay fallbacks quietly do
 * nothing, while those for files, async events, buffers and the frame rate pass their name to
 * GS_UNWIRED and then answer with a failure or default value. The objects hold no data, and each
 * slot is built with a reference to its own.
 */
#include "audio/audio_async.h"
#include "audio/audio_buffers.h"
#include "audio/audio_files.h"
#include "audio/audio_frame_rate.h"
#include "audio/audio_overlay_canvas.h"
#include "audio/audio_streams.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class UnwiredFrameRate final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override
    {
        GS_UNWIRED("AudioFrameRate");
        // Above zero, so a caller that divides by the rate still gets a finite number.
        return 30;
    }
};

// Play answers -1, the value for a sound that cannot play, so callers see a plain refusal.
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

// False tells the caller that nothing was found or read; the output arguments are left untouched.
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
    bool FindGameFile(const char*, std::string&) override
    {
        GS_UNWIRED("AudioFiles::FindGameFile");
        return false;
    }
};

// The adds and the post ignore their map id, so the -1 from CreateMap can be passed on to them.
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
        // Negative means no buffer: the recording tick tests for this and then posts no event.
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

// Defined ahead of the slots, which bind to them by reference. They have static storage, so their
// addresses are constant and the constinit slots can be set up before any run-time initialisation.
UnwiredFiles g_unwiredFiles;
UnwiredAsync g_unwiredAsync;
UnwiredBuffers g_unwiredBuffers;
UnwiredFrameRate g_unwiredFrameRate;
NoStreams g_noStreams;
NoOverlayCanvas g_noOverlay;

}  // namespace

constinit ServiceSlot<AudioStreamService> AudioStreams{"AudioStreams", g_noStreams};
const ServiceListing g_streamsListed{AudioStreams};

constinit ServiceSlot<AudioOverlayCanvas> AudioOverlay{"AudioOverlay", g_noOverlay};
const ServiceListing g_overlayListed{AudioOverlay};

constinit ServiceSlot<AudioFrameRateService> AudioFrameRate{"AudioFrameRate", g_unwiredFrameRate};
const ServiceListing g_frameRateListed{AudioFrameRate};

constinit ServiceSlot<AudioBufferService> AudioBuffers{"AudioBuffers", g_unwiredBuffers};
const ServiceListing g_buffersListed{AudioBuffers};

constinit ServiceSlot<AudioAsyncService> AudioAsync{"AudioAsync", g_unwiredAsync};
const ServiceListing g_asyncListed{AudioAsync};

constinit ServiceSlot<AudioFileService> AudioFiles{"AudioFiles", g_unwiredFiles};
const ServiceListing g_filesListed{AudioFiles};
