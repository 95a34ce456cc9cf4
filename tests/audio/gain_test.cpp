// Gains, pitch, fades and the master gain, checked on stored values, source gains and rendered levels.
#include <AL/al.h>

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"

namespace audio_test {
namespace {

// Sounds 0 and 1 have the same tone under different names, so a setting made on one can be checked
// not to touch the other.
class GainTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        LoadSounds({{.name = "tone", .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)},
                    {.name = "other", .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)}});
    }
    // The gain is read back from OpenAL, not from the stored values. It starts at -1, which no
    // source gain can be, so a failed read shows up. The voice must still exist, since the lookup
    // is used unchecked.
    float SourceGain(int32_t voiceId)
    {
        ALfloat gain = -1.0f;
        alGetSourcef(AudioState_Get().sources[size_t(Audio_FindVoice(voiceId)->sourceIndex)], AL_GAIN, &gain);
        return gain;
    }
};

TEST_F(GainTest, AFadeTakesTheFrameCountOfItsTime)
{
    struct Case {
        int32_t fps, timeMs, steps;
    };
    // Frames last 1000 div fps whole milliseconds.
    const Case cases[] = {{60, 1000, 62}, {30, 1000, 30}, {60, 10, 1}, {60, 16, 1}, {60, 33, 2}, {0, 250, 250}, {2000, 40, 40}};
    // At 60 fps a frame is 16 ms, so 1000 ms takes 1000 / 16 = 62 steps, and 10 ms rounds up to
    // the minimum of one. At 0 and at 2000 fps a frame counts as 1 ms, which makes the steps equal
    // the milliseconds.
    for (const Case& c : cases) {
        m_frameRate.fps = c.fps;
        EXPECT_EQ(Audio_FadeSteps(c.timeMs), c.steps) << c.fps << " fps, " << c.timeMs << " ms";
    }
}

TEST_F(GainTest, AVoiceFadeOfOneSecondAtSixtyFramesEndsOnItsLastTick)
{
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    const double full = Level();
    Audio_SoundGain(voice, 0.0f, 1000);
    const AudioVoice& v = *Audio_FindVoice(voice);
    int ticks = 0;
    // The second condition ends the loop if the fade never finishes, so a fault fails the count
    // below instead of hanging.
    while (v.fadeSteps > 0 && ticks < 1000) {
        Audio_Tick();
        ++ticks;
        // The fade is linear: 31 of 62 steps take the gain from 1 to 0.5.
        if (ticks == 31) {
            EXPECT_NEAR(Level(), full / 2, full * 0.05) << "half way";
        }
    }
    EXPECT_EQ(ticks, 62);
    // Sixty-two float steps add up small rounding errors, so the end is near zero but need not be
    // exactly zero.
    EXPECT_NEAR(v.gain, 0.0f, 1e-5f);
    EXPECT_LT(Level(), full / 1000);
    EXPECT_TRUE(Audio_IsPlaying(voice)) << "a fade to silence does not stop the voice";
}

TEST_F(GainTest, SoundGainsFadeInTheTickAndClampOnlyWhileFading)
{
    Audio_SoundGain(0, 2.0f, 0);
    EXPECT_EQ(Audio_GetSoundGain(0), 2.0f);
    Audio_Tick();
    EXPECT_EQ(Audio_GetSoundGain(0), 2.0f) << "no fade runs: the stored gain stays";
    Audio_SoundGain(0, 3.0f, 50);   // three steps up from 2: each clamped to 1
    Audio_Tick();
    EXPECT_EQ(Audio_GetSoundGain(0), 1.0f);
    Audio_SoundGain(0, -4.0f, 100);   // negative gains fade to 0
    const AudioSound& sound = *Audio_GetSound(0);
    // 100 ms is six 16 ms frames, and the fade starts from the clamped 1, so each step is (0 - 1)
    // / 6. Two ticks then leave 1 - 2 / 6 = 2 / 3.
    EXPECT_FLOAT_EQ(sound.gainStep, -1.0f / 6.0f);
    Audio_Tick();
    Audio_Tick();
    EXPECT_NEAR(Audio_GetSoundGain(0), 2.0f / 3.0f, 1e-6);
    // A gain set at once stops the fade.
    Audio_SoundGain(0, 0.0f, 0);
    EXPECT_EQ(sound.fadeSteps, 0);
    // One more tick shows that nothing of the earlier fade is still being added.
    Audio_Tick();
    EXPECT_EQ(Audio_GetSoundGain(0), 0.0f);
}

TEST_F(GainTest, TheSourceGainIsVoiceTimesSoundTimesEmitterGain)
{
    const int32_t plain = Audio_PlaySound(0, 1.0f, true);
    const double full = Level();
    Audio_SoundGain(0, 0.5f, 0);
    EXPECT_FLOAT_EQ(SourceGain(plain), 0.5f) << "a sound gain set at once reaches its voices";
    EXPECT_NEAR(Level(), full / 2, full * 0.02);
    Audio_SoundGain(plain, 0.5f, 0);
    EXPECT_FLOAT_EQ(SourceGain(plain), 0.25f);
    // Asked with a voice id, the getter gives the voice's own gain, not the 0.25 product that is
    // on the source.
    EXPECT_EQ(Audio_GetSoundGain(plain), 0.5f);
    EXPECT_NEAR(Level(), full / 4, full * 0.02);

    const int32_t emitter = Audio_EmitterCreate();
    Audio_EmitterSetGain(emitter, 0.5f);
    const int32_t onEmitter = Audio_PlaySoundOn(emitter, 1, true, 1.0f);
    Audio_SoundGain(1, 0.8f, 0);
    Audio_SoundGain(onEmitter, 0.5f, 0);
    // The three factors are compared after a tick: 0.8 * 0.5 * 0.5 = 0.2. The first voice plays
    // sound 0, so the gain of sound 1 must leave it at 0.25.
    Audio_Tick();
    EXPECT_FLOAT_EQ(SourceGain(onEmitter), 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(SourceGain(plain), 0.25f);
}

TEST_F(GainTest, PitchIsClampedAndChangesTheRenderedFrequency)
{
    struct Case {
        float asked, stored;
    };
    const Case cases[] = {{0.0f, kMinPitch}, {-1.0f, kMinPitch}, {1000.0f, kMaxPitch}, {2.0f, 2.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        Audio_SoundPitch(1, c.asked);
        EXPECT_EQ(Audio_GetSoundPitch(1), c.stored) << c.asked;
    }
    const int32_t voice = Audio_PlaySound(0, 1.0f, true);
    // The samples just after a change are rendered and dropped, so that the count covers only the
    // settled pitch.
    Render(2048);
    const int base = ZeroCrossings(Render(44100));
    EXPECT_NEAR(base, 882, 4) << "441 Hz crosses zero twice a period";
    Audio_SoundPitch(voice, 2.0f);
    EXPECT_EQ(Audio_GetSoundPitch(voice), 2.0f);
    EXPECT_EQ(Audio_GetSoundPitch(0), 1.0f) << "a voice's pitch leaves its sound's alone";
    Render(2048);
    EXPECT_NEAR(ZeroCrossings(Render(44100)), 2 * base, 8);
    // The voice stood at pitch 2, and half the base frequency is expected, not the base itself: a
    // sound's pitch replaces the pitch of its playing voices and is not multiplied with it.
    Audio_SoundPitch(0, 0.5f);
    Render(2048);
    EXPECT_NEAR(ZeroCrossings(Render(44100)), base / 2, 4) << "a sound's pitch reaches its playing voices";
}

TEST_F(GainTest, MasterGainIsTheListenersGain)
{
    Audio_PlaySound(0, 1.0f, true);
    const double full = Level();
    Audio_SetMasterGain(0, 0.5f);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.5f);
    EXPECT_NEAR(Level(), full / 2, full * 0.02);
    // Listener 1 takes no gain: it reads as 0, and listener 0 keeps its 0.5. A negative gain on
    // listener 0 is stored as 0, unlike an emitter's, which is refused.
    Audio_SetMasterGain(1, 0.1f);
    EXPECT_EQ(Audio_GetMasterGain(1), 0.0f);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.5f);
    Audio_SetMasterGain(0, -2.0f);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.0f);
    EXPECT_LT(Level(), 1e-6);
}

}  // namespace
}  // namespace audio_test
