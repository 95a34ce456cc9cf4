#pragma once
// RIFF WAVE file images of integer PCM: the one writer of the container's placeholder sounds and of
// the sounds that tests and benchmarks play.
#include <cstdint>
#include <vector>

namespace container_writer {

inline constexpr uint32_t kToneSampleRate = 22050;

// How the samples of an image are laid out: interleaved channels of 8-bit (unsigned, 128 silent)
// or 16-bit (signed, little-endian) samples.
struct WaveLayout {
    uint16_t channels = 1;
    uint32_t sampleRate = kToneSampleRate;
    uint16_t bits = 16;
};

// The 44-byte header of the layout followed by `samples`, already laid out in it.
std::vector<uint8_t> PcmWave(const WaveLayout& layout, const std::vector<uint8_t>& samples);

// `seconds` of amplitude x sin(2 pi frequency t) on every channel (amplitude 1 is full scale).
std::vector<uint8_t> ToneWave(const WaveLayout& layout, double frequency, double seconds, double amplitude);

// The container's placeholder tone: 16-bit mono at 22050 samples a second, at a third of full
// scale, faded in and out over 5 ms so that it starts and ends without a click.
std::vector<uint8_t> SineToneWave(double frequency, double seconds);

} // namespace container_writer
