#pragma once
// Reads a RIFF WAVE file image held in memory into PCM data. Every chunk size is checked against
// the image: a damaged or unsupported image answers false with the reason, never reads outside it.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_data.h"

// The samples of an image where they lie in it, with their format.
struct WavSamples {
    int32_t channels = 0;
    int32_t bitsPerSample = 16;
    int32_t sampleRate = 0;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// Integer PCM of 8 or 16 bits in one or two channels (plain or extensible format tags). A data
// chunk that runs past the image is cut to the bytes present, and to whole sample frames.
bool Wav_Find(const uint8_t* bytes, size_t size, WavSamples& out, const char*& failure);
// As Wav_Find, with the samples copied out of the image.
bool Wav_Read(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure);
