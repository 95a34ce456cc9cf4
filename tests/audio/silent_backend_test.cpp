// The silent back end: what the audio code asks of a device with no sound behind it reads as sound
// that has ended, without an error; the audio system runs on it as on a real device. The back end
// in use is the one of the device whose context is current.
#include <gtest/gtest.h>

#include <set>

#include "audio/audio_backend.h"
#include "audio/audio_emitters.h"
#include "audio/audio_groups.h"
#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"
#include "audio/null/null_audio_backend.h"

namespace audio_test {
namespace {

TEST(SilentBackend, AnswersAsADeviceWhoseSoundHasEnded)
{
    NullAudioBackend silent;
    uint32_t sources[4] = {};
    silent.GenSources(4, sources);
    uint32_t buffer = 0;
    silent.GenBuffers(1, &buffer);
    const std::set<uint32_t> names = {sources[0], sources[1], sources[2], sources[3], buffer};
    EXPECT_EQ(names.size(), 5u) << "every name is new";
    EXPECT_EQ(names.count(0), 0u) << "0 names nothing";

    const int16_t samples[4] = {};
    silent.BufferData(buffer, snd::kFormatMono16, samples, sizeof samples, 44100);
    silent.SetSourceInt(sources[0], snd::kBuffer, int32_t(buffer));
    silent.SetSourceInt(sources[0], snd::kLooping, snd::kTrue);
    silent.Play(sources[0]);
    silent.QueueBuffers(sources[1], 1, &buffer);

    struct Query {
        int32_t parameter;
        int32_t expected;
    };
    const Query queries[] = {
        {snd::kSourceState, snd::kStopped}, {snd::kBuffersQueued, 0}, {snd::kBuffersProcessed, 0},
        {snd::kSampleOffset, 0},            {snd::kBuffer, 0},
    };
    for (const Query& query : queries) {
        for (uint32_t source : {sources[0], sources[1]}) {
            int32_t value = -7;
            silent.GetSourceInt(source, query.parameter, &value);
            EXPECT_EQ(value, query.expected) << "parameter " << query.parameter << " of source " << source;
        }
    }
    EXPECT_TRUE(silent.IsBuffer(buffer));
    EXPECT_FALSE(silent.IsBuffer(0));
    EXPECT_EQ(silent.TakeError(), snd::kNoError);
}

// The audio system started on the silent back end makes its pool, plays and stops without an
// error line, and what it played has ended.
class SilentSystemTest : public AudioTest {
protected:
    void TearDown() override
    {
        Sound_UseBackend(m_before);
        AudioTest::TearDown();
    }
    AudioBackend* m_before = &Sound();
};

TEST_F(SilentSystemTest, TheAudioSystemRunsOnIt)
{
    LoadSounds({{.name = "tone", .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)}});
    Audio_Shutdown();
    ConsoleLines console;
    Sound_UseBackend(nullptr);
    ASSERT_STREQ(Sound().Name(), "null");
    Audio_SetSystemFlag(true);
    Audio_Init();
    LoadSounds({{.name = "tone", .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)}});
    EXPECT_EQ(AudioState_Get().sources.size(), size_t(kDefaultSourceCount));
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    EXPECT_GE(voice, kFirstVoiceId);
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_FALSE(Audio_IsPaused(voice));
    Audio_StopAll(true);
    Audio_Tick();
    EXPECT_FALSE(console.Contains("rror")) << console.Text();
}

// Without a started system (no device, or a game on the legacy sounds) the calls that stop, pause,
// resume or ask about voices find none, on a sound id or a voice id, and say nothing.
TEST(SilentSystem, VoiceCallsWithoutTheSystemFindNoVoice)
{
    AudioPass_Begin();
    Audio_SetSystemFlag(true);
    ConsoleLines console;
    for (const int32_t id : {0, 3, kFirstVoiceId, kFirstVoiceId + 5}) {
        EXPECT_FALSE(Audio_IsPlaying(id)) << id;
        EXPECT_FALSE(Audio_IsPaused(id)) << id;
        Audio_PauseSound(id);
        Audio_ResumeSound(id);
        Audio_StopSound(id);
        Audio_GroupStopAll(id);
        EXPECT_EQ(Audio_GetVoiceListenerMask(id), 1) << id;
        Audio_SetVoiceListenerMask(id, 6);
        EXPECT_EQ(Audio_GetVoiceListenerMask(id), 1) << id;
    }
    Audio_PauseAll();
    Audio_ResumeAll();
    Audio_StopAll(true);
    Audio_StopAll(false);
    EXPECT_EQ(Audio_PlaySound(0, 1.0f, false), -1);
    EXPECT_TRUE(AudioState_Get().voices.empty());
    EXPECT_EQ(console.Text(), "");
    AudioPass_Begin();
}

TEST_F(SilentSystemTest, TheOpenDevicesBackEndIsInUseUntilTheSilentOneIsPutBack)
{
    EXPECT_STREQ(Sound().Name(), "openal") << "the loopback device's context is current";
    Sound_UseBackend(nullptr);
    EXPECT_STREQ(Sound().Name(), "null");
    ASSERT_TRUE(Loopback().Open());
    EXPECT_STREQ(Sound().Name(), "openal") << "opening the open loopback device again takes its back end back";
}

}  // namespace
}  // namespace audio_test
