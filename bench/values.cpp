// Script value hot paths, each timed in batches against a plain C++ baseline run in the same
// iterations: "x_baseline" is the value path's time divided by the baseline's. "allocations_per_op"
// counts every allocation made inside the timed loop (memory-manager blocks, slot-map cells,
// operator new), per operation, whether or not it was released again. This file is compiled
// without auto-vectorisation (bench/CMakeLists.txt), so the plain loops are not turned into vector
// code that no value path could match.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/counted_array.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_operators.h"
#include "core/value_string.h"
#include "support/bench_support.h"

namespace {

constexpr int kBatch = 1000;

// Runs `ours` and `baseline` (each a batch of kBatch operations) once per iteration, reports the
// value path's time as the benchmark's and the ratio as a counter.
template <typename Ours, typename Baseline>
void TimeAgainstBaseline(benchmark::State& state, Ours ours, Baseline baseline)
{
    ours();  // warm up: any growth happens here
    baseline();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    bench::SameIterationRatio ratio;
    for (auto _ : state)
        ratio.Time(state, ours, baseline);
    const bench::AllocationSnapshot after = bench::AllocationSnapshot::Take();
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
    state.counters["x_baseline"] = ratio.Ratio();
    const uint64_t allocations = (after.managerBlocks - before.managerBlocks) + (after.valueCells - before.valueCells);
    state.counters["allocations_per_op"] = double(allocations) / double(int64_t(state.iterations()) * kBatch);
}

std::vector<ScriptValue> Sources(uint32_t kind)
{
    std::vector<ScriptValue> values(kBatch);
    ScriptValue sharedArray = ScriptValue::MakeUndefined();
    ScriptValue_ElementForWrite(sharedArray, 3)->SetReal(1);
    for (int i = 0; i < kBatch; ++i) {
        ScriptValue& v = values[size_t(i)];
        switch (kind) {
        case ValueKind::Real: v = ScriptValue::MakeReal(i * 0.5); break;
        case ValueKind::Int32: v = ScriptValue::MakeInt32(i); break;
        case ValueKind::Int64: v = ScriptValue::MakeInt64(i); break;
        case ValueKind::Bool: v = ScriptValue::MakeBool(i & 1); break;
        case ValueKind::Undefined: v = ScriptValue::MakeUndefined(); break;
        case ValueKind::Pointer: v = ScriptValue::MakePointer(&values); break;
        case ValueKind::String: ScriptValue_InitString(v, ("text " + std::to_string(i)).c_str()); break;
        case ValueKind::Array: v.InitCopy(sharedArray); break;
        }
    }
    sharedArray.Release();
    return values;
}

void ReleaseAll(std::vector<ScriptValue>& values)
{
    for (ScriptValue& v : values)
        v.Release();
}

// Assignment over a cell of the same kind: the old content is released and the new one copied.
void BM_CopyAndRelease(benchmark::State& state)
{
    const uint32_t kind = uint32_t(state.range(0));
    std::vector<ScriptValue> sources = Sources(kind);
    std::vector<ScriptValue> cells = Sources(kind);
    std::vector<double> plainSources(kBatch, 1.5), plainCells(kBatch);
    TimeAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i)
                cells[size_t(i)].Assign(sources[size_t(kBatch - 1 - i)]);
            benchmark::DoNotOptimize(cells.data());
            benchmark::ClobberMemory();
        },
        [&] {
            for (int i = 0; i < kBatch; ++i)
                plainCells[size_t(i)] = plainSources[size_t(kBatch - 1 - i)];
            benchmark::DoNotOptimize(plainCells.data());
            benchmark::ClobberMemory();
        });
    state.SetLabel(kind == ValueKind::Real ? "real" : kind == ValueKind::Int32 ? "int32" : kind == ValueKind::Int64 ? "int64"
                   : kind == ValueKind::Bool ? "bool" : kind == ValueKind::Undefined ? "undefined"
                   : kind == ValueKind::Pointer ? "pointer" : kind == ValueKind::String ? "string" : "array");
    ReleaseAll(cells);
    ReleaseAll(sources);
}
BENCHMARK(BM_CopyAndRelease)
    ->Arg(ValueKind::Real)->Arg(ValueKind::Int32)->Arg(ValueKind::Int64)->Arg(ValueKind::Bool)
    ->Arg(ValueKind::Undefined)->Arg(ValueKind::Pointer)->Arg(ValueKind::String)->Arg(ValueKind::Array)
    ->UseManualTime();

// Joining two 16-character strings into a new value, against std::string.
void BM_StringConcatenation(benchmark::State& state)
{
    ScriptValue left = ScriptValue::MakeUndefined(), right = ScriptValue::MakeUndefined();
    ScriptValue_InitString(left, "0123456789abcdef");
    ScriptValue_InitString(right, "fedcba9876543210");
    const std::string plainLeft = "0123456789abcdef", plainRight = "fedcba9876543210";
    std::vector<ScriptValue> results(kBatch, ScriptValue::MakeUndefined());
    std::vector<std::string> plainResults(kBatch);
    TimeAgainstBaseline(
        state,
        [&] {
            for (ScriptValue& r : results) {
                r.Release();
                ScriptValue_Add_VV(r, left, right);
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (std::string& r : plainResults)
                r = plainLeft + plainRight;
            benchmark::ClobberMemory();
        });
    ReleaseAll(results);
    left.Release();
    right.Release();
}
BENCHMARK(BM_StringConcatenation)->UseManualTime();

struct FilledArray {
    ScriptValue value = ScriptValue::MakeUndefined();
    std::vector<double> plain = std::vector<double>(kBatch);
    FilledArray()
    {
        for (int i = 0; i < kBatch; ++i) {
            ScriptValue_ElementForWrite(value, i)->SetReal(i);
            plain[size_t(i)] = i;
        }
    }
    ~FilledArray() { value.Release(); }
};

// a[i] reads of compiled code, against std::vector<double>.
void BM_ArrayElementRead(benchmark::State& state)
{
    FilledArray a;
    TimeAgainstBaseline(
        state,
        [&] {
            double sum = 0;
            for (int i = 0; i < kBatch; ++i)
                sum += a.value.ElementForRead(i).real;
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            double sum = 0;
            for (int i = 0; i < kBatch; ++i)
                sum += a.plain[size_t(i)];
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_ArrayElementRead)->UseManualTime();

// a[i] = x of compiled code (element for write, then a store), against std::vector<double>.
void BM_ArrayElementWrite(benchmark::State& state)
{
    FilledArray a;
    TimeAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i)
                ScriptValue_ElementForWrite(a.value, i)->SetReal(i * 2.0);
            benchmark::ClobberMemory();
        },
        [&] {
            for (int i = 0; i < kBatch; ++i)
                a.plain[size_t(i)] = i * 2.0;
            benchmark::DoNotOptimize(a.plain.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_ArrayElementWrite)->UseManualTime();

// The variable stores' indexed read and write, against std::vector<double>.
void BM_ArrayIndexedReadWrite(benchmark::State& state)
{
    FilledArray a;
    ScriptValue element = ScriptValue::MakeUndefined();
    TimeAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                ScriptValue_ReadIndexed(element, a.value, i);
                element.real += 1;
                ScriptValue_WriteIndexed(a.value, element, i);
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (int i = 0; i < kBatch; ++i)
                a.plain[size_t(i)] += 1;
            benchmark::DoNotOptimize(a.plain.data());
            benchmark::ClobberMemory();
        });
    element.Release();
}
BENCHMARK(BM_ArrayIndexedReadWrite)->UseManualTime();

// 32,000 appends to one row of a new array, against std::vector<double>::push_back: both linear.
void BM_ArrayAppendRow(benchmark::State& state)
{
    constexpr int kAppends = 32000;
    bench::SameIterationRatio ratio;
    for (auto _ : state) {
        ratio.Time(
            state,
            [] {
                ScriptValue a = ScriptValue::MakeUndefined();
                for (int i = 0; i < kAppends; ++i)
                    ScriptValue_ElementForWrite(a, i)->SetReal(i);
                benchmark::DoNotOptimize(a.arr);
                a.Release();
            },
            [] {
                std::vector<double> plain;
                for (int i = 0; i < kAppends; ++i)
                    plain.push_back(i);
                benchmark::DoNotOptimize(plain.data());
            });
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAppends);
    state.counters["x_baseline"] = ratio.Ratio();
}
BENCHMARK(BM_ArrayAppendRow)->UseManualTime();

}  // namespace
