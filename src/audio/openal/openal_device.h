#pragma once
// The sound hardware: the system's default OpenAL device with a current context, opened through
// freealut. A machine without one runs silent: InitHardware prints the error and still answers
// true, and the audio system, never started, makes no OpenAL call. The device is not looked for
// again in later passes of the process.
//
// Opening the device can take long (OpenAL loads its back ends and asks the sound server), so the
// runner starts it on a thread of its own (OpenAhead) while the game's data loads, the bulk of it
// at a low priority when the two share one CPU (OpenAl_OpenInTwoSteps below); InitHardware
// waits for that thread and reports its result exactly as if it had opened the device itself. Sound
// libraries that cannot be loaded are reported the same way, as a device that does not open.
// InitHardwareWhileOpening does not wait: the audio system starts on a stand-in back end (see
// deferred_audio_backend.h) and the game's first room runs while the device opens; the first Poll
// after the opening has ended reports it as InitHardware would and hands the stand-in's sources,
// buffers and plays to the device. A run that ends first leaves the opening to go on by itself when
// the back ends it may try keep nothing beyond the process (openal_drivers.h), and otherwise waits
// for the opening's rest at its end.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "audio/audio_device.h"
#include "audio/deferred_audio_backend.h"

class OpenAlAudioDevice final : public AudioDevice {
public:
    struct Opening;
    // What opens the device and makes its context current: the default device through freealut
    // unless a test gives its own.
    using Opener = std::function<Opening()>;

    OpenAlAudioDevice();
    explicit OpenAlAudioDevice(Opener opener);
    ~OpenAlAudioDevice() override;
    const char* Name() const override { return "openal"; }
    void OpenAhead() override;
    bool InitHardware() override;
    bool InitHardwareWhileOpening() override;
    void Poll() override;
    void StopHardware() override;
    // Also while the audio system runs on the stand-in and the device is still opening.
    bool HardwareRunning() const override { return m_running || m_waiting; }
    // The audio system runs on the stand-in: the opening ahead has not been taken yet.
    bool Waiting() const { return m_waiting; }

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
    // Prints how the opening went, as the start reports it; whether the device opened.
    bool Report(const Opening& opening);
    // Takes the ended opening: the stand-in's sounds go to the device, or stop when it failed.
    void FinishWaiting();

    Opener m_open;
    bool m_running = false;
    bool m_openFailed = false;
    bool m_waiting = false;
    // Set with the opening ahead: a stop while it is under way need not wait for it.
    bool m_stopLeavesOpening = false;
    // Written only by m_opener until it is joined; m_aheadDone tells it has ended.
    Opening m_ahead;
    std::atomic<bool> m_aheadDone{false};
    std::thread m_opener;
    std::unique_ptr<DeferredAudioBackend> m_deferred;
};

// The program's OpenAL device.
OpenAlAudioDevice& OpenAl_Device();

// The default device's opening, printing nothing: the two steps below, in OpenAl_OpenInTwoSteps.
OpenAlAudioDevice::Opening OpenAl_OpenDefaultDevice();
// Its first step, most of its work: loads the sound libraries and has OpenAL look over its back
// ends (each one loads its client library and asks whether its server or card is there), which it
// does once, at the first device opened. The reason the libraries cannot be loaded, or empty.
std::string OpenAl_PrepareDefaultDevice();
// Its second: opens the default device through freealut and makes its context current for the
// whole process.
OpenAlAudioDevice::Opening OpenAl_OpenPreparedDefaultDevice();

// An opening in two steps. `prepare` (answering the reason the sound libraries cannot be loaded, or
// empty) runs on a thread of its own and is waited for; then, unless it failed, `open` runs on the
// calling thread at the caller's priority, which the threads the device starts for its mixing
// inherit. Where the process may run on one CPU only, `prepare` runs there at a low priority, so
// that it takes little of the time the game's start would have; with more, it runs on another CPU
// beside the start, at the caller's priority, so that a busy machine does not hold it back.
OpenAlAudioDevice::Opening OpenAl_OpenInTwoSteps(const std::function<std::string()>& prepare,
                                                 const OpenAlAudioDevice::Opener& open);
