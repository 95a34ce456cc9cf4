#include "audio/legacy/sound_image.h"

#include "audio/openal/openal_calls.h"

#include <cstring>

#include "audio/legacy/mp3_decoder.h"
#include "audio/wav_reader.h"

bool SoundImage_Decode(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure)
{
    if (bytes && size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) {
        if (!Wav_Read(bytes, size, out, failure)) return false;
        if (!out.bytes.empty()) return true;
        failure = "no sample frame";
        return false;
    }
    return Mp3_Decode(bytes, size, out, failure);
}

uint32_t SoundImage_MakeBuffer(const PcmData& pcm)
{
    const bool eight = pcm.bitsPerSample == 8;
    const ALenum format = pcm.channels == 1 ? (eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                            : (eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, format, pcm.bytes.data(), ALsizei(pcm.bytes.size()), pcm.sampleRate);
    if (alGetError() == AL_NO_ERROR) return buffer;
    alDeleteBuffers(1, &buffer);
    return 0;
}
