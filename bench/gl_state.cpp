// The GL device offscreen: redundant state sets through the state cache against the same raw GL
// calls, and an empty frame (begin, clear, present) against a raw clear of the same back buffer.
// Both hot paths must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include "support/bench_support.h"
#include "support/gl_bench_device.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_pass.h"

// Runs two pairs of benchmarks, one side of each going through the device layer and the other
// calling GL directly, on a 640 x 480 offscreen device that each benchmark starts and stops for
// itself. The device side makes one untimed pass before taking its allocation snapshot, so
// first-use work stays out of the loop, and its checks run after the loop. PrintRatios then picks
// the results up by benchmark name and sets each pair side by side.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

// A frame's worth of state sets that change nothing: what drawing code does before each batch.
void CachedStates()
{
    GR_D3D_SetBlendMode(0);
    GR_D3D_SetZWriteEnable(true);
    GR_D3D_SetCulling(false);
    GR_D3D_SetColourWriteEnable(true, true, true, true);
    GR_D3D_SetAlphaTest(false);
    GR_D3D_SetAlphaTestRef(0);
    GR_D3D_SetTextureInterpolation(false);
    GR_D3D_SetTextureRepeat(false);
    GpuStates().SetRenderState(kRsAlphaBlending, 1);
    GpuStates().SetRenderState(kRsDepthTest, 0);
    GpuStates().SetRenderState(kRsDepthFunction, 4);
    GpuStates().SetRenderState(kRsStencilTest, 0);
    // Ending with the flush means that anything the setters left pending is paid for, and counted,
    // within the same pass.
    GraphicsFlush();
}

// The same settings sent straight to GL, as a device without a cache would.
void RawStates()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Filters and wrapping belong to the sampler objects, so each of the 8 stages takes four calls
    // and a whole pass makes 4 + 8 x 4 + 4 = 40. The two alpha test setters of CachedStates have
    // no counterpart here.
    for (GLuint stage = 0; stage < 8; ++stage) {
        const GLuint sampler = bench::GlDevice().Sampler(int32_t(stage));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
}

void BM_RedundantStatesThroughTheCache(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    // Brings the cache to these values before counting starts; otherwise the first timed pass
    // could send real changes and fail the check after the loop.
    CachedStates();
    const uint64_t callsBefore = GlCalls().calls;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) CachedStates();
    bench::FailIfAllocatedSince(state, before);
    // The totals must be equal, so a single counted GL call in the whole run fails it, however
    // many passes were made.
    if (GlCalls().calls != callsBefore) state.SkipWithError("the cache sent a state that had not changed");
    bench::StopGlDevice();
}
BENCHMARK(BM_RedundantStatesThroughTheCache);

void BM_RedundantStatesAsRawGlCalls(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    for (auto _ : state) RawStates();
    // Comes after the timed loop, which therefore measures issuing the calls; work still queued is
    // finished before the device stops.
    glFinish();
    bench::StopGlDevice();
}
BENCHMARK(BM_RedundantStatesAsRawGlCalls);

void BM_EmptyFrame(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    Start_Frame();
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    End_Frame(true);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        Start_Frame();
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
        End_Frame(true);
        // Waiting inside the iteration charges GL's own work to the frame. The raw clear waits in
        // the same place, so both times cover finished work.
        glFinish();
    }
    bench::FailIfAllocatedSince(state, before);
    bench::StopGlDevice();
}
BENCHMARK(BM_EmptyFrame);

void BM_RawClearOfTheBackBuffer(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    // Bound once, since nothing in the loop changes the binding.
    glBindFramebuffer(GL_FRAMEBUFFER, bench::GlDevice().BackBuffer());
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    bench::StopGlDevice();
}
BENCHMARK(BM_RawClearOfTheBackBuffer);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "GL device against raw GL (same run)", {-28, 12, 3}, "", "device ns",
                                  "raw GL ns");
    // Both names must match the registered functions exactly; rename them together.
    table.Row("redundant state sets", "BM_RedundantStatesThroughTheCache", "BM_RedundantStatesAsRawGlCalls");
    table.Row("empty frame (640x480)", "BM_EmptyFrame", "BM_RawClearOfTheBackBuffer");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
