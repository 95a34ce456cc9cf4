// The bytecode interpreter on programs written as a game would write them, each against the same
// program in Lua 5.4 (numbers are reals on both sides), and in LuaJIT with its compiler off as a
// second, higher anchor (no goal):
//   arithmetic   2M steps of real constants, mod, div and division summed
//   strings      2,000 texts built from 100 appends each, their lengths summed (string_length, #)
//   arrays       a 1M-element array filled, then summed
//   maps         500,000 ds_map_set + ds_map_find_value over 1,000 keys, against a Lua table
//   grids        500,000 ds_grid_get + ds_grid_set on a 64 x 64 grid, against a Lua table
//   script calls 1M calls of a two-argument script
// The bytecode is written in the listing's mnemonics, put in a container by the container writer
// and loaded through the runner's own chunk loaders; each iteration runs the three programs, the
// order turning every iteration, and each must compute the value worked out here in C++.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/value.h"
#include "script/code.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_programs.h"
#include "support/bench_support.h"
#include "support/lua_programs.h"
#include "support/luajit_programs.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kArithmeticSteps = 2000000;
constexpr int kTexts = 2000;
constexpr int kAppends = 100;
constexpr int kArrayLength = 1000000;
constexpr int kMapSteps = 500000;
constexpr int kGridSteps = 500000;
constexpr int kCalls = 1000000;

// sum += (i * 0.5) mod 7 + i div 3 + i / 4
const char* const kArithmetic = R"(
    push.d 0
    pop.v.d local.sum
    push.d 0
    pop.v.d local.i
loop:
    push.l.v i
    push.i 2000000
    set.i.v lt
    bf done
    push.l.v sum
    push.l.v i
    push.d 0.5
    mul.d.v
    push.i.e 7
    mod.i.v
    push.l.v i
    push.i.e 3
    rem.i.v
    add.v.v
    push.l.v i
    push.d 4
    div.d.v
    add.v.v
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

double ArithmeticValue()
{
    double sum = 0;
    for (double i = 0; i < kArithmeticSteps; i += 1)
        sum = sum + ((std::fmod(i * 0.5, 7.0) + std::trunc(i / 3.0)) + i / 4.0);
    return sum;
}

// total += string_length(s) for each of 2,000 texts of 100 appends of "ab"
const char* const kStrings = R"(
    push.d 0
    pop.v.d local.total
    push.d 0
    pop.v.d local.r
texts:
    push.l.v r
    push.i 2000
    set.i.v lt
    bf done
    push.s ""
    pop.v.s local.s
    push.d 0
    pop.v.d local.i
appends:
    push.l.v i
    push.i.e 100
    set.i.v lt
    bf measured
    push.l.v s
    push.s "ab"
    add.s.v
    pop.v.v local.s
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b appends
measured:
    push.l.v total
    push.l.v s
    call.i string_length 1
    add.v.v
    pop.v.v local.total
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b texts
done:
    push.l.v total
    ret.v
)";

constexpr double kStringsValue = double(kTexts) * kAppends * 2;

// a[i] = i * 2 for 1M elements, then the sum of a[i]
const char* const kArrays = R"(
    push.d 0
    pop.v.d local.i
fill:
    push.l.v i
    push.i 1000000
    set.i.v lt
    bf filled
    push.l.v i
    push.i.e 2
    mul.i.v
    push.l.v i
    conv.v.i
    pop.v.v local.a[]
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b fill
filled:
    push.d 0
    pop.v.d local.sum
    push.d 0
    pop.v.d local.i
sum:
    push.l.v i
    push.i 1000000
    set.i.v lt
    bf done
    push.l.v sum
    push.l.v i
    conv.v.i
    push.v local.a[]
    add.v.v
    pop.v.v local.sum
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b sum
done:
    push.l.v sum
    ret.v
)";

constexpr double kArraysValue = double(kArrayLength) * (kArrayLength - 1);

// k = r mod 1000; ds_map_set(m, k, r); sum += ds_map_find_value(m, k)
const char* const kMaps = R"(
    call.i ds_map_create 0
    pop.v.v local.m
    push.d 0
    pop.v.d local.sum
    push.d 0
    pop.v.d local.r
loop:
    push.l.v r
    push.i 500000
    set.i.v lt
    bf done
    push.l.v r
    push.i 1000
    mod.i.v
    pop.v.v local.k
    push.l.v r
    push.l.v k
    push.l.v m
    call.i ds_map_set 3
    popz.v
    push.l.v sum
    push.l.v k
    push.l.v m
    call.i ds_map_find_value 2
    add.v.v
    pop.v.v local.sum
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b loop
done:
    push.l.v m
    call.i ds_map_destroy 1
    popz.v
    push.l.v sum
    ret.v
)";

constexpr double kMapsValue = double(kMapSteps) * (kMapSteps - 1) / 2;

// x = r mod 64; y = (r div 64) mod 64; ds_grid_set(g, x, y, ds_grid_get(g, x, y) + 1), then the
// sum of the gets
const char* const kGrids = R"(
    push.i.e 64
    conv.i.v
    push.i.e 64
    conv.i.v
    call.i ds_grid_create 2
    pop.v.v local.g
    push.d 0
    pop.v.d local.sum
    push.d 0
    pop.v.d local.r
loop:
    push.l.v r
    push.i 500000
    set.i.v lt
    bf done
    push.l.v r
    push.i.e 64
    mod.i.v
    pop.v.v local.x
    push.l.v r
    push.i.e 64
    rem.i.v
    push.i.e 64
    mod.i.v
    pop.v.v local.y
    push.l.v y
    push.l.v x
    push.l.v g
    call.i ds_grid_get 3
    pop.v.v local.v
    push.l.v sum
    push.l.v v
    add.v.v
    pop.v.v local.sum
    push.l.v v
    push.i.e 1
    add.i.v
    push.l.v y
    push.l.v x
    push.l.v g
    call.i ds_grid_set 4
    popz.v
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b loop
done:
    push.l.v g
    call.i ds_grid_destroy 1
    popz.v
    push.l.v sum
    ret.v
)";

double GridsValue()
{
    std::vector<double> cells(64 * 64, 0.0);
    double sum = 0;
    for (int r = 0; r < kGridSteps; ++r) {
        double& cell = cells[size_t((r / 64) % 64 * 64 + r % 64)];
        sum += cell;
        cell += 1;
    }
    return sum;
}

// step(a, b) = a + (b - a) * 0.25
const char* const kStep = R"(
    push.b.v argument0
    push.b.v argument1
    push.b.v argument0
    sub.v.v
    push.d 0.25
    mul.d.v
    add.v.v
    ret.v
)";

// x = step(x, i) for i up to 1M
const char* const kCallsLoop = R"(
    push.d 0
    pop.v.d local.x
    push.d 0
    pop.v.d local.i
loop:
    push.l.v i
    push.i 1000000
    set.i.v lt
    bf done
    push.l.v i
    push.l.v x
    call.i step 2
    pop.v.v local.x
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.l.v x
    ret.v
)";

double CallsValue()
{
    double x = 0;
    for (double i = 0; i < kCalls; i += 1)
        x = x + (i - x) * 0.25;
    return x;
}

const char* const kLuaPrograms = R"(
function arithmetic()
    local sum = 0.0
    local i = 0.0
    while i < 2000000 do
        sum = sum + (((i * 0.5) % 7 + i // 3) + i / 4)
        i = i + 1
    end
    return sum
end

function strings()
    local total = 0.0
    local r = 0.0
    while r < 2000 do
        local s = ""
        local i = 0.0
        while i < 100 do
            s = s .. "ab"
            i = i + 1
        end
        total = total + #s
        r = r + 1
    end
    return total
end

function arrays()
    local a = {}
    local i = 0.0
    while i < 1000000 do
        a[i] = i * 2
        i = i + 1
    end
    local sum = 0.0
    i = 0.0
    while i < 1000000 do
        sum = sum + a[i]
        i = i + 1
    end
    return sum
end

function maps()
    local m = {}
    local sum = 0.0
    local r = 0.0
    while r < 500000 do
        local k = r % 1000
        m[k] = r
        sum = sum + m[k]
        r = r + 1
    end
    return sum
end

function grids()
    local g = {}
    for c = 0, 64 * 64 - 1 do g[c] = 0.0 end
    local sum = 0.0
    local r = 0.0
    while r < 500000 do
        local x = r % 64
        local y = (r // 64) % 64
        local v = g[y * 64 + x]
        sum = sum + v
        g[y * 64 + x] = v + 1
        r = r + 1
    end
    return sum
end

local function step(a, b) return a + (b - a) * 0.25 end

function calls()
    local x = 0.0
    local i = 0.0
    while i < 1000000 do
        x = step(x, i)
        i = i + 1
    end
    return x
end
)";

const BenchProgram kPrograms[] = {
    {"arithmetic", kArithmetic, ArithmeticValue(), true},
    {"strings", kStrings, kStringsValue, false},
    {"arrays", kArrays, kArraysValue, false},
    {"maps", kMaps, kMapsValue, false},
    {"grids", kGrids, GridsValue(), false},
    {"calls", kCallsLoop, CallsValue(), true},
};
constexpr int kProgramCount = int(sizeof kPrograms / sizeof kPrograms[0]);

BenchProgramGame& Game()
{
    static BenchProgramGame game("step", kStep, 2, kPrograms);
    return game;
}

LuaPrograms& Lua()
{
    static LuaPrograms lua(kLuaPrograms);
    return lua;
}

// The same programs in the Lua 5.1 dialect LuaJIT reads: its numbers are all reals, and it has no
// floor division operator, so `a // b` is written floor(a / b) (every operand here is positive).
std::string LuaJitSource()
{
    std::string source = std::string("local floor = math.floor\n") + kLuaPrograms;
    const std::pair<const char*, const char*> rewrites[] = {{"i // 3", "floor(i / 3)"}, {"(r // 64)", "floor(r / 64)"}};
    for (const auto& [from, to] : rewrites) {
        const size_t at = source.find(from);
        if (at != std::string::npos)
            source.replace(at, std::strlen(from), to);
    }
    if (source.find("//") != std::string::npos)
        std::fprintf(stderr, "luajit: a floor division is left in its programs\n");
    return source;
}

LuaJitPrograms& LuaJit()
{
    static LuaJitPrograms luaJit(LuaJitSource().c_str());
    return luaJit;
}

// The bytecode run's time is the iteration's; Lua's goes to the "lua_ns" counter, LuaJIT's to
// "luajit_ns". The three take turns in an order that turns every iteration.
void RunAgainstLua(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int which = int(state.range(0));
    const BenchProgram& program = kPrograms[which];
    BenchProgramGame& game = Game();
    LuaPrograms& lua = Lua();
    if (!game.ready) {
        state.SkipWithError("the bytecode game did not load");
        return;
    }
    CCode* code = game.codes[size_t(which)];
    LuaJitPrograms& luaJit = LuaJit();
    if (!ComputesItsValue(state, program, "bytecode", RunCodeForReal(code)) ||
        !ComputesItsValue(state, program, "Lua", lua.Ready() ? lua.Run(program.name) : -1) ||
        !ComputesItsValue(state, program, "LuaJIT", luaJit.Ready() ? luaJit.Run(program.name) : -1))
        return;
    double seconds[3] = {0, 0, 0};   // bytecode, Lua, LuaJIT
    int first = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        const double bytecodeBefore = seconds[0];
        for (int turn = 0; turn < 3; ++turn) {
            const int who = (first + turn) % 3;
            const auto start = Clock::now();
            const double value = who == 0 ? RunCodeForReal(code) : who == 1 ? lua.Run(program.name) : luaJit.Run(program.name);
            const auto end = Clock::now();
            benchmark::DoNotOptimize(value);
            seconds[who] += std::chrono::duration<double>(end - start).count();
        }
        state.SetIterationTime(seconds[0] - bytecodeBefore);
        first = (first + 1) % 3;
    }
    if (program.allocationFree)
        bench::FailIfAllocatedSince(state, before);
    state.counters["lua_ns"] = benchmark::Counter(seconds[1] * 1e9, benchmark::Counter::kAvgIterations);
    state.counters["luajit_ns"] = benchmark::Counter(seconds[2] * 1e9, benchmark::Counter::kAvgIterations);
}

BENCHMARK(RunAgainstLua)->DenseRange(0, kProgramCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Programs as a game writes them, bytecode against Lua 5.4 and LuaJIT -joff (ms per run)",
                                {.labelWidth = -34, .numberWidth = 12, .precision = 3, .unit = "ms"}, "program", "bytecode",
                                "lua");
        const char* const goals[kProgramCount] = {"at most 1.0x", "at most 1.0x", "at most 1.0x",
                                                  "at most 1.5x", "at most 1.5x", "at most 1.0x"};
        for (int i = 0; i < kProgramCount; ++i)
            table.RowAgainstCounter(std::string(kPrograms[i].name) + " vs Lua 5.4",
                                    "RunAgainstLua/" + std::to_string(i) + "/min_time:1.000/manual_time", "lua_ns", 1, goals[i]);
        // The higher anchor: no goal, the distance to an interpreter tuned by hand.
        for (int i = 0; i < kProgramCount; ++i)
            table.RowAgainstCounter(std::string(kPrograms[i].name) + " vs LuaJIT -joff",
                                    "RunAgainstLua/" + std::to_string(i) + "/min_time:1.000/manual_time", "luajit_ns", 1, "-");
    });
}
