#pragma once
// Ogg Vorbis images held in memory, decoded through the integer decoder with a bounded in-memory
// reader: the stream's information, and the whole stream decoded into PCM data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/pcm_data.h"
#include "core/console.h"

// The largest whole decode the runner makes (about 25 minutes of 44.1 kHz stereo); a stream that
// claims more is refused as a failed allocation.
constexpr int64_t kOggMaxDecodedBytes = int64_t(256) << 20;

struct AudioSound;
struct OggVorbis_File;

// An Ogg image in memory read through the decoder's callbacks; the bytes are not owned.
struct OggMemoryReader {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Opens the decoder on the reader (from its first byte): the decoder's code, 0 when it opened.
int Ogg_OpenMemory(OggMemoryReader& reader, OggVorbis_File* file);

// Ogg_OpenSound's answer when a streamed sound's file does not open.
constexpr int kOggFileNotOpened = -1000;

// Opens the decoder on a sound: a streamed sound's file (its stream path), any other sound's bytes
// through `reader`. 0 when it opened, kOggFileNotOpened, or the decoder's code.
int Ogg_OpenSound(const AudioSound& sound, OggMemoryReader& reader, OggVorbis_File* file);

struct OggInfo {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int64_t totalSamples = 0;   // per channel, over the whole stream
};

// The stream's channels, rate and sample total; false (and the decoder's code in `error`) when the
// image does not open as an Ogg Vorbis stream.
bool Ogg_ReadInfo(const uint8_t* bytes, size_t size, OggInfo& info, int& error);
// The same for an Ogg Vorbis file on disk.
bool Ogg_ReadFileInfo(const std::string& path, OggInfo& info, int& error);

// Decodes the whole image into 16-bit samples (mono or stereo; more channels are refused), printing the runner's messages
// for a stream that does not open, a decode error or a size other than the stream announced;
// `name` names the sound in them; they go to `console`. False when nothing could be decoded.
bool Ogg_DecodeWhole(const uint8_t* bytes, size_t size, const char* name, PcmData& out, tagIConsole& console = DebugConsole);
