// A built-in called by id through the call path of compiled code, against a plain indirect call of
// the same row's handler through the same table with an argument array holding the same values,
// for 0, 2 and 6 arguments. Both sides make their argument values anew before every call, as the
// game's calls do, so that each call reads values just stored rather than values long settled in
// the cache. Both are timed in the same iteration, a batch of each, the order switching every
// iteration, so that the machine's load falls on both alike; the program stays on one CPU. The call
// path must allocate nothing: any operator new or memory-manager block taken inside the timed loop
// fails the run.
//
// The interpreter's call of a built-in is timed the same way: a bytecode loop that calls it with
// two arguments, less the same loop with the call's pushes and pop but no call, against the
// indirect call of the handler.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "script/builtin_call.h"
#include "script/code.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_support.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kMaxArguments = 6;
constexpr int kBatch = 4096;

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

// The kCount values first, first + 1, ... made in place, each a payload and a kind word stored
// apiece, as the game's calls make their number arguments just before the call.
template <int32_t kCount>
void MakeArguments(ScriptValue* values, double first)
{
    for (int32_t i = 0; i < kCount; ++i)
        values[i] = ScriptValue::MakeReal(first + i);
}

// kBatch calls through the compiled code's call path, on the values that pointers point to. The
// call is given a count it cannot fold, as the game's calls give theirs.
template <int32_t kCount>
__attribute__((noinline)) void CallByIdBatch(int32_t id, double first, ScriptValue* values, ScriptValue** pointers,
                                             ScriptValue* result)
{
    int32_t count = kCount;
    bench::Opaque(count);
    for (int i = 0; i < kBatch; ++i) {
        MakeArguments<kCount>(values, first);
        Builtin_CallById(nullptr, nullptr, result, count, id, pointers);
        benchmark::ClobberMemory();
    }
}

// kBatch plain indirect calls: the row's handler read from the table, given the values' array.
template <int32_t kCount>
__attribute__((noinline)) void DirectBatch(int32_t id, double first, ScriptValue* values, ScriptValue* result)
{
    int32_t count = kCount;
    bench::Opaque(count);
    for (int i = 0; i < kBatch; ++i) {
        MakeArguments<kCount>(values, first);
        BuiltinTable_Get().rows[id].handler(*result, nullptr, nullptr, count, values);
        benchmark::ClobberMemory();
    }
}

template <int32_t kCount>
void BM_CallByIdAgainstDirect(benchmark::State& state)
{
    constexpr int32_t count = kCount;
    ScriptValue byIdValues[kMaxArguments];
    ScriptValue* pointers[kMaxArguments];
    ScriptValue values[kMaxArguments];
    for (int i = 0; i < kMaxArguments; ++i)
        pointers[i] = &byIdValues[i];
    ScriptValue byIdResult = ScriptValue::MakeUndefined();
    ScriptValue directResult = ScriptValue::MakeUndefined();
    int32_t id = SumRealsId();
    bench::Opaque(id);
    double first = 1;
    bench::Opaque(first);
    const auto byId = [&] { CallByIdBatch<kCount>(id, first, byIdValues, pointers, &byIdResult); };
    const auto direct = [&] { DirectBatch<kCount>(id, first, values, &directResult); };
    byId();   // warm up
    direct();
    // The counter is made before the allocation count is taken; the timing only sets its value.
    state.counters["direct_ns"] = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    bench::TimeInTurn(state, byId, direct, "direct_ns");
    bench::FailIfAllocatedSince(state, before);
    const double expected = count * (count + 1) / 2.0;
    if (byIdResult.real != expected || directResult.real != expected)
        state.SkipWithError("wrong result");
}

// Named as before the counts became template arguments: BM_CallByIdAgainstDirect/<count>.
BENCHMARK(BM_CallByIdAgainstDirect<0>)->Name("BM_CallByIdAgainstDirect/0")->UseManualTime();
BENCHMARK(BM_CallByIdAgainstDirect<2>)->Name("BM_CallByIdAgainstDirect/2")->UseManualTime();
BENCHMARK(BM_CallByIdAgainstDirect<6>)->Name("BM_CallByIdAgainstDirect/6")->UseManualTime();

constexpr int kLoopCalls = 100000;

// i = 0; while i < 100000: sum_reals(i, i) (or the same two pushes dropped); i += 1. Answers i.
std::string LoopSource(bool call)
{
    std::string source = R"(
    push.d 0
    pop.v.d local.i
loop:
    push.l.v i
    push.i 100000
    set.i.v lt
    bf done
    push.l.v i
    push.l.v i
)";
    source += call ? "    call.i sum_reals 2\n    popz.v\n" : "    popz.v\n    popz.v\n";
    source += R"(
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.l.v i
    ret.v
)";
    return source;
}

// The two loops, loaded as the runner loads a container (sum_reals registered first).
struct CallLoops {
    CCode* withCall = nullptr;
    CCode* withoutCall = nullptr;

    CallLoops()
    {
        using namespace container_writer;
        SumRealsId();
        ContainerWriter writer;
        writer.Gen8({.formatVersion = 15, .name = "bench", .gameName = "bench"});
        const std::string withSource = LoopSource(true);
        const std::string withoutSource = LoopSource(false);
        writer.Bytecode({.entries = {{.name = "with_call", .source = withSource.c_str()},
                                     {.name = "without_call", .source = withoutSource.c_str()}}});
        if (!LoadBenchGame(writer))
            return;
        withCall = new CCode(0, 0);
        withoutCall = new CCode(1, 0);
    }
};

// The indirect calls against which the interpreter's are measured, kLoopCalls of them. The loop
// starts on a 64-byte boundary: placed wherever the code before it ended, its time moved by a sixth
// from one build to the next with nothing in it changed.
__attribute__((noinline, aligned(64))) void DirectLoop(int32_t id, ScriptValue* values, ScriptValue* result)
{
    for (int i = 0; i < kLoopCalls; ++i) {
        values[0].real = i;
        BuiltinTable_Get().rows[id].handler(*result, nullptr, nullptr, 2, values);
        benchmark::ClobberMemory();
    }
}

// The iteration's time is the interpreter's calls alone (the loop with them less the loop
// without); the indirect calls of the handler, as many, go to the "direct_ns" counter. The
// difference is kept as it comes, below zero too: a time slice the scheduler takes from the loop
// without the calls makes it too small as surely as one taken from the loop with them makes it too
// large. Kept both ways, such slices lengthen it in the same proportion as they lengthen the
// indirect calls, whose time is never cut; cut at zero, only the ones that made it too large stay.
void BM_InterpreterCallAgainstDirect(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    static CallLoops loops;
    if (loops.withCall == nullptr) {
        state.SkipWithError("the bytecode loops did not load");
        return;
    }
    if (RunCodeForReal(loops.withCall) != kLoopCalls || RunCodeForReal(loops.withoutCall) != kLoopCalls) {
        state.SkipWithError("a bytecode loop computed another value");
        return;
    }
    const int32_t id = SumRealsId();
    ScriptValue values[2] = {ScriptValue::MakeReal(1), ScriptValue::MakeReal(2)};
    ScriptValue result = ScriptValue::MakeUndefined();
    const auto direct = [&] { DirectLoop(id, values, &result); };
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    double callSeconds = 0, directSeconds = 0;
    int turn = 0;
    for (auto _ : state) {
        double with = 0, without = 0, plain = 0;
        for (int part = 0; part < 3; ++part) {
            const int which = (part + turn) % 3;
            const auto start = Clock::now();
            if (which == 0)
                benchmark::DoNotOptimize(RunCodeForReal(loops.withCall));
            else if (which == 1)
                benchmark::DoNotOptimize(RunCodeForReal(loops.withoutCall));
            else
                direct();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (which == 0 ? with : which == 1 ? without : plain) = seconds;
        }
        turn = (turn + 1) % 3;
        const double calls = with - without;
        state.SetIterationTime(calls);
        callSeconds += calls;
        directSeconds += plain;
    }
    bench::FailIfAllocatedSince(state, before);
    state.counters["direct_ns"] = benchmark::Counter(directSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_InterpreterCallAgainstDirect)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "built-in call by id against an indirect call of the handler (same iterations)",
                                  {-48, 12, 3}, "arguments", "by id ns", "direct ns");
    for (const char* count : {"0", "2", "6"})
        table.RowAgainstCounter(std::string("built-in call by id vs indirect call, ") + count + " arguments",
                                std::string("BM_CallByIdAgainstDirect/") + count + "/manual_time", "direct_ns", kBatch,
                                "at most 2x");
    table.RowAgainstCounter("interpreter's built-in call vs indirect call, 2 arguments",
                            "BM_InterpreterCallAgainstDirect/manual_time", "direct_ns", kLoopCalls, "at most 2x");
}

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    const int status = bench::RunBenchmarks(argc, argv, PrintRatios);
    if (status != 0)
        return status;
    Code_Function_FreeAll();
    return 0;
}
