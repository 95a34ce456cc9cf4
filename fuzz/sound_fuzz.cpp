// Fuzzes the sound readers. The first byte picks one: 0 the WAV reader, 1 the Ogg Vorbis reader and
// whole decoder, 2 the SOND, AGRP and AUDO chunk readers over the rest taken as a container. Every
// input is read without a crash; what a reader accepts keeps its promises (whole sample frames,
// sound data inside the input). Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/audio_pass.h"
#include "src/audio/audio_state.h"
#include "src/audio/audio_system.h"
#include "src/audio/ogg_memory.h"
#include "src/audio/wav_reader.h"
#include "src/core/runner_options.h"

namespace {

void ReadWav(const uint8_t* data, size_t size)
{
    PcmData pcm;
    const char* failure = nullptr;
    if (!Wav_Read(data, size, pcm, failure)) {
        if (!failure) std::abort();
        return;
    }
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) std::abort();
    if (pcm.bytes.size() % size_t(pcm.BytesPerFrame()) != 0 || pcm.bytes.size() > size) std::abort();
}

void ReadOgg(const uint8_t* data, size_t size)
{
    OggInfo info;
    int error = 0;
    const bool opened = Ogg_ReadInfo(data, size, info, error);
    PcmData pcm;
    const bool decoded = Ogg_DecodeWhole(data, size, "fuzz", pcm);
    if (decoded && (!opened || pcm.channels != info.channels || pcm.bytes.size() % size_t(pcm.BytesPerFrame()) != 0))
        std::abort();
}

void ReadChunks(const uint8_t* data, size_t size)
{
    // Three words give where the SOND, AGRP and AUDO payloads start; each runs to the end of the
    // input, which stands for the container the records' offsets count in.
    const ByteSpan span{data, size};
    uint32_t starts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) span.ReadU32(size_t(4 * i), starts[i]);
    auto payload = [&](uint32_t start) { return start <= size ? size - start : 0; };
    AudioPass_Begin();
    Audio_SetSystemFlag(true);
    if (Audio_Load(span, starts[0], payload(starts[0]))) {
        AudioGroup_Load(span, starts[1], payload(starts[1]));
        Audio_WAVs(span, starts[2], payload(starts[2]), 0);
    }
    for (const auto& sound : AudioState_Get().assets) {
        if (!sound || !sound->data) continue;
        if (sound->data < data || sound->data + sound->dataSize > data + size) std::abort();
    }
    for (int32_t id = -1; id <= Audio_GetSoundCount(); ++id) Audio_GetName(id);
    AudioPass_Begin();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_RunnerOptions.headless = true;   // the readers' console lines stay off standard output
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0: ReadWav(data + 1, size - 1); break;
    case 1: ReadOgg(data + 1, size - 1); break;
    default: ReadChunks(data + 1, size - 1); break;
    }
    return 0;
}
