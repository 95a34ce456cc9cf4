// What starting SDL's pad support does to the process: SIGTERM and SIGINT keep ending it (SDL
// would otherwise turn them into a quit event that a stuck game never reads).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "platform/sdl_gamepads.h"
#include "platform/sdl_joysticks.h"

namespace {

class SdlPadsSignalsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(SdlPadsSignalsTest, SignalsStillEndTheProcessOnceThePadsAreStarted)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            // A test program started in the background inherits SIGINT ignored; the child starts
            // from the default action, so that only what the pads do to it is tested.
            std::signal(signal, SIG_DFL);
            Platform_PadsStart();
            LegacyJoystickCaps caps;
            Platform_LegacyJoystickCaps(0, caps);   // starts the legacy joysticks' side too
            std::raise(signal);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, SdlPadsSignalsTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
