// buffer_write and buffer_read of 1,000,000 mixed values (u8, s16, u32, f32, f64, bool in turn) in
// a fixed buffer of alignment 1, each against a memcpy of the same bytes measured in the same run.
// Once warm neither loop allocates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "io/buffer.h"
#include "support/bench_support.h"

// Sends one fixed list of values through a buffer and checks the round trip before anything is
// timed. StreamBytes sizes both the buffer and the memcpy's source, and Values supplies the
// numbers that WriteAll stores and ReadAll adds up. All four pick the type of value i as kCodes[i
// % kCodeCount], and reader and writer stay in step only while they share that rule. The read
// timing relies on the bytes left by the WriteAll that BM_BufferStream makes first.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kValues = 1000000;
constexpr int32_t kCodes[] = {BufferCode::U8, BufferCode::S16, BufferCode::U32,
                              BufferCode::F32, BufferCode::F64, BufferCode::Bool};
constexpr int32_t kCodeCount = int32_t(sizeof(kCodes) / sizeof(kCodes[0]));

int32_t StreamBytes()
{
    int32_t bytes = 0;
    for (int32_t i = 0; i < kValues; ++i) bytes += Buffer_SizeOfType(kCodes[i % kCodeCount]);
    return bytes;
}

// The values written: each fits the code it is written with, so a read gives it back.
const std::vector<ScriptValue>& Values()
{
    // Built on the first call, which comes before BM_BufferStream takes its allocation count, so
    // the vector's memory is not charged to the timed loop.
    static const std::vector<ScriptValue> values = [] {
        std::vector<ScriptValue> v(kValues);
        for (int32_t i = 0; i < kValues; ++i) {
            const int32_t code = kCodes[i % kCodeCount];
            // Stands for F32 and F64 only; the tests below replace it for the other codes. The
            // largest is 499,999.5 at i = 999,999, where 999,999 % 6 = 3 picks F32, whose 24-bit
            // mantissa holds it exactly.
            double real = i * 0.5;   // exact in f32 and f64
            if (code == BufferCode::U8) real = i % 256;
            // Runs from -16384 to 16383, inside a signed 16-bit value: i = 1 gives -16383.
            if (code == BufferCode::S16) real = i % 32768 - 16384;
            if (code == BufferCode::U32) real = i;
            if (code == BufferCode::Bool) real = i % 2;
            v[size_t(i)] = ScriptValue::MakeReal(real);
        }
        return v;
    }();
    return values;
}

void WriteAll(IBuffer& buffer)
{
    const std::vector<ScriptValue>& values = Values();
    buffer.Seek(0, 0);
    for (int32_t i = 0; i < kValues; ++i) buffer.Write(kCodes[i % kCodeCount], values[size_t(i)]);
}

double ReadAll(IBuffer& buffer)
{
    buffer.Seek(0, 0);
    double sum = 0;
    ScriptValue value = ScriptValue::MakeReal(0);
    for (int32_t i = 0; i < kValues; ++i) {
        buffer.Read(kCodes[i % kCodeCount], value);
        sum += value.real;
    }
    return sum;
}

void CopyBytes(const std::vector<uint8_t>& from, std::vector<uint8_t>& to)
{
    std::memcpy(to.data(), from.data(), from.size());
    // Makes the copy count as used, so that the compiler cannot drop the memcpy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

template <bool kWrite>
void BM_BufferStream(benchmark::State& state)
{
    const int32_t bytes = StreamBytes();
    Buffer_Standard buffer(bytes, BufferType::Fixed, 1);
    WriteAll(buffer);
    double expected = 0;
    // Every value is a multiple of 0.5 and the total stays far below 2^53, so both sums are exact
    // and can be compared with !=.
    for (int32_t i = 0; i < kValues; ++i) expected += Values()[size_t(i)].real;
    if (ReadAll(buffer) != expected) {
        state.SkipWithError("values did not read back");
        return;
    }
    const auto before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        if constexpr (kWrite) {
            WriteAll(buffer);
            benchmark::DoNotOptimize(buffer.Data());
            benchmark::ClobberMemory();
        } else {
            benchmark::DoNotOptimize(ReadAll(buffer));
        }
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
}

void BM_MemcpyStreamBytes(benchmark::State& state)
{
    std::vector<uint8_t> source(size_t(StreamBytes()), 7), copy(source.size());
    for (auto _ : state) CopyBytes(source, copy);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

BENCHMARK(BM_MemcpyStreamBytes)->Unit(benchmark::kMillisecond);
// PrintRatios finds its rows by these names, so a name changed here must change there too.
BENCHMARK_TEMPLATE(BM_BufferStream, true)->Name("BM_BufferWrite")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BufferStream, false)->Name("BM_BufferRead")->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Buffer streams of 1,000,000 mixed values against memcpy of their bytes",
                                  {-36, 12, 3, "ms"}, "", "ms", "memcpy ms");
    table.Row("buffer_write 1,000,000 values vs memcpy", "BM_BufferWrite", "BM_MemcpyStreamBytes", 1, "none set");
    table.Row("buffer_read 1,000,000 values vs memcpy", "BM_BufferRead", "BM_MemcpyStreamBytes", 1, "none set");
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("Stream: %d values, %d bytes\n", kValues, StreamBytes());
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
