// MP3 images decoded whole: rates, channels and the tone they carry; damaged and cut images give
// the frames before the damage, or nothing with a reason, never a read outside the image.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/audio_test_kit.h"
#include "audio/legacy/mp3_decoder.h"
#include "audio/legacy/sound_image.h"

namespace legacy_test {
namespace {

// Sign changes of a mono 16-bit signal.
int Crossings(const PcmData& pcm, int channel)
{
    // Starting from zero, which counts as non-negative, a signal that opens below zero adds one
    // crossing. A pure tone crosses twice per period.
    int count = 0;
    int16_t last = 0;
    const size_t frames = pcm.bytes.size() / size_t(pcm.BytesPerFrame());
    for (size_t i = 0; i < frames; ++i) {
        int16_t sample;
        // Samples lie interleaved in a byte buffer, so they are copied out rather than read
        // through a cast pointer. In 16-bit stereo, frame 3 of channel 1 starts at byte 3 * 4 + 2
        // = 14.
        std::memcpy(&sample, pcm.bytes.data() + i * size_t(pcm.BytesPerFrame()) + size_t(2 * channel), 2);
        if ((sample < 0) != (last < 0)) ++count;
        last = sample;
    }
    return count;
}

TEST(Mp3Decoding, ImagesDecodeToTheirRateChannelsAndTone)
{
    struct Case {
        const char* file;
        int32_t rate, channels;
        double seconds, frequency;
    };
    const Case cases[] = {
        {"tone_1khz_half_s_mono.mp3", 44100, 1, 0.5, 1000.0},
        {"tone_440hz_1s_stereo_22k.mp3", 22050, 2, 1.0, 440.0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> image = audio_test::ReadFixture(c.file);
        PcmData pcm;
        const char* failure = nullptr;
        ASSERT_TRUE(Mp3_Decode(image.data(), image.size(), pcm, failure)) << c.file << ": " << failure;
        EXPECT_EQ(pcm.sampleRate, c.rate) << c.file;
        EXPECT_EQ(pcm.channels, c.channels) << c.file;
        EXPECT_EQ(pcm.bitsPerSample, 16);
        const double frames = double(pcm.bytes.size() / size_t(pcm.BytesPerFrame()));
        // MP3 sound comes in whole frames of 1152 samples at 44100 Hz or 576 at 22050 Hz, about 26
        // ms either way, so the length may miss the tone's by roughly one frame.
        EXPECT_NEAR(frames / c.rate, c.seconds, 0.03) << c.file;
        // Half a second of 1000 Hz expects 1000 crossings, give or take 30; one second of 440 Hz
        // expects 880, give or take 13.
        for (int channel = 0; channel < c.channels; ++channel)
            EXPECT_NEAR(Crossings(pcm, channel), 2.0 * c.frequency * c.seconds, 0.03 * c.frequency) << c.file;
    }
}

TEST(Mp3Decoding, DamagedImagesGiveTheFramesBeforeTheDamageOrNothing)
{
    const std::vector<uint8_t> image = audio_test::ReadFixture("tone_440hz_1s_stereo_22k.mp3");
    PcmData whole;
    const char* failure = nullptr;
    ASSERT_TRUE(Mp3_Decode(image.data(), image.size(), whole, failure));

    std::vector<uint8_t> noise(5000);
    // The remainder stays within 0 to 250, so no byte is 0xFF and no frame sync can turn up by
    // chance.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 7919 % 251);
    const std::vector<uint8_t> header(image.begin(), image.begin() + 4);
    struct Refused {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Refused refused[] = {{"no bytes", {}}, {"noise", noise}, {"a frame header alone", header}};
    for (const Refused& c : refused) {
        PcmData pcm;
        // Filled beforehand, so the emptiness check below shows that a refusal clears old output.
        pcm.bytes = {1, 2, 3};
        failure = nullptr;
        EXPECT_FALSE(Mp3_Decode(c.bytes.data(), c.bytes.size(), pcm, failure)) << c.what;
        EXPECT_NE(failure, nullptr) << c.what;
        EXPECT_TRUE(pcm.bytes.empty()) << c.what;
        EXPECT_FALSE(SoundImage_Decode(c.bytes.data(), c.bytes.size(), pcm, failure)) << c.what;
    }

    const std::vector<uint8_t> half(image.begin(), image.begin() + long(image.size() / 2));
    PcmData cut;
    ASSERT_TRUE(Mp3_Decode(half.data(), half.size(), cut, failure));
    // Loose bounds: half the bytes hold roughly half the sound, and the cut may fall inside a
    // frame.
    EXPECT_GT(cut.bytes.size(), whole.bytes.size() / 4);
    EXPECT_LT(cut.bytes.size(), whole.bytes.size());
    EXPECT_EQ(cut.bytes.size() % 4, 0u) << "whole stereo frames";

    std::vector<uint8_t> scrambled = image;
    // XOR with a non-zero value changes every byte of the stretch. The image must hold at least
    // 900 bytes for the 600 to fit after its first third.
    for (size_t i = scrambled.size() / 3; i < scrambled.size() / 3 + 600; ++i) scrambled[i] ^= 0xA5;
    PcmData damaged;
    ASSERT_TRUE(Mp3_Decode(scrambled.data(), scrambled.size(), damaged, failure));
    EXPECT_EQ(damaged.channels, 2);
    EXPECT_EQ(damaged.bytes.size() % 4, 0u);
}

TEST(SoundImages, WaveImagesAreReadAsWaveAndOthersAsMp3)
{
    PcmData pcm;
    const char* failure = nullptr;
    const std::vector<uint8_t> wave = audio_test::MakeWav(2, 8000, 8, 0.25, 440.0, 0.5);
    ASSERT_TRUE(SoundImage_Decode(wave.data(), wave.size(), pcm, failure));
    EXPECT_EQ(pcm.bitsPerSample, 8);
    // 0.25 s at 8000 Hz is 2000 frames, each of two one-byte samples.
    EXPECT_EQ(pcm.bytes.size(), 2000u * 2);
    // 44 bytes is the length of a plain PCM wave header, so no samples remain.
    std::vector<uint8_t> riffWithoutData(wave.begin(), wave.begin() + 44);
    EXPECT_FALSE(SoundImage_Decode(riffWithoutData.data(), riffWithoutData.size(), pcm, failure));
}

}  // namespace
}  // namespace legacy_test
