// The legacy sound table from SOND and AUDO, sounds added from files, the hardware layer's four
// sources per sound, fades counted in frames and the master volume, as the built-ins drive them.
#include <AL/al.h>

#include <filesystem>
#include <fstream>

#include "audio/console_lines.h"
#include "audio/forwarding_backend.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/legacy/legacy_test_kit.h"
#include "audio/legacy/sound_hardware.h"
#include "audio/audio_system.h"
#include "core/runner_options.h"

namespace legacy_test {
namespace {

// The gain starts at -1, a value outside 0 to 1, so a query that fails and writes nothing cannot
// look like a real gain.
float Gain(uint32_t source)
{
    float gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

// The offset counts sample frames from the start of the buffer, so at 44,100 Hz a value of 2205
// means 50 ms into the tone.
int32_t Offset(uint32_t source)
{
    ALint offset = -1;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

using SoundsTest = LegacyTest;

TEST_F(SoundsTest, TheTableKeepsSlotsNamesAndLookups)
{
    // Slots 0 and 2 share a name but differ in preloading, and slot 1 has an offset of 0 in the
    // list. That gives one table with a duplicate, a gap and a sound that is not loaded yet.
    Load({{"a", 0, ".wav", "a.wav", 1, true, Tone()},
          {"gap", 0, ".wav", "", 1, true, {}, false},
          {"a", 0, ".wav", "b.wav", 1, false, Tone()}});
    EXPECT_EQ(Sound_Count(), 3);
    EXPECT_TRUE(Sound_Exists(0));
    EXPECT_FALSE(Sound_Exists(1));
    EXPECT_FALSE(Sound_Exists(3));
    EXPECT_FALSE(Sound_Exists(-1));
    EXPECT_STREQ(Sound_GetName(1), "<undefined>");
    EXPECT_STREQ(Sound_GetName(-4), "<undefined>");
    EXPECT_STREQ(Sound_GetName(2), "a");
    EXPECT_EQ(Sound_Find("a"), 0) << "the lower of two of one name";
    EXPECT_EQ(Sound_Find("gap"), -1) << "an empty slot has no name";
    EXPECT_EQ(Sound_Get(0)->handle, 0) << "preloaded";
    EXPECT_EQ(Sound_Get(2)->handle, -1) << "loaded on first use";
    EXPECT_EQ(Sound_Get(2)->fileName, "b.wav");
    // Handles are places in the hardware list, not table slots: the preloaded sound holds 0, so
    // slot 2 gets 1, and the gap takes no place at all.
    EXPECT_EQ(Sound_Get(2)->GetHandle(), 1);
    EXPECT_EQ(SoundList_Count(), 2);

    // Deleting empties the slot without moving the later ones. The count stays 3, a second delete
    // fails, and the search for "a" now falls through to slot 2.
    EXPECT_TRUE(Sound_Delete(0));
    EXPECT_FALSE(Sound_Exists(0));
    EXPECT_FALSE(Sound_Delete(0));
    EXPECT_EQ(Sound_Count(), 3);
    EXPECT_EQ(Sound_Find("a"), 2);
}

TEST_F(SoundsTest, ADiscardedSoundForgetsItsHandleAndItsHardwareSoundPlaysOn)
{
    Load({{"a", 0, ".wav", "a.wav", 1, true, Tone()}});
    ASSERT_EQ(Sound_Get(0)->handle, 0);
    Call("sound_play", {R(0)});
    EXPECT_GT(Level(), 0.05);
    // Discard clears only the table's link to the hardware sound. List places are not given back,
    // so a discard followed by another use makes the list one longer, here from 1 to 2.
    Sound_Get(0)->Discard();
    EXPECT_EQ(Sound_Get(0)->handle, -1);
    EXPECT_EQ(SoundList_Count(), 1) << "the hardware sound stays in the list";
    EXPECT_GT(Level(), 0.05) << "and plays on";
    EXPECT_EQ(Sound_Get(0)->GetHandle(), 1) << "the next use loads a new hardware sound";
    EXPECT_EQ(SoundList_Count(), 2);
}

TEST_F(SoundsTest, DamagedChunksAreRefusedAndMissingDataStaysSilent)
{
    LegacyChunks chunks = BuildLegacyChunks({{"a", 0, ".wav", "a.wav", 1, true, Tone()}});
    const ByteSpan span = chunks.Span();
    struct Case {
        const char* what;
        size_t offset, size;
        bool sond;
    };
    // With one sound the SOND list needs 8 bytes, a count and an offset, so 6 bytes cut the offset
    // in half. The second case starts 8 bytes into the data but claims its full length, so it ends
    // 8 bytes past it. In the third, 4 bytes hold the AUDO count and no offset.
    const Case damaged[] = {
        {"SOND shorter than its count", chunks.sondOffset, 6, true},
        {"SOND past the data", chunks.sondOffset, chunks.bytes.size(), true},
        {"AUDO shorter than its list", chunks.audoOffset, 4, false},
    };
    for (const Case& c : damaged) {
        if (c.sond) EXPECT_FALSE(Sound_Init(span, c.offset, c.size)) << c.what;
        else EXPECT_FALSE(Wave_Init(span, c.offset, c.size)) << c.what;
    }
    // An entry whose text runs off the end, and an AUDO entry longer than the data.
    std::vector<uint8_t> cut = chunks.bytes;
    // The file name is the last text the builder appends, so the byte removed is its closing zero.
    // The SOND range itself is still whole: the refusal has to come from following the text's
    // offset.
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(Sound_Init(ByteSpan{cut.data(), cut.size()}, chunks.sondOffset, chunks.sondSize));
    // The table is read again from whole data first, so the refusal below comes from the AUDO
    // entry and not from a missing table.
    ASSERT_TRUE(Sound_Init(span, chunks.sondOffset, chunks.sondSize));
    std::vector<uint8_t> longWave = chunks.bytes;
    // With one sound the AUDO count and its single offset take 8 bytes, and the entry's length
    // word follows. It is little-endian, so 0x7F in its third byte claims at least 0x7F0000, or
    // 8,323,072 bytes, far more than the one-second tone supplies.
    const size_t entry = chunks.audoOffset + 8;
    longWave[entry + 2] = 0x7F;
    EXPECT_FALSE(Wave_Init(ByteSpan{longWave.data(), longWave.size()}, chunks.audoOffset, chunks.audoSize));

    // A wave index outside the AUDO list leaves the sound without data: nothing loads.
    chunks = BuildLegacyChunks({{"a", 0, ".wav", "a.wav", 1, false, Tone()}});
    ASSERT_TRUE(Sound_Init(chunks.Span(), chunks.sondOffset, chunks.sondSize));
    // The index is changed between the two reads, so Wave_Init meets index 5 with a list of one
    // entry. It still succeeds, and the lack of data shows only when GetHandle tries to load.
    Sound_Get(0)->waveIndex = 5;
    ASSERT_TRUE(Wave_Init(chunks.Span(), chunks.audoOffset, chunks.audoSize));
    EXPECT_EQ(Sound_Get(0)->GetHandle(), -1);
    EXPECT_EQ(SoundList_Count(), 0);
}

// Passes every call on, but the device refuses the samples of every buffer.
class RefusedSamples final : public audio_test::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    // Hands out the pending code once and resets it, as alGetError does. The wrapped backend is
    // asked on every call, but its own code is dropped when a pending one exists.
    int32_t TakeError() override
    {
        const int32_t pending = m_pending;
        m_pending = snd::kNoError;
        const int32_t own = ForwardingBackend::TakeError();
        return pending != snd::kNoError ? pending : own;
    }
    // Nothing is forwarded, so the real buffer stays without samples. The caller learns of the
    // refusal only through the next TakeError.
    void BufferData(uint32_t, int32_t, const void*, int32_t, int32_t) override { m_pending = kInvalidValue; }
    // This is OpenAL's AL_INVALID_VALUE; 0xA003 is 40963 in decimal, and the console line expected
    // below prints both forms.
    static constexpr int32_t kInvalidValue = 0xA003;

private:
    int32_t m_pending = snd::kNoError;
};

TEST_F(SoundsTest, ImagesThatGiveNoSoundAreReportedWithTheLoadersCodes)
{
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    // The RIFF length of 4 covers just the word WAVE. The image is recognised as a wave but has
    // neither a format nor a data chunk, which leads to a different code than the junk bytes.
    const std::vector<uint8_t> bareWave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"neither a wave nor an mp3 image", junk, "ALUT error on load 0000020f(527) : Unsupported file type\n"},
        {"a wave image without its chunks", bareWave,
         "ALUT error on load 00000211(529) : The sound data was corrupt or truncated\n"},
    };
    for (const Case& c : cases) {
        // The capture has to exist before Load, because preloading writes the line during that
        // call. A new one for each case keeps an earlier line from satisfying a later check.
        audio_test::ConsoleLines console;
        Load({{"bad", 0, ".wav", "bad.wav", 1, true, c.bytes}});
        EXPECT_TRUE(console.Contains(c.line)) << c.what << ": " << console.Text();
        EXPECT_EQ(SoundList_Sound(Sound_Get(0)->handle), nullptr) << c.what;
    }

    AudioBackend& device = Sound();
    RefusedSamples refusing(device);
    // The tone itself is valid, so loading gets as far as handing over the samples, and it is the
    // device's error that is reported instead of a loader code.
    Sound_UseBackend(&refusing);
    audio_test::ConsoleLines console;
    Load({{"refused", 0, ".wav", "refused.wav", 1, true, Tone()}});
    // The real device goes back before the test body ends: refusing is a local object, and
    // TearDown runs after it is gone.
    Sound_UseBackend(&device);
    EXPECT_TRUE(console.Contains("AL error on load 0000a003(40963)\n")) << console.Text();
    EXPECT_EQ(SoundList_Sound(Sound_Get(0)->handle), nullptr);
}

TEST_F(SoundsTest, KindsDecideBetweenSamplesAndMusic)
{
    const std::vector<uint8_t> mp3 = audio_test::ReadFixture("tone_1khz_half_s_mono.mp3");
    ASSERT_FALSE(mp3.empty());
    Load({{"music", 1, ".mp3", "song.mp3", 1, true, mp3},
          {"sample mp3", 0, ".mp3", "sample", 1, true, mp3},
          {"silent", 3, ".wav", "s.wav", 1, true, Tone()},
          {"kind 2", 2, ".wav", "k.wav", 1, true, Tone()},
          {"music wave", 1, ".wav", "m.wav", 1, true, Tone()}});
    struct Expect {
        int32_t listKind;
        bool hasSound;
    };
    // The table's kind decides, not the image format: kinds 1 and 3 are listed as 1 and have no
    // hardware sound, while 0 and 2 keep their number and have one. The first and last rows show
    // this, an MP3 and a wave that are both kind 1.
    const Expect expected[] = {{1, false}, {0, true}, {1, false}, {2, true}, {1, false}};
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t handle = Sound_Get(i)->handle;
        // Music takes a place in the list too, even without a hardware sound, so five preloaded
        // sounds get handles 0 to 4.
        ASSERT_EQ(handle, i) << "every sound loads in table order";
        EXPECT_EQ(SoundList_Kind(handle), expected[i].listKind) << Sound_GetName(i);
        EXPECT_EQ(SoundList_Sound(handle) != nullptr, expected[i].hasSound) << Sound_GetName(i);
    }
    // The MP3 image of a kind-0 sound plays as a sample.
    EXPECT_EQ(CallReal("sound_isplaying", {R(1)}), 0.0);
    Call("sound_play", {R(1)});
    EXPECT_EQ(CallReal("sound_isplaying", {R(1)}), 1.0);
    EXPECT_GT(Level(), 0.05);
}

TEST_F(SoundsTest, FourPlaysOverlapAndTheFifthRestartsTheFirstSource)
{
    Load({{"tone", 0, ".wav", "tone.wav", 1, true, Tone()}});
    EXPECT_LT(Level(), 0.001);
    HardwareSound* sound = SoundList_Sound(0);
    ASSERT_NE(sound, nullptr);
    for (int i = 0; i < 4; ++i) {
        Call("sound_play", {R(0)});
        Render(2205);
    }
    // Source i has played through 4 - i renders: 8820, 6615, 4410 and 2205 frames for sources 0 to
    // 3, with one frame allowed for rounding. The tone has 44,100 frames, so none has reached its
    // end.
    for (int i = 0; i < 4; ++i) EXPECT_GE(Offset(sound->sources[i]), (4 - i) * 2205 - 1) << "source " << i;
    Call("sound_play", {R(0)});
    // Source 0 stood at about 8820, so an offset below 2205 can only mean that it was started
    // again. Source 1 must keep its place.
    EXPECT_LT(Offset(sound->sources[0]), 2205) << "the fifth play took the oldest source";
    EXPECT_GE(Offset(sound->sources[1]), 3 * 2205 - 1);
    // One stop by sound index has to silence all four sources, which is why the output level is
    // checked as well as the answer of sound_isplaying.
    Call("sound_stop", {R(0)});
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 0.0);
    EXPECT_LT(Level(), 0.001);
}

TEST_F(SoundsTest, FadesCountFramesAndSamplesStayBetweenZeroAndOne)
{
    // The frame rate is set before the fade starts, because the fade's length in frames is worked
    // out from it.
    m_frameRate.fps = 30;
    Load({{"tone", 0, ".wav", "tone.wav", 1, true, Tone()}});
    Call("sound_loop", {R(0)});
    const uint32_t source = SoundList_Sound(0)->sources[0];
    Ticks(1);
    EXPECT_FLOAT_EQ(Gain(source), 1.0f);

    // Both divisions drop the remainder: 1000 / 30 gives 33, and 1000 / 33 gives 30. The gain
    // falls by 1/30 a tick, so it is 0.5 after 15 ticks, 1/30 after 29 and 0 after 30.
    Call("sound_fade", {R(0), R(0), R(1000)});   // 33 ms a frame: 30 frames
    Ticks(15);
    EXPECT_NEAR(Gain(source), 0.5f, 1e-5f);
    Ticks(14);
    EXPECT_NEAR(Gain(source), 1.0f / 30.0f, 1e-5f);
    Ticks(1);
    EXPECT_NEAR(Gain(source), 0.0f, 1e-5f);
    EXPECT_EQ(Sound_Get(0)->volume, 1.0) << "a fade keeps the stored volume";

    Call("sound_fade", {R(0), R(3), R(0)});
    Ticks(1);
    EXPECT_FLOAT_EQ(Gain(source), 1.0f) << "a time of 0 reaches the volume at the next tick, within 0..1";
    Call("sound_fade", {R(0), R(-2), R(0)});
    Ticks(1);
    EXPECT_FLOAT_EQ(Gain(source), 0.0f);
    // The limit applies to the hardware sound's own volume too, so the -2 is not kept there for
    // later plays.
    EXPECT_FLOAT_EQ(SoundList_Sound(0)->volume, 0.0f);
}

TEST_F(SoundsTest, PlaysApplyTheStoredVolumeAndTheMasterVolume)
{
    Load({{"tone", 0, ".wav", "tone.wav", 0.8f, true, Tone()}});
    Ticks(1);
    HardwareSound* sound = SoundList_Sound(0);
    EXPECT_FLOAT_EQ(sound->volume, 0.8f) << "loading applies the sound's volume";

    Call("sound_volume", {R(0), R(0.5)});
    EXPECT_EQ(Sound_Get(0)->volume, 0.5);
    // The fade starts from 0.5 and moves only the hardware volume; the stored 0.5 is what the next
    // play starts from.
    Call("sound_fade", {R(0), R(0), R(1000)});   // 16 ms a frame at 60 frames a second: 62 frames
    Ticks(62);
    EXPECT_NEAR(sound->volume, 0.0f, 1e-5f);
    Call("sound_play", {R(0)});
    Ticks(1);
    EXPECT_FLOAT_EQ(Gain(sound->sources[0]), 0.5f) << "the play goes back to the stored volume";

    Call("sound_global_volume", {R(0.25)});
    EXPECT_FLOAT_EQ(Gain(sound->sources[0]), 0.5f) << "a playing source keeps its gain";
    Call("sound_play", {R(0)});
    // This play takes the next source, and the master volume is multiplied in when a play starts:
    // 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(Gain(sound->sources[1]), 0.125f);
}

TEST_F(SoundsTest, TheRowsGuardsAndMissingSounds)
{
    // The sound is not preloaded, so a valid handle after sound_pan proves that the row itself
    // loaded it.
    Load({{"tone", 0, ".wav", "tone.wav", 1, false, Tone()}});
    Call("sound_play", {R(5)});
    EXPECT_EQ(Reported(), "Sound does not exist.");
    EXPECT_EQ(CallReal("sound_isplaying", {R(5)}), 0.0);
    EXPECT_EQ(Reported(), "") << "asking of a missing sound is no error";
    Call("sound_pan", {R(0), R(0.5)});
    EXPECT_GE(Sound_Get(0)->handle, 0) << "an accepted row loads the sound";
    Call("sound_effect_echo", {R(0), R(1), R(2), R(3), R(4), R(5)});
    EXPECT_EQ(Reported(), "");
    for (const char* row : {"sound_stop", "sound_volume", "sound_fade", "sound_effect_reverb", "sound_3d_set_sound_cone"}) {
        // The same seven arguments go to each row, although sound_stop needs only the index. The
        // missing index 9 is what each one must report.
        Call(row, {R(9), R(0), R(0), R(0), R(0), R(0), R(0)});
        EXPECT_EQ(Reported(), "Sound does not exist.") << row;
    }

    // With the audio system in use the rows do nothing, but three 3D rows still look the sound up.
    Audio_SetSystemFlag(true);
    // Index 5 does not exist, so the lack of an error shows that the row returns before it looks
    // the sound up.
    Call("sound_play", {R(5)});
    EXPECT_EQ(Reported(), "");
    EXPECT_TRUE(Call("sound_isplaying", {R(0)}).Is(ValueKind::Undefined));
    Call("sound_3d_set_sound_position", {R(5), R(1), R(2), R(3)});
    EXPECT_EQ(Reported(), "");
    // Velocity is one of the three rows that still look the sound up, while position just above
    // stays silent for the same missing index.
    Call("sound_3d_set_sound_velocity", {R(5), R(1), R(2), R(3)});
    EXPECT_EQ(Reported(), "Sound does not exist.");
    Audio_SetSystemFlag(false);

    g_RunnerOptions.noAudio = true;
    Call("sound_play", {R(0)});
    // With audio off, even a 3D row given a missing index reports nothing.
    Call("sound_3d_set_sound_distance", {R(5), R(1), R(2)});
    EXPECT_EQ(Reported(), "");
    EXPECT_TRUE(Call("sound_isplaying", {R(0)}).Is(ValueKind::Undefined)) << "no result while audio is off";
    // The option is global, and LegacyTest itself puts back only headless, so the test resets it
    // here.
    g_RunnerOptions.noAudio = false;
    // A real 0 instead of Undefined shows that the row answers again, and that the play sent while
    // audio was off was dropped, not held back.
    EXPECT_EQ(CallReal("sound_isplaying", {R(0)}), 0.0);
    EXPECT_LT(Level(), 0.001);
}

TEST_F(SoundsTest, SoundsAddedFromFilesKeepTheirSlotWhenTheFileIsMissing)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "legacy_add";
    fs::create_directories(folder);
    const std::vector<uint8_t> tone = Tone();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Sound_Add reads it.
    std::ofstream(folder / "beep.wav", std::ios::binary).write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size()));
    const std::string file = (folder / "beep.wav").string();

    Load({{"first", 0, ".wav", "a.wav", 1, false, Tone()}});
    // A failed add returns -1 but still uses up slot 1, so the next add gets 2. The slot counts as
    // existing, with kind -1 in place of the 0 passed in.
    EXPECT_EQ(Sound_Add((folder / "missing.wav").string().c_str(), 0, true), -1);
    EXPECT_EQ(Sound_Count(), 2) << "the slot stays";
    EXPECT_TRUE(Sound_Exists(1));
    EXPECT_EQ(Sound_Get(1)->kind, -1) << "holding a cleared sound";
    EXPECT_EQ(Sound_Add(file.c_str(), 0, true), 2);
    EXPECT_EQ(Sound_Get(2)->extension, ".wav");
    EXPECT_EQ(Sound_Get(2)->fileName, "beep.wav");
    EXPECT_GE(Sound_Get(2)->handle, 0) << "preloaded";
    EXPECT_EQ(Sound_Find(file.c_str()), 2) << "named by the text given";
    Call("sound_play", {R(2)});
    EXPECT_GT(Level(), 0.05);

    EXPECT_TRUE(Sound_Replace(0, file.c_str(), 0, false));
    EXPECT_STREQ(Sound_GetName(0), "first") << "a replaced sound keeps its name";
    EXPECT_EQ(Sound_Get(0)->handle, -1);
    EXPECT_FALSE(Sound_Replace(0, (folder / "missing.wav").string().c_str(), 0, false));
    // The table has slots 0 to 2, so index 3 is just past the end: replacing never adds a slot.
    EXPECT_FALSE(Sound_Replace(3, file.c_str(), 0, false));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace legacy_test
