/*
 * Builds complete WAVE files in memory. ToneWave and SineToneWave compute their samples as bytes
 * through PutSample, then hand them to PcmWave, which puts the RIFF header in front. The header
 * numbers and the 16-bit samples go through Put, so they share one byte order.
 */
#include "container_writer/wave_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace container_writer {

namespace {

// Low byte first, as RIFF needs: the value 0x5622 in 2 bytes is appended as 0x22, 0x56.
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

void PutSample(std::vector<uint8_t>& out, uint16_t bits, double value)
{
    // Expects a value from -1 to 1, since neither branch clamps: 8 bits give 1 to 255 around 128,
    // 16 bits give -32767 to 32767.
    if (bits == 8)
        out.push_back(static_cast<uint8_t>(std::lround(128.0 + 127.0 * value)));
    else
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767.0 * value))), 2);
}

} // namespace

std::vector<uint8_t> PcmWave(const WaveLayout& layout, const std::vector<uint8_t>& samples)
{
    const uint32_t frameBytes = uint32_t(layout.channels) * layout.bits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size());
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, so of the 44 header bytes 36
    // are counted.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);   // PCM
    Put(out, layout.channels, 2);
    Put(out, layout.sampleRate, 4);
    Put(out, layout.sampleRate * frameBytes, 4);   // bytes a second
    Put(out, frameBytes, 2);
    Put(out, layout.bits, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::vector<uint8_t> ToneWave(const WaveLayout& layout, double frequency, double seconds, double amplitude)
{
    // A negative length gives no frames, and a part of a frame is dropped.
    const size_t frames = static_cast<size_t>(std::max(0.0, seconds) * layout.sampleRate);
    std::vector<uint8_t> samples;
    samples.reserve(frames * layout.channels * layout.bits / 8);
    for (size_t i = 0; i < frames; ++i) {
        const double value =
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / layout.sampleRate);
        for (int c = 0; c < layout.channels; ++c) PutSample(samples, layout.bits, value);
    }
    return PcmWave(layout, samples);
}

std::vector<uint8_t> SineToneWave(double frequency, double seconds)
{
    const uint32_t count = static_cast<uint32_t>(std::max(0.0, seconds) * kToneSampleRate);
    std::vector<uint8_t> samples;
    samples.reserve(size_t(count) * 2);
    const double fade = 0.005 * kToneSampleRate;
    for (uint32_t i = 0; i < count; ++i) {
        // The fade lasts 110.25 samples. The first and the last sample both get 1 / 110.25, and a
        // tone shorter than two fades never reaches full height.
        const double envelope = std::min({1.0, (i + 1) / fade, (count - i) / fade});
        PutSample(samples, 16, std::sin(2 * std::numbers::pi * frequency * i / kToneSampleRate) * envelope / 3);
    }
    // The default layout must stay 16-bit mono at kToneSampleRate, because the samples above were
    // made for it.
    return PcmWave(WaveLayout{}, samples);
}

} // namespace container_writer
