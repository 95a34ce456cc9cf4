#pragma once
// The sound file images the legacy sounds and the music player take: RIFF WAVE, else MP3.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_data.h"

// False with the reason when the image is neither, or is damaged beyond its first sample frame.
bool SoundImage_Decode(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure);
// The sound buffer of decoded PCM on the current context; 0 when OpenAL refused it.
uint32_t SoundImage_MakeBuffer(const PcmData& pcm);
