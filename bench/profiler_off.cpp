// The cost of the frame's instrumentation while nothing records: a frame of 16 stages, each
// wrapped in a profiler section and an overlay-bar check as the frame tick wraps its stages, with
// the profiler off and the bars hidden, against the same 16 stages bare, timed in the same
// iterations. "x_bare" is the instrumented frame's time over the bare one's; neither allocates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "services/debug_overlay.h"
#include "services/profiler.h"
#include "support/bench_support.h"

namespace {

constexpr int32_t kStages = 16;
constexpr size_t kStageWork = 256;

// One stage's work: a pass over a small array, like a step over a few instances.
void Stage(std::vector<float>& values, int32_t stage)
{
    for (float& v : values) v = v * 0.999f + float(stage);
    benchmark::DoNotOptimize(values.data());
}

void InstrumentedFrame(std::vector<float>& values)
{
    for (int32_t stage = 0; stage < kStages; ++stage) {
        ProfileScope section(static_cast<ProfileRoutine>(stage % 12));
        const bool bar = DebugOverlay_BarsShown();
        if (bar) DebugOverlay_BeginTiming(0xFF0000FFu, "Stage", 0);
        Stage(values, stage);
        if (bar) DebugOverlay_EndTiming(0);
    }
}

void BareFrame(std::vector<float>& values)
{
    for (int32_t stage = 0; stage < kStages; ++stage) Stage(values, stage);
}

void BM_FrameWithSectionsOff(benchmark::State& state)
{
    Profiler_SetActive(false);
    std::vector<float> instrumented(kStageWork, 1.0f), bare(kStageWork, 1.0f);
    InstrumentedFrame(instrumented);
    BareFrame(bare);
    bench::SameIterationRatio ratio;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) ratio.Time(state, [&] { InstrumentedFrame(instrumented); }, [&] { BareFrame(bare); });
    bench::FailIfAllocatedSince(state, before);
    state.counters["x_bare"] = ratio.Ratio();
}
BENCHMARK(BM_FrameWithSectionsOff)->UseManualTime();

}  // namespace
