#pragma once
// Decodes a whole MP3 file image held in memory into 16-bit PCM. A damaged or cut frame ends the
// sound with the frames decoded before it; an image with no frame at all answers false with the
// reason.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_data.h"

// Decoded sound of more than this many bytes is refused (about twelve minutes of 48 kHz stereo).
constexpr size_t kMp3MaxDecodedBytes = size_t(128) << 20;

bool Mp3_Decode(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure);
