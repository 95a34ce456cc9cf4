// Two ways of drawing the same frame timed against each other in the same iterations: each
// iteration draws one frame of each, the order swapped every iteration, each from its Start_Frame to
// GL's finish, so both meet the same machine load and neither always follows the other. For each
// side the counters give the median frame's wall clock and this thread's CPU time (medians, since a
// loaded machine stretches a few frames far more than the rest) and the draw calls handed to GL per
// frame; the ratio rows read them from the same benchmark, so both columns of a row come from the
// same stretch of frames. The iteration's manual time is the pair's wall clock. Neither side may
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

// Counter names: "<side>_wall_ns", "<side>_cpu_ns" and "<side>_draws", side "ours" or "base".
inline constexpr const char* kOursWall = "ours_wall_ns";
inline constexpr const char* kOursCpu = "ours_cpu_ns";
inline constexpr const char* kOursDraws = "ours_draws";
inline constexpr const char* kBaseWall = "base_wall_ns";
inline constexpr const char* kBaseCpu = "base_cpu_ns";
inline constexpr const char* kBaseDraws = "base_draws";

inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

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
    uint64_t draws = 0;

    explicit FrameSide(size_t frames)
    {
        wallSeconds.reserve(frames);
        cpuSeconds.reserve(frames);
    }

    // One whole frame of drawFrame's drawing up to GL's finish; answers its wall time.
    template <typename DrawFrame>
    double Time(DrawFrame& drawFrame)
    {
        const uint64_t drawsBefore = g_GlCalls.draws;
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        Start_Frame();
        drawFrame();
        End_Frame(false);
        glFinish();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds.push_back(ThreadCpuSeconds() - cpuStart);
        wallSeconds.push_back(wall);
        draws += g_GlCalls.draws - drawsBefore;
        return wall;
    }

    void Report(benchmark::State& state, const char* wall, const char* cpu, const char* drawCount)
    {
        const double frames = double(wallSeconds.size());
        state.counters[wall] = MedianOf(wallSeconds) * 1e9;
        state.counters[cpu] = MedianOf(cpuSeconds) * 1e9;
        state.counters[drawCount] = frames > 0 ? double(draws) / frames : 0;
    }
};

template <typename Ours, typename Baseline>
void TimeGlFramePairs(benchmark::State& state, Ours ours, Baseline baseline)
{
    DrawFrames(2, ours);
    DrawFrames(2, baseline);
    const size_t planned = size_t(state.max_iterations);
    FrameSide oursSide(planned), baseSide(planned);
    bool oursFirst = true;
    const AllocationSnapshot before = AllocationSnapshot::Take();
    for (auto _ : state) {
        double wall = 0;
        if (oursFirst) {
            wall += oursSide.Time(ours);
            wall += baseSide.Time(baseline);
        } else {
            wall += baseSide.Time(baseline);
            wall += oursSide.Time(ours);
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(wall);
    }
    FailIfAllocatedSince(state, before);
    oursSide.Report(state, kOursWall, kOursCpu, kOursDraws);
    baseSide.Report(state, kBaseWall, kBaseCpu, kBaseDraws);
}

// The two rows of a pair benchmark: wall clock and this thread's CPU time, ours over the baseline.
inline void PairRows(const RatioTable& table, const std::string& what, const std::string& benchmark, const char* goal)
{
    table.RowOfCounters(what + ", wall clock", benchmark, kOursWall, kBaseWall, 1, goal);
    table.RowOfCounters(what + ", CPU of this thread", benchmark, kOursCpu, kBaseCpu, 1, goal);
}

}  // namespace bench
