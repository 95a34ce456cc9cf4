// The machine's OpenAL device, opened ahead on a thread of its own, starts exactly as one opened
// on demand: the same console lines, printed when the hardware is started and never earlier, the
// same running state and source pool. A device opened ahead and never taken is closed with its
// owner, so the next opening starts afresh. The opening's first step (loading the libraries,
// OpenAL's look over its back ends) runs on a thread of its own, at a low priority where the
// process has one CPU only; the device opens on the opening's own thread at its priority, which the
// device's mixing threads inherit. The sound libraries are opened by their run-time names, and one
// that is missing, or lacks a function, is named.
#include <gtest/gtest.h>

#include <AL/alc.h>
#include <sched.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/console_lines.h"
#include "audio/openal/openal_device.h"
#include "audio/openal/openal_library.h"
#include "platform/process_priority.h"

namespace audio_test {
namespace {

// The test program plays through its loopback context; these tests make the real device's
// context current for a while and put the loopback one back afterwards.
class OpenAlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_loopback = alcGetCurrentContext();
        AudioPass_Begin();
        Audio_SetSystemFlag(true);
    }
    void TearDown() override
    {
        AudioPass_Begin();
        alcMakeContextCurrent(m_loopback);
        // Its back end with it.
        ASSERT_TRUE(Loopback().Open());
    }

private:
    ALCcontext* m_loopback = nullptr;
};

struct Outcome {
    std::string printed;
    bool running = false;
    size_t sources = 0;
};

// One pass's start and end on `device`; `ahead` asks for the opening first (twice, as a second
// request while one is under way must change nothing).
Outcome Pass(OpenAlAudioDevice& device, bool ahead)
{
    ConsoleLines console;
    if (ahead) {
        device.OpenAhead();
        device.OpenAhead();
        EXPECT_EQ(console.Text(), "") << "the opening prints nothing itself";
    }
    EXPECT_TRUE(device.InitHardware());
    Outcome outcome{console.Text(), device.HardwareRunning(), AudioState_Get().sources.size()};
    device.StopHardware();
    EXPECT_FALSE(device.HardwareRunning());
    return outcome;
}

TEST_F(OpenAlDeviceTest, OpenedAheadTheDeviceStartsAsOneOpenedOnDemand)
{
    OpenAlAudioDevice onDemandDevice;
    const Outcome onDemand = Pass(onDemandDevice, false);
    if (onDemand.running) {
        EXPECT_EQ(onDemand.printed, "");
        EXPECT_EQ(onDemand.sources, 128u);
    } else {
        // A machine with no device behind OpenAL's drivers.
        EXPECT_TRUE(onDemand.printed.starts_with("ALUT Error : ")) << onDemand.printed;
        EXPECT_EQ(onDemand.sources, 0u);
    }

    OpenAlAudioDevice aheadDevice;
    const Outcome ahead = Pass(aheadDevice, true);
    EXPECT_EQ(ahead.printed, onDemand.printed);
    EXPECT_EQ(ahead.running, onDemand.running);
    EXPECT_EQ(ahead.sources, onDemand.sources);

    // A later pass of the same process opens ahead again when the device ran, and looks for no
    // device (printing nothing) when it failed.
    const Outcome later = Pass(aheadDevice, true);
    EXPECT_EQ(later.running, onDemand.running);
    EXPECT_EQ(later.printed, "");
    EXPECT_EQ(later.sources, onDemand.sources);
}

TEST_F(OpenAlDeviceTest, ADeviceOpenedAheadAndNeverTakenIsClosedWithItsOwner)
{
    OpenAlAudioDevice first;
    const Outcome before = Pass(first, false);
    {
        OpenAlAudioDevice untaken;
        untaken.OpenAhead();
    }
    // Had the untaken device stayed open, freealut would refuse this opening as a second one.
    OpenAlAudioDevice next;
    const Outcome after = Pass(next, false);
    EXPECT_EQ(after.printed, before.printed);
    EXPECT_EQ(after.running, before.running);
}

// Keeps the calling thread (and the threads it starts) to the first CPU it may use, until its end.
class OneCpu {
public:
    OneCpu()
    {
        sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCpu() { sched_setaffinity(0, sizeof m_allowed, &m_allowed); }

private:
    cpu_set_t m_allowed;
};

TEST_F(OpenAlDeviceTest, TheFirstStepRunsLowerOnlyOnASharedCpuAndTheDeviceOpensOnTheCallersThread)
{
    struct Case {
        bool oneCpu;
        const char* missingLibrary;   // what the first step answers
        bool opened;                  // what the second answers
    };
    const Case cases[] = {
        {true, "", true},
        {true, "", false},
        {true, "libopenal.so.1: cannot open shared object file", false},
        {false, "", true},
        {false, "libopenal.so.1: cannot open shared object file", false},
    };
    const int callerNice = Platform_GetThreadNice();
    // On a shared CPU the first step runs at nice 10, or the caller's own when that is lower still.
    const int sharedCpuNice = std::max(callerNice, 10);
    const bool severalCpus = Platform_ProcessorsAvailable() > 1;
    for (const Case& c : cases) {
        // A machine with one CPU has only the first kind.
        if (!c.oneCpu && !severalCpus) continue;
        SCOPED_TRACE(std::string(c.oneCpu ? "one CPU, " : "several CPUs, ") + c.missingLibrary);
        struct Step {
            int calls = 0;
            std::thread::id thread;
            int nice = 0;
        };
        Step prepared;
        Step opened;
        auto note = [](Step& step) {
            ++step.calls;
            step.thread = std::this_thread::get_id();
            step.nice = Platform_GetThreadNice();
        };
        OpenAlAudioDevice::Opening opening;
        {
            std::optional<OneCpu> pinned;
            if (c.oneCpu) pinned.emplace();
            EXPECT_EQ(Platform_ProcessorsAvailable() == 1, c.oneCpu || !severalCpus);
            opening = OpenAl_OpenInTwoSteps(
                [&] {
                    note(prepared);
                    return std::string(c.missingLibrary);
                },
                [&] {
                    note(opened);
                    OpenAlAudioDevice::Opening result;
                    result.opened = c.opened;
                    result.alutError = c.opened ? 0 : ALUT_ERROR_OPEN_DEVICE;
                    return result;
                });
        }

        EXPECT_EQ(prepared.calls, 1);
        EXPECT_NE(prepared.thread, std::this_thread::get_id()) << "the first step has a thread of its own";
        EXPECT_EQ(prepared.nice, c.oneCpu ? sharedCpuNice : callerNice);
        EXPECT_EQ(opening.missingLibrary, c.missingLibrary);
        if (*c.missingLibrary != '\0') {
            EXPECT_EQ(opened.calls, 0) << "no device is looked for without its libraries";
            EXPECT_FALSE(opening.opened);
            EXPECT_EQ(opening.alutError, 0);
        } else {
            EXPECT_EQ(opened.calls, 1);
            EXPECT_EQ(opened.thread, std::this_thread::get_id()) << "the device opens on the caller's thread";
            EXPECT_EQ(opened.nice, callerNice) << "at the caller's priority";
            EXPECT_EQ(opening.opened, c.opened);
            EXPECT_EQ(opening.alutError, c.opened ? 0 : ALUT_ERROR_OPEN_DEVICE);
        }
        EXPECT_EQ(Platform_GetThreadNice(), callerNice) << "the caller's priority stays";
    }
}

TEST(OpenAlLibraryTest, TheLibrariesLoadByTheirRunTimeNamesAndAMissingOneOrFunctionIsNamed)
{
    // The program's own table: every function of both libraries was found.
    EXPECT_EQ(OpenAlLibrary_Error(), "");

    struct Case {
        const char* openAl;
        const char* alut;
        const char* error;   // null: loads
    };
    const Case cases[] = {
        {"libopenal.so.1", "libalut.so.0", nullptr},
        {"libopenal.so.1", "libno_such_alut.so.0", "libno_such_alut.so.0: cannot open shared object file"},
        {"libno_such_openal.so.1", "libalut.so.0", "libno_such_openal.so.1: cannot open shared object file"},
        // A library that loads but is not OpenAL: the first function it lacks is named.
        {"libz.so.1", "libalut.so.0", "libz.so.1 has no function alBufferData"},
        {"libopenal.so.1", "libz.so.1", "libz.so.1 has no function alutExit"},
    };
    for (const Case& c : cases) {
        OpenAlLibrary library;
        std::string error;
        const bool loaded = OpenAlLibrary_Load(c.openAl, c.alut, library, error);
        EXPECT_EQ(loaded, c.error == nullptr) << c.openAl << " " << c.alut;
        if (c.error == nullptr) {
            EXPECT_NE(library.alcLoopbackOpenDeviceSOFT, nullptr);
            EXPECT_NE(library.alutInit, nullptr);
        } else {
            EXPECT_TRUE(error.starts_with(c.error)) << error;
            EXPECT_EQ(library.alBufferData, nullptr) << "a table that failed is left as it was";
        }
    }
}

}  // namespace
}  // namespace audio_test
