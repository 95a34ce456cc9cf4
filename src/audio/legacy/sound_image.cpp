/*
 * Turns a sound file's bytes into PCM and PCM into an OpenAL buffer. The first four bytes choose
 * the decoder: RIFF goes to the WAVE reader, and anything else to the MP3 decoder. The same test
 * picks the fault reported for an image that failed.
 */
#include "audio/legacy/sound_image.h"

#include "audio/audio_backend.h"

#include <cstring>

#include "audio/legacy/mp3_decoder.h"
#include "audio/wav_reader.h"

namespace {

constexpr SoundImageFault kUnsupportedFileType{0x20F, "Unsupported file type"};
constexpr SoundImageFault kCorruptOrTruncatedData{0x211, "The sound data was corrupt or truncated"};

// A null or shorter image is answered before memcmp can read it.
bool IsWave(const uint8_t* bytes, size_t size) { return bytes && size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0; }

}  // namespace

SoundImageFault SoundImage_Fault(const uint8_t* bytes, size_t size)
{
    return IsWave(bytes, size) ? kCorruptOrTruncatedData : kUnsupportedFileType;
}

bool SoundImage_Decode(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure)
{
    if (IsWave(bytes, size)) {
        if (!Wav_Read(bytes, size, out, failure)) return false;
        // A WAVE that parses but holds no samples counts as a failure.
        if (!out.bytes.empty()) return true;
        failure = "no sample frame";
        return false;
    }
    return Mp3_Decode(bytes, size, out, failure);
}

uint32_t SoundImage_MakeBuffer(const PcmData& pcm, int32_t* error)
{
    int32_t ignored = snd::kNoError;
    int32_t& taken = error ? *error : ignored;
    const bool eight = pcm.bitsPerSample == 8;
    const int32_t format = pcm.channels == 1 ? (eight ? snd::kFormatMono8 : snd::kFormatMono16)
                                            : (eight ? snd::kFormatStereo8 : snd::kFormatStereo16);
    // Drops any error left by earlier calls, so the checks below report their own call.
    Sound().TakeError();
    uint32_t buffer = 0;
    Sound().GenBuffers(1, &buffer);
    if ((taken = Sound().TakeError()) != snd::kNoError) return 0;
    Sound().BufferData(buffer, format, pcm.bytes.data(), int32_t(pcm.bytes.size()), pcm.sampleRate);
    if ((taken = Sound().TakeError()) == snd::kNoError) return buffer;
    // The name was already generated, so a refused upload must give it back.
    Sound().DeleteBuffers(1, &buffer);
    return 0;
}
