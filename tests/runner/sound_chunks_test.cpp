// The sound chunks in a container: read into the audio system's tables when the game's options
// choose it, left alone otherwise, and damage reported like any chunk's.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "container_builder.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using runner_test::ConsoleCapture;
using runner_test::RunnerStateScope;
using runner_test::UseContainer;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kNewAudioFlag = 0x4;

// A container with one wave sound "snd_click" in group 0 and the groups "g0", "g1". `entryShift`
// moves the SOND entry's offset (damage when it leaves the data).
Bytes SoundGame(uint32_t optionFlags, const Bytes& wave, uint32_t entryShift = 0)
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), Gen8Fields{});
    b.Chunk("OPTN").U32(0x80000000u).U32(2).U64(optionFlags).Zeros(60 - 16).U32(0);
    b.Chunk("SOND").U32(1);
    if (entryShift == 0) b.PlaceRef(8);
    else b.U32(entryShift);
    b.TextRef("snd_click").I32(101).TextRef(".wav").TextRef("click.wav").U32(0).F32(0.5f).U32(0).I32(0).I32(0);
    b.Chunk("AGRP").U32(2).PlaceRef(12).PlaceRef(16).TextRef("g0").TextRef("g1");
    b.Chunk("AUDO").U32(1).PlaceRef(8).U32(uint32_t(wave.size())).Bytes(wave);
    return b.Finish();
}

class SoundChunksTest : public ::testing::Test {
protected:
    bool Process(const Bytes& bytes)
    {
        UseContainer(bytes);
        return Runner_ProcessChunks();
    }
    RunnerStateScope state;
    ConsoleCapture console;
    const Bytes wave{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
};

TEST_F(SoundChunksTest, AGameOnTheAudioSystemGetsItsSoundsAndGroups)
{
    ASSERT_TRUE(Process(SoundGame(0x10 | kNewAudioFlag, wave))) << console.Text();
    EXPECT_EQ(Audio_Find("snd_click"), 0);
    const AudioSound* sound = Audio_GetSound(0);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->fileName, "click.wav");
    EXPECT_EQ(sound->gain, 0.5f);
    ASSERT_NE(sound->data, nullptr);
    EXPECT_EQ(Bytes(sound->data, sound->data + sound->dataSize), wave);
    ASSERT_EQ(AudioState_Get().groups.size(), 2u);
    EXPECT_EQ(AudioState_Get().groups[1].name, "g1");
    EXPECT_TRUE(console.Contains("Audio_Load()\n"));
}

TEST_F(SoundChunksTest, AGameOnTheLegacySoundsLeavesTheTablesEmpty)
{
    ASSERT_TRUE(Process(SoundGame(0x10, wave))) << console.Text();
    EXPECT_EQ(Audio_GetSoundCount(), 0);
    EXPECT_TRUE(AudioState_Get().groups.empty());
    EXPECT_FALSE(console.Contains("Audio_Load()"));
}

TEST_F(SoundChunksTest, ADamagedSondChunkFailsTheLoad)
{
    EXPECT_FALSE(Process(SoundGame(0x10 | kNewAudioFlag, wave, 0x7FFFFFF0u)));
    EXPECT_TRUE(console.Contains("Damaged chunk SOND: a sound record lies outside the game data")) << console.Text();
}

}  // namespace
