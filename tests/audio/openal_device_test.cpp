// The machine's OpenAL device, opened ahead on a thread of its own, starts exactly as one opened
// on demand: the same console lines, printed when the hardware is started and never earlier, the
// same running state and source pool. A device opened ahead and never taken is closed with its
// owner, so the next opening starts afresh.
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <string>

#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/console_lines.h"
#include "audio/openal/openal_device.h"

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

}  // namespace
}  // namespace audio_test
