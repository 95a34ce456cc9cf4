#include "audio/openal/openal_device.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "audio/audio_process.h"
#include "audio/audio_system.h"
#include "audio/openal/openal_backend.h"
#include "audio/openal/openal_calls.h"
#include "audio/openal/openal_drivers.h"
#include "core/console.h"
#include "platform/process_priority.h"

namespace {

// The first step's priority when it shares the one CPU with the game's start: low enough that the
// start keeps nine tenths of the CPU while it is busy, and not so low that a busy game waits
// seconds for its sounds.
constexpr int kSharedCpuNice = 10;

void LowerPriorityOnASharedCpu()
{
    if (Platform_ProcessorsAvailable() > 1) return;
    // Never raised: a caller already below it keeps its own.
    if (Platform_GetThreadNice() < kSharedCpuNice) Platform_SetThreadNice(kSharedCpuNice);
}

}  // namespace

std::string OpenAl_PrepareDefaultDevice()
{
    std::string missing = OpenAlLibrary_Error();
    if (!missing.empty()) return missing;
    // OpenAL looks over its back ends at the first device opened. A loopback device is the one that
    // can be opened for that alone: it has no output and starts no mixing.
    if (ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr)) alcCloseDevice(device);
    return {};
}

OpenAlAudioDevice::Opening OpenAl_OpenPreparedDefaultDevice()
{
    OpenAlAudioDevice::Opening opening;
    opening.opened = alutInit(nullptr, nullptr) == AL_TRUE;
    if (!opening.opened) {
        opening.alutError = alutGetError();
        return opening;
    }
    opening.alError = alGetError();
    return opening;
}

OpenAlAudioDevice::Opening OpenAl_OpenInTwoSteps(const std::function<std::string()>& prepare,
                                                 const OpenAlAudioDevice::Opener& open)
{
    std::string missing;
    try {
        std::thread preparing([&] {
            LowerPriorityOnASharedCpu();
            missing = prepare();
        });
        preparing.join();
    } catch (const std::system_error&) {
        // No thread to spare: this one prepares, at its own priority.
        missing = prepare();
    }
    if (!missing.empty()) {
        OpenAlAudioDevice::Opening opening;
        opening.missingLibrary = std::move(missing);
        return opening;
    }
    return open();
}

OpenAlAudioDevice::Opening OpenAl_OpenDefaultDevice()
{
    return OpenAl_OpenInTwoSteps(OpenAl_PrepareDefaultDevice, OpenAl_OpenPreparedDefaultDevice);
}

OpenAlAudioDevice::OpenAlAudioDevice() : m_open(OpenAl_OpenDefaultDevice) {}

OpenAlAudioDevice::OpenAlAudioDevice(Opener opener) : m_open(std::move(opener)) {}

OpenAlAudioDevice::~OpenAlAudioDevice()
{
    if (m_waiting) Sound_UseBackend(nullptr);
    // A process that ends before its first pass reached its sounds closes what was opened for it.
    if (!m_opener.joinable()) return;
    m_opener.join();
    if (m_ahead.opened) alutExit();
}

void OpenAlAudioDevice::OpenAhead()
{
    if (m_running || m_openFailed || m_opener.joinable()) return;
    // Before the thread: the sound library reads the variable there.
    OpenAlDrivers_ChooseForHeadless();
    m_stopLeavesOpening = OpenAlDrivers_LeaveOutJack(std::getenv("ALSOFT_DRIVERS"));
    m_aheadDone.store(false, std::memory_order_relaxed);
    try {
        m_opener = std::thread([this] {
            m_ahead = m_open();
            m_aheadDone.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to spare: InitHardware opens the device itself, as it would without this.
    }
}

OpenAlAudioDevice::Opening OpenAlAudioDevice::TakeOpening()
{
    if (!m_opener.joinable()) return m_open();
    m_opener.join();
    Opening opening = std::move(m_ahead);
    m_ahead = Opening{};
    return opening;
}

bool OpenAlAudioDevice::Report(const Opening& opening)
{
    if (!opening.opened) {
        const std::string& missing = opening.missingLibrary;
        DebugConsole.Output("ALUT Error : %s\n", missing.empty() ? alutGetErrorString(opening.alutError) : missing.c_str());
        m_openFailed = true;
        return false;
    }
    if (const ALenum error = opening.alError; error != AL_NO_ERROR)
        DebugConsole.Output("AL Error : %08x(%d)\n", unsigned(error), int(error));
    return true;
}

bool OpenAlAudioDevice::InitHardware()
{
    if (m_waiting) {
        // Started on the stand-in: what is left of the opening is waited for now.
        FinishWaiting();
        if (m_running) Audio_Init();
        return true;
    }
    if (m_running) {
        Audio_Init();
        return true;
    }
    if (m_openFailed) return true;
    if (!Report(TakeOpening())) return true;
    m_running = true;
    Sound_UseBackend(&OpenAl_Backend());
    Audio_Init();
    return true;
}

bool OpenAlAudioDevice::InitHardwareWhileOpening()
{
    if (m_waiting) {
        Audio_Init();
        return true;
    }
    if (m_running || m_openFailed || !m_opener.joinable() || m_aheadDone.load(std::memory_order_acquire))
        return InitHardware();
    m_deferred = std::make_unique<DeferredAudioBackend>();
    Sound_UseBackend(m_deferred.get());
    m_waiting = true;
    Audio_Init();
    return true;
}

void OpenAlAudioDevice::Poll()
{
    if (m_waiting && m_aheadDone.load(std::memory_order_acquire)) FinishWaiting();
}

void OpenAlAudioDevice::FinishWaiting()
{
    m_waiting = false;
    if (!Report(TakeOpening())) {
        Audio_DeviceFailed();
        Sound_UseBackend(nullptr);
        return;
    }
    m_running = true;
    // The stand-in stays the back end in use: it forwards to OpenAL under the names it gave.
    m_deferred->Attach(OpenAl_Backend());
}

void OpenAlAudioDevice::StopHardware()
{
    if (m_waiting) {
        // The run ends before the device has opened: what it asked for never plays.
        m_waiting = false;
        if (m_stopLeavesOpening && !m_aheadDone.load(std::memory_order_acquire)) {
            // Nor is the opening waited for: it goes on by itself, and a later pass takes it. The
            // process may end meanwhile; it ends at once (Platform_ExitProcess), with no library's
            // clean-up running under the opening, and no back end it can be in keeps anything
            // beyond the process (see openal_drivers.h).
            Audio_Shutdown();
            Sound_UseBackend(nullptr);
            return;
        }
        const bool opened = Report(TakeOpening());
        Audio_Shutdown();
        if (opened) alutExit();
        Sound_UseBackend(nullptr);
        return;
    }
    if (!m_running) return;
    Audio_Shutdown();
    alutExit();
    Sound_UseBackend(nullptr);
    m_running = false;
}

OpenAlAudioDevice& OpenAl_Device()
{
    return ProcessOwned_Get(
        AudioProcess_Get().device, [] { return std::make_unique<OpenAlAudioDevice>(); },
        [] { AudioProcess_Get().device.object.reset(); });
}
