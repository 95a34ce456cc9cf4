#pragma once
// The audio tests' kit: one loopback device for the test program, a fixture that starts the audio
// system on it afresh for each test, sound files made in memory, the SOND, AUDO and AGRP chunks laid
// out as a container holds them, and level measurements of what the device renders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_frame_rate.h"
#include "audio/openal/loopback_device.h"
#include "core/byte_span.h"

namespace audio_test {

// The program's loopback device, opened before the first test.
LoopbackAudioDevice& Loopback();

// A RIFF WAVE image of a sine tone (integer PCM of 8 or 16 bits).
std::vector<uint8_t> MakeWav(int channels, int rate, int bits, double seconds, double frequency, double amplitude);
// A file kept in tests/audio/data.
std::vector<uint8_t> ReadFixture(const char* name);

// SOND kinds.
constexpr int32_t kKindStreamed = 100;
constexpr int32_t kKindWave = 101;
constexpr int32_t kKindCompressed = 102;
constexpr int32_t kKindDecodeOnLoad = 103;

struct SoundSpec {
    std::string name;
    int32_t kind = kKindWave;
    std::vector<uint8_t> bytes;   // the encoded file
    float volume = 1.0f;
    int32_t group = 0;
    std::string fileName = "sound.wav";
    bool present = true;          // false: an empty slot in the SOND list
};

// A compressed sound whose file is the fixture of tests/audio/data.
SoundSpec Compressed(const char* name, const char* fixture = "tone_1khz_half_s_mono.ogg");

// The sound chunks of one container in one block of bytes; offsets count from its first byte.
struct SoundChunks {
    std::vector<uint8_t> bytes;
    size_t sondOffset = 0, sondSize = 0;
    size_t audoOffset = 0, audoSize = 0;
    size_t agrpOffset = 0, agrpSize = 0;   // 0 size: no AGRP chunk

    ByteSpan Span() const { return ByteSpan{bytes.data(), bytes.size()}; }
};
// Lays out the sounds (each with its own AUDO entry, in order) and, when given, the group names.
SoundChunks BuildSoundChunks(const std::vector<SoundSpec>& sounds, const std::vector<std::string>& groups = {});

// An audio group file: a container form holding one AUDO chunk with the entries in order (entry i is
// the sound whose AUDO index is i), its offsets counted from the file's first byte.
std::vector<uint8_t> BuildGroupFile(const std::vector<std::vector<uint8_t>>& entries);

// Root mean square over both channels of interleaved stereo samples.
double Rms(const std::vector<float>& samples);
// Sign changes of the left channel.
int ZeroCrossings(const std::vector<float>& samples);
// The longest run of left-channel frames that are all but silent.
size_t LongestQuietRun(const std::vector<float>& samples);

class FixedFrameRate final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override { return fps; }
    int32_t fps = 60;
};

// Each test starts with the audio system just started on the loopback device's context, at 60
// frames per second, with the decode threads installed and no sounds; it is shut down again afterwards.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the chunks and prepares the sounds as the game's start-up does; the chunks are kept for
    // the test's length (the sounds point into them).
    void LoadSounds(const std::vector<SoundSpec>& sounds, const std::vector<std::string>& groups = {});
    // Mixes a moment to let gain changes settle, then measures the level of the next `frames`.
    double Level(size_t frames = 4410);
    std::vector<float> Render(size_t frames) { return Loopback().Render(frames); }

    FixedFrameRate m_frameRate;
    SoundChunks m_chunks;
};

}  // namespace audio_test
