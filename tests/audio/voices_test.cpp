// Voices: allocation by priority and stealing, loops, stop, pause and resume, and track positions.
#include <AL/al.h>

#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"

namespace audio_test {
namespace {

// A quarter second of a 441 Hz tone: whole periods, so a loop has no seam.
SoundSpec Tone(const char* name, double seconds = 0.25)
{
    // 0.25 seconds at 44100 Hz is 11025 samples. Tests below rely on that length, both for where a
    // loop wraps and for which start positions are accepted.
    return {.name = name, .bytes = MakeWav(1, 44100, 16, seconds, 441.0, 0.5)};
}

// Each test begins with two quarter-second tones, sounds 0 and 1, and no voices. Most calls take
// either a voice id or a sound id; a sound id stands for the voices playing that sound, and the
// tests use both forms.
class VoicesTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        LoadSounds({Tone("a"), Tone("b")});
    }
    // Fills every voice with a looping play of sound 0 at the priority.
    std::vector<int32_t> FillVoices(float priority)
    {
        std::vector<int32_t> ids;
        // Voices are handed out in list order, so ids[i] belongs to voice i; the stealing tests
        // depend on this.
        for (int32_t i = 0; i < AudioState_Get().voiceLimit; ++i) ids.push_back(Audio_PlaySound(0, priority, true));
        return ids;
    }
};

TEST_F(VoicesTest, WithEveryVoiceBusyOnlyAHigherPriorityStealsTheFirstLowest)
{
    const std::vector<int32_t> ids = FillVoices(5.0f);
    ASSERT_EQ(ids.size(), 128u);
    for (int32_t id : ids) ASSERT_GE(id, kFirstVoiceId);
    // An equal priority is not enough to steal, so with all voices at 5 both 5 and 4 are refused
    // with -1 and only 6 gets in.
    EXPECT_EQ(Audio_PlaySound(1, 5.0f, false), -1);
    EXPECT_EQ(Audio_PlaySound(1, 4.0f, false), -1);
    const int32_t stealer = Audio_PlaySound(1, 6.0f, false);
    ASSERT_GE(stealer, kFirstVoiceId);
    EXPECT_FALSE(Audio_IsPlaying(ids[0])) << "the first voice in list order was taken";
    EXPECT_TRUE(Audio_IsPlaying(ids[1]));
    EXPECT_EQ(Audio_FindVoice(stealer)->sourceIndex, 0);
    EXPECT_TRUE(Audio_IsPlaying(stealer));
}

TEST_F(VoicesTest, StealingTakesTheLowestPriorityAndASoftStoppedVoiceFirst)
{
    std::vector<int32_t> ids;
    // The 128 plays fill the whole list, so each later play must steal or fail.
    for (int32_t i = 0; i < 128; ++i) ids.push_back(Audio_PlaySound(0, i == 40 ? 2.0f : 5.0f, true));
    // Voice 40 has the lowest priority until voice 90 is soft-stopped.
    EXPECT_EQ(Audio_FindVoice(Audio_PlaySound(1, 3.0f, false))->sourceIndex, 40);
    // No tick follows, so voice 90 is still active and has to be stolen, not merely reused.
    Audio_StopSound(ids[90]);
    EXPECT_EQ(AudioState_Get().voices[90]->priority, kSoftStoppedPriority);
    // Even priority 0 wins, so a soft-stopped voice must rank below it.
    const int32_t next = Audio_PlaySound(1, 0.0f, false);
    ASSERT_GE(next, kFirstVoiceId);
    EXPECT_EQ(Audio_FindVoice(next)->sourceIndex, 90);
}

TEST_F(VoicesTest, AFinishedVoiceIsReusedBeforeTheListGrows)
{
    const int32_t once = Audio_PlaySound(0, 1.0f, false);
    const int32_t looping = Audio_PlaySound(1, 1.0f, true);
    // 0.3 seconds runs past the end of the 0.25-second sounds.
    Render(size_t(0.3 * 44100));
    EXPECT_FALSE(Audio_IsPlaying(once)) << "the quarter-second sound ended";
    EXPECT_TRUE(Audio_IsPlaying(looping)) << "the loop goes on past the sound's end";
    const int32_t again = Audio_PlaySound(0, 1.0f, false);
    EXPECT_EQ(Audio_FindVoice(again)->sourceIndex, 0);
    // Voice 0 was free again, so the third play did not add to the two voices in the list.
    EXPECT_EQ(AudioState_Get().voices.size(), 2u);
}

TEST_F(VoicesTest, StopIsHeardAtTheNextTickAndFinishesTheVoice)
{
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    const double playing = Level();
    EXPECT_GT(playing, 0.1);
    Audio_StopSound(voice);
    // Checked before any tick: the silence does not wait for the voice to be finished.
    EXPECT_LT(Level(), playing / 100) << "a soft stop silences the source at once";
    EXPECT_FALSE(Audio_IsPlaying(voice)) << "a stopping voice is no longer found by its id";
    // The voice keeps its place until the tick, which stops the source and clears the active flag.
    EXPECT_TRUE(AudioState_Get().voices[0]->active);
    Audio_Tick();
    EXPECT_FALSE(AudioState_Get().voices[0]->active);
    ALint state = 0;
    alGetSourcei(AudioState_Get().sources[0], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

TEST_F(VoicesTest, StoppingBySoundIdStopsEveryVoiceOfThatSound)
{
    const int32_t a1 = Audio_PlaySound(0, 1.0f, true);
    const int32_t a2 = Audio_PlaySound(0, 1.0f, true);
    const int32_t b = Audio_PlaySound(1, 1.0f, true);
    // Asked with a sound id, the answer is true while some voice of that sound plays.
    EXPECT_TRUE(Audio_IsPlaying(0));
    Audio_StopSound(0);
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(a1));
    EXPECT_FALSE(Audio_IsPlaying(a2));
    EXPECT_FALSE(Audio_IsPlaying(0));
    EXPECT_TRUE(Audio_IsPlaying(b));
    Audio_StopAll(false);
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(1));
}

TEST_F(VoicesTest, APausedVoiceIsSilentButStillPlaying)
{
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    const int32_t other = Audio_PlaySound(1, 1.0f, true);
    Audio_PauseSound(voice);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    EXPECT_TRUE(Audio_IsPaused(voice));
    EXPECT_FALSE(Audio_IsPaused(other));
    // The other voice must be gone before the level is measured, so that what remains comes from
    // the paused one.
    Audio_StopSound(other);
    Audio_Tick();
    EXPECT_LT(Level(), 1e-4);
    const float before = Audio_GetTrackPos(voice);
    Render(4410);
    EXPECT_EQ(Audio_GetTrackPos(voice), before) << "a paused voice does not move on";
    // A sound id works here as well and resumes the paused voice of sound 0.
    Audio_ResumeSound(0);
    EXPECT_FALSE(Audio_IsPaused(voice));
    EXPECT_GT(Level(), 0.1);

    Audio_PauseAll();
    EXPECT_TRUE(Audio_IsPaused(0));
    Audio_ResumeAll();
    EXPECT_FALSE(Audio_IsPaused(0));
}

TEST_F(VoicesTest, TrackPositionsFollowTheRenderedSamples)
{
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    Render(4410);
    EXPECT_NEAR(Audio_GetTrackPos(voice), 0.1, 0.01);
    Audio_SetTrackPos(voice, 0.2f);
    EXPECT_NEAR(Audio_GetTrackPos(voice), 0.2, 0.001);
    Render(4410);
    // The loop wraps past the end.
    EXPECT_NEAR(Audio_GetTrackPos(voice), 0.05, 0.01);
}

TEST_F(VoicesTest, ASoundsStartPositionAppliesToLaterPlaysWithinItsLength)
{
    Audio_SetTrackPos(0, 0.1f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.1f);
    // Positions at or past the length leave the earlier value in place, while a negative one is
    // clamped to 0 further down.
    Audio_SetTrackPos(0, 0.25f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.1f) << "a position at the length is ignored";
    Audio_SetTrackPos(0, 5.0f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.1f);
    const int32_t voice = Audio_PlaySound(0, 1.0f, false);
    // The start position is given to a voice when it is played.
    EXPECT_NEAR(Audio_GetTrackPos(voice), 0.1, 0.001);
    Audio_SetTrackPos(0, -3.0f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.0f);
}

TEST_F(VoicesTest, BadIdsGiveTheirResultsAndConsoleLines)
{
    ConsoleLines lines;
    // An unknown sound gives 0, unlike the -1 for a play that finds no voice to take.
    EXPECT_EQ(Audio_PlaySound(7, 1.0f, false), 0);
    EXPECT_TRUE(lines.Contains("Error: no sound exists for soundid 7\n")) << lines.Text();
    EXPECT_EQ(Audio_PlaySound(-1, 1.0f, false), 0);
    EXPECT_EQ(Audio_PlaySoundAt(9, 0, 0, 0, 1, 2, 1, false, 1.0f), 0);
    EXPECT_FALSE(Audio_IsPlaying(399999));
    EXPECT_FALSE(Audio_IsPlaying(500000));
    EXPECT_EQ(Audio_GetTrackPos(500000), 0.0f);
    EXPECT_EQ(Audio_SoundLength(500000), -1.0f);
    Audio_StopSound(500000);
    Audio_PauseSound(500000);
    Audio_SetTrackPos(500000, 1.0f);
    // None of the failed calls may leave a voice behind, not even an inactive one.
    EXPECT_TRUE(AudioState_Get().voices.empty());
}

TEST_F(VoicesTest, ASoundWithoutABufferGivesAVoiceIdThatNeverSounds)
{
    // Replaces the fixture's sounds with one whose data ends after its first four bytes, so no
    // buffer can be made from it.
    LoadSounds({{.name = "broken", .bytes = {'R', 'I', 'F', 'F'}}});
    EXPECT_EQ(Audio_GetSound(0)->alBuffer, 0u);
    const int32_t voice = Audio_PlaySound(0, 1.0f, false);
    // The caller gets an ordinary id, but no voice can be found by it afterwards.
    EXPECT_GE(voice, kFirstVoiceId);
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_FALSE(Audio_Exists(voice));
    EXPECT_LT(Level(), 1e-6);
}

}  // namespace
}  // namespace audio_test
