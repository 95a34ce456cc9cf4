// Compressed and streamed Ogg sounds fed to their sources by the decode threads.
#include <AL/al.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <string>
#include <thread>

#include "audio/audio_fakes.h"
#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"
#include "source_dir.h"

namespace audio_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = LoopbackAudioDevice::kSampleRate;

std::string FixturePath(const char* name) { return test_support::SourceDir() + "/tests/audio/data/" + name; }

std::vector<float> Frames(const std::vector<float>& samples, size_t from, size_t to)
{
    return {samples.begin() + std::ptrdiff_t(2 * from), samples.begin() + std::ptrdiff_t(2 * to)};
}

class StreamsTest : public AudioTest {
protected:
    // Waits until the source of every stream voice has both its buffers queued, none played, and is
    // started and not stopped:
    // at most two seconds for a stream to start or for played buffers to be refilled, a tenth of a
    // second for a stream near its end (one buffer left).
    static void WaitForRefills()
    {
        const auto start = Clock::now();
        for (;;) {
            bool waitLong = false, waitShort = false;
            const AudioState& state = AudioState_Get();
            for (const auto& voice : state.voices) {
                if (!voice->active || !voice->decodedByStream) continue;
                ALint processed = 0, queued = 0, sourceState = 0;
                alGetSourcei(state.sources[size_t(voice->sourceIndex)], AL_BUFFERS_PROCESSED, &processed);
                alGetSourcei(state.sources[size_t(voice->sourceIndex)], AL_BUFFERS_QUEUED, &queued);
                alGetSourcei(state.sources[size_t(voice->sourceIndex)], AL_SOURCE_STATE, &sourceState);
                // A source that ran dry is started again by its thread right after the refill, and a
                // new one is started just after its buffers are queued.
                waitLong = waitLong || processed != 0 || queued == 0 || sourceState == AL_STOPPED ||
                           sourceState == AL_INITIAL;
                waitShort = waitShort || queued == 1;
            }
            const auto waited = Clock::now() - start;
            if (waitLong ? waited > std::chrono::seconds(2) : (!waitShort || waited > std::chrono::milliseconds(100)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Renders in chunks shorter than one buffer, letting the threads refill between chunks as a
    // sound card's steady pace would.
    std::vector<float> RenderFed(size_t frames)
    {
        std::vector<float> out;
        out.reserve(frames * 2);
        while (frames > 0) {
            WaitForRefills();
            const size_t chunk = std::min<size_t>(frames, 1024);
            const std::vector<float> part = Render(chunk);
            out.insert(out.end(), part.begin(), part.end());
            frames -= chunk;
        }
        return out;
    }
    // Ticks every few milliseconds until the voice is no longer playing; false after ten seconds.
    static bool TickUntilFinished(int32_t id)
    {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(10)) {
            Audio_Tick();
            if (!Audio_IsPlaying(id)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        const auto start = Clock::now();
        while (!condition()) {
            if (Clock::now() - start > std::chrono::seconds(10)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(StreamsTest, ALoopingStreamRendersWithoutAGapAcrossItsLoopPoint)
{
    struct Case {
        const char* fixture;
        double frequency, seconds, renderSeconds;
    };
    const Case cases[] = {
        {"tone_1khz_half_s_mono.ogg", 1000.0, 0.5, 1.25},
        {"tone_440hz_1s_stereo.ogg", 440.0, 1.0, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        LoadSounds({Compressed("loop", c.fixture)});
        const int32_t id = Audio_PlaySound(0, 1.0f, true);
        ASSERT_GE(id, kFirstVoiceId);
        const std::vector<float> out = RenderFed(size_t(c.renderSeconds * kRate));
        Audio_Tick();
        EXPECT_TRUE(Audio_IsPlaying(id));
        EXPECT_LT(LongestQuietRun(out), 8u) << "the loop point left a silent gap";
        const double expected = 2.0 * c.frequency * c.renderSeconds;
        EXPECT_NEAR(ZeroCrossings(out), expected, expected * 0.01) << "every period of every pass is there";
        Audio_StopAll(true);
        ASSERT_TRUE(TickUntilFinished(id));
    }
}

TEST_F(StreamsTest, AStreamThatEndsIsFinishedByATickOnceItsChannelCloses)
{
    LoadSounds({Compressed("once", "tone_1khz_half_s_mono.ogg")});
    const int32_t id = Audio_PlaySound(0, 1.0f, false);
    ASSERT_GE(id, kFirstVoiceId);
    const std::vector<float> head = RenderFed(size_t(0.4 * kRate));
    Audio_Tick();
    EXPECT_TRUE(Audio_IsPlaying(id)) << "still sounding";
    EXPECT_GT(Rms(Frames(head, size_t(0.3 * kRate), size_t(0.4 * kRate))), 0.1);
    const std::vector<float> tail = RenderFed(size_t(0.25 * kRate));
    EXPECT_GT(Rms(Frames(tail, 0, size_t(0.09 * kRate))), 0.1);
    EXPECT_LT(Rms(Frames(tail, size_t(0.11 * kRate), size_t(0.25 * kRate))), 1e-4) << "no second pass";
    EXPECT_TRUE(TickUntilFinished(id));
    EXPECT_EQ(Audio_GetTrackPos(id), 0.0f);
}

TEST_F(StreamsTest, AStoppedStreamFallsSilentAndItsVoiceFinishes)
{
    // Stopped before its thread took up the play, and stopped while sounding.
    for (const size_t framesBeforeStop : {size_t(0), size_t(0.1 * kRate)}) {
        SCOPED_TRACE(framesBeforeStop);
        LoadSounds({Compressed("loop", "tone_1khz_half_s_mono.ogg")});
        const int32_t id = Audio_PlaySound(0, 1.0f, true);
        ASSERT_GE(id, kFirstVoiceId);
        if (framesBeforeStop > 0) {
            EXPECT_GT(Rms(RenderFed(framesBeforeStop)), 0.1);
        }
        Audio_StopVoice(Audio_FindVoice(id), true);
        EXPECT_TRUE(TickUntilFinished(id));
        EXPECT_EQ(Rms(RenderFed(4410)), 0.0);
    }
}

TEST_F(StreamsTest, TrackPositionFollowsPlayingAndSeeking)
{
    LoadSounds({Compressed("noise", "noise_1500ms_mono.ogg")});
    const int32_t id = Audio_PlaySound(0, 1.0f, false);
    ASSERT_GE(id, kFirstVoiceId);
    RenderFed(size_t(0.3 * kRate));
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.3, 0.005);
    Audio_SetTrackPos(id, 1.0f);
    // Until the thread takes up the seek, the old stream's position counts from the new start.
    ASSERT_TRUE(WaitFor([&] { return std::fabs(Audio_GetTrackPos(id) - 1.0f) < 0.001f; }));
    RenderFed(size_t(0.2 * kRate));
    EXPECT_NEAR(Audio_GetTrackPos(id), 1.2, 0.005);
    // The rest of the stream after the seek: 0.3 s, then silence and the voice finishes.
    const std::vector<float> rest = RenderFed(size_t(0.4 * kRate));
    EXPECT_GT(Rms(Frames(rest, 0, size_t(0.25 * kRate))), 0.01);
    EXPECT_LT(Rms(Frames(rest, size_t(0.32 * kRate), size_t(0.4 * kRate))), 1e-4);
    EXPECT_TRUE(TickUntilFinished(id));
}

// A seek that comes once the decoder has found the stream's end, while its last buffer still
// sounds, plays the stream on from the new place to its end, not only the two buffers the seek
// fills (0.19 s of this stream).
TEST_F(StreamsTest, ASeekAfterTheDecoderFoundTheEndPlaysOnToTheEnd)
{
    LoadSounds({Compressed("once", "tone_440hz_1s_stereo.ogg")});
    const int32_t id = Audio_PlaySound(0, 1.0f, false);
    ASSERT_GE(id, kFirstVoiceId);
    // Ten buffers of 0.093 s played: the refill of the tenth found the end; the last part sounds.
    RenderFed(size_t(0.96 * kRate));
    Audio_Tick();
    ASSERT_TRUE(Audio_IsPlaying(id));
    Audio_SetTrackPos(id, 0.1f);
    ASSERT_TRUE(WaitFor([&] { return std::fabs(Audio_GetTrackPos(id) - 0.1f) < 0.001f; }));
    const std::vector<float> rest = RenderFed(size_t(0.85 * kRate));
    EXPECT_GT(Rms(Frames(rest, size_t(0.4 * kRate), size_t(0.85 * kRate))), 0.1) << "the stream stopped after the seek's buffers";
    // The whole stream is decoded by now: its end renders without waiting for refills.
    const std::vector<float> tail = Render(size_t(0.1 * kRate));
    EXPECT_LT(Rms(Frames(tail, size_t(0.06 * kRate), size_t(0.1 * kRate))), 1e-4) << "no second pass";
    EXPECT_TRUE(TickUntilFinished(id));
}

TEST_F(StreamsTest, APausedStreamIsSilentUntilResumed)
{
    // Paused before its thread took up the play, and paused while sounding.
    for (const size_t framesBeforePause : {size_t(0), size_t(2048)}) {
        SCOPED_TRACE(framesBeforePause);
        LoadSounds({Compressed("loop", "tone_1khz_half_s_mono.ogg")});
        const int32_t id = Audio_PlaySound(0, 1.0f, true);
        ASSERT_GE(id, kFirstVoiceId);
        if (framesBeforePause > 0) RenderFed(framesBeforePause);
        Audio_PauseSound(id);
        ASSERT_TRUE(WaitFor([&] { return Audio_IsPaused(id); }));
        const float pausedAt = Audio_GetTrackPos(id);
        EXPECT_EQ(Rms(RenderFed(4410)), 0.0);
        EXPECT_EQ(Audio_GetTrackPos(id), pausedAt);
        Audio_Tick();
        EXPECT_TRUE(Audio_IsPlaying(id)) << "a pause does not end the voice";
        Audio_ResumeSound(id);
        EXPECT_GT(Rms(RenderFed(4410)), 0.1);
        EXPECT_NEAR(Audio_GetTrackPos(id), pausedAt + 0.1f, 0.005);
        Audio_StopAll(true);
        ASSERT_TRUE(TickUntilFinished(id));
    }
}

TEST_F(StreamsTest, EveryDecodeThreadFeedsItsSourcesAtOnce)
{
    LoadSounds({Compressed("loop", "tone_440hz_1s_stereo.ogg")});
    std::vector<int32_t> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(Audio_PlaySound(0, 1.0f, true));
    RenderFed(size_t(0.5 * kRate));
    Audio_Tick();
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Audio_FindVoice(ids[i])->sourceIndex, int32_t(i));
        EXPECT_TRUE(Audio_IsPlaying(ids[i]));
        EXPECT_NEAR(Audio_GetTrackPos(ids[i]), 0.5, 0.005) << "fed without running dry";
    }
    Audio_StopAll(true);
    for (const int32_t id : ids) EXPECT_TRUE(TickUntilFinished(id));
}

// A streamed sound's file is looked for among the game's own files; a missing one is named by the
// path it would have there, and its voice never starts.
TEST_F(StreamsTest, AStreamedSoundPlaysFromTheGamesFileAndAMissingFileStartsNoVoice)
{
    FakeAudioFiles files;
    files.gameFolder = FixturePath("");
    LoadSounds({{.name = "present", .kind = kKindStreamed, .bytes = {}, .fileName = "tone_1khz_half_s_mono.ogg"},
                {.name = "missing", .kind = kKindStreamed, .bytes = {}, .fileName = "no_such_sound.ogg"}});
    ConsoleLines lines;
    const int32_t good = Audio_PlaySound(0, 1.0f, false);
    EXPECT_GT(Rms(Frames(RenderFed(size_t(0.3 * kRate)), size_t(0.1 * kRate), size_t(0.3 * kRate))), 0.1);
    const int32_t bad = Audio_PlaySound(1, 1.0f, false);
    ASSERT_GE(bad, kFirstVoiceId);
    EXPECT_FALSE(Audio_IsPlaying(bad));
    EXPECT_TRUE(lines.Contains("can't find file for no_such_sound.ogg at " + FixturePath("no_such_sound.ogg") + "\n"))
        << lines.Text();
    EXPECT_TRUE(Audio_IsPlaying(good));
}

TEST_F(StreamsTest, DamagedCompressedDataEndsItsVoiceWithTheDecodersMessage)
{
    LoadSounds({{.name = "damaged", .kind = kKindCompressed, .bytes = std::vector<uint8_t>(64, 7)}});
    ConsoleLines lines;
    const int32_t id = Audio_PlaySound(0, 1.0f, true);
    ASSERT_GE(id, kFirstVoiceId);
    EXPECT_TRUE(TickUntilFinished(id));
    EXPECT_TRUE(lines.Contains("(0): ov_open_callbacks error -")) << lines.Text();
    EXPECT_EQ(Rms(Render(4410)), 0.0);
}

// The decoder's open errors are logged as the decoder's own lines: the code and nothing after it.
TEST_F(StreamsTest, TheDecodersOpenErrorLineCarriesOnlyItsCode)
{
    FakeAudioFiles files;
    files.gameFolder = FixturePath("");
    const struct {
        const char* name;
        SoundSpec spec;
        const char* line;
    } cases[] = {
        {"in memory", {.name = "damaged", .kind = kKindCompressed, .bytes = std::vector<uint8_t>(64, 7)},
         "\\(0\\): ov_open_callbacks error -[0-9]+\n"},
        {"from a file",
         {.name = "notogg", .kind = kKindStreamed, .bytes = {}, .fileName = "tone_1khz_half_s_mono.mp3"},
         "\\(0\\): ov_open error -[0-9]+\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSounds({c.spec});
        ConsoleLines lines;
        const int32_t id = Audio_PlaySound(0, 1.0f, false);
        ASSERT_GE(id, kFirstVoiceId);
        EXPECT_TRUE(TickUntilFinished(id));
        EXPECT_TRUE(std::regex_search(lines.Text(), std::regex(c.line))) << lines.Text();
    }
}

// Data whose headers open but that holds no audio, or only bytes that are no audio, ends its voice
// quietly: the decode thread has nothing to log for it.
TEST_F(StreamsTest, CompressedDataThatDecodesToNothingEndsItsVoiceQuietly)
{
    std::vector<uint8_t> headers = ReadFixture("tone_1khz_half_s_mono.ogg");
    constexpr size_t kFirstAudioPage = 3381;   // the identification and setup headers come before it
    ASSERT_GT(headers.size(), kFirstAudioPage);
    ASSERT_EQ(std::string(headers.begin() + kFirstAudioPage, headers.begin() + kFirstAudioPage + 4), "OggS");
    headers.resize(kFirstAudioPage);
    std::vector<uint8_t> noise = headers;
    noise.insert(noise.end(), 2000, 7);
    LoadSounds({{.name = "headers", .kind = kKindCompressed, .bytes = headers, .fileName = "headers.ogg"},
                {.name = "noise", .kind = kKindCompressed, .bytes = noise, .fileName = "noise.ogg"}});
    for (int32_t sound : {0, 1}) {
        SCOPED_TRACE(sound);
        ConsoleLines lines;
        const int32_t id = Audio_PlaySound(sound, 1.0f, false);
        ASSERT_GE(id, kFirstVoiceId);
        EXPECT_TRUE(TickUntilFinished(id));
        EXPECT_FALSE(std::regex_search(lines.Text(), std::regex("\\([0-9]+\\): "))) << lines.Text();
    }
}

// The Ogg page's checksum (CRC-32 of polynomial 0x04C11DB7, most significant bit first, over the
// page with its checksum field zero), put in its field.
void ResealPage(std::vector<uint8_t>& bytes, size_t pageStart, size_t pageSize)
{
    constexpr size_t kChecksumAt = 22;
    for (size_t i = 0; i < 4; ++i) bytes[pageStart + kChecksumAt + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < pageSize; ++i) {
        crc ^= uint32_t(bytes[pageStart + i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (size_t i = 0; i < 4; ++i) bytes[pageStart + kChecksumAt + i] = uint8_t(crc >> (8 * i));
}

// A stream whose headers give a channel count or a rate no sound buffer takes is not played: its
// voice ends with a line naming the sound and what it claims, and no sound-library error is left
// for the next look to report.
TEST_F(StreamsTest, AStreamOfAnUnplayableFormatEndsItsVoiceWithALineNamingIt)
{
    // The identification header's packet lies in the first page, of 58 bytes: its channel count at
    // byte 39, its rate at bytes 40 to 43.
    constexpr size_t kFirstPageSize = 58, kChannelsAt = 39, kRateAt = 40;
    const std::vector<uint8_t> tone = ReadFixture("tone_1khz_half_s_mono.ogg");
    ASSERT_EQ(tone[kChannelsAt], 1);
    std::vector<uint8_t> threeChannels = tone;
    threeChannels[kChannelsAt] = 3;
    ResealPage(threeChannels, 0, kFirstPageSize);
    std::vector<uint8_t> hugeRate = tone;
    for (size_t i = 0; i < 4; ++i) hugeRate[kRateAt + i] = i < 3 ? 0xF0 : 0xFF;
    ResealPage(hugeRate, 0, kFirstPageSize);
    LoadSounds({{.name = "three", .kind = kKindCompressed, .bytes = threeChannels, .fileName = "three.ogg"},
                {.name = "fast", .kind = kKindCompressed, .bytes = hugeRate, .fileName = "fast.ogg"}});
    const char* const lines[] = {"Ogg sound three.ogg has 3 channels at 22050 Hz, which cannot be played\n",
                                 "Ogg sound fast.ogg has 1 channels at 4293980400 Hz, which cannot be played\n"};
    for (int32_t sound : {0, 1}) {
        SCOPED_TRACE(sound);
        ConsoleLines printed;
        const int32_t id = Audio_PlaySound(sound, 1.0f, false);
        ASSERT_GE(id, kFirstVoiceId);
        EXPECT_TRUE(TickUntilFinished(id));
        Audio_Tick();
        EXPECT_TRUE(printed.Contains(lines[sound])) << printed.Text();
        EXPECT_FALSE(printed.Contains("OpenAL error")) << printed.Text();
    }
}

}  // namespace
}  // namespace audio_test
