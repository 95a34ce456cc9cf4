// A built-in called by id through the call path of compiled code, against a direct call of the same
// handler function with a ready argument array, measured in the same run, for 0, 2 and 6
// arguments. The call path must allocate nothing: any operator new or memory-manager block taken
// inside the timed loop fails the run.
#include <benchmark/benchmark.h>

#include <string>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "script/builtin_call.h"
#include "support/bench_support.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kMaxArguments = 6;

__attribute__((noinline)) void SumReals(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* args)
{
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i)
        sum += args[i].real;
    result.SetReal(sum);
}

int32_t SumRealsId()
{
    static const int32_t id = Code_Function_Register("sum_reals", SumReals, -1);
    return id;
}

void BM_DirectCall(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    ScriptValue values[kMaxArguments];
    for (int i = 0; i < kMaxArguments; ++i)
        values[i] = ScriptValue::MakeReal(i + 1);
    ScriptValue result = ScriptValue::MakeUndefined();
    BuiltinHandler handler = SumReals;
    benchmark::DoNotOptimize(handler);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        handler(result, nullptr, nullptr, count, values);
        benchmark::ClobberMemory();
    }
    bench::FailIfAllocatedSince(state, before);
    if (result.real != count * (count + 1) / 2.0)
        state.SkipWithError("wrong result");
}

void BM_CallById(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    ScriptValue values[kMaxArguments];
    ScriptValue* pointers[kMaxArguments];
    for (int i = 0; i < kMaxArguments; ++i) {
        values[i] = ScriptValue::MakeReal(i + 1);
        pointers[i] = &values[i];
    }
    ScriptValue result = ScriptValue::MakeUndefined();
    int32_t id = SumRealsId();
    benchmark::DoNotOptimize(id);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        // Not DoNotOptimize(result.real): this library's register form of it may store a stale copy
        // of the value back over what the call wrote.
        ScriptValue* written = Builtin_CallById(nullptr, nullptr, &result, count, id, pointers);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    bench::FailIfAllocatedSince(state, before);
    if (result.real != count * (count + 1) / 2.0)
        state.SkipWithError("wrong result");
}

BENCHMARK(BM_DirectCall)->Arg(0)->Arg(2)->Arg(6);
BENCHMARK(BM_CallById)->Arg(0)->Arg(2)->Arg(6);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "built-in call by id against a direct call of the handler (same run)", {-48, 12, 3},
                                  "arguments", "by id ns", "direct ns");
    for (const char* count : {"0", "2", "6"})
        table.Row(std::string("built-in call by id vs indirect call, ") + count + " arguments",
                  std::string("BM_CallById/") + count, std::string("BM_DirectCall/") + count, 1, "at most 2x");
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv, PrintRatios);
    if (status != 0)
        return status;
    Code_Function_FreeAll();
    return 0;
}
