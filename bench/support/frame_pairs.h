// Two ways of drawing the same frame timed against each other in the same iterations: each
// iteration draws one frame of each, the order swapped every iteration, each from its Start_Frame to
// GL's finish, so both meet the same machine load and neither always follows the other. For each
// side the counters give the median frame's wall clock and this thread's CPU time (medians, since a
// loaded machine stretches a few frames far more than the rest) and the draw calls handed to GL per
// frame; the ratio rows read them from the same benchmark, so both columns of a row come from the
// same stretch of frames; the CPU time of all the process's threads (GL's rasterising threads among
// them) is kept as well. The iteration's manual time is the pair's wall clock. Neither side may
// allocate once warm. Header-only.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "bench_support.h"
#include "gl_bench_device.h"
#include "graphics/gl/gl_calls.h"

namespace bench {

// Counter names: "<side>_wall_ns", "<side>_cpu_ns", "<side>_process_cpu_ns" and "<side>_draws",
// side "ours" or "base".
inline constexpr const char* kOursWall = "ours_wall_ns";
inline constexpr const char* kOursCpu = "ours_cpu_ns";
inline constexpr const char* kOursProcessCpu = "ours_process_cpu_ns";
inline constexpr const char* kOursDraws = "ours_draws";
inline constexpr const char* kBaseWall = "base_wall_ns";
inline constexpr const char* kBaseCpu = "base_cpu_ns";
inline constexpr const char* kBaseProcessCpu = "base_process_cpu_ns";
inline constexpr const char* kBaseDraws = "base_draws";

inline double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

inline double MedianOf(std::vector<double>& values)
{
    if (values.empty()) return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One side's frames: their times, kept for the medians (room for every planned iteration is made
// before the timed loop).
struct FrameSide {
    std::vector<double> wallSeconds;
    std::vector<double> cpuSeconds;
    std::vector<double> processCpuSeconds;
    uint64_t draws = 0;

    explicit FrameSide(size_t frames)
    {
        wallSeconds.reserve(frames);
        cpuSeconds.reserve(frames);
        processCpuSeconds.reserve(frames);
    }

    // One whole frame of drawFrame's drawing, between the device's Start_Frame and End_Frame, up to
    // GL's finish; answers its wall time.
    template <typename DrawFrame>
    double Time(DrawFrame& drawFrame)
    {
        return TimeWhole([&drawFrame] {
            Start_Frame();
            drawFrame();
            End_Frame(false);
        });
    }

    // A frame that wholeFrame draws from start to end, up to GL's finish; answers its wall time.
    template <typename WholeFrame>
    double TimeWhole(WholeFrame&& wholeFrame)
    {
        const uint64_t drawsBefore = GlCalls().draws;
        const double processCpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        wholeFrame();
        glFinish();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds.push_back(ThreadCpuSeconds() - cpuStart);
        processCpuSeconds.push_back(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart);
        wallSeconds.push_back(wall);
        draws += GlCalls().draws - drawsBefore;
        return wall;
    }

    void Report(benchmark::State& state, const char* wall, const char* cpu, const char* processCpu,
                const char* drawCount)
    {
        const double frames = double(wallSeconds.size());
        state.counters[wall] = MedianOf(wallSeconds) * 1e9;
        state.counters[cpu] = MedianOf(cpuSeconds) * 1e9;
        state.counters[processCpu] = MedianOf(processCpuSeconds) * 1e9;
        state.counters[drawCount] = frames > 0 ? double(draws) / frames : 0;
    }
};

// The pair loop: `timeOurs(side)` and `timeBaseline(side)` each time one frame on the side given.
template <typename TimeOurs, typename TimeBaseline>
void TimeFramePairsWith(benchmark::State& state, TimeOurs timeOurs, TimeBaseline timeBaseline)
{
    const size_t planned = size_t(state.max_iterations);
    FrameSide oursSide(planned), baseSide(planned);
    bool oursFirst = true;
    const AllocationSnapshot before = AllocationSnapshot::Take();
    for (auto _ : state) {
        double wall = 0;
        if (oursFirst) {
            wall += timeOurs(oursSide);
            wall += timeBaseline(baseSide);
        } else {
            wall += timeBaseline(baseSide);
            wall += timeOurs(oursSide);
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(wall);
    }
    FailIfAllocatedSince(state, before);
    oursSide.Report(state, kOursWall, kOursCpu, kOursProcessCpu, kOursDraws);
    baseSide.Report(state, kBaseWall, kBaseCpu, kBaseProcessCpu, kBaseDraws);
}

// Pairs of frames each side draws whole, from its own start to its end (for a baseline that does
// not go through the device's frame); each side is drawn twice untimed first.
template <typename Ours, typename Baseline>
void TimeWholeFramePairs(benchmark::State& state, Ours ours, Baseline baseline)
{
    for (int warm = 0; warm < 2; ++warm) {
        ours();
        baseline();
    }
    glFinish();
    TimeFramePairsWith(
        state, [&ours](FrameSide& side) { return side.TimeWhole(ours); },
        [&baseline](FrameSide& side) { return side.TimeWhole(baseline); });
}

template <typename Ours, typename Baseline>
void TimeGlFramePairs(benchmark::State& state, Ours ours, Baseline baseline)
{
    DrawFrames(2, ours);
    DrawFrames(2, baseline);
    TimeFramePairsWith(
        state, [&ours](FrameSide& side) { return side.Time(ours); },
        [&baseline](FrameSide& side) { return side.Time(baseline); });
}

// The two rows of a pair benchmark: wall clock and this thread's CPU time, ours over the baseline.
inline void PairRows(const RatioTable& table, const std::string& what, const std::string& benchmark, const char* goal)
{
    table.RowOfCounters(what + ", wall clock", benchmark, kOursWall, kBaseWall, 1, goal);
    table.RowOfCounters(what + ", CPU of this thread", benchmark, kOursCpu, kBaseCpu, 1, goal);
}

}  // namespace bench
