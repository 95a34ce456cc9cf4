#pragma once
// The sound hardware the audio systems play through. Back ends implement it: null/ opens nothing
// and plays nothing (the audio system is never started on it); openal/ opens an OpenAL device,
// makes its context current and its back end the current one (audio_backend.h), and starts the
// audio system on it.
#include "platform/service_slot.h"
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;

    // Starts making the sound hardware on a thread of its own, for a device whose opening takes
    // long, so that InitHardware later only waits for what is left; InitHardware still reports how
    // the opening went. A device that opens at once has nothing to start early.
    virtual void OpenAhead() {}
    // Makes the sound hardware and starts both audio systems on it; false on failure.
    virtual bool InitHardware() = 0;
    // Starts both audio systems at once, even while an opening started ahead still runs: they then
    // play on a stand-in that keeps what they ask, and Poll hands it all to the device once it has
    // opened (or, when it did not, stops them as on a device that failed). A device with nothing
    // opening starts as InitHardware does.
    virtual bool InitHardwareWhileOpening() { return InitHardware(); }
    // Called every frame: takes an opening that has ended meanwhile.
    virtual void Poll() {}
    // Stops the sound hardware at the end of a run.
    virtual void StopHardware() = 0;
    virtual bool HardwareRunning() const = 0;
};

// The device in use: the null device until a back end is installed.
extern constinit ServiceSlot<AudioDevice> Audio_Device;
// Installs a device that the caller keeps alive; null puts the null device back.
// Whether a device other than the null one is installed.
