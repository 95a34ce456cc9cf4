#pragma once
// Decoded sound data ready for one sound buffer: interleaved 16-bit (or unsigned 8-bit) samples.
#include <cstdint>
#include <vector>

struct PcmData {
    int32_t channels = 0;          // 1 or 2
    int32_t bitsPerSample = 16;    // 8 (unsigned) or 16 (signed)
    int32_t sampleRate = 0;
    std::vector<uint8_t> bytes;

    int32_t BytesPerFrame() const { return channels * (bitsPerSample / 8); }
};
