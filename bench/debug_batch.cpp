// The debugger's batch of status reports, served as a frame's turn serves one request: one batch
// of 16,000 reports against sixteen batches of 1,000 (the same reports, timed in the same
// iteration). Serving must be linear in the batch: the ratio stays near 1 (a walk of the heap or a
// refill of the reply buffer per report made it grow with the batch's length). Nothing may be
// allocated once the reply buffer has grown to the larger batch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "debugger/debug_commands.h"
#include "debugger/debug_link.h"
#include "debugger/debug_wire.h"
#include "support/bench_support.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr uint32_t kLarge = 16000;
constexpr uint32_t kSmall = 1000;

void Put32(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(word >> shift));
}

// A batch request of `count` status reports (v = i, flags 0).
std::vector<uint8_t> StatusBatch(uint32_t count)
{
    std::vector<uint8_t> packet;
    Put32(packet, kDebugMagic);
    Put32(packet, 44);
    Put32(packet, uint32_t(kDebugRequestHeader + 4 + count * 12));
    Put32(packet, DebugCommand::Batch);
    Put32(packet, count);
    for (uint32_t i = 0; i < count; ++i) {
        Put32(packet, DebugCommand::Status);
        Put32(packet, i);
        Put32(packet, 0);
    }
    return packet;
}

void Serve(const std::vector<uint8_t>& packet) { Debug_ProcessPacket(packet.data(), packet.size()); }

void BM_StatusBatch16000Against16x1000(benchmark::State& state)
{
    DebugLink_Stop();
    const std::vector<uint8_t> large = StatusBatch(kLarge);
    const std::vector<uint8_t> small = StatusBatch(kSmall);
    Serve(large);
    Serve(small);
    using Clock = std::chrono::steady_clock;
    double baselineSeconds = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        const auto start = Clock::now();
        Serve(large);
        const auto middle = Clock::now();
        for (uint32_t i = 0; i < kLarge / kSmall; ++i) Serve(small);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        baselineSeconds += std::chrono::duration<double>(end - middle).count();
        benchmark::ClobberMemory();
    }
    bench::FailIfAllocatedSince(state, before);
    if (Debug_ReplyBuffer().Position() != 16 + size_t(kSmall) * 37) state.SkipWithError("unexpected reply length");
    // The sixteen small batches' time per iteration, in nanoseconds as the benchmark's own.
    state.counters["small_batches_ns"] = state.iterations() ? baselineSeconds * 1e9 / double(state.iterations()) : 0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kLarge);
    DebugLink_Stop();
}
BENCHMARK(BM_StatusBatch16000Against16x1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "A batch of 16,000 status reports against 16 batches of 1,000 (same iteration)",
                                  {-34, 12, 3, "us"}, "", "us/batch", "");
    table.RowAgainstCounter("16,000 reports vs 16 x 1,000", "BM_StatusBatch16000Against16x1000/manual_time",
                            "small_batches_ns", 1, "< 2");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
