// The audio tick with 128 voices playing: fades stepping, emitters moving their voices, every
// voice's gain sent. Each iteration is one frame at 60 frames per second: the tick, then OpenAL's
// loopback device mixing the frame's 735 sample frames. "x_mix" is that time over the mix alone
// measured in the same iteration (the bare OpenAL update); nothing is allocated once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/audio_emitters.h"
#include "audio/audio_frame_rate.h"
#include "audio/audio_gain.h"
#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/openal/loopback_device.h"
#include "container_writer/wave_tone.h"
#include "core/runner_options.h"
#include "support/bench_support.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr size_t kFramesPerTick = 44100 / 60;
constexpr int kVoices = 128;
constexpr int kEmitters = 32;

class SixtyFrames final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override { return 60; }
};

// One second of a mono 441 Hz tone as a RIFF WAVE image.
std::vector<uint8_t> ToneWav() { return container_writer::ToneWave({1, 44100, 16}, 441.0, 1.0, 0.5); }

// The SOND and AUDO chunks of one wave sound, laid out as a container holds them.
std::vector<uint8_t> SoundChunks(const std::vector<uint8_t>& wav, size_t& audoOffset)
{
    std::vector<uint8_t> out(8, 0);
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put(1), put(16);   // SOND at 8: one entry, at 16
    const uint32_t name = 16 + 36;
    put(name), put(101), put(name), put(name), put(0), put(0x3F800000u), put(0), put(0), put(0);
    out.insert(out.end(), {'t', 'o', 'n', 'e', 0, 0, 0, 0});
    audoOffset = out.size();
    put(1), put(uint32_t(out.size() + 4)), put(uint32_t(wav.size()));
    out.insert(out.end(), wav.begin(), wav.end());
    return out;
}

void BM_AudioTickWith128Voices(benchmark::State& state)
{
    g_RunnerOptions.headless = true;
    LoopbackAudioDevice device;
    if (!device.Open()) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    SixtyFrames frameRate;
    AudioFrameRate.Install(&frameRate);
    AudioPass_Begin();
    Audio_SetSystemFlag(true);
    Audio_Init();
    size_t audoOffset = 0;
    const std::vector<uint8_t> chunks = SoundChunks(ToneWav(), audoOffset);
    const ByteSpan span{chunks.data(), chunks.size()};
    Audio_Load(span, 8, audoOffset - 8);
    Audio_WAVs(span, audoOffset, chunks.size() - audoOffset, 0);
    Audio_PrepareSounds();

    std::vector<int32_t> emitters;
    for (int e = 0; e < kEmitters; ++e) emitters.push_back(Audio_EmitterCreate());
    std::vector<int32_t> voices;
    for (int v = 0; v < kVoices; ++v) {
        voices.push_back(v % 2 ? Audio_PlaySound(0, 1.0f, true) : Audio_PlaySoundOn(emitters[size_t(v / 2 % kEmitters)], 0, true, 1.0f));
    }
    std::vector<float> mix(kFramesPerTick * LoopbackAudioDevice::kChannels);
    // Warm: every path of the tick taken once.
    for (int i = 0; i < 60; ++i) {
        Audio_Tick();
        device.RenderInto(mix.data(), kFramesPerTick);
    }

    bench::SameIterationRatio ratio;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    int64_t frame = 0;
    for (auto _ : state) {
        // Keep fades running and emitters moving, as a game's frame does.
        if (frame % 120 == 0) {
            for (size_t v = 0; v < voices.size(); v += 4) Audio_SoundGain(voices[v], frame % 240 ? 1.0f : 0.2f, 1000);
        }
        for (size_t e = 0; e < emitters.size(); ++e) Audio_EmitterSetPosition(emitters[e], float((frame + int64_t(e)) % 200), 0.0f, 50.0f);
        ratio.Time(
            state,
            [&] {
                Audio_Tick();
                device.RenderInto(mix.data(), kFramesPerTick);
            },
            [&] { device.RenderInto(mix.data(), kFramesPerTick); });
        benchmark::DoNotOptimize(mix.data());
        ++frame;
    }
    bench::FailIfAllocatedSince(state, before);
    state.counters["x_mix"] = ratio.Ratio();
    state.counters["voices"] = double(kVoices);

    AudioPass_Begin();
    AudioFrameRate.Install(nullptr);
    device.Close();
}
BENCHMARK(BM_AudioTickWith128Voices)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The tick alone, without mixing.
void BM_AudioTickAlone(benchmark::State& state)
{
    g_RunnerOptions.headless = true;
    LoopbackAudioDevice device;
    if (!device.Open()) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    SixtyFrames frameRate;
    AudioFrameRate.Install(&frameRate);
    AudioPass_Begin();
    Audio_SetSystemFlag(true);
    Audio_Init();
    size_t audoOffset = 0;
    const std::vector<uint8_t> chunks = SoundChunks(ToneWav(), audoOffset);
    const ByteSpan span{chunks.data(), chunks.size()};
    Audio_Load(span, 8, audoOffset - 8);
    Audio_WAVs(span, audoOffset, chunks.size() - audoOffset, 0);
    Audio_PrepareSounds();
    for (int v = 0; v < kVoices; ++v) Audio_PlaySound(0, 1.0f, true);
    Audio_Tick();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) Audio_Tick();
    bench::FailIfAllocatedSince(state, before);
    AudioPass_Begin();
    AudioFrameRate.Install(nullptr);
    device.Close();
}
BENCHMARK(BM_AudioTickAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
