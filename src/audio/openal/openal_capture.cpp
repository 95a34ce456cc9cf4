/*
 * Records through OpenAL's capture devices and offers them as the AudioCapture service. A device
 * from Open is started, asked how many samples wait, emptied with Take, then stopped and closed.
 * AudioCaptureDevice is merely another name for OpenAL's device pointer, cast at each call.
 */
#include "audio/openal/openal_calls.h"
#include "platform/service_slot.h"

#include <cstring>

#include "audio/audio_recording_capture.h"

namespace {

ALCdevice* Al(AudioCaptureDevice* device) { return reinterpret_cast<ALCdevice*>(device); }

class OpenAlCapture final : public AudioCaptureService {
public:
    std::vector<std::string> DeviceNames() override
    {
        std::vector<std::string> names;
        // The names follow one another, each ended by a zero; an empty name ends the list.
        const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
        // For "A", zero, "Bc", zero, zero the steps are 2 and 3 characters, landing on the last
        // zero.
        while (list && *list) {
            names.emplace_back(list);
            list += std::strlen(list) + 1;
        }
        return names;
    }
    AudioCaptureDevice* Open(const char* name, int32_t rate, int32_t ringSamples) override
    {
        // Samples are 16-bit mono, matching the int16_t that Take fills. A failed opening gives
        // null.
        return reinterpret_cast<AudioCaptureDevice*>(
            alcCaptureOpenDevice(name, ALCuint(rate), AL_FORMAT_MONO16, ALCsizei(ringSamples)));
    }
    void Start(AudioCaptureDevice* device) override { alcCaptureStart(Al(device)); }
    void Stop(AudioCaptureDevice* device) override { alcCaptureStop(Al(device)); }
    void Close(AudioCaptureDevice* device) override { alcCaptureCloseDevice(Al(device)); }
    int32_t AvailableSamples(AudioCaptureDevice* device) override
    {
        // Stays zero if OpenAL writes nothing.
        ALCint samples = 0;
        alcGetIntegerv(Al(device), ALC_CAPTURE_SAMPLES, 1, &samples);
        return samples;
    }
    void Take(AudioCaptureDevice* device, int16_t* out, int32_t samples) override
    {
        // Asking for more than AvailableSamples reports is an error in OpenAL.
        alcCaptureSamples(Al(device), out, ALCsizei(samples));
    }
};

OpenAlCapture g_openAl;

}  // namespace

// constinit has the slot filled at compile time, before any start-up code could use it.
constinit ServiceSlot<AudioCaptureService> AudioCapture{"AudioCapture", g_openAl, ServiceFallback::TheService};
const ServiceListing g_captureListed{AudioCapture};
