// Whole pictures copied back from the offscreen GL device at 1280 x 720 (a screen save, a surface
// saved or read into a buffer): the back buffer and a window-size render target read into memory,
// each against a copy of as many bytes from one block of memory into another, in the same
// iterations, in turn. The device keeps 32-bit pictures stored in the order in which the reads ask
// for them (blue, green, red, alpha in memory), so a read is a copy of rows: 0.96-1.06x the memory
// copy on one CPU of the shared machine (taskset -c 12, two runs). Stored red first, as GL's sized
// RGBA8 is, each read swapped the channels of every pixel on the way: 1.67-2.12x.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/texture_objects.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// state.range(0): 0 reads the back buffer, 1 a render target's texture.
void BM_PictureReadBackAgainstMemoryCopy(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    GlGraphicsDevice& device = bench::GlDevice();
    const bool target = state.range(0) == 1;
    const uint32_t texture = target ? device.CreateTexture(kWidth, kHeight, 1, TextureFormat::Argb8888, true) : 0;
    if (target && (texture == 0 || !device.SetRenderTarget(0, texture))) {
        state.SkipWithError("no render target");
        bench::StopGlDevice();
        return;
    }
    device.Clear(0xFF306090u, 1.0f, 0, 1);
    if (target) device.SetRenderTarget(0, 0);
    std::vector<uint32_t> read(kPixels), from(kPixels, 0xFF306090u), to(kPixels);
    bool ok = true;
    bench::TimeInTurn(
        state,
        [&] {
            ok = ok && (target ? device.ReadTexture(texture, 0, 0, kWidth, kHeight, read.data())
                               : device.ReadPixels(0, 0, kWidth, kHeight, read.data()));
            benchmark::DoNotOptimize(read.data());
        },
        [&] {
            std::memcpy(to.data(), from.data(), kPixels * 4);
            benchmark::DoNotOptimize(to.data());
        });
    if (!ok || read[kPixels / 2] != 0xFF306090u) state.SkipWithError("the picture read back is not the one cleared");
    if (texture) device.ReleaseTexture(texture);
    bench::StopGlDevice();
}
BENCHMARK(BM_PictureReadBackAgainstMemoryCopy)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "1280 x 720 pictures read back against a memory copy of their bytes (same iterations, in turn)",
                                  {-48, 12, 3, "us"}, "", "read us", "copy us");
    table.RowAgainstCounter("the back buffer", "BM_PictureReadBackAgainstMemoryCopy/0/manual_time", bench::kBaselineCounter,
                            1, "at most 1.3x");
    table.RowAgainstCounter("a render target's texture", "BM_PictureReadBackAgainstMemoryCopy/1/manual_time",
                            bench::kBaselineCounter, 1, "at most 1.3x");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
