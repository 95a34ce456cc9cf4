#pragma once
// The machine's sound capture devices as the recorders see them. The OpenAL one is in use unless a
// test installs another (a device that delivers samples it makes itself).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/service_slot.h"

struct AudioCaptureDevice;

class AudioCaptureService {
public:
    virtual ~AudioCaptureService() = default;
    // The names of the capture devices present now.
    virtual std::vector<std::string> DeviceNames() = 0;
    // Opens the named device for mono signed 16-bit samples at `rate` with a ring of `ringSamples`;
    // null when it cannot be opened.
    virtual AudioCaptureDevice* Open(const char* name, int32_t rate, int32_t ringSamples) = 0;
    virtual void Start(AudioCaptureDevice* device) = 0;
    virtual void Stop(AudioCaptureDevice* device) = 0;
    virtual void Close(AudioCaptureDevice* device) = 0;
    // Samples captured and not yet taken.
    virtual int32_t AvailableSamples(AudioCaptureDevice* device) = 0;
    // Moves `samples` captured samples (at most the available ones) into `out`.
    virtual void Take(AudioCaptureDevice* device, int16_t* out, int32_t samples) = 0;
};

// Installing null puts back the OpenAL capture devices.
extern constinit ServiceSlot<AudioCaptureService> AudioCapture;
