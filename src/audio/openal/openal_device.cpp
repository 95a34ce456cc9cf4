#include "audio/openal/openal_device.h"

#include <AL/al.h>
#include <AL/alut.h>

#include "audio/audio_system.h"
#include "core/console.h"

bool OpenAlAudioDevice::InitHardware()
{
    if (m_running) {
        Audio_Init();
        return true;
    }
    if (m_openFailed) return true;
    if (alutInit(nullptr, nullptr) != AL_TRUE) {
        DebugConsole.Output("ALUT Error : %s\n", alutGetErrorString(alutGetError()));
        m_openFailed = true;
        return true;
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        DebugConsole.Output("AL Error : %08x(%d)\n", unsigned(error), int(error));
    m_running = true;
    Audio_Init();
    return true;
}

void OpenAlAudioDevice::StopHardware()
{
    if (!m_running) return;
    Audio_Shutdown();
    alutExit();
    m_running = false;
}

OpenAlAudioDevice& OpenAl_Device()
{
    static OpenAlAudioDevice device;
    return device;
}
