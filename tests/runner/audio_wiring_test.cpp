// The runner's side of the audio system: the frame rate that fades count in, and the voices
// stopped when the game ends.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/audio_frame_rate.h"
#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/openal/loopback_device.h"
#include "container_writer/wave_tone.h"
#include "runner/rooms/room_switch.h"
#include "runner/load/frame_timer.h"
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

// SOND and AUDO chunks of one sound: a tenth of a second of 16-bit mono silence at 8,000 Hz.
std::vector<uint8_t> OneSilentSound(size_t& audoOffset)
{
    std::vector<uint8_t> out(8, 0);
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put(1), put(16);
    put(0), put(101), put(0), put(0), put(0), put(0x3F800000u), put(0), put(0), put(0);
    audoOffset = out.size();
    const std::vector<uint8_t> wave = container_writer::PcmWave({1, 8000, 16}, std::vector<uint8_t>(1600, 0));
    put(1), put(uint32_t(out.size() + 4)), put(uint32_t(wave.size()));
    out.insert(out.end(), wave.begin(), wave.end());
    return out;
}

TEST(AudioWiring, EndingTheGameStopsEveryVoice)
{
    runner_test::RunnerStateScope state;
    LoopbackAudioDevice device;
    ASSERT_TRUE(device.Open());
    Audio_SetSystemFlag(true);
    Audio_Init();
    size_t audoOffset = 0;
    const std::vector<uint8_t> chunks = OneSilentSound(audoOffset);
    const ByteSpan span{chunks.data(), chunks.size()};
    ASSERT_TRUE(Audio_Load(span, 8, audoOffset - 8));
    ASSERT_TRUE(Audio_WAVs(span, audoOffset, chunks.size() - audoOffset, 0));
    Audio_PrepareSounds();
    const int32_t first = Audio_PlaySound(0, 1.0f, true);
    const int32_t second = Audio_PlaySound(0, 1.0f, true);
    ASSERT_TRUE(Audio_IsPlaying(first));
    Run_EndGame();
    EXPECT_FALSE(Audio_IsPlaying(first));
    EXPECT_FALSE(Audio_IsPlaying(second));
    for (const auto& voice : AudioState_Get().voices) EXPECT_FALSE(voice->active);
    AudioPass_Begin();
    device.Close();
}

}  // namespace
