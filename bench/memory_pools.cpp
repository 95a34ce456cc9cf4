// Small-block allocation through the memory manager's pools against malloc/free. Each benchmark
// times both in the same iterations, in turn, the order swapped every iteration, on one CPU, so
// both sides meet the same machine (rows timed apart swung from 0.7 to 1.3 on a loaded machine).
// An alloc+free batch takes 256 blocks of one size and releases them in the same order; a mixed
// batch takes blocks of six pooled sizes in turn and releases them last-in-first-out; a resize run
// grows one block from 8 to 256 bytes a doubling at a time (MemResize against realloc).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/memory_manager.h"
#include "support/bench_support.h"

namespace {

constexpr int kBatch = 256;
// Batches (or resize runs) each side does in one iteration: enough that reading the clock is lost
// in the time.
constexpr int kRounds = 8;
constexpr const char* kMallocCounter = "malloc_ns";

template <typename Alloc, typename Free>
void AllocFreeBatches(size_t size, Alloc alloc, Free release)
{
    void* blocks[kBatch];
    for (int round = 0; round < kRounds; ++round) {
        for (void*& block : blocks) {
            block = alloc(size);
            static_cast<char*>(block)[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (void* block : blocks) release(block);
    }
}

constexpr size_t kMixedSizes[] = {8, 24, 40, 56, 96, 128};
constexpr size_t kMixedSizeCount = sizeof kMixedSizes / sizeof kMixedSizes[0];

template <typename Alloc, typename Free>
void MixedLifoBatches(Alloc alloc, Free release)
{
    void* blocks[kBatch];
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kBatch; ++i) {
            blocks[i] = alloc(kMixedSizes[size_t(i) % kMixedSizeCount]);
            static_cast<char*>(blocks[i])[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i) release(blocks[i]);
    }
}

// Five resizes a run: 8 to 16, 32, 64, 128 and 256 bytes, the new byte written each time.
constexpr int kResizesPerRun = 5;

template <typename Alloc, typename Resize, typename Free>
void GrowRuns(Alloc alloc, Resize resize, Free release)
{
    for (int round = 0; round < kRounds; ++round) {
        void* block = alloc(8);
        static_cast<char*>(block)[0] = 1;
        for (size_t size = 16; size <= 256; size *= 2) {
            block = resize(block, size);
            static_cast<char*>(block)[size - 1] = 1;
        }
        benchmark::DoNotOptimize(block);
        release(block);
    }
}

auto PoolAlloc = [](size_t size) { return MemAlloc(size); };
auto PoolResize = [](void* block, size_t size) { return MemResize(block, size); };
auto PoolFree = [](void* block) { MemFree(block); };
auto SystemAlloc = [](size_t size) { return std::malloc(size); };
auto SystemResize = [](void* block, size_t size) { return std::realloc(block, size); };
auto SystemFree = [](void* block) { std::free(block); };

void BM_AllocFree(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    bench::TimeInTurn(state, [size] { AllocFreeBatches(size, PoolAlloc, PoolFree); },
                      [size] { AllocFreeBatches(size, SystemAlloc, SystemFree); }, kMallocCounter);
    state.SetItemsProcessed(state.iterations() * kBatch * kRounds);
}

void BM_MixedLifo(benchmark::State& state)
{
    bench::TimeInTurn(state, [] { MixedLifoBatches(PoolAlloc, PoolFree); }, [] { MixedLifoBatches(SystemAlloc, SystemFree); },
                      kMallocCounter);
    state.SetItemsProcessed(state.iterations() * kBatch * kRounds);
}

void BM_ResizeGrow(benchmark::State& state)
{
    bench::TimeInTurn(state, [] { GrowRuns(PoolAlloc, PoolResize, PoolFree); },
                      [] { GrowRuns(SystemAlloc, SystemResize, SystemFree); }, kMallocCounter);
    state.SetItemsProcessed(state.iterations() * kResizesPerRun * kRounds);
}

BENCHMARK(BM_MixedLifo)->UseManualTime();
BENCHMARK(BM_ResizeGrow)->UseManualTime();
BENCHMARK(BM_AllocFree)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->UseManualTime();

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "alloc+free pair, pool against malloc (same iterations, in turn)", {-40, 12, 2},
                                  "", "pool ns", "malloc ns");
    for (int size : {8, 16, 32, 64, 128})
        table.RowAgainstCounter("pool alloc+free vs malloc+free, " + std::to_string(size) + " bytes",
                                "BM_AllocFree/" + std::to_string(size) + "/manual_time", kMallocCounter,
                                kBatch * kRounds, "at most 1.0x");
    table.RowAgainstCounter("mixed sizes, freed last-in-first-out", "BM_MixedLifo/manual_time", kMallocCounter,
                            kBatch * kRounds, "at most 1.0x");
    table.RowAgainstCounter("MemResize 8 to 256 bytes vs realloc", "BM_ResizeGrow/manual_time", kMallocCounter,
                            kResizesPerRun * kRounds, "at most 1.0x");
}

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu()) std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
