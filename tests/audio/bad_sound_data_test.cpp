// Damaged sound data and damaged sound chunks: console lines and results, never a crash.
#include <cstring>
#include <functional>

#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/console_lines.h"
#include "audio/ogg_memory.h"
#include "audio/wav_reader.h"

namespace audio_test {
namespace {

// Overwrites in place, low byte first; the four bytes at the offset must exist.
void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The damage relies on MakeWav's plain layout: RIFF header at 0, format chunk header at 12 with
// its fields at 20 to 35, data chunk header at 36, samples from 44. Each case breaks one thing, so
// the reason expected is the only one that applies.
TEST(WavReading, DamagedImagesAreRefusedWithTheirReason)
{
    const std::vector<uint8_t> good = MakeWav(1, 8000, 16, 0.01, 440.0, 0.5);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* failure;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF WAVE image"});
    cases.push_back({"header only", {good.begin(), good.begin() + 12}, "no format chunk"});
    std::vector<uint8_t> float32 = good;
    // Changing the low byte is enough here and in the cases below, as the fields are little-endian
    // and the values small.
    float32[20] = 3;   // IEEE float samples
    cases.push_back({"float samples", float32, "the samples are not integer PCM"});
    std::vector<uint8_t> bits24 = good;
    bits24[34] = 24;
    cases.push_back({"24-bit samples", bits24, "unsupported channel count, sample size or rate"});
    std::vector<uint8_t> sixChannels = good;
    sixChannels[22] = 6;
    cases.push_back({"six channels", sixChannels, "unsupported channel count, sample size or rate"});
    std::vector<uint8_t> shortFormat = good;
    PutU32At(shortFormat, 16, 8);
    cases.push_back({"format chunk of 8 bytes", shortFormat, "the format chunk is too short"});
    // Leaves out the 24 bytes of the format chunk, so the data chunk follows the RIFF header
    // directly.
    std::vector<uint8_t> dataFirst(good.begin(), good.begin() + 12);
    dataFirst.insert(dataFirst.end(), good.begin() + 36, good.end());
    cases.push_back({"data before format", dataFirst, "the data chunk comes before the format chunk"});
    std::vector<uint8_t> hugeChunk = good;
    // A size this large wraps in 32-bit arithmetic: 20 + 0xFFFFFFF0 comes to 4, which would send a
    // reader back into the header. The format fields themselves are intact, so the reason expected
    // is the missing data chunk.
    PutU32At(hugeChunk, 16, 0xFFFFFFF0u);
    cases.push_back({"format chunk size past the end", hugeChunk, "no data chunk"});
    for (const Case& c : cases) {
        PcmData pcm;
        // Begins empty, so a refusal that gives no reason fails the comparison.
        const char* failure = "";
        EXPECT_FALSE(Wav_Read(c.bytes.data(), c.bytes.size(), pcm, failure)) << c.what;
        EXPECT_STREQ(failure, c.failure) << c.what;
    }
}

TEST(WavReading, ADataChunkPastTheEndKeepsTheWholeFramesPresent)
{
    std::vector<uint8_t> bytes = MakeWav(2, 8000, 16, 0.01, 440.0, 0.5);   // 80 frames of 4 bytes
    // The header still claims 320 bytes of samples, but 313 are left: 78 whole frames of 4 bytes,
    // and one odd byte that must be dropped.
    bytes.resize(bytes.size() - 7);
    PcmData pcm;
    const char* failure = "";
    ASSERT_TRUE(Wav_Read(bytes.data(), bytes.size(), pcm, failure)) << failure;
    EXPECT_EQ(pcm.bytes.size(), 78u * 4u);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, 8000);
}

// Wav_Find points into the image and Wav_Read copies out of it; both must agree on where the
// samples are, how many there are and their format.
TEST(WavReading, SamplesFoundInPlaceAreTheBytesReadOut)
{
    struct Case {
        int channels, rate, bits;
        size_t cut;   // bytes taken off the image's end
        size_t frames;
    };
    // The frame counts follow from 0.01 seconds: 8000 Hz gives 80 and 22050 Hz gives 220, the half
    // frame dropped. The last case loses 7 of its 320 bytes, which leaves 78 whole frames.
    for (const Case& c : {Case{1, 8000, 16, 0, 80}, Case{2, 22050, 8, 0, 220}, Case{2, 8000, 16, 7, 78}}) {
        std::vector<uint8_t> bytes = MakeWav(c.channels, c.rate, c.bits, 0.01, 440.0, 0.5);
        // A chunk before the samples, of odd size with its pad byte: the samples start at an odd offset
        // from the image's start.
        const uint8_t extra[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
        // Goes between the format and data chunks. The size says 3 but the chunk takes up 4 bytes
        // after its header; a reader that forgot the pad byte would look for the data chunk one
        // byte early.
        bytes.insert(bytes.begin() + 36, std::begin(extra), std::end(extra));
        // Written before the cut, so in the shortened case the RIFF size, like the data size,
        // claims more than is present.
        PutU32At(bytes, 4, uint32_t(bytes.size() - 8));
        bytes.resize(bytes.size() - c.cut);
        WavSamples found;
        PcmData read;
        const char* failure = "";
        ASSERT_TRUE(Wav_Find(bytes.data(), bytes.size(), found, failure)) << failure;
        ASSERT_TRUE(Wav_Read(bytes.data(), bytes.size(), read, failure)) << failure;
        // The address itself is compared, which proves nothing was copied; the result is therefore
        // valid only as long as the image is.
        EXPECT_EQ(found.bytes, bytes.data() + 36 + sizeof extra + 8) << "the samples where they lie";
        EXPECT_EQ(found.size, c.frames * size_t(c.channels * c.bits / 8));
        EXPECT_EQ(std::vector<uint8_t>(found.bytes, found.bytes + found.size), read.bytes);
        EXPECT_EQ(found.channels, read.channels);
        EXPECT_EQ(found.bitsPerSample, read.bitsPerSample);
        EXPECT_EQ(found.sampleRate, c.rate);
        EXPECT_EQ(read.sampleRate, c.rate);
    }
}

TEST(OggReading, DamagedStreamsGiveTheRunnersLines)
{
    // Two audio pages: samples 0-21503 from byte 3381, the rest (to 33075) from byte 7585.
    const std::vector<uint8_t> ogg = ReadFixture("noise_1500ms_mono.ogg");
    // The offsets below fit this one file. The check also stops the test when the fixture is
    // missing, before iterators are formed past the end of an empty vector.
    ASSERT_EQ(ogg.size(), 9858u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
        size_t decodedBytes;   // 0: nothing decodes
    };
    std::vector<uint8_t> headless(ogg.begin() + 200, ogg.end());
    std::vector<uint8_t> torn = ogg;
    // Bytes 4000 to 4599 lie inside the first audio page, so that page's checksum no longer
    // matches and the page is lost as a whole.
    std::memset(torn.data() + 4000, 0xA5, 600);
    // Ends inside the second audio page, which starts at 7585, so only the 21504 samples of the
    // first are left: 43008 bytes at 16 bits mono.
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + 9000);
    const std::vector<Case> cases = {
        {"not Ogg", std::vector<uint8_t>(300, 0x5A), "Error -132 opening ogg stream for s\n", 0},
        {"headers missing", headless, "opening ogg stream for s\n", 0},
        // Without its first audio page the stream's length is unknown: nothing to decode.
        {"first audio page damaged", torn, "Decoding ogg s ...\n", 0},
        // The last whole page ends the stream.
        {"last page cut short", cut, "Decoding ogg s ...\n", 21504 * 2},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line printed by an earlier one cannot satisfy this
        // one.
        ConsoleLines lines;
        PcmData pcm;
        // The expected result comes from the size: a case that decodes nothing must also return
        // false.
        EXPECT_EQ(Ogg_DecodeWhole(c.bytes.data(), c.bytes.size(), "s", pcm), c.decodedBytes != 0) << c.what;
        EXPECT_TRUE(lines.Contains(c.line)) << c.what << ": " << lines.Text();
        EXPECT_EQ(pcm.bytes.size(), c.decodedBytes) << c.what;
    }
}

// One load with three damaged sounds around a good one: loading must report each of them, go on to
// the next and still succeed.
TEST_F(AudioTest, DamagedSoundsLoadSilentAndTheRestPlay)
{
    const std::vector<uint8_t> ogg = ReadFixture("tone_1khz_half_s_mono.ogg");
    // Must exist before LoadSounds, since the lines looked for are printed during the load.
    ConsoleLines lines;
    LoadSounds({{.name = "bad_ogg", .kind = kKindDecodeOnLoad, .bytes = {'O', 'g', 'g', 'S', 1, 2, 3}, .fileName = "bad.ogg"},
                {.name = "bad_wav", .bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, .fileName = "bad.wav"},
                {.name = "good", .kind = kKindDecodeOnLoad, .bytes = ogg},
                {.name = "unnamed", .bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, .fileName = ""}});
    EXPECT_TRUE(lines.Contains("Decoding ogg bad.ogg ...\nError -132 opening ogg stream for bad.ogg\n")) << lines.Text();
    EXPECT_TRUE(lines.Contains("Error reading wave data of bad.wav: no format chunk\n")) << lines.Text();
    // Data that names no file (its file name zeroed) is named by its id.
    EXPECT_TRUE(lines.Contains("Error reading wave data of sound 3 (its data names no file): no format chunk\n"))
        << lines.Text();
    EXPECT_EQ(Audio_GetSound(0)->alBuffer, 0u);
    EXPECT_EQ(Audio_GetSound(1)->alBuffer, 0u);
    EXPECT_EQ(Audio_SoundLength(0), -1.0f) << "a sound without a buffer has no known length";
    // Playing a sound without a buffer is allowed, but whatever id comes back must not count as
    // playing.
    EXPECT_FALSE(Audio_IsPlaying(Audio_PlaySound(0, 1.0f, true)));
    const int32_t good = Audio_PlaySound(2, 1.0f, true);
    EXPECT_TRUE(Audio_IsPlaying(good));
    // The good sound is the only one with samples to mix, so the level measured is its own.
    EXPECT_GT(Level(), 0.1);
}

// A compressed sound's damage shows up here as an unknown length of -1 and a sample rate of 0, and
// loading it still succeeds.
TEST_F(AudioTest, ACompressedSoundWithDamagedDataHasNoLength)
{
    LoadSounds({{.name = "c", .kind = kKindCompressed, .bytes = std::vector<uint8_t>(64, 7)}});
    EXPECT_EQ(Audio_SoundLength(0), -1.0f);
    EXPECT_EQ(Audio_GetSound(0)->sampleRate, 0);
}

// Each case damages one chunk and still loads all three, which shows that a refused chunk does not
// affect the results of the others.
TEST(SoundChunks, DamagedChunksAreRefused)
{
    const std::vector<uint8_t> wav = MakeWav(1, 8000, 16, 0.01, 440.0, 0.5);
    const SoundChunks good = BuildSoundChunks({{.name = "a", .bytes = wav}, {.name = "b", .bytes = wav}}, {"g0", "g1"});
    struct Case {
        const char* what;
        std::function<void(SoundChunks&)> damage;
        // The results expected from Audio_Load, AudioGroup_Load and Audio_WAVs.
        bool sond, agrp, audo;
    };
    // The offsets hold for two sounds: the SOND count and two slots fill 12 bytes, so the first
    // entry, which begins with its name offset, is at sondOffset + 12. An entry placed 10 bytes
    // before the end has no room for its 36. The AGRP count times 4 wraps in 32 bits, so a check
    // on the product alone could be misled.
    const std::vector<Case> cases = {
        {"intact", [](SoundChunks&) {}, true, true, true},
        {"SOND count beyond its chunk", [](SoundChunks& c) { PutU32At(c.bytes, c.sondOffset, 1000); }, false, true, true},
        {"SOND entry outside the data", [](SoundChunks& c) { PutU32At(c.bytes, c.sondOffset + 4, uint32_t(c.bytes.size() - 10)); }, false, true, true},
        {"SOND name outside the data", [](SoundChunks& c) { PutU32At(c.bytes, c.sondOffset + 12, 0xFFFFFF00u); }, false, true, true},
        {"AGRP count beyond its chunk", [](SoundChunks& c) { PutU32At(c.bytes, c.agrpOffset, 0xFFFFFFFFu); }, true, false, true},
        {"AUDO entry length past the end", [](SoundChunks& c) {
             // Follows the first AUDO slot to its entry, whose first word is the length, and makes
             // that reach far beyond the block.
             uint32_t entry = 0;
             c.Span().ReadU32(c.audoOffset + 4, entry);
             PutU32At(c.bytes, entry, 0x7FFFFFFFu);
         }, true, true, false},
        {"AUDO list shorter than its count", [](SoundChunks& c) { c.audoSize = 6; }, true, true, false},
    };
    for (const Case& c : cases) {
        // A fresh copy, so the damage of one case does not reach the next.
        SoundChunks chunks = good;
        c.damage(chunks);
        // Clears what the previous case loaded; without it an earlier sound list could influence
        // this result.
        AudioPass_Begin();
        const ByteSpan span = chunks.Span();
        EXPECT_EQ(Audio_Load(span, chunks.sondOffset, chunks.sondSize), c.sond) << c.what;
        EXPECT_EQ(AudioGroup_Load(span, chunks.agrpOffset, chunks.agrpSize), c.agrp) << c.what;
        EXPECT_EQ(Audio_WAVs(span, chunks.audoOffset, chunks.audoSize, 0), c.audo) << c.what;
    }
    AudioPass_Begin();
}

// Unlike a damaged list, a bad index in one entry is not a reason to refuse the chunk: both loads
// succeed and only that sound is left without data.
TEST(SoundChunks, AnAudoIndexOutsideTheListLeavesTheSoundWithoutData)
{
    const std::vector<uint8_t> wav = MakeWav(1, 8000, 16, 0.01, 440.0, 0.5);
    SoundChunks chunks = BuildSoundChunks({{.name = "a", .bytes = wav}, {.name = "b", .bytes = wav}});
    uint32_t entry = 0;
    chunks.Span().ReadU32(chunks.sondOffset + 8, entry);   // the second SOND entry
    // The word at 32 is the entry's AUDO index. The list has two entries, so 0 and 1 are valid and
    // 5 is not.
    PutU32At(chunks.bytes, entry + 32, 5);
    AudioPass_Begin();
    ASSERT_TRUE(Audio_Load(chunks.Span(), chunks.sondOffset, chunks.sondSize));
    ASSERT_TRUE(Audio_WAVs(chunks.Span(), chunks.audoOffset, chunks.audoSize, 0));
    EXPECT_NE(Audio_GetSound(0)->data, nullptr);
    EXPECT_EQ(Audio_GetSound(1)->data, nullptr);
    AudioPass_Begin();
}

}  // namespace
}  // namespace audio_test
