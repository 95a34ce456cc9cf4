/*
 * Builds sound data in memory, feeds it to the audio system and measures what the loopback device
 * renders. BuildSoundChunks lays out the chunks and writes each offset once its target has a
 * place; AudioTest::LoadSounds passes them on in the order SOND, AGRP, AUDO and then prepares the
 * sounds. Level renders from the device and reduces the samples to one number. The device is
 * shared by the whole program, while the fixture resets and restarts the audio state around each
 * test.
 */
#include "audio/audio_pass.h"
#include "audio/audio_test_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "audio/audio_state.h"
#include "audio/audio_streams.h"
#include "audio/audio_system.h"
#include "audio/ogg_streams.h"
#include "container_writer/wave_tone.h"
#include "source_dir.h"

namespace audio_test {

namespace {

// GoogleTest runs SetUp before the first test and TearDown after the last. A fatal failure in
// SetUp keeps the tests from running without a device.
class LoopbackEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(Loopback().Open()) << "OpenAL's loopback device did not open"; }
    void TearDown() override
    {
        // The audio state is reset while the device is still open, since its sources and buffers
        // belong to the device's context.
        AudioPass_Begin();
        Loopback().Close();
    }
};

// Registered during static initialisation, ahead of the test run. GoogleTest owns the object and
// deletes it, so nothing here may.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new LoopbackEnvironment);

// Low byte first, as RIFF-style data is read: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Overwrites four bytes that must already exist; it does not grow the block. It takes an index
// because a pointer would go stale when the vector reallocates.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Copies exactly four characters without the terminator, so a shorter tag would be read past its
// end.
void PutText(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A zero-terminated text at the end of the block; its offset.
uint32_t AppendString(std::vector<uint8_t>& out, const std::string& text)
{
    const uint32_t at = uint32_t(out.size());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return at;
}

// A list chunk body: a count and `count` words to be filled in; the first word's offset.
size_t PutList(std::vector<uint8_t>& out, size_t count)
{
    PutU32(out, uint32_t(count));
    const size_t first = out.size();
    // A slot that is not filled in later stays 0, which is how an absent sound appears in the SOND
    // list.
    out.resize(out.size() + 4 * count, 0);
    return first;
}

}  // namespace

// Constructed on first use, so it does not depend on the order in which source files initialise
// their statics.
LoopbackAudioDevice& Loopback()
{
    static LoopbackAudioDevice device;
    return device;
}

std::vector<uint8_t> MakeWav(int channels, int rate, int bits, double seconds, double frequency, double amplitude)
{
    // ToneWave takes the frequency before the length, the reverse of this function's own order;
    // both are doubles, so a swap would compile.
    const container_writer::WaveLayout layout{uint16_t(channels), uint32_t(rate), uint16_t(bits)};
    return container_writer::ToneWave(layout, frequency, seconds, amplitude);
}

// A file that cannot be opened gives an empty vector and no failure; the caller notices only
// through its own checks. Binary mode keeps line-end translation away from the bytes.
std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream file(test_support::SourceDir() + "/tests/audio/data/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Entries get their space first and their fields last, when the text offsets are known. The texts
// lie behind all the chunks, outside the chunk sizes. With two sounds the SOND count is at 8, its
// slots at 12 and 16, the entries at 20 and 56, and sondSize is 84.
SoundChunks BuildSoundChunks(const std::vector<SoundSpec>& sounds, const std::vector<std::string>& groups)
{
    SoundChunks chunks;
    std::vector<uint8_t>& out = chunks.bytes;
    out.resize(8, 0);   // stands for a container's form header: no offset is 0

    chunks.sondOffset = out.size();
    const size_t sondList = PutList(out, sounds.size());
    std::vector<size_t> entryAt(sounds.size(), 0);
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!sounds[i].present) continue;
        entryAt[i] = out.size();
        SetU32(out, sondList + 4 * i, uint32_t(out.size()));
        out.resize(out.size() + 36, 0);
    }
    chunks.sondSize = out.size() - chunks.sondOffset;

    chunks.audoOffset = out.size();
    const size_t audoList = PutList(out, sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        // Absent sounds get an AUDO entry as well, so that entry i belongs to sound i without
        // renumbering.
        SetU32(out, audoList + 4 * i, uint32_t(out.size()));
        PutU32(out, uint32_t(sounds[i].bytes.size()));
        out.insert(out.end(), sounds[i].bytes.begin(), sounds[i].bytes.end());
    }
    chunks.audoSize = out.size() - chunks.audoOffset;

    if (!groups.empty()) {
        chunks.agrpOffset = out.size();
        const size_t agrpList = PutList(out, groups.size());
        std::vector<size_t> groupAt(groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            groupAt[i] = out.size();
            SetU32(out, agrpList + 4 * i, uint32_t(out.size()));
            PutU32(out, 0);
        }
        // Measured before the names are appended, so they stay outside the chunk.
        chunks.agrpSize = out.size() - chunks.agrpOffset;
        // AppendString may reallocate the block; SetU32 still writes to the right place because it
        // gets the vector by reference and an offset.
        for (size_t i = 0; i < groups.size(); ++i) SetU32(out, groupAt[i], AppendString(out, groups[i]));
    }

    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!sounds[i].present) continue;
        const SoundSpec& sound = sounds[i];
        const size_t at = entryAt[i];
        SetU32(out, at + 0, AppendString(out, sound.name));
        SetU32(out, at + 4, uint32_t(sound.kind));
        SetU32(out, at + 8, AppendString(out, ".wav"));
        SetU32(out, at + 12, AppendString(out, sound.fileName));
        uint32_t volumeBits;
        // The field holds the float's bit pattern, not a converted number: 1.0f is stored as
        // 0x3F800000.
        std::memcpy(&volumeBits, &sound.volume, 4);
        SetU32(out, at + 20, volumeBits);
        SetU32(out, at + 28, uint32_t(sound.group));
        // The AUDO index, equal to the sound's position because of how the AUDO list is built
        // above.
        SetU32(out, at + 32, uint32_t(i));
    }
    return chunks;
}

std::vector<uint8_t> BuildGroupFile(const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> out;
    PutText(out, "FORM");
    PutU32(out, 0);
    PutText(out, "AUDO");
    PutU32(out, 0);
    const size_t list = PutList(out, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SetU32(out, list + 4 * i, uint32_t(out.size()));
        PutU32(out, uint32_t(entries[i].size()));
        out.insert(out.end(), entries[i].begin(), entries[i].end());
    }
    // Each size leaves out its own tag and size word, and whatever precedes them. One entry of 10
    // bytes makes a file of 38: FORM gets 30 and AUDO 22.
    SetU32(out, 4, uint32_t(out.size() - 8));
    SetU32(out, 12, uint32_t(out.size() - 16));
    return out;
}

// Summed in double so long renders keep their precision. A steady sine of amplitude 0.5 gives
// about 0.354; no samples give 0 instead of a division by zero.
double Rms(const std::vector<float>& samples)
{
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : samples) sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

// Steps by two to stay on the left channel, and counts 0 as positive. A sine crosses twice per
// period, so half a second of 440 Hz gives about 440.
int ZeroCrossings(const std::vector<float>& samples)
{
    int crossings = 0;
    for (size_t i = 2; i < samples.size(); i += 2) {
        if ((samples[i - 2] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
    }
    return crossings;
}

// Counts frames, not samples; a single frame at or above the threshold starts the run again from
// 0.
size_t LongestQuietRun(const std::vector<float>& samples)
{
    size_t longest = 0, run = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        run = std::fabs(samples[i]) < 1e-3f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

SoundSpec Compressed(const char* name, const char* fixture)
{
    return {.name = name, .kind = kKindCompressed, .bytes = ReadFixture(fixture), .fileName = fixture};
}

// The reset comes first, so nothing left by a test outside the fixture carries over, and both
// services are in place before Audio_Init.
void AudioTest::SetUp()
{
    AudioPass_Begin();
    AudioFrameRate.Install(&m_frameRate);
    AudioStreams.Install(&Ogg_Streams());
    Audio_SetSystemFlag(true);
    Audio_Init();
}

// Resets while the services are still installed, then removes them; m_frameRate dies with the
// fixture and must not stay installed.
void AudioTest::TearDown()
{
    AudioPass_Begin();
    AudioStreams.Install(nullptr);
    AudioFrameRate.Install(nullptr);
}

// A second call in one test replaces the bytes that sounds from the first call point into. A
// failed ASSERT here leaves only this function, and the test body carries on.
void AudioTest::LoadSounds(const std::vector<SoundSpec>& sounds, const std::vector<std::string>& groups)
{
    m_chunks = BuildSoundChunks(sounds, groups);
    const ByteSpan span = m_chunks.Span();
    ASSERT_TRUE(Audio_Load(span, m_chunks.sondOffset, m_chunks.sondSize));
    if (m_chunks.agrpSize > 0) {
        ASSERT_TRUE(AudioGroup_Load(span, m_chunks.agrpOffset, m_chunks.agrpSize));
    }
    ASSERT_TRUE(Audio_WAVs(span, m_chunks.audoOffset, m_chunks.audoSize, 0));
    Audio_PrepareSounds();
}

double AudioTest::Level(size_t frames)
{
    Render(2048);
    return Rms(Render(frames));
}

}  // namespace audio_test
