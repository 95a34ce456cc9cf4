// The bytecode interpreter against Lua 5.4 on the same two programs: a loop of ten million
// additions and a recursive fib(25). The bytecode is written in the listing's mnemonics, put in a
// container by the container writer and loaded through the runner's own chunk loaders; Lua runs
// the programs as source in a state of its own. Numbers are reals on both sides.
//
// Each iteration runs both, alternating which goes first; the table after the run gives our time
// over Lua's. A warm bytecode run must allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/value.h"
#include "core/variable_names.h"
#include "script/code.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_support.h"
#include "support/lua_programs.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr double kAddLoopSum = 49999995000000.0;   // 0 + 1 + ... + 9,999,999
constexpr double kFib25Value = 75025.0;

// sum = 0; i = 0; while (i < 10000000) { sum += i; i += 1 } return sum
const char* const kAddLoop = R"(
    push.d 0
    pop.v.d local.sum
    push.d 0
    pop.v.d local.i
loop:
    push.l.v i
    push.i 10000000
    set.i.v lt
    bf done
    push.l.v sum
    push.l.v i
    add.v.v
    pop.v.v local.sum
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.l.v sum
    ret.v
)";

// fib(n): if (n < 2) return n; return fib(n - 1) + fib(n - 2)
const char* const kFib = R"(
    push.b.v argument0
    push.i.e 2
    set.i.v lt
    bf recurse
    push.b.v argument0
    ret.v
recurse:
    push.b.v argument0
    push.i.e 1
    sub.i.v
    call.i fib 1
    push.b.v argument0
    push.i.e 2
    sub.i.v
    call.i fib 1
    add.v.v
    ret.v
)";

const char* const kFib25Call = R"(
    push.d 25
    conv.d.v
    call.i fib 1
    ret.v
)";

const char* const kLuaPrograms = R"(
function add_loop()
    local sum = 0.0
    local i = 0.0
    while i < 10000000 do
        sum = sum + i
        i = i + 1
    end
    return sum
end

local function fib(n)
    if n < 2 then return n end
    return fib(n - 1) + fib(n - 2)
end

function fib_25() return fib(25.0) end
)";

// The bytecode game, loaded once for the whole program as the runner loads a container.
struct BytecodeGame {
    CCode* addLoop = nullptr;
    CCode* fib25 = nullptr;
    bool ready = false;

    BytecodeGame()
    {
        using namespace container_writer;
        ContainerWriter writer;
        writer.Gen8({.formatVersion = 15, .name = "bench", .gameName = "bench"});
        writer.Scripts({{.name = "fib", .codeIndex = 1}});
        writer.Bytecode({.entries = {{.name = "add_loop", .source = kAddLoop},
                                     {.name = "ksl_Script_fib", .source = kFib, .argumentCount = 1},
                                     {.name = "fib_25", .source = kFib25Call}}});
        if (!LoadBenchGame(writer))
            return;
        addLoop = new CCode(0, 0);
        fib25 = new CCode(2, 0);
        ready = true;
    }
};

BytecodeGame& Game()
{
    static BytecodeGame game;
    return game;
}

LuaPrograms& Lua()
{
    static LuaPrograms lua(kLuaPrograms);
    return lua;
}

// Runs the bytecode program and the same program in Lua once each per iteration, the order
// switching every iteration, so that the machine's load falls on both alike. The bytecode run's
// time is the iteration's; Lua's goes to the "lua_ns" counter (nanoseconds per iteration).
void RunAgainstLua(benchmark::State& state, CCode* BytecodeGame::*program, const char* function, double expected)
{
    using Clock = std::chrono::steady_clock;
    BytecodeGame& game = Game();
    LuaPrograms& lua = Lua();
    if (!game.ready) {
        state.SkipWithError("the bytecode game did not load");
        return;
    }
    if (RunCodeForReal(game.*program) != expected) {
        state.SkipWithError("the bytecode program computed another value");
        return;
    }
    if (!lua.Ready() || lua.Run(function) != expected) {
        state.SkipWithError("the Lua program did not compute its value");
        return;
    }
    // A warm run allocates nothing: its stack, frames, locals and values come and go within it.
    // (Lua allocates through its own realloc, which no count here sees.)
    double luaSeconds = 0;
    bool bytecodeFirst = true;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        double bytecodeTime = 0;
        for (int half = 0; half < 2; ++half) {
            const bool bytecodeNow = (half == 0) == bytecodeFirst;
            const auto start = Clock::now();
            const double value = bytecodeNow ? RunCodeForReal(game.*program) : lua.Run(function);
            const auto end = Clock::now();
            benchmark::DoNotOptimize(value);
            const double seconds = std::chrono::duration<double>(end - start).count();
            (bytecodeNow ? bytecodeTime : luaSeconds) += seconds;
        }
        state.SetIterationTime(bytecodeTime);
        bytecodeFirst = !bytecodeFirst;
    }
    bench::FailIfAllocatedSince(state, before);
    state.counters["lua_ns"] = benchmark::Counter(luaSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

void BM_AddLoop(benchmark::State& state) { RunAgainstLua(state, &BytecodeGame::addLoop, "add_loop", kAddLoopSum); }
void BM_Fib25(benchmark::State& state) { RunAgainstLua(state, &BytecodeGame::fib25, "fib_25", kFib25Value); }

// An add-loop iteration takes a fifth of a second or more: two seconds a repetition give enough
// iterations that a pause of the process falls on both programs alike.
BENCHMARK(BM_AddLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Fib25)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Bytecode interpreter against Lua 5.4 (ms per run)",
                                {.labelWidth = -30, .numberWidth = 12, .precision = 3, .unit = "ms"}, "program", "bytecode",
                                "lua");
        table.RowAgainstCounter("bytecode add loop vs Lua 5.4", "BM_AddLoop/min_time:2.000/manual_time", "lua_ns", 1, "at most 1.0x");
        table.RowAgainstCounter("bytecode fib(25) vs Lua 5.4", "BM_Fib25/min_time:2.000/manual_time", "lua_ns", 1, "at most 1.0x");
    });
}
