// The legacy sound table through the container's chunks and the start-up's registrars: a game that
// keeps to the legacy sounds gets its table from SOND and AUDO, a game on the audio system leaves it
// empty, and the legacy and CD rows open the sound family.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_pass.h"
#include "audio/legacy/game_folder.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/legacy/legacy_music.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/legacy/sound_hardware.h"
#include "audio/openal/loopback_device.h"
#include "container_builder.h"
#include "core/builtin_registry.h"
#include "io/save_area.h"
#include "runner/app/builtin_registrars.h"
#include "runner/app/services/audio_tick_service.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kNewAudioFlag = 0x4;

// One sound "snd_theme" of kind 1 from "theme.mp3" at volume 0.5, not preloaded, and an empty slot.
Bytes LegacyGame(uint32_t optionFlags, const Bytes& image, uint32_t waveLength)
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), Gen8Fields{});
    b.Chunk("OPTN").U32(0x80000000u).U32(2).U64(optionFlags).Zeros(60 - 16).U32(0);
    b.Chunk("SOND").U32(2).PlaceRef(12).U32(0);
    b.TextRef("snd_theme").I32(1).TextRef(".mp3").TextRef("theme.mp3").U32(0).F32(0.5f).F32(0).U32(0).I32(0);
    b.Chunk("AUDO").U32(1).PlaceRef(8).U32(waveLength).Bytes(image);
    return b.Finish();
}

class LegacySoundLoadingTest : public ::testing::Test {
protected:
    bool Process(const Bytes& bytes)
    {
        runner_test::UseContainer(bytes);
        return Runner_ProcessChunks();
    }
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    const Bytes image{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
};

TEST_F(LegacySoundLoadingTest, AGameOnTheLegacySoundsFillsItsTable)
{
    ASSERT_TRUE(Process(LegacyGame(0x10, image, uint32_t(image.size())))) << console.Text();
    EXPECT_TRUE(console.Contains("Sound_Init()\n"));
    EXPECT_TRUE(console.Contains("Wave_Init()\n"));
    ASSERT_EQ(Sound_Count(), 2);
    EXPECT_FALSE(Sound_Exists(1));
    EXPECT_EQ(Sound_Find("snd_theme"), 0);
    const CLegacySound* sound = Sound_Get(0);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->kind, 1);
    EXPECT_EQ(sound->extension, ".mp3");
    EXPECT_EQ(sound->fileName, "theme.mp3");
    EXPECT_EQ(sound->volume, 0.5);
    EXPECT_FALSE(sound->preload);
    ASSERT_NE(sound->waveData, nullptr);
    EXPECT_EQ(Bytes(sound->waveData, sound->waveData + sound->waveSize), image);
}

TEST_F(LegacySoundLoadingTest, AGameOnTheAudioSystemLeavesTheTableEmpty)
{
    ASSERT_TRUE(Process(LegacyGame(0x10 | kNewAudioFlag, image, uint32_t(image.size())))) << console.Text();
    EXPECT_EQ(Sound_Count(), 0);
    EXPECT_EQ(Sound_Get(0), nullptr);
    EXPECT_FALSE(console.Contains("Sound_Init()"));
}

TEST_F(LegacySoundLoadingTest, SoundDataPastTheEndFailsTheLoad)
{
    EXPECT_FALSE(Process(LegacyGame(0x10, image, 0x7FFFFFF0u)));
    EXPECT_TRUE(console.Contains("Damaged chunk AUDO: a legacy sound's data lies outside the game data")) << console.Text();
}

int32_t IdOf(const char* name)
{
    int32_t id = kFunctionIdNone;
    Code_Function_IdFromName(name, id);
    return id;
}

// The sound family: 23 legacy rows, 19 CD rows, then the audio rows.
TEST_F(LegacySoundLoadingTest, TheLegacyAndCdRowsOpenTheSoundFamily)
{
    InitKSLFunctions();
    const int32_t first = IdOf("sound_play");
    EXPECT_GT(first, IdOf("ds_set_precision"));
    const std::pair<const char*, int32_t> rows[] = {
        {"sound_isplaying", 4},       {"sound_background_tempo", 8}, {"sound_effect_set", 11},
        {"sound_3d_set_sound_cone", 22}, {"cd_init", 23},           {"cd_track_length", 30},
        {"MCI_command", 41},          {"audio_listener_position", 42},
    };
    for (const auto& [name, offset] : rows) EXPECT_EQ(IdOf(name), first + offset) << name;
    Code_Function_FreeAll();
}

// Music files are found in the game's folder; a rooted name outside it is not read.
TEST_F(LegacySoundLoadingTest, MusicIsReadOnlyFromTheGamesFolder)
{
    namespace fs = std::filesystem;
    const fs::path game = fs::path(::testing::TempDir()) / "legacy_music_game";
    const fs::path elsewhere = fs::path(::testing::TempDir()) / "legacy_music_elsewhere.mp3";
    fs::create_directories(game);
    std::ofstream(game / "theme.mp3") << "music";
    std::ofstream(elsewhere) << "music";
    SaveArea_SetGame(game.string(), "legacy_music_test");
    EXPECT_EQ(GameFolder().Path(), game.string() + "/");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(AudioFiles().ReadGameFile((GameFolder().Path() + "theme.mp3").c_str(), bytes));
    EXPECT_EQ(bytes.size(), 5u);
    EXPECT_FALSE(AudioFiles().ReadGameFile(elsewhere.string().c_str(), bytes));
    EXPECT_FALSE(AudioFiles().ReadGameFile((GameFolder().Path() + "../legacy_music_elsewhere.mp3").c_str(), bytes));
    fs::remove_all(game);
    fs::remove(elsewhere);
}

// The frame's sound tick runs the legacy sounds' fades before the audio system's tick.
TEST_F(LegacySoundLoadingTest, TheFramesSoundTickStepsTheLegacyFades)
{
    LoopbackAudioDevice device;
    ASSERT_TRUE(device.Open());
    Audio_SetSystemFlag(false);
    Audio_Init();
    const int32_t music = SoundList_AddWave(nullptr, 0, 1);
    LegacySound_SetVolume(music, 0.25, 0);
    EXPECT_EQ(LegacyMusic_Volume(), 1.0f);
    AudioTick().Tick();
    EXPECT_EQ(LegacyMusic_Volume(), 0.25f);
    LegacySound_ResetState();
    AudioPass_Begin();
    device.Close();
}

}  // namespace
