#include "container_writer/wave_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace container_writer {

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> SineToneWave(double frequency, double seconds)
{
    const uint32_t samples = static_cast<uint32_t>(std::max(0.0, seconds) * kToneSampleRate);
    const uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);                     // PCM
    Put(out, 1, 2);                     // mono
    Put(out, kToneSampleRate, 4);
    Put(out, kToneSampleRate * 2, 4);   // bytes a second
    Put(out, 2, 2);                     // bytes a frame
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    const double fade = 0.005 * kToneSampleRate;
    for (uint32_t i = 0; i < samples; ++i) {
        const double envelope = std::min({1.0, (i + 1) / fade, (samples - i) / fade});
        const double value = std::sin(2 * std::numbers::pi * frequency * i / kToneSampleRate) * envelope / 3;
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))), 2);
    }
    return out;
}

} // namespace container_writer
