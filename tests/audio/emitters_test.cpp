// Emitters, the listener and the falloff models, checked on rendered levels against the models'
// formulas.
#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"

namespace audio_test {
namespace {

// The values 0 to 6 go to Audio_SetFalloffModel as plain integers, so the order of the names has
// to match that function's numbering.
enum Model { None, Inverse, InverseClamped, Linear, LinearClamped, Exponent, ExponentClamped };

// The attenuation each falloff model gives at distance d.
double Falloff(Model model, double d, double reference, double maximum, double factor)
{
    // The clamped models differ from their plain forms only in d: with reference 100 and maximum
    // 1000, 50 counts as 100 and 2000 as 1000, so InverseClamped with factor 1 runs from 1 down to
    // 100 / 1000 = 0.1.
    const bool clamped = model == InverseClamped || model == LinearClamped || model == ExponentClamped;
    if (clamped) d = std::clamp(d, reference, maximum);
    switch (model) {
    case None: return 1.0;
    case Inverse:
    // Closer than the reference this exceeds 1: at 50 with reference 100 and factor 1 it is 100 /
    // (100 - 50) = 2. The cap is left to the caller.
    case InverseClamped: return reference / (reference + factor * (d - reference));
    case Linear:
    // Past the maximum the unclamped line would go below zero, hence the floor. Halfway, at 550
    // between 100 and 1000, it gives 1 - 450 / 900 = 0.5. The maximum must differ from the
    // reference.
    case LinearClamped: return std::max(0.0, 1.0 - factor * (d - reference) / (maximum - reference));
    case Exponent:
    case ExponentClamped: return std::pow(d / reference, -factor);
    }
    return 1.0;
}

// Sound 0 is the only sound loaded, and it has one channel because OpenAL does not apply distance
// attenuation to multi-channel buffers. The tests compare ratios of levels, so the tone's own
// amplitude cancels out.
class EmittersTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        LoadSounds({{.name = "tone", .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)}});
    }
    // The level of the tone played on an emitter straight ahead of the listener at distance d.
    double LevelAt(int32_t emitter, float d)
    {
        // The tick stands between the move and the measurement, so a position that reaches the
        // source only in the tick is already heard in the level returned.
        Audio_EmitterSetPosition(emitter, 0.0f, 0.0f, d);
        Audio_Tick();
        return Level();
    }
};

// Each row gets a fresh emitter with one looping voice. Its level at the reference distance is the
// unit for the other distances, which leaves only the attenuation to compare with Falloff.
TEST_F(EmittersTest, FalloffModelsAttenuateByTheirFormulas)
{
    struct Case {
        Model model;
        float reference, maximum, factor;
        float distances[3];
    };
    // The clamped rows take one distance below the reference, one inside the range and one beyond
    // the maximum. The unclamped linear row stays inside its range. The third row shows the factor
    // at work: at 400 it expects 100 / (100 + 0.5 * 300) = 0.4.
    const Case cases[] = {
        {None, 100, 1000, 1, {50, 400, 2000}},
        {Inverse, 100, 1000, 1, {50, 400, 2000}},
        {Inverse, 100, 1000, 0.5f, {200, 400, 800}},
        {InverseClamped, 100, 1000, 1, {50, 400, 2000}},
        {Linear, 100, 1000, 1, {200, 550, 900}},
        {LinearClamped, 100, 1000, 1, {50, 550, 2000}},
        {Exponent, 100, 1000, 1, {50, 400, 2000}},
        {ExponentClamped, 100, 1000, 2, {50, 200, 2000}},
    };
    for (const Case& c : cases) {
        Audio_SetFalloffModel(c.model);
        const int32_t emitter = Audio_EmitterCreate();
        Audio_EmitterFalloff(emitter, c.reference, c.maximum, c.factor);
        const int32_t voice = Audio_PlaySoundOn(emitter, 0, true, 1.0f);
        // A refused play returns -1, which is below the voice ids; stopping here keeps a silent
        // row from being measured.
        ASSERT_GE(voice, kFirstVoiceId);
        // At the reference distance every model gives the full level.
        const double reference = LevelAt(emitter, c.reference);
        // The level is a divisor below, so near silence would make the ratios meaningless.
        ASSERT_GT(reference, 0.05);
        for (float d : c.distances) {
            const double expected = Falloff(c.model, d, c.reference, c.maximum, c.factor);
            // A source's gain stops at 1, so the plain inverse and exponent models, whose formulas
            // give 2 at distance 50, are expected at 1 there.
            EXPECT_NEAR(LevelAt(emitter, d) / reference, std::min(expected, 1.0), 0.02)
                << "model " << c.model << " at " << d;
        }
        // The freed emitter's looping voice has to be gone before the next row plays, or two tones
        // would add up in its reference level.
        Audio_EmitterFree(emitter);
        Audio_Tick();
    }
}

// The reference, maximum and factor come with the play call, and no emitter or model is set up, so
// the expected value also pins the starting model as inverse: 100 / (100 + 300) = 0.25.
TEST_F(EmittersTest, PlayingAtAPositionUsesItsOwnFalloff)
{
    const int32_t near = Audio_PlaySoundAt(0, 0, 0, 100, 100, 1000, 1, true, 1.0f);
    const double reference = Level();
    // The near voice loops, so it would still sound in the second measurement if it were not
    // stopped first.
    Audio_StopSound(near);
    Audio_Tick();
    Audio_PlaySoundAt(0, 0, 0, 400, 100, 1000, 1, true, 1.0f);
    EXPECT_NEAR(Level() / reference, Falloff(Inverse, 400, 100, 1000, 1), 0.02);
}

TEST_F(EmittersTest, AVoiceWithoutAPositionIsNeverAttenuated)
{
    // Below full gain, so that a louder mix would show (source gains stop at 1).
    Audio_SoundGain(0, 0.25f, 0);
    const int32_t plain = Audio_PlaySound(0, 1.0f, true);
    const double full = Level();
    Audio_StopSound(plain);
    Audio_Tick();
    // The same source after a positional voice with a falloff that would amplify at the origin.
    const int32_t placed = Audio_PlaySoundAt(0, 0, 0, 300, 100, 1000, 0.5f, false, 1.0f);
    // The test proves something only if the same source is used again, so the index is asserted
    // for the positional voice and for the plain one after it.
    ASSERT_EQ(Audio_FindVoice(placed)->sourceIndex, 0);
    Audio_StopVoice(Audio_FindVoice(placed), true);
    const int32_t again = Audio_PlaySound(0, 1.0f, true);
    ASSERT_EQ(Audio_FindVoice(again)->sourceIndex, 0);
    // Left on the source, the old falloff would give 100 / (100 - 0.5 * 100) = 2 at the origin and
    // raise the quarter gain to 0.5, far outside the one percent allowed.
    EXPECT_NEAR(Level(), full, full * 0.01);
}

// The emitter stays at z 100 while the listener moves back to z -300, so the distance becomes 400
// and the level a quarter. No falloff is set on the emitter: its starting reference of 100 and
// factor of 1 are part of what is checked.
TEST_F(EmittersTest, TheListenerPositionCountsInTheDistance)
{
    const int32_t emitter = Audio_EmitterCreate();
    Audio_PlaySoundOn(emitter, 0, true, 1.0f);
    const double reference = LevelAt(emitter, 100);
    Audio_ListenerSetPosition(0, 0, 0, -300);
    EXPECT_NEAR(LevelAt(emitter, 100) / reference, Falloff(Inverse, 400, 100, 100000, 1), 0.02);
    Audio_ListenerSetPosition(1, 0, 0, 0);
    EXPECT_EQ(AudioState_Get().listener->z, -300.0f) << "only listener 0 exists";
}

// Freeing keeps the slot's gain and pitch, so code that creates an emitter must not count on
// neutral settings.
TEST_F(EmittersTest, AFreedEmitterComesBackWithItsSettings)
{
    const int32_t first = Audio_EmitterCreate();
    const int32_t second = Audio_EmitterCreate();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(AudioState_Get().emitters.size(), 8u);
    Audio_EmitterSetGain(first, 0.5f);
    // A negative gain is refused and leaves the 0.5 in place, while the zero pitch on the next
    // line is accepted.
    Audio_EmitterSetGain(first, -1.0f);
    Audio_EmitterSetPitch(first, 0.0f);
    Audio_EmitterFree(first);
    EXPECT_FALSE(Audio_EmitterExists(first));
    EXPECT_EQ(Audio_EmitterCreate(), first);
    EXPECT_EQ(Audio_EmitterGetGain(first), 0.5f);
    EXPECT_EQ(Audio_EmitterGetPitch(first), 0.0f);
    // Indices 0 and 1 are in use again, so these six fill the first eight slots and the next
    // create has to grow the table.
    for (int i = 2; i < 8; ++i) Audio_EmitterCreate();
    EXPECT_EQ(Audio_EmitterCreate(), 8) << "the table grows by eight";
    EXPECT_EQ(AudioState_Get().emitters.size(), 16u);
    // Indices outside the table read as gain 0 and pitch 1, on both sides of the range.
    EXPECT_EQ(Audio_EmitterGetGain(99), 0.0f);
    EXPECT_EQ(Audio_EmitterGetPitch(-1), 1.0f);
    EXPECT_FALSE(Audio_EmitterExists(99));
}

TEST_F(EmittersTest, FreeingAnEmitterStopsItsVoicesAndInactiveEmittersRefusePlays)
{
    const int32_t emitter = Audio_EmitterCreate();
    const int32_t voice = Audio_PlaySoundOn(emitter, 0, true, 1.0f);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    Audio_EmitterFree(emitter);
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_LT(Level(), 1e-6);
    ConsoleLines lines;
    EXPECT_EQ(Audio_PlaySoundOn(emitter, 0, true, 1.0f), -1);
    EXPECT_TRUE(lines.Contains("Audio_PlaySound Attempting to play sound on inactive emitter 0\n")) << lines.Text();
    // An index outside the table is refused with the same -1 as a freed emitter. With a live
    // emitter but a sound that is not loaded, the answer is 0 instead.
    EXPECT_EQ(Audio_PlaySoundOn(42, 0, true, 1.0f), -1);
    EXPECT_EQ(Audio_PlaySoundOn(Audio_EmitterCreate(), 5, true, 1.0f), 0);
}

// The voice is paused before the emitter moves, so the new position and velocity have to reach its
// source although it is not playing.
TEST_F(EmittersTest, AMovedEmitterMovesItsPausedVoice)
{
    const int32_t emitter = Audio_EmitterCreate();
    const int32_t voice = Audio_PlaySoundOn(emitter, 0, true, 1.0f);
    Audio_PauseSound(voice);
    Audio_EmitterSetPosition(emitter, 10, 20, 30);
    Audio_EmitterSetVelocity(emitter, 1, 2, 3);
    Audio_Tick();
    // The source is looked up while the voice still exists, since the voice is what holds the
    // index.
    const uint32_t source = AudioState_Get().sources[size_t(Audio_FindVoice(voice)->sourceIndex)];
    ALfloat position[3] = {}, velocity[3] = {};
    alGetSourcefv(source, AL_POSITION, position);
    alGetSourcefv(source, AL_VELOCITY, velocity);
    EXPECT_EQ(position[0], 10);
    EXPECT_EQ(position[2], 30);
    EXPECT_EQ(velocity[1], 2);
    // A voice that ended is dropped from its emitter by the tick.
    Audio_StopVoice(Audio_FindVoice(voice), true);
    Audio_Tick();
    EXPECT_EQ(AudioState_Get().emitters[size_t(emitter)]->voices[0], nullptr);
}

// No tick runs between the setters and the read, so 1.5 * 2 = 3 must be on the source at once. A
// negative pitch is refused and the 2 stays.
TEST_F(EmittersTest, EmitterPitchMultipliesTheSoundPitch)
{
    const int32_t emitter = Audio_EmitterCreate();
    const int32_t voice = Audio_PlaySoundOn(emitter, 0, true, 1.0f);
    Audio_SoundPitch(0, 1.5f);
    Audio_EmitterSetPitch(emitter, 2.0f);
    ALfloat pitch = 0;
    alGetSourcef(AudioState_Get().sources[size_t(Audio_FindVoice(voice)->sourceIndex)], AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 3.0f);
    Audio_EmitterSetPitch(emitter, -1.0f);
    EXPECT_EQ(Audio_EmitterGetPitch(emitter), 2.0f);
}

TEST_F(EmittersTest, AnUnknownFalloffModelIsRefused)
{
    // A known model is set first, so that a refused call can be seen to leave OpenAL's own setting
    // alone, for the value just past the last model and for one below the first.
    Audio_SetFalloffModel(LinearClamped);
    ConsoleLines lines;
    Audio_SetFalloffModel(7);
    EXPECT_TRUE(lines.Contains("Attempting to set audio falloff to unknown model\n"));
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
    Audio_SetFalloffModel(-1);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
}

TEST_F(EmittersTest, ListenerMasksAreKeptPerVoiceAndEmitter)
{
    const int32_t emitter = Audio_EmitterCreate();
    Audio_EmitterSetListenerMask(emitter, 6);
    // The voice takes the emitter's mask when it starts; after that its mask can be set on its
    // own.
    const int32_t voice = Audio_PlaySoundOn(emitter, 0, true, 1.0f);
    EXPECT_EQ(Audio_GetVoiceListenerMask(voice), 6);
    Audio_SetVoiceListenerMask(voice, 3);
    EXPECT_EQ(Audio_GetVoiceListenerMask(voice), 3);
    EXPECT_EQ(Audio_GetVoiceListenerMask(0), 1) << "only voice ids have masks";
    // This mask is what voices without an emitter and new emitters start with from here on.
    Audio_SetListenerMask(4);
    EXPECT_EQ(Audio_GetVoiceListenerMask(Audio_PlaySound(0, 1.0f, true)), 4);
    EXPECT_EQ(Audio_EmitterGetListenerMask(Audio_EmitterCreate()), 4);
}

}  // namespace
}  // namespace audio_test
