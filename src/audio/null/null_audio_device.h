#pragma once
// The sound hardware of runs that play nothing: it starts and stops like real hardware and keeps
// that state, but no sound ever reaches a speaker.
#include "audio/audio_device.h"

class NullAudioDevice final : public AudioDevice {
public:
    const char* Name() const override { return "null"; }
    bool InitHardware() override
    {
        m_running = true;
        return true;
    }
    void StopHardware() override { m_running = false; }
    bool HardwareRunning() const override { return m_running; }

private:
    bool m_running = false;
};
