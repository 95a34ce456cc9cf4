// Small-block allocation through the memory manager's pools against malloc/free, measured in the
// same run. Each iteration takes a batch of blocks of one size and releases them in the same order;
// a mixed batch takes blocks of six pooled sizes in turn and releases them last-in-first-out; a resize
// run grows one block from 8 to 256 bytes a doubling at a time (MemResize against realloc).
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

constexpr size_t kMixedSizes[] = {8, 24, 40, 56, 96, 128};
constexpr size_t kMixedSizeCount = sizeof kMixedSizes / sizeof kMixedSizes[0];

void BM_PoolMixedLifo(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            blocks[i] = MemAlloc(kMixedSizes[size_t(i) % kMixedSizeCount]);
            static_cast<char*>(blocks[i])[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i) MemFree(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_MallocMixedLifo(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            blocks[i] = std::malloc(kMixedSizes[size_t(i) % kMixedSizeCount]);
            static_cast<char*>(blocks[i])[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i) std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Five resizes a run: 8 to 16, 32, 64, 128 and 256 bytes, the new byte written each time.
constexpr int kResizesPerRun = 5;

void BM_MemResizeGrow(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = MemAlloc(8);
        static_cast<char*>(block)[0] = 1;
        for (size_t size = 16; size <= 256; size *= 2) {
            block = MemResize(block, size);
            static_cast<char*>(block)[size - 1] = 1;
        }
        benchmark::DoNotOptimize(block);
        MemFree(block);
    }
    state.SetItemsProcessed(state.iterations() * kResizesPerRun);
}

void BM_ReallocGrow(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = std::malloc(8);
        static_cast<char*>(block)[0] = 1;
        for (size_t size = 16; size <= 256; size *= 2) {
            block = std::realloc(block, size);
            static_cast<char*>(block)[size - 1] = 1;
        }
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * kResizesPerRun);
}

BENCHMARK(BM_PoolMixedLifo);
BENCHMARK(BM_MallocMixedLifo);
BENCHMARK(BM_MemResizeGrow);
BENCHMARK(BM_ReallocGrow);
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
    table.Row("mixed sizes, freed last-in-first-out", "BM_PoolMixedLifo", "BM_MallocMixedLifo", kBatch, "at most 1.0x");
    table.Row("MemResize 8 to 256 bytes vs realloc", "BM_MemResizeGrow", "BM_ReallocGrow", kResizesPerRun,
              "at most 1.0x");
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
