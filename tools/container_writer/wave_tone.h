#pragma once
// A RIFF WAVE file image of a sine tone: 16-bit mono at 22050 samples a second, at a third of full
// scale, faded in and out over 5 ms so that it starts and ends without a click.
#include <cstdint>
#include <vector>

namespace container_writer {

inline constexpr uint32_t kToneSampleRate = 22050;

std::vector<uint8_t> SineToneWave(double frequency, double seconds);

} // namespace container_writer
