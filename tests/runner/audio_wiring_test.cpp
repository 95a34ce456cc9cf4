// The runner's side of the audio system: the frame rate that fades count in.
#include <gtest/gtest.h>

#include "audio/audio_frame_rate.h"
#include "runner/app/frame_timer.h"
#include "runner/load/load_state.h"
#include "runner_test_support.h"

namespace {

TEST(AudioWiring, FadesCountInTheGameSpeedWithLayersAndTheRoomSpeedWithout)
{
    runner_test::RunnerStateScope state;
    struct Case {
        bool layers;
        double targetFps;
        int32_t expected;
    };
    // No room is current: the room speed is 30.
    const Case cases[] = {{false, 50.0, 30}, {true, 50.0, 50}, {true, 59.9, 59}, {false, 0.0, 30}};
    for (const Case& c : cases) {
        LoadState_Get().layerModelActive = c.layers;
        Runner_FrameTimer().SetTargetFps(c.targetFps);
        EXPECT_EQ(AudioFrameRate().FramesPerSecond(), c.expected) << c.layers << " " << c.targetFps;
    }
    Runner_FrameTimer().SetTargetFps(0.0);
}

}  // namespace
