// Sound assets: the SOND, AUDO and AGRP chunks, Ogg and WAV data made ready to play, lengths, names
// and groups.
#include <AL/al.h>

#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"
#include "audio/forwarding_backend.h"
#include "audio/ogg_memory.h"
#include "audio/wav_reader.h"

namespace audio_test {
namespace {

TEST(OggDecoding, OneSecondOfStereoDecodesToItsSampleBytes)
{
    const std::vector<uint8_t> ogg = ReadFixture("tone_440hz_1s_stereo.ogg");
    ASSERT_FALSE(ogg.empty());
    OggInfo info;
    int error = 0;
    ASSERT_TRUE(Ogg_ReadInfo(ogg.data(), ogg.size(), info, error));
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    // The total counts moments, not single values: 44100 of them, times two channels and two
    // bytes, are the 176400 bytes expected from the decoder.
    EXPECT_EQ(info.totalSamples, 44100);
    PcmData pcm;
    ASSERT_TRUE(Ogg_DecodeWhole(ogg.data(), ogg.size(), "tone", pcm));
    EXPECT_EQ(pcm.bytes.size(), 176400u);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, 44100);
}

TEST_F(AudioTest, OggSoundsReportTheirLength)
{
    const std::vector<uint8_t> stereo = ReadFixture("tone_440hz_1s_stereo.ogg");
    const std::vector<uint8_t> mono = ReadFixture("tone_1khz_half_s_mono.ogg");
    LoadSounds({{.name = "decoded", .kind = kKindDecodeOnLoad, .bytes = stereo},
                {.name = "compressed", .kind = kKindCompressed, .bytes = stereo},
                {.name = "mono", .kind = kKindDecodeOnLoad, .bytes = mono}});
    const AudioSound& decoded = *Audio_GetSound(0);
    ASSERT_GT(decoded.alBuffer, 0u);
    ALint size = 0;
    // The size comes from OpenAL itself, which shows that the decoded samples are already in the
    // buffer after loading.
    alGetBufferi(decoded.alBuffer, AL_SIZE, &size);
    EXPECT_EQ(size, 176400);
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 1.0f);
    // A compressed sound keeps its Ogg data and learns its length from the decoder.
    EXPECT_EQ(Audio_GetSound(1)->alBuffer, 0u);
    // Read before the length is asked for: after loading, the field still holds -1, yet
    // Audio_SoundLength answers with one second.
    EXPECT_EQ(Audio_GetSound(1)->length, -1.0f);
    EXPECT_FLOAT_EQ(Audio_SoundLength(1), 1.0f);
    EXPECT_EQ(Audio_GetSound(1)->sampleRate, 44100);
    EXPECT_EQ(Audio_GetSound(1)->channels, 2);
    EXPECT_FLOAT_EQ(Audio_SoundLength(2), 0.5f);
}

TEST_F(AudioTest, WaveSoundsOfEachSampleFormatPlay)
{
    struct Case {
        int channels, rate, bits;
        double seconds;
    };
    // Mono and stereo are each paired with 8 and 16 bits, at four different rates.
    const Case cases[] = {{1, 22050, 16, 0.5}, {2, 44100, 16, 0.25}, {1, 11025, 8, 1.0}, {2, 8000, 8, 0.75}};
    std::vector<SoundSpec> sounds;
    for (const Case& c : cases) sounds.push_back({.name = "w", .bytes = MakeWav(c.channels, c.rate, c.bits, c.seconds, 440.0, 0.5)});
    LoadSounds(sounds);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(Audio_SoundLength(int32_t(i)), cases[i].seconds, 1e-4) << i;
        EXPECT_EQ(Audio_GetType(int32_t(i)), 0);
        const int32_t voice = Audio_PlaySound(int32_t(i), 1.0f, true);
        EXPECT_GT(Level(), 0.1) << i;
        // Stopped before the next round, so that the level measured there comes from the next
        // sound alone.
        Audio_StopVoice(Audio_FindVoice(voice), true);
    }
}

// Counts the samples handed to the device's buffers.
class HandedSamples final : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    // Samples can reach the device by this call or by BufferDataInPlace. Both are counted and then
    // passed on, so the sounds still play and neither way goes unseen.
    void BufferData(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override
    {
        Count(size);
        ForwardingBackend::BufferData(buffer, format, data, size, frequency);
    }
    void BufferDataInPlace(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency) override
    {
        Count(size);
        ForwardingBackend::BufferDataInPlace(buffer, format, data, size, frequency);
    }
    // Counts the calls that hand over samples, not distinct buffers, so a second upload to the
    // same buffer would show.
    int32_t buffers = 0;
    int64_t bytes = 0;

private:
    void Count(int32_t size)
    {
        ++buffers;
        bytes += size;
    }
};

// The back end in use for a scope; the one before is put back at its end.
class BackendInUse {
public:
    // m_before is bound to the back end in use before the constructor's body replaces it. It is a
    // reference, so that back end must outlive this object.
    explicit BackendInUse(AudioBackend& backend) : m_before(Sound()) { Sound_UseBackend(&backend); }
    ~BackendInUse() { Sound_UseBackend(&m_before); }
    // A copy would put the back end back a second time, at the end of its own life.
    BackendInUse(const BackendInUse&) = delete;
    BackendInUse& operator=(const BackendInUse&) = delete;

private:
    AudioBackend& m_before;
};

// The device keeps a copy of every buffer's samples: a wave sound's go to it once, as it first plays,
// and a sound never played has none there. Its length is known all the same.
TEST_F(AudioTest, AWaveSoundsSamplesGoToTheDeviceOnceAsItFirstPlays)
{
    struct Case {
        int channels, rate, bits;
        double seconds;
    };
    const Case cases[] = {{1, 22050, 16, 0.5}, {2, 44100, 16, 0.25}, {1, 11025, 8, 1.0}, {2, 8000, 8, 0.75}};
    // Declared before inUse and so destroyed after it: the old back end is in use again by the
    // time the counter goes. Both must stand before LoadSounds, or uploads made while loading
    // would be missed.
    HandedSamples handed(Sound());
    const BackendInUse inUse(handed);
    std::vector<SoundSpec> sounds;
    for (const Case& c : cases) sounds.push_back({.name = "w", .bytes = MakeWav(c.channels, c.rate, c.bits, c.seconds, 440.0, 0.5)});
    LoadSounds(sounds);
    EXPECT_EQ(handed.buffers, 0) << "no samples go as the sounds are made ready";
    int32_t played = 0;
    int64_t playedBytes = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int32_t id = int32_t(i);
        // The buffer's name exists from loading on, although no samples have been handed over for
        // it.
        EXPECT_GT(Audio_GetSound(id)->alBuffer, 0u) << i;
        EXPECT_NEAR(Audio_SoundLength(id), c.seconds, 1e-4) << i;
        EXPECT_EQ(handed.buffers, played) << i << ": the length is known without the samples";
        if (i == 1) continue;   // never played
        // The first case has 0.5 * 22050 = 11025 moments of one 16-bit channel, 22050 bytes. The
        // last has 6000 moments of two 8-bit channels, 12000 bytes.
        const int64_t sampleBytes = int64_t(c.seconds * c.rate) * c.channels * c.bits / 8;
        // Two plays, each stopped at once, while the counts below rise by a single upload.
        for (int play = 0; play < 2; ++play) {
            Audio_StopVoice(Audio_FindVoice(Audio_PlaySound(id, 1.0f, true)), true);
        }
        ++played;
        playedBytes += sampleBytes;
        EXPECT_EQ(handed.buffers, played) << i << ": once, at the first play";
        EXPECT_EQ(handed.bytes, playedBytes) << i;
        EXPECT_NEAR(Audio_SoundLength(id), c.seconds, 1e-4) << i;
        const int32_t voice = Audio_PlaySound(id, 1.0f, true);
        EXPECT_GT(Level(), 0.1) << i;
        Audio_StopVoice(Audio_FindVoice(voice), true);
    }
    // Four sounds were loaded and the one at index 1 was skipped, so three uploads are the total
    // even after three plays of each of the others.
    EXPECT_EQ(handed.buffers, 3);
}

TEST_F(AudioTest, TheSondKindDecidesHowASoundIsKept)
{
    struct Case {
        int32_t kind;
        bool streamed, compressed, decodeOnLoad;
        int32_t type;
    };
    // The type is 1 exactly where the sound is streamed. Kind 102 shows that compressed alone is
    // not enough: it is compressed, not streamed, and has type 0.
    const Case cases[] = {
        {0, false, false, false, 0},  {1, true, true, false, 1},     {99, true, true, false, 1},
        {100, true, true, false, 1},  {101, false, false, false, 0}, {102, false, true, false, 0},
        {103, false, false, true, 0}, {104, false, false, false, 0},
    };
    std::vector<SoundSpec> sounds;
    // Three bytes are no playable sound. Loading has to take them all the same, since just the
    // flags and the type are looked at.
    for (const Case& c : cases) sounds.push_back({.name = "k", .kind = c.kind, .bytes = {1, 2, 3}});
    LoadSounds(sounds);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const AudioSound& sound = *Audio_GetSound(int32_t(i));
        EXPECT_EQ(sound.streamed, cases[i].streamed) << cases[i].kind;
        EXPECT_EQ(sound.compressed, cases[i].compressed) << cases[i].kind;
        EXPECT_EQ(sound.decodeOnLoad, cases[i].decodeOnLoad) << cases[i].kind;
        EXPECT_EQ(Audio_GetType(int32_t(i)), cases[i].type) << cases[i].kind;
    }
}

TEST_F(AudioTest, TheSondEntryFieldsReachTheSound)
{
    // Two entries share a name and differ in volume and file name, so the checks on sound 0 would
    // notice fields taken from the other entry.
    LoadSounds({{.name = "snd_jump", .bytes = MakeWav(1, 22050, 16, 0.1, 440.0, 0.5), .volume = 0.25f, .fileName = "jump.wav"},
                {.name = "snd_jump", .bytes = MakeWav(1, 22050, 16, 0.1, 440.0, 0.5), .volume = 0.75f}});
    const AudioSound& sound = *Audio_GetSound(0);
    EXPECT_EQ(sound.fileName, "jump.wav");
    EXPECT_EQ(sound.gain, 0.25f);
    EXPECT_EQ(sound.pitch, 1.0f);
    EXPECT_EQ(sound.audoIndex, 0);
    EXPECT_EQ(sound.length, -1.0f);
    // The size is that of the whole WAV data, header included, not of its samples alone.
    EXPECT_EQ(sound.dataSize, uint32_t(MakeWav(1, 22050, 16, 0.1, 440.0, 0.5).size()));
    // Names need not be unique: the last one wins.
    EXPECT_EQ(Audio_Find("snd_jump"), 1);
    EXPECT_EQ(Audio_Find("snd_JUMP"), -1);
    EXPECT_EQ(Audio_GetName(0), "snd_jump");
    // Index 2 is the first past the end. It and a far larger number both give the placeholder text
    // instead of failing.
    EXPECT_EQ(Audio_GetName(2), "<undefined>");
    EXPECT_EQ(Audio_GetName(100000), "<undefined>");
    const int32_t voice = Audio_PlaySound(1, 1.0f, true);
    // A voice id is accepted as well as a sound index, and gives the name of the sound being
    // played.
    EXPECT_EQ(Audio_GetName(voice), "snd_jump");
    EXPECT_EQ(Audio_GetSoundCount(), 2);
}

TEST_F(AudioTest, GroupsOtherThanTheFirstAreNotLoadedAtStart)
{
    const std::vector<uint8_t> wav = MakeWav(1, 22050, 16, 0.2, 440.0, 0.5);
    LoadSounds({{.name = "sfx", .bytes = wav}, {.name = "music", .bytes = wav, .group = 1}},
               {"audiogroup_default", "audiogroup_music"});
    const AudioState& state = AudioState_Get();
    ASSERT_EQ(state.groups.size(), 2u);
    EXPECT_EQ(state.groups[0].name, "audiogroup_default");
    EXPECT_EQ(state.groups[1].name, "audiogroup_music");
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_FALSE(AudioGroup_IsLoaded(1));
    // There is no group 2. Asking about it answers false, the same as for a group that is not
    // loaded.
    EXPECT_FALSE(AudioGroup_IsLoaded(2));
    // The group's bytes are in its own file: the container's AUDO list does not reach its sounds.
    EXPECT_EQ(Audio_GetSound(1)->data, nullptr);
    EXPECT_GT(Audio_GetSound(0)->alBuffer, 0u);

    ConsoleLines lines;
    EXPECT_EQ(Audio_PlaySound(1, 1.0f, false), -1);
    EXPECT_TRUE(lines.Contains("music: Audio Group 1 is not loaded\n")) << lines.Text();
    // The positioned call reports the refusal with 0, where Audio_PlaySound gives -1, so a caller
    // cannot use one test for both.
    EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 100, 1000, 1, false, 1.0f), 0);
    EXPECT_GE(Audio_PlaySound(0, 1.0f, false), kFirstVoiceId);
}

TEST_F(AudioTest, WithoutGroupsEverySoundIsInTheFirstGroup)
{
    // The sound names group 3 but no group list is passed. It ends up in group 0 and can be
    // played.
    LoadSounds({{.name = "a", .bytes = MakeWav(1, 22050, 16, 0.2, 440.0, 0.5), .group = 3}});
    EXPECT_EQ(Audio_GetSound(0)->group, 0);
    EXPECT_GE(Audio_PlaySound(0, 1.0f, false), kFirstVoiceId);
}

}  // namespace
}  // namespace audio_test
