// Support shared by the benchmark programs: counting what the allocators hand out around a timed
// loop, timing a measured step against a baseline in the same iteration, and printing ratios
// against a baseline benchmark measured in the same run.
//
// Header-only. Each benchmark program is one .cpp file, so this header is included once per
// program. A program that also wants operator new calls counted expands
// GS_BENCH_COUNT_OPERATOR_NEW() once, at file scope: a replaced global operator new must be defined
// in exactly one translation unit of the program.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <sched.h>

#include "core/memory_manager.h"
#include "core/core_process.h"
#include "core/script_value_pool.h"

namespace bench {

// Calls of the replaced operator new; stays 0 in programs that do not expand the macro below.
inline std::atomic<uint64_t> g_operatorNews{0};

// How many allocations the allocators have made so far (counts that only grow, so a block taken
// and given back inside a timed loop still counts): a change across a timed loop is an allocation.
struct AllocationSnapshot {
    uint64_t operatorNews = 0;
    uint64_t managerBlocks = 0;   // memory-manager blocks handed out, pooled or not
    uint64_t valueCells = 0;      // slot-map cells taken

    static AllocationSnapshot Take()
    {
        AllocationSnapshot s;
        s.operatorNews = g_operatorNews.load();
        s.managerBlocks = MemoryManager::Stats().blocksHandedOut;
        s.valueCells = CoreProcess_Get().valuePool.TakenCount();
        return s;
    }

    uint64_t Total() const { return operatorNews + managerBlocks + valueCells; }
};

// The counter in which a benchmark reports the allocations made inside its timed loop.
inline constexpr const char* kAllocationsCounter = "allocations";

// Reports in the "allocations" counter how many allocations were made since `before` was taken;
// RunTimes takes a benchmark with any as failed, and the program then exits with status 1.
//
// Every repetition reports the counter, failed or not, and none is skipped with an error: the
// benchmark library (1.7.1) computes a benchmark's aggregates from its first repetition's list of
// statistics, which a repetition skipped with an error does not have, so a first repetition that
// failed when a later one did not would crash the program (a timed loop that allocates only at
// some iteration counts does that).
inline void FailIfAllocatedSince(benchmark::State& state, const AllocationSnapshot& before)
{
    state.counters[kAllocationsCounter] = double(AllocationSnapshot::Take().Total() - before.Total());
}

// Hides a small value from the optimiser so that it is read at run time. The benchmark library's own
// DoNotOptimize on a non-const lvalue uses a constraint with alternatives ("+m,r") that GCC can
// satisfy with the input in a register and the output in memory, leaving the variable's memory
// unwritten: a later read then sees a stale stack slot.
template <typename T>
inline void Opaque(T& value)
{
    static_assert(sizeof(T) <= sizeof(void*), "a register-sized value");
    asm volatile("" : "+r"(value));
}

// Keeps the program on the CPU it runs on now, so that a measured step and its baseline timed in
// the same iteration also share the caches and the core. Answers false where the machine refuses.
inline bool PinToCurrentCpu()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

// Runs a measured step and its baseline back to back in one iteration; the measured step's time
// becomes the iteration's (manual) time and Ratio() is the measured time over the baseline's.
class SameIterationRatio {
public:
    template <typename Measured, typename Baseline>
    void Time(benchmark::State& state, Measured measured, Baseline baseline)
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        measured();
        const auto middle = Clock::now();
        baseline();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        state.SetIterationTime(seconds);
        m_measuredSeconds += seconds;
        m_baselineSeconds += std::chrono::duration<double>(end - middle).count();
    }

    double Ratio() const { return m_baselineSeconds > 0 ? m_measuredSeconds / m_baselineSeconds : 0; }

private:
    double m_measuredSeconds = 0;
    double m_baselineSeconds = 0;
};

// The counter in which TimeInTurn reports its baseline's time, in nanoseconds per iteration.
inline constexpr const char* kBaselineCounter = "baseline_ns";

// Times a measured step and its baseline in the same iterations, in turn, the order swapped every
// iteration, so that both meet the same machine load and neither always runs warm after the other
// (two benchmarks timed one after the other swing apart on a loaded machine; keep the program on
// one CPU as well). Each is run once, untimed, first. The measured step's time is the iteration's
// (manual) time; the baseline's goes to `baselineCounter`, averaged over the iterations, so the
// ratio of the two is the ratio of their sums. The benchmark must be registered UseManualTime().
template <typename Measured, typename Baseline>
void TimeInTurn(benchmark::State& state, Measured measured, Baseline baseline,
                const char* baselineCounter = kBaselineCounter)
{
    using Clock = std::chrono::steady_clock;
    measured();
    baseline();
    double baselineSeconds = 0;
    bool measuredFirst = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        measuredFirst ? measured() : baseline();
        const auto middle = Clock::now();
        measuredFirst ? baseline() : measured();
        const auto end = Clock::now();
        const double first = std::chrono::duration<double>(middle - start).count();
        const double second = std::chrono::duration<double>(end - middle).count();
        const double measuredTime = measuredFirst ? first : second;
        state.SetIterationTime(measuredTime);
        baselineSeconds += measuredFirst ? second : first;
        measuredFirst = !measuredFirst;
    }
    state.counters[baselineCounter] = benchmark::Counter(baselineSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

// The console reporter, also keeping each benchmark's time per iteration (ns) by name: the median
// of its repetitions (the reported median when aggregates are reported, else the median of the
// repetitions seen). A benchmark with a failed repetition has no time. The time is the CPU time
// (every benchmark here runs on one thread, so on a busy machine it is what the run would take
// alone), or the manual time where a benchmark sets its own. A benchmark that allocated inside its
// timed loop (in any repetition) has failed too.
class RunTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (Allocated(run) && !m_failed.count(name))
                m_allocated.push_back(name);
            if (run.error_occurred || Allocated(run))
                m_failed[name] = true;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[name] = TimeOf(run);
                for (const auto& [counter, value] : run.counters)
                    m_counterMedians[name][counter] = value.value;
            } else if (run.run_type == Run::RT_Iteration) {
                m_repetitions[name].push_back(TimeOf(run));
                for (const auto& [counter, value] : run.counters)
                    m_counterRepetitions[name][counter].push_back(value.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 when the benchmark did not run or failed.
    double Find(const std::string& name) const
    {
        if (m_failed.count(name)) return 0.0;
        if (auto median = m_medians.find(name); median != m_medians.end()) return median->second;
        auto found = m_repetitions.find(name);
        return found == m_repetitions.end() ? 0.0 : Median(found->second);
    }

    // The median of a benchmark's counter over its repetitions; 0 when the benchmark did not run,
    // failed or has no such counter.
    double FindCounter(const std::string& name, const std::string& counter) const
    {
        if (m_failed.count(name)) return 0.0;
        if (auto median = m_counterMedians.find(name); median != m_counterMedians.end()) {
            auto value = median->second.find(counter);
            return value == median->second.end() ? 0.0 : value->second;
        }
        auto found = m_counterRepetitions.find(name);
        if (found == m_counterRepetitions.end()) return 0.0;
        auto values = found->second.find(counter);
        return values == found->second.end() ? 0.0 : Median(values->second);
    }

    // The benchmarks that allocated inside their timed loops.
    const std::vector<std::string>& Allocating() const { return m_allocated; }

private:
    static double Median(std::vector<double> values)
    {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    // An iteration run, or the mean of the repetitions, that counted allocations.
    static bool Allocated(const Run& run)
    {
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
            return false;
        const auto counter = run.counters.find(kAllocationsCounter);
        return counter != run.counters.end() && counter->second.value > 0;
    }

    // In nanoseconds, whatever unit the benchmark reports in (GetAdjusted... answer its own unit).
    static double TimeOf(const Run& run)
    {
        const double time =
            run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        return time * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, double> m_medians;
    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, std::map<std::string, double>> m_counterMedians;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_counterRepetitions;
    std::map<std::string, bool> m_failed;
    std::vector<std::string> m_allocated;
};

// Appends a row (what, ours, baseline, ratio, goal; tab-separated) to the file GS_BENCH_TABLE names,
// when it names one: bench/run gathers the rows of every program into one table.
inline void AppendTableRow(const std::string& what, double ours, double baseline, const char* unit, const char* goal)
{
    const char* path = std::getenv("GS_BENCH_TABLE");
    if (path == nullptr || *path == '\0') return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\t%.3f %s\t%.3f %s\t%.2f\t%s\n", what.c_str(), ours, unit, baseline, unit,
                     baseline > 0 ? ours / baseline : 0.0, goal);
        std::fclose(file);
    }
}

// Column widths of a ratio table (a negative label width left-aligns the label) and the unit its
// times are printed in: "ns", "us" or "ms".
struct RatioTableLayout {
    int labelWidth = -10;
    int numberWidth = 12;
    int precision = 3;
    const char* unit = "ns";

    double NanosecondsPerUnit() const
    {
        const std::string name = unit;
        return name == "ms" ? 1e6 : name == "us" ? 1e3 : 1.0;
    }
};

// A table of measured against baseline time, one row per pair, printed after the run.
class RatioTable {
public:
    RatioTable(const RunTimes& times, const char* title, RatioTableLayout layout, const char* labelHeading,
               const char* measuredHeading, const char* baselineHeading)
        : m_times(times), m_layout(layout)
    {
        std::printf("\n%s\n", title);
        std::printf("%*s %*s %*s %8s\n", m_layout.labelWidth, labelHeading, m_layout.numberWidth, measuredHeading,
                    m_layout.numberWidth, baselineHeading, "ratio");
    }

    // Prints both times divided by `items`, in the table's unit, and their ratio; nothing when either
    // did not run. With a goal (the ratio wanted, as text) the row also goes to the bench/run table.
    void Row(const std::string& label, const std::string& measured, const std::string& baseline,
             double items = 1, const char* goal = nullptr) const
    {
        PrintRow(label, m_times.Find(measured), m_times.Find(baseline), items, goal);
    }

    // The same for a benchmark that times its baseline in its own iterations and reports it in a
    // counter, in nanoseconds per iteration like the benchmark's own time.
    void RowAgainstCounter(const std::string& label, const std::string& measured, const std::string& baselineCounter,
                           double items = 1, const char* goal = nullptr) const
    {
        PrintRow(label, m_times.Find(measured), m_times.FindCounter(measured, baselineCounter), items, goal);
    }

    // The same for a benchmark that times both sides in its own iterations and reports each in a
    // counter, in nanoseconds per iteration.
    void RowOfCounters(const std::string& label, const std::string& benchmark, const std::string& measuredCounter,
                       const std::string& baselineCounter, double items = 1, const char* goal = nullptr) const
    {
        PrintRow(label, m_times.FindCounter(benchmark, measuredCounter), m_times.FindCounter(benchmark, baselineCounter),
                 items, goal);
    }

private:
    void PrintRow(const std::string& label, double measuredNs, double baselineNs, double items, const char* goal) const
    {
        if (measuredNs <= 0 || baselineNs <= 0)
            return;
        const double scale = items * m_layout.NanosecondsPerUnit();
        std::printf("%*s %*.*f %*.*f %8.2f\n", m_layout.labelWidth, label.c_str(), m_layout.numberWidth,
                    m_layout.precision, measuredNs / scale, m_layout.numberWidth, m_layout.precision,
                    baselineNs / scale, measuredNs / baselineNs);
        if (goal != nullptr) AppendTableRow(label, measuredNs / scale, baselineNs / scale, m_layout.unit, goal);
    }

    const RunTimes& m_times;
    RatioTableLayout m_layout;
};

// The body of a benchmark program's main: runs the benchmarks chosen on the command line, then
// `printRatios(times)`. Answers the exit status: 1 for unknown arguments (nothing run) or when a
// benchmark allocated inside its timed loop.
template <typename PrintRatios>
int RunBenchmarks(int& argc, char** argv, PrintRatios printRatios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    printRatios(static_cast<const RunTimes&>(times));
    benchmark::Shutdown();
    for (const std::string& name : times.Allocating())
        std::fprintf(stderr, "FAILED: %s allocated inside the timed loop\n", name.c_str());
    return times.Allocating().empty() ? 0 : 1;
}

}  // namespace bench

// Replaces the global operator new to count its calls in bench::g_operatorNews. Expand once per
// program, at file scope.
#define GS_BENCH_COUNT_OPERATOR_NEW()                                                 \
    void* operator new(size_t size)                                                   \
    {                                                                                 \
        ++bench::g_operatorNews;                                                      \
        if (void* block = std::malloc(size ? size : 1))                               \
            return block;                                                             \
        throw std::bad_alloc();                                                       \
    }                                                                                 \
    /* The no-throw form pairs with the same delete: a library's no-throw new (the GL \
       driver's compiler) must not come from another allocator than that delete. */   \
    void* operator new(size_t size, const std::nothrow_t&) noexcept                   \
    {                                                                                 \
        ++bench::g_operatorNews;                                                      \
        return std::malloc(size ? size : 1);                                          \
    }                                                                                 \
    /* GCC takes free() here for a mismatch with the replaced operator new it cannot  \
       see through. */                                                                \
    _Pragma("GCC diagnostic push")                                                    \
    _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"")                     \
    void operator delete(void* block) noexcept { std::free(block); }                  \
    void operator delete(void* block, size_t) noexcept { std::free(block); }          \
    _Pragma("GCC diagnostic pop")
