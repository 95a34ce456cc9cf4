// MD5 and SHA-1 throughput over a 1 MB buffer, each against a memcpy of the same buffer timed
// in the same iterations: "x_memcpy" is the digest's time divided by the copy's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/md5.h"
#include "core/sha1.h"
#include "support/bench_support.h"

namespace {

constexpr size_t kBufferSize = 1 << 20;

const std::vector<uint8_t>& Input()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(kBufferSize);
        uint32_t x = 1;
        for (uint8_t& v : b) {
            x = x * 1664525u + 1013904223u;
            v = uint8_t(x >> 24);
        }
        return b;
    }();
    return bytes;
}

void DigestMD5(const std::vector<uint8_t>& bytes)
{
    MD5Context context;
    MD5_Init(&context);
    MD5_Update(&context, bytes.data(), bytes.size());
    MD5_Final(&context);
    benchmark::DoNotOptimize(context.digest);
}

void DigestSHA1(const std::vector<uint8_t>& bytes)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, bytes.data(), bytes.size());
    SHA1_Result(&context);
    benchmark::DoNotOptimize(context.intermediateHash);
}

// Times the digest as the benchmark's own time (so bytes per second are the digest's) and a
// memcpy of the same buffer beside it for the ratio.
template <void (*Digest)(const std::vector<uint8_t>&)>
void BM_DigestAgainstMemcpy(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Input();
    std::vector<uint8_t> copy(input.size());
    bench::SameIterationRatio ratio;
    for (auto _ : state) {
        ratio.Time(
            state, [&] { Digest(input); },
            [&] {
                std::memcpy(copy.data(), input.data(), input.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
    state.counters["x_memcpy"] = ratio.Ratio();
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<uint8_t>& input = Input();
    std::vector<uint8_t> copy(input.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), input.data(), input.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

BENCHMARK(BM_Memcpy);
BENCHMARK_TEMPLATE(BM_DigestAgainstMemcpy, DigestMD5)->Name("BM_MD5")->UseManualTime();
BENCHMARK_TEMPLATE(BM_DigestAgainstMemcpy, DigestSHA1)->Name("BM_SHA1")->UseManualTime();

}  // namespace
