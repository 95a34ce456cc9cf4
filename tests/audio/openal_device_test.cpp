// The machine's OpenAL device, opened ahead on a thread of its own, starts exactly as one opened
// on demand: the same console lines, printed when the hardware is started and never earlier, the
// same running state and source pool. A device opened ahead and never taken is closed with its
// owner, so the next opening starts afresh. The sound libraries are opened by their run-time names,
// and one that is missing, or lacks a function, is named.
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <string>

#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/console_lines.h"
#include "audio/openal/openal_device.h"
#include "audio/openal/openal_library.h"

namespace audio_test {
namespace {

// The test program plays through its loopback context; these tests make the real device's
// context current for a while and put the loopback one back afterwards.
class OpenAlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_loopback = alcGetCurrentContext();
        Audio_ResetState();
        Audio_SetSystemFlag(true);
    }
    void TearDown() override
    {
        Audio_ResetState();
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
