// Small-block allocation through the memory manager's pools against malloc/free, measured in the
// same run. Each iteration takes a batch of blocks of one size and releases them in the same order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/memory_manager.h"

namespace {

constexpr int kBatch = 256;

void BM_PoolAllocFree(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = MemAlloc(size);
            static_cast<char*>(block)[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (void* block : blocks) MemFree(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_MallocFree(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = std::malloc(size);
            static_cast<char*>(block)[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (void* block : blocks) std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_PoolAllocFree)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(BM_MallocFree)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128);

// Keeps the time per iteration of every run, for the ratio table printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_nsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\nalloc+free pair, pool against malloc (same run)\n");
        std::printf("%6s %12s %12s %8s\n", "size", "pool ns", "malloc ns", "ratio");
        for (int size : {8, 16, 32, 64, 128}) {
            const double pool = Find("BM_PoolAllocFree/" + std::to_string(size));
            const double system = Find("BM_MallocFree/" + std::to_string(size));
            if (pool <= 0 || system <= 0) continue;
            std::printf("%6d %12.2f %12.2f %8.2f\n", size, pool / kBatch, system / kBatch, pool / system);
        }
    }

private:
    double Find(const std::string& name) const
    {
        auto found = m_nsPerIteration.find(name);
        return found == m_nsPerIteration.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> m_nsPerIteration;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
