#include "audio/openal/openal_device.h"

#include <system_error>
#include <utility>

#include "audio/audio_system.h"
#include "audio/openal/openal_backend.h"
#include "audio/openal/openal_calls.h"
#include "core/console.h"

namespace {

// Loads the sound libraries, opens the default device and makes its context current for the whole
// process. Prints nothing: the errors are reported by whoever takes the result, on the main thread.
OpenAlAudioDevice::Opening OpenDefaultDevice()
{
    OpenAlAudioDevice::Opening opening;
    opening.missingLibrary = OpenAlLibrary_Error();
    if (!opening.missingLibrary.empty()) return opening;
    opening.opened = alutInit(nullptr, nullptr) == AL_TRUE;
    if (!opening.opened) {
        opening.alutError = alutGetError();
        return opening;
    }
    opening.alError = alGetError();
    return opening;
}

}  // namespace

OpenAlAudioDevice::~OpenAlAudioDevice()
{
    // A process that ends before its first pass reached its sounds closes what was opened for it.
    if (!m_opener.joinable()) return;
    m_opener.join();
    if (m_ahead.opened) alutExit();
}

void OpenAlAudioDevice::OpenAhead()
{
    if (m_running || m_openFailed || m_opener.joinable()) return;
    try {
        m_opener = std::thread([this] { m_ahead = OpenDefaultDevice(); });
    } catch (const std::system_error&) {
        // No thread to spare: InitHardware opens the device itself, as it would without this.
    }
}

OpenAlAudioDevice::Opening OpenAlAudioDevice::TakeOpening()
{
    if (!m_opener.joinable()) return OpenDefaultDevice();
    m_opener.join();
    Opening opening = std::move(m_ahead);
    m_ahead = Opening{};
    return opening;
}

bool OpenAlAudioDevice::InitHardware()
{
    if (m_running) {
        Audio_Init();
        return true;
    }
    if (m_openFailed) return true;
    const Opening opening = TakeOpening();
    if (!opening.opened) {
        const std::string& missing = opening.missingLibrary;
        DebugConsole.Output("ALUT Error : %s\n", missing.empty() ? alutGetErrorString(opening.alutError) : missing.c_str());
        m_openFailed = true;
        return true;
    }
    if (const ALenum error = opening.alError; error != AL_NO_ERROR)
        DebugConsole.Output("AL Error : %08x(%d)\n", unsigned(error), int(error));
    m_running = true;
    Sound_UseBackend(&OpenAl_Backend());
    Audio_Init();
    return true;
}

void OpenAlAudioDevice::StopHardware()
{
    if (!m_running) return;
    Audio_Shutdown();
    alutExit();
    Sound_UseBackend(nullptr);
    m_running = false;
}

OpenAlAudioDevice& OpenAl_Device()
{
    static OpenAlAudioDevice device;
    return device;
}
