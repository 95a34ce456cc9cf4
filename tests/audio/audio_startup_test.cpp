// Start-up, the source pool, sound ids and the silent system without a context.
#include <AL/al.h>

#include "audio/audio_emitters.h"
#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "core/core_service_fakes.h"

namespace audio_test {
namespace {

// One half-second 440 Hz tone as asset 0, for tests that need something to play but do not care
// what it is.
std::vector<SoundSpec> OneTone()
{
    return {{.name = "snd_tone", .bytes = MakeWav(1, 22050, 16, 0.5, 440.0, 0.5)}};
}

// Looks at the state the fixture's Audio_Init leaves behind, before a sound is loaded. The sources
// are checked against OpenAL itself, so 128 stale or zero names would not pass.
TEST_F(AudioTest, StartUpMakesTheSourcePoolAndPlacesTheListener)
{
    const AudioState& state = AudioState_Get();
    EXPECT_EQ(state.sourceCount, 128);
    EXPECT_EQ(state.voiceLimit, 128);
    ASSERT_EQ(state.sources.size(), 128u);
    for (uint32_t source : state.sources) EXPECT_TRUE(alIsSource(source));
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE);
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    // OpenAL gives the facing vector first, then the up vector: this listener faces +z with +y up.
    // OpenAL's own default faces -z, so the values must have been set at start-up.
    const ALfloat expected[6] = {0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(orientation[i], expected[i]) << i;
    EXPECT_EQ(Audio_SystemIsNew(), 1);
}

TEST_F(AudioTest, ChannelCountRoundsUpAndRebuildsThePool)
{
    struct Case {
        int32_t asked, sources;
    };
    // Each pair pins one result, because no plain step size covers them all: 5 gives 6, but 7
    // gives 10 and not 8, and 1 gives 4.
    const Case cases[] = {{5, 6}, {8, 8}, {1, 4}, {7, 10}, {128, 128}};
    LoadSounds(OneTone());
    for (const Case& c : cases) {
        const int32_t before = Audio_PlaySound(0, 1.0f, true);
        ASSERT_GE(before, kFirstVoiceId);
        Audio_SetChannelCount(c.asked);
        const AudioState& state = AudioState_Get();
        EXPECT_EQ(state.sourceCount, c.sources) << c.asked;
        EXPECT_EQ(state.sources.size(), size_t(c.sources)) << c.asked;
        // In the 128 case the pool already has the size asked for, so its voice is left out of
        // this check.
        if (c.sources != 128) {
            // The pool was rebuilt: every voice was stopped and dropped.
            EXPECT_FALSE(Audio_IsPlaying(before)) << c.asked;
        }
        // Back to 128, so each case starts from the same pool size whatever the one before it
        // left.
        Audio_SetChannelCount(128);
    }
}

TEST_F(AudioTest, AStartAfterAShutdownMakesThePoolOfTheStart)
{
    // A count other than 128 is needed first; otherwise the 128 sources found after the restart
    // could be a setting that survived the shutdown.
    Audio_SetChannelCount(6);
    Audio_Shutdown();
    EXPECT_TRUE(AudioState_Get().sources.empty());
    Audio_Init();
    EXPECT_EQ(AudioState_Get().sources.size(), 128u);
    EXPECT_EQ(AudioState_Get().voiceLimit, 128);
}

TEST_F(AudioTest, AskingForTheCurrentChannelCountChangesNothing)
{
    LoadSounds(OneTone());
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    // Goes in after the load and the play, so only a line printed by Audio_SetChannelCount fails
    // the test.
    TestConsoleSink_Install([](const char* text) { ADD_FAILURE() << "printed: " << text; });
    Audio_SetChannelCount(128);
    TestConsoleSink_Install(nullptr);
    EXPECT_TRUE(Audio_IsPlaying(voice));
}

TEST_F(AudioTest, SoundIdsNameAssetsAndVoices)
{
    // A sound's id is its position in the SOND list, so the absent slot still uses up id 1 and "b"
    // gets id 2.
    LoadSounds({{.name = "a", .bytes = MakeWav(1, 22050, 16, 0.5, 440.0, 0.5)},
                {.name = "gap", .bytes = {}, .present = false},
                {.name = "b", .bytes = MakeWav(1, 22050, 16, 0.5, 440.0, 0.5)}});
    EXPECT_NE(Audio_GetSound(0), nullptr);
    EXPECT_EQ(Audio_GetSound(1), nullptr);
    EXPECT_NE(Audio_GetSound(2), nullptr);
    EXPECT_EQ(Audio_GetSound(3), nullptr);
    EXPECT_EQ(Audio_GetSound(-1), nullptr);
    EXPECT_TRUE(Audio_Exists(0));
    EXPECT_FALSE(Audio_Exists(1));
    EXPECT_FALSE(Audio_Exists(3));
    EXPECT_FALSE(Audio_Exists(100000));

    const int32_t first = Audio_PlaySound(0, 1.0f, false);
    const int32_t second = Audio_PlaySound(2, 1.0f, false);
    // Exact ids can be expected because numbering begins again for each test; nothing has been
    // played before this.
    EXPECT_EQ(first, kFirstVoiceId);
    EXPECT_EQ(second, kFirstVoiceId + 1);
    EXPECT_TRUE(Audio_Exists(first));
    Audio_StopSound(first);
    EXPECT_TRUE(Audio_Exists(first)) << "a stopping voice exists until the tick finishes it";
    Audio_Tick();
    EXPECT_FALSE(Audio_Exists(first));
    // Ids are never handed out again.
    EXPECT_EQ(Audio_PlaySound(0, 1.0f, false), kFirstVoiceId + 2);
}

// A plain TEST without the fixture: Audio_Init is not called, so there is no context or source
// pool, though the chunks still load.
TEST(AudioWithoutContext, EveryOperationAnswersItsEmptyResult)
{
    AudioPass_Begin();
    Audio_SetSystemFlag(true);
    SoundChunks chunks = BuildSoundChunks(OneTone());
    ASSERT_TRUE(Audio_Load(chunks.Span(), chunks.sondOffset, chunks.sondSize));
    ASSERT_TRUE(Audio_WAVs(chunks.Span(), chunks.audoOffset, chunks.audoSize, 0));
    Audio_PrepareSounds();
    EXPECT_EQ(AudioState_Get().assets[0]->alBuffer, 0u) << "no buffer is made without a context";
    EXPECT_EQ(Audio_PlaySound(0, 1.0f, false), -1);
    EXPECT_FALSE(Audio_Exists(0));
    EXPECT_EQ(Audio_GetType(0), -1);
    EXPECT_EQ(Audio_SoundLength(0), -1.0f);
    EXPECT_EQ(Audio_EmitterCreate(), -1);
    EXPECT_TRUE(AudioState_Get().sources.empty());
    // The asset names stay readable for the asset lookups.
    EXPECT_EQ(Audio_Find("snd_tone"), 0);
    Audio_Tick();
    // Resets before the local chunks go out of scope, as the loaded sounds point into their bytes.
    AudioPass_Begin();
}

}  // namespace
}  // namespace audio_test
