#pragma once
// The sound hardware: the system's default OpenAL device with a current context, opened through
// freealut. A machine without one runs silent: InitHardware prints the error and still answers
// true, and the audio system, never started, makes no OpenAL call. The device is not looked for
// again in later passes of the process.
#include "audio/audio_device.h"

class OpenAlAudioDevice final : public AudioDevice {
public:
    const char* Name() const override { return "openal"; }
    bool InitHardware() override;
    void StopHardware() override;
    bool HardwareRunning() const override { return m_running; }

private:
    bool m_running = false;
    bool m_openFailed = false;
};

// The program's OpenAL device.
OpenAlAudioDevice& OpenAl_Device();
