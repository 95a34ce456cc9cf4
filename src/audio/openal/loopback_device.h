#pragma once
// An OpenAL device with no sound card behind it: it mixes only when asked, into float samples
// (stereo, 44,100 Hz), so what plays can be rendered and measured at once.
#include <cstddef>
#include <vector>

#include "audio/audio_device.h"

class LoopbackAudioDevice final : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    ~LoopbackAudioDevice() override;
    const char* Name() const override { return "loopback"; }
    // Opens the device and makes its context current (once), then starts the audio system on it.
    bool InitHardware() override;
    void StopHardware() override;
    bool HardwareRunning() const override { return m_context != nullptr; }

    // Opens the device and its context without starting the audio system; false when OpenAL has
    // no loopback device.
    bool Open();
    void Close();
    // Mixes `frames` sample frames of what plays now; interleaved left, right.
    std::vector<float> Render(size_t frames);
    // The same into a buffer the caller keeps (frames x 2 floats).
    void RenderInto(float* out, size_t frames);

private:
    void* m_device = nullptr;
    void* m_context = nullptr;
};
