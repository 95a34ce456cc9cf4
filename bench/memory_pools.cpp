// Small-block allocation through the memory manager's pools against malloc/free, measured in the
// same run. Each iteration takes a batch of blocks of one size and releases them in the same order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/memory_manager.h"
#include "support/bench_support.h"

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

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "alloc+free pair, pool against malloc (same run)", {-40, 12, 2}, "",
                                  "pool ns", "malloc ns");
    for (int size : {8, 16, 32, 64, 128})
        table.Row("pool alloc+free vs malloc+free, " + std::to_string(size) + " bytes",
                  "BM_PoolAllocFree/" + std::to_string(size), "BM_MallocFree/" + std::to_string(size), kBatch,
                  "at most 1.0x");
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
