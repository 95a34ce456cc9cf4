#pragma once
// Reads a RIFF WAVE file image held in memory into PCM data. Every chunk size is checked against
// the image: a damaged or unsupported image answers false with the reason, never reads outside it.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_data.h"

// Integer PCM of 8 or 16 bits in one or two channels (plain or extensible format tags). A data
// chunk that runs past the image is cut to the bytes present, and to whole sample frames.
bool Wav_Read(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure);
