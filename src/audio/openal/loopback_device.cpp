/*
 * Opens an OpenAL device that mixes on request, puts the sound calls on it and pulls the mixed
 * samples out. A set m_context marks the device as open: Open stores device and context together
 * once both exist, and Close clears both, so either may be called twice. InitHardware and
 * StopHardware add the audio system's start and end around that pair.
 */
#include "audio/openal/loopback_device.h"

#include "audio/audio_system.h"
#include "audio/openal/openal_backend.h"
#include "audio/openal/openal_calls.h"
#include "core/console.h"

LoopbackAudioDevice::~LoopbackAudioDevice() { Close(); }

bool LoopbackAudioDevice::Open()
{
    if (m_context) {
        // Someone may have made another context current meanwhile and put this one back.
        Sound_UseBackend(&OpenAl_Backend());
        return true;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        DebugConsole.Output("OpenAL has no loopback device\n");
        return false;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return false;
    // Pairs of name and value, ended by the zero. RenderInto relies on them: a frame is two
    // floats.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The members are still null here, so a later Open tries afresh.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    m_device = device;
    m_context = context;
    Sound_UseBackend(&OpenAl_Backend());
    return true;
}

void LoopbackAudioDevice::Close()
{
    if (!m_context) return;
    Sound_UseBackend(nullptr);
    // OpenAL wants a context no longer current before it is destroyed, and its contexts gone
    // before the device closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
    m_context = nullptr;
    m_device = nullptr;
}

bool LoopbackAudioDevice::InitHardware()
{
    if (!Open()) return false;
    Audio_Init();
    return true;
}

void LoopbackAudioDevice::StopHardware()
{
    Audio_Shutdown();
    Close();
}

void LoopbackAudioDevice::RenderInto(float* out, size_t frames)
{
    if (!m_device) return;
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(m_device), out, ALCsizei(frames));
}

std::vector<float> LoopbackAudioDevice::Render(size_t frames)
{
    // 441 frames give 882 floats, 10 ms of sound; they stay zero when no device is open.
    std::vector<float> samples(frames * kChannels, 0.0f);
    RenderInto(samples.data(), frames);
    return samples;
}
