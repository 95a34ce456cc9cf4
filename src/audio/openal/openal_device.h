#pragma once
// The sound hardware: the system's default OpenAL device with a current context, opened through
// freealut. A machine without one runs silent: InitHardware prints the error and still answers
// true, and the audio system, never started, makes no OpenAL call. The device is not looked for
// again in later passes of the process.
//
// Opening the device can take long (OpenAL loads its back ends and asks the sound server), so the
// runner starts it on a thread of its own (OpenAhead) while the game's data loads; InitHardware
// waits for that thread and reports its result exactly as if it had opened the device itself. Sound
// libraries that cannot be loaded are reported the same way, as a device that does not open.
#include <string>
#include <thread>

#include "audio/audio_device.h"

class OpenAlAudioDevice final : public AudioDevice {
public:
    ~OpenAlAudioDevice() override;
    const char* Name() const override { return "openal"; }
    void OpenAhead() override;
    bool InitHardware() override;
    void StopHardware() override;
    bool HardwareRunning() const override { return m_running; }

    // How one attempt to open the default device went, kept for the thread that reports it.
    struct Opening {
        bool opened = false;
        std::string missingLibrary;   // why the sound libraries could not be loaded
        int alutError = 0;   // ALUT_ERROR_NO_ERROR
        int alError = 0;     // AL_NO_ERROR
    };

private:
    // The opening started ahead when there is one (waited for), otherwise one made now.
    Opening TakeOpening();

    bool m_running = false;
    bool m_openFailed = false;
    // Written only by m_opener until it is joined.
    Opening m_ahead;
    std::thread m_opener;
};

// The program's OpenAL device.
OpenAlAudioDevice& OpenAl_Device();
