// Fuzzes the decode paths of sounds made from bytes in memory. The first byte picks one: 0 the MP3
// decoder, 1 the sound-file reader of the legacy sounds and the music player (WAVE or MP3), 2 the
// in-memory Ogg reader as the decode threads use it (reads in blocks, a seek, more reads), 3 buffer
// sounds and play queues made from a data buffer with fuzzed format, rate, offset, length and
// channels, played and mixed on the loopback device, 4 the music player opening, playing and
// seeking an image. Every input is handled without a crash, a leak or a read outside it; what a
// decoder accepts keeps its promises (one or two channels, a rate, whole sample frames).
#include <tremor/ivorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "src/audio/audio_async.h"
#include "src/audio/audio_buffers.h"
#include "src/audio/audio_frame_rate.h"
#include "src/audio/audio_system.h"
#include "src/audio/audio_voices.h"
#include "src/audio/buffer_sounds.h"
#include "src/audio/legacy/mp3_decoder.h"
#include "src/audio/legacy/music_player.h"
#include "src/audio/legacy/sound_image.h"
#include "src/audio/ogg_memory.h"
#include "src/audio/openal/loopback_device.h"
#include "src/core/error_report.h"
#include "src/core/runner_options.h"
#include "src/runner/app/wiring.h"

namespace {

void CheckDecoded(bool decoded, const PcmData& pcm, const char* failure, size_t limit)
{
    if (!decoded) {
        if (!failure || !pcm.bytes.empty()) std::abort();
        return;
    }
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) std::abort();
    if (pcm.bytes.empty() || pcm.bytes.size() % size_t(pcm.BytesPerFrame()) != 0 || pcm.bytes.size() > limit)
        std::abort();
}

void DecodeMp3(const uint8_t* data, size_t size)
{
    PcmData pcm;
    const char* failure = nullptr;
    CheckDecoded(Mp3_Decode(data, size, pcm, failure), pcm, failure, kMp3MaxDecodedBytes);
}

void DecodeImage(const uint8_t* data, size_t size)
{
    PcmData pcm;
    const char* failure = nullptr;
    CheckDecoded(SoundImage_Decode(data, size, pcm, failure), pcm, failure, kMp3MaxDecodedBytes);
}

// The reads a decode thread makes: blocks of 16384 bytes, a seek, blocks again; at most 4 MB.
void StreamOgg(const uint8_t* data, size_t size)
{
    if (size < 2) return;
    const int64_t seekMs = int64_t(data[0]) * 20;
    OggMemoryReader reader{data + 1, size - 1, 0};
    OggVorbis_File file;
    if (Ogg_OpenMemory(reader, &file) != 0) return;
    static char block[16384];
    size_t total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (;;) {
            const long got = ov_read(&file, block, int(sizeof block), nullptr);
            if (reader.position > reader.size) std::abort();
            if (got <= 0 || (total += size_t(got)) > (size_t(4) << 20)) break;
        }
        if (pass == 0) ov_time_seek(&file, seekMs);
    }
    ov_clear(&file);
}

class FuzzBuffers final : public AudioBufferService {
public:
    bool Bytes(int32_t buffer, const uint8_t*& data, int32_t& usedSize) override
    {
        if (buffer != 0) return false;
        data = bytes;
        usedSize = used;
        return true;
    }
    void AddUse(int32_t) override {}
    void ReleaseUse(int32_t) override {}
    int32_t CreateFilled(const uint8_t*, int32_t) override { return -1; }
    const uint8_t* bytes = nullptr;
    int32_t used = 0;
};

class FuzzAsync final : public AudioAsyncService {
public:
    int32_t CreateMap() override { return 0; }
    void AddReal(int32_t, const char*, double) override {}
    void AddText(int32_t, const char*, const char*) override {}
    void PostMapEvent(int32_t, int32_t, int32_t) override {}
};

class FuzzFrameRate final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override { return 60; }
};

LoopbackAudioDevice g_device;
FuzzBuffers g_buffers;
FuzzAsync g_async;
FuzzFrameRate g_frameRate;

bool StartDevice()
{
    static const bool started = [] {
        // The runner's services, so that the runtime errors of bad arguments take their real road;
        // the data buffer and the events are this target's own.
        Runner_Wire();
        if (!g_device.Open()) return false;
        AudioBuffers.Install(&g_buffers);
        AudioAsync.Install(&g_async);
        AudioFrameRate.Install(&g_frameRate);
        Audio_SetSystemFlag(true);
        Audio_Init();
        return true;
    }();
    return started;
}

void Mix()
{
    static std::vector<float> samples(512 * LoopbackAudioDevice::kChannels);
    g_device.RenderInto(samples.data(), 512);
}

// Eight bytes of parameters, then the buffer's bytes.
void PlayBuffer(const uint8_t* data, size_t size)
{
    if (size < 8 || !StartDevice()) return;
    const int32_t format = data[0] % 2 == 0 ? kQueueFormatU8 : kQueueFormatS16;
    const int32_t rate = int32_t(data[1]) * 200 + data[2];
    const int32_t offset = int32_t(int8_t(data[3])) * 16;
    const int32_t length = int32_t(int16_t(uint16_t(data[4] | data[5] << 8)));
    const int32_t channels = data[6] % 4;
    const bool queue = data[7] & 1;
    g_buffers.bytes = data + 8;
    g_buffers.used = int32_t(size - 8);
    if (queue) {
        const int32_t id = Audio_CreatePlayQueue(format, rate, channels);
        if (id >= 0) {
            Audio_QueueSound(id, 0, offset, length);
            Audio_QueueSound(id, 0, 0, 0);
            Audio_PlaySound(id, 1.0f, false);
            Mix();
            Audio_Tick();
            Audio_FreePlayQueue(id);
        }
    } else {
        const int32_t id = Audio_CreateBufferSound(0, format, rate, offset, length, channels);
        if (id >= 0) {
            Audio_PlaySound(id, 1.0f, (data[7] & 2) != 0);
            Mix();
            Audio_Tick();
            Audio_FreeBufferSound(id);
        }
    }
    Audio_StopAll(true);
    Audio_Tick();
    // The buffer sounds' errors are shown and play goes on: none ends the game, so every input
    // meets the error state the first met, and nothing puts it back.
    if (ErrorState_Get().endedByError) {
        std::fprintf(stderr, "an audio error ended the game\n");
        std::abort();
    }
}

void PlayMusic(const uint8_t* data, size_t size)
{
    if (size < 2 || !StartDevice()) return;
    MusicPlayer player;
    const char* failure = nullptr;
    if (!player.Open(data + 1, size - 1, failure)) {
        if (!failure) std::abort();
        return;
    }
    player.Play((data[0] & 1) != 0);
    Mix();
    player.Seek(int64_t(data[0]) * 10);
    Mix();
    if (player.PositionMs() < 0 || player.PositionMs() > player.LengthMs()) std::abort();
    player.Stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_RunnerOptions.headless = true;   // the decoders' console lines stay off standard output
    if (size == 0) return 0;
    switch (data[0] % 5) {
    case 0: DecodeMp3(data + 1, size - 1); break;
    case 1: DecodeImage(data + 1, size - 1); break;
    case 2: StreamOgg(data + 1, size - 1); break;
    case 3: PlayBuffer(data + 1, size - 1); break;
    default: PlayMusic(data + 1, size - 1); break;
    }
    return 0;
}
