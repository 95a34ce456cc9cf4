// Programs a bytecode benchmark runs against the same programs in Lua: a bytecode entry and a Lua
// function of one name, and the value both must compute (worked out in C++).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "script/code.h"
#include "bench_game.h"
#include "bench_support.h"
#include "frame_pairs.h"
#include "lua_programs.h"

struct BenchProgram {
    const char* name;   // the bytecode entry and the Lua function
    const char* source;   // the bytecode in the listing's mnemonics
    double expected;
    // Whether a warm run must allocate nothing (its values come and go on the stack and in locals);
    // the others build texts, arrays, maps or grids as they go.
    bool allocationFree;
};

// A script the programs may call: its name, its bytecode and its argument count.
struct BenchScript {
    const char* name;
    const char* source;
    uint16_t argumentCount;
};

// The bytecode game, loaded once for the whole program as the runner loads a container: the
// scripts first (codes 0 onwards), which the programs may call, then one entry per program
// (codes[i] runs program i).
struct BenchProgramGame {
    std::vector<CCode*> codes;
    bool ready = false;

    BenchProgramGame(const char* scriptName, const char* scriptSource, uint16_t scriptArguments,
                     std::span<const BenchProgram> programs)
        : BenchProgramGame(std::vector<BenchScript>{{scriptName, scriptSource, scriptArguments}}, programs)
    {
    }

    BenchProgramGame(const std::vector<BenchScript>& scripts, std::span<const BenchProgram> programs)
    {
        using namespace container_writer;
        ContainerWriter writer;
        writer.Gen8({.formatVersion = 15, .name = "bench", .gameName = "bench"});
        std::vector<ScriptRecord> records;
        std::vector<BytecodeEntry> entries;
        for (const BenchScript& script : scripts) {
            records.push_back({.name = script.name, .codeIndex = int32_t(entries.size())});
            entries.push_back({.name = std::string("ksl_Script_") + script.name,
                               .source = script.source,
                               .argumentCount = script.argumentCount});
        }
        writer.Scripts(records);
        const size_t first = entries.size();
        for (const BenchProgram& program : programs)
            entries.push_back({.name = program.name, .source = program.source});
        writer.Bytecode({.entries = entries});
        if (!LoadBenchGame(writer))
            return;
        for (size_t i = 0; i < programs.size(); ++i)
            codes.push_back(new CCode(int32_t(first + i), 0));
        ready = true;
    }
};

// Whether one side's run gave the program's value; otherwise says so and skips the benchmark.
inline bool ComputesItsValue(benchmark::State& state, const BenchProgram& program, const char* side, double value)
{
    if (value == program.expected)
        return true;
    std::fprintf(stderr, "%s: %s %.17g, expected %.17g\n", program.name, side, value, program.expected);
    state.SkipWithError((std::string("the ") + side + " program did not compute its value").c_str());
    return false;
}

// Runs the code and the Lua function in turn in every iteration, the order turning each time: the
// code's time is the iteration's, Lua's goes to the "lua_ns" counter. Both are the thread's CPU
// time: on a loaded machine the wall clock also counts the time other programs held the CPU. With
// `allocationFree`, any allocation inside the timed loop fails the benchmark (the counters are set
// after the count is taken: a counter's first setting allocates).
inline void TimeAgainstLua(benchmark::State& state, CCode* code, LuaPrograms& lua, const char* function,
                           bool allocationFree)
{
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    double luaSeconds = 0;
    bool bytecodeFirst = true;
    for (auto _ : state) {
        double bytecodeSeconds = 0;
        for (int half = 0; half < 2; ++half) {
            const bool bytecodeNow = (half == 0) == bytecodeFirst;
            const double start = bench::ThreadCpuSeconds();
            const double value = bytecodeNow ? RunCodeForReal(code) : lua.Run(function);
            const double end = bench::ThreadCpuSeconds();
            benchmark::DoNotOptimize(value);
            (bytecodeNow ? bytecodeSeconds : luaSeconds) += end - start;
        }
        state.SetIterationTime(bytecodeSeconds);
        bytecodeFirst = !bytecodeFirst;
    }
    if (allocationFree)
        bench::FailIfAllocatedSince(state, before);
    state.counters["lua_ns"] = benchmark::Counter(luaSeconds * 1e9, benchmark::Counter::kAvgIterations);
}
