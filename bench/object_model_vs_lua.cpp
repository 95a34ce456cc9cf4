// Object-model code of the interpreter against Lua 5.4 table access and method calls on the same
// programs: a million reads and writes of one property of an object with 8 and with 64 properties,
// and a million calls of a method through a function value. The bytecode is written in the
// listing's mnemonics, put in an object-model container by the container writer and loaded through
// the runner's own chunk loaders; Lua runs the programs as source in a state of its own.
//
// The table after the run gives our time over Lua's. Each run builds its object literal; the
// method reaches no local and cannot see an arguments object, so its calls make neither. The
// collection after each run (as at the next frame) gives the objects back to the free lists, and
// allocates its mark buffer, so allocations are not refused.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/value.h"
#include "core/object_runtime.h"
#include "runner/app/builtin_registrars.h"
#include "runner/load/object_model_service.h"
#include "script/code.h"
#include "script/object/builtin_objects.h"
#include "script/object/gc.h"
#include "script/object/lib/global_object.h"
#include "script/object/runtime_service.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/lua_programs.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kLoops = 1000000;

// o = {p0: 0, ..., p<n-1>: 0}; repeat a million times: o.p<n-1> = o.p<n-1> + 1; return o.p<n-1>
std::string PropertyLoop(int32_t properties)
{
    std::string code;
    for (int32_t i = properties - 1; i >= 0; --i)
        code += "    push.i.e 0\n    conv.i.v\n    push.s \"p" + std::to_string(i) + "\"\n    conv.s.v\n";
    const std::string last = "p" + std::to_string(properties - 1);
    code += "    call.i @@NewObject@@ " + std::to_string(2 * properties) + "\n    pop.v.v local.o\n";
    code += "    push.d 0\n    pop.v.d local.i\n";
    code += "loop:\n    push.l.v i\n    push.i " + std::to_string(kLoops) + "\n    set.i.v lt\n    bf done\n";
    code += "    push.l.v o\n    push.v -9." + last + "\n    push.i.e 1\n    add.i.v\n";
    code += "    push.l.v o\n    pop.v.v -9." + last + "\n";
    code += "    push.l.v i\n    push.i.e 1\n    add.i.v\n    pop.v.v local.i\n    b loop\n";
    code += "done:\n    push.l.v o\n    push.v -9." + last + "\n    ret.v\n";
    return code;
}

// o = {}; o.m = scr_one; s = 0; repeat a million times: s = s + o.m(); return s
const char* const kMethodLoop = R"(
    call.i @@NewObject@@ 0
    pop.v.v local.o
    push.i 100000
    conv.i.v
    call.i @@script_ref@@ 1
    push.l.v o
    pop.v.v -9.m
    push.d 0
    pop.v.d local.s
    push.d 0
    pop.v.d local.i
loop:
    push.l.v i
    push.i 1000000
    set.i.v lt
    bf done
    push.l.v s
    push.l.v o
    push.l.v o
    push.v -9.m
    call.v 0
    add.v.v
    pop.v.v local.s
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.l.v s
    ret.v
)";

const char* const kOne = R"(
    push.d 1
    conv.d.v
    ret.v
)";

std::string LuaSource()
{
    std::string text;
    for (int32_t n : {8, 64}) {
        std::string fields;
        for (int32_t i = 0; i < n; ++i) fields += "p" + std::to_string(i) + " = 0, ";  // the bytecode's properties start as ints
        const std::string last = "p" + std::to_string(n - 1);
        text += "function property_" + std::to_string(n) + "()\n    local o = {" + fields + "}\n    local i = 0.0\n" +
                "    while i < 1000000 do\n        o." + last + " = o." + last + " + 1\n        i = i + 1\n    end\n" +
                "    return o." + last + "\nend\n";
    }
    text += R"(
function method_calls()
    local o = {}
    function o:m() return 1.0 end
    local s = 0.0
    local i = 0.0
    while i < 1000000 do
        s = s + o:m()
        i = i + 1
    end
    return s
end
)";
    return text;
}

// The object runtime as this program installs it: the built-in objects with the header, and the
// collection with the global object as the only root.
class BenchObjectModel final : public ObjectModelService {
public:
    void CreateBuiltinObjects() override { JS_InitBuiltinObjects(); }
    void BuildResourceObject() override {}
    void AddBuiltinAccessors(CInstance&) override {}
    void CollectGarbage() override { GC_Collect(m_noRoom); }

private:
    GCNoRoomRoots m_noRoom;
};

struct ObjectModelGame {
    CCode* property8 = nullptr;
    CCode* property64 = nullptr;
    CCode* methods = nullptr;
    bool ready = false;

    ObjectModelGame()
    {
        using namespace container_writer;
        const std::string loop8 = PropertyLoop(8);
        const std::string loop64 = PropertyLoop(64);
        ContainerWriter writer;
        writer.Gen8({.formatVersion = 15, .name = "bench", .gameName = "bench", .infoFlags = 0x8000});
        writer.Scripts({{.name = "scr_one", .codeIndex = 3}});
        writer.Bytecode({.entries = {{.name = "property_8", .source = loop8},
                                     {.name = "property_64", .source = loop64},
                                     {.name = "method_calls", .source = kMethodLoop},
                                     {.name = "ksl_Script_scr_one", .source = kOne}}});
        const BenchGameHooks hooks{.beforeWiring = [] { InitKSLFunctions(); },
                                   .afterWiring = [] {
                                       static BenchObjectModel objectModel;
                                       ObjectRuntime.Install(&JS_ObjectRuntime());
                                       ObjectModel.Install(&objectModel);
                                   }};
        if (!LoadBenchGame(writer, hooks))
            return;
        property8 = new CCode(0, 0);
        property64 = new CCode(1, 0);
        methods = new CCode(2, 0);
        ready = true;
    }

    static double Run(CCode* code)
    {
        const double value = RunCodeForReal(code);
        // What the run made and left behind goes, as at the start of the next frame.
        ObjectModel().CollectGarbage();
        return value;
    }
};

ObjectModelGame& Game()
{
    static ObjectModelGame game;
    return game;
}

LuaPrograms& Lua()
{
    static LuaPrograms lua(LuaSource().c_str());
    return lua;
}

// Both sides in each iteration, in turn, the order swapped every iteration, each timed by the
// thread's CPU clock (on a loaded machine the wall clock also counts the time other programs held
// the CPU): the bytecode's time is the iteration's, Lua's goes to the "lua_ns" counter.
void RunAgainstLua(benchmark::State& state, CCode* ObjectModelGame::*program, const char* function)
{
    ObjectModelGame& game = Game();
    LuaPrograms& lua = Lua();
    if (!game.ready || ObjectModelGame::Run(game.*program) != kLoops) {
        state.SkipWithError("the bytecode program did not compute its value");
        return;
    }
    if (!lua.Ready() || lua.Run(function) != kLoops) {
        state.SkipWithError("the Lua program did not compute its value");
        return;
    }
    double luaSeconds = 0;
    bool bytecodeFirst = true;
    for (auto _ : state) {
        double bytecodeSeconds = 0;
        for (int half = 0; half < 2; ++half) {
            const bool bytecodeNow = (half == 0) == bytecodeFirst;
            const double start = bench::ThreadCpuSeconds();
            benchmark::DoNotOptimize(bytecodeNow ? ObjectModelGame::Run(game.*program) : lua.Run(function));
            (bytecodeNow ? bytecodeSeconds : luaSeconds) += bench::ThreadCpuSeconds() - start;
        }
        state.SetIterationTime(bytecodeSeconds);
        bytecodeFirst = !bytecodeFirst;
    }
    state.counters["lua_ns"] = benchmark::Counter(luaSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(RunAgainstLua, property_8, &ObjectModelGame::property8, "property_8")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunAgainstLua, property_64, &ObjectModelGame::property64, "property_64")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunAgainstLua, method_calls, &ObjectModelGame::methods, "method_calls")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Object-model code against Lua 5.4 (ms per million operations)",
                                {.labelWidth = -44, .numberWidth = 12, .precision = 3, .unit = "ms"}, "program",
                                "bytecode", "lua");
        table.RowAgainstCounter("object property get+set vs Lua, 8 properties", "RunAgainstLua/property_8/manual_time",
                                "lua_ns", 1, "at most 2x");
        table.RowAgainstCounter("object property get+set vs Lua, 64 properties", "RunAgainstLua/property_64/manual_time",
                                "lua_ns", 1, "at most 2x");
        table.RowAgainstCounter("object method call vs Lua", "RunAgainstLua/method_calls/manual_time", "lua_ns", 1,
                                "at most 2x");
    });
}
