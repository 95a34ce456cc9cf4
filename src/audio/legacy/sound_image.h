#pragma once
// The sound file images the legacy sounds and the music player take: RIFF WAVE, else MP3.
#include <cstddef>
#include <cstdint>

#include "audio/pcm_data.h"

// False with the reason when the image is neither, or is damaged beyond its first sample frame.
bool SoundImage_Decode(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure);
// The sound buffer of decoded PCM on the current context; 0 when OpenAL refused it, with OpenAL's
// error code in `error` when one is asked for.
uint32_t SoundImage_MakeBuffer(const PcmData& pcm, int32_t* error = nullptr);

// An image that decodes to no sound, in the numbers and words of the sound file loader's errors,
// which the console lines of a failed load name.
struct SoundImageFault {
    int32_t code;
    const char* text;
};
// A RIFF WAVE image is damaged; any other image is of a type the loader does not take.
SoundImageFault SoundImage_Fault(const uint8_t* bytes, size_t size);
