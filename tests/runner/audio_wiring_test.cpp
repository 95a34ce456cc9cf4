// The runner's side of the audio system: the frame rate that fades count in, the voices stopped
// when the game ends, and the files of streamed sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_frame_rate.h"
#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/openal/loopback_device.h"
#include "container_writer/wave_tone.h"
#include "io/save_area.h"
#include "runner/rooms/room_switch.h"
#include "runner/load/frame_timer.h"
#include "runner/load/load_state.h"
#include "runner_test_support.h"
#include "source_dir.h"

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

// A SOND chunk of streamed sounds (kind 100) with no name and no data, one per file name.
std::vector<uint8_t> StreamedSounds(const std::vector<std::string>& files)
{
    constexpr uint32_t kEntrySize = 36;
    const uint32_t count = uint32_t(files.size());
    uint32_t text = 8 + 4 + 4 * count + kEntrySize * count;
    std::vector<uint8_t> out(8, 0);
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put(count);
    for (uint32_t i = 0; i < count; ++i) put(8 + 4 + 4 * count + kEntrySize * i);
    for (const std::string& file : files) {
        put(0), put(100), put(0), put(text), put(0), put(0x3F800000u), put(0), put(0), put(uint32_t(-1));
        text += uint32_t(file.size() + 1);
    }
    for (const std::string& file : files) out.insert(out.end(), file.c_str(), file.c_str() + file.size() + 1);
    return out;
}

// A streamed sound plays its file among the game's own files, even when the save area holds a
// file of that name; a missing one is named by the path it would have there.
TEST(AudioWiring, AStreamedSoundIsTheGamesOwnFile)
{
    namespace fs = std::filesystem;
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    const fs::path root = fs::path(::testing::TempDir()) / "audio_wiring_streams";
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directories(root / "save");
    const std::string fixtures = test_support::SourceDir() + "/tests/audio/data/";
    fs::copy_file(fixtures + "tone_1khz_half_s_mono.ogg", root / "game" / "tone.ogg");
    fs::copy_file(fixtures + "noise_1500ms_mono.ogg", root / "save" / "tone.ogg");
    SaveArea_SetGame((root / "game").string(), "audio_wiring_streams");
    SaveArea_SetSaveRoot((root / "save").string());
    LoopbackAudioDevice device;
    ASSERT_TRUE(device.Open());
    Audio_SetSystemFlag(true);
    Audio_Init();
    const std::vector<uint8_t> chunk = StreamedSounds({"tone.ogg", "gone.ogg"});
    ASSERT_TRUE(Audio_Load(ByteSpan{chunk.data(), chunk.size()}, 8, chunk.size() - 8));
    Audio_PrepareSounds();
    EXPECT_NEAR(Audio_SoundLength(0), 0.5, 0.01);
    EXPECT_EQ(Audio_SoundLength(1), -1.0f);
    EXPECT_TRUE(console.Contains("can't find file for gone.ogg at " + (root / "game" / "gone.ogg").string() + "\n"))
        << console.Text();
    AudioPass_Begin();
    device.Close();
    fs::remove_all(root);
}

}  // namespace
