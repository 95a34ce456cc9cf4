// Interpreter workloads written apart from this project's own rows (bench/workloads/, each NAME.asm
// the code of a first room's creation event in the listing's mnemonics, NAME.lua the same work in
// Lua 5.4, both as given): each is run in turn with its Lua twin in the same iterations. The
// bytecode is put in a container by the container writer and loaded through the runner's own chunk
// loaders, with the scripts the workloads call (fib_script.asm as `fib`, calls_f3.asm as `f3`,
// calls_g2.asm as `g2`); each Lua twin is compiled once and its chunk called again and again. The
// first line each side prints (show_debug_message, print) must agree, as text or as the same number,
// before a row is timed; while
// timed, both sides' lines are dropped. `empty` is left out: in one process there is no start-up to
// subtract. The project's own text loops (bench/text_workloads/: split, search, replace and build
// over fields of one-, two- and three-byte characters) are run the same way, after them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/debugger_link_service.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_programs.h"
#include "support/bench_support.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

// The workloads written apart (bench/workloads/), then the project's text loops over fields of
// one-, two- and three-byte characters (bench/text_workloads/).
struct Workload {
    const char* name;
    const char* folder;
};
constexpr const char* kGiven = GS_WORKLOADS_DIR;
constexpr const char* kText = GS_TEXT_WORKLOADS_DIR;
const Workload kWorkloads[] = {
    {"arith", kGiven},    {"arith_fast", kGiven}, {"baradd", kGiven},   {"strings", kGiven},  {"array", kGiven},
    {"dsmap", kGiven},    {"dsgrid", kGiven},     {"fib", kGiven},      {"fib32", kGiven},    {"sort", kGiven},
    {"strsplit", kGiven}, {"calls", kGiven},      {"textmap", kGiven},  {"split1", kText},    {"split2", kText},
    {"split3", kText},    {"search1", kText},     {"search2", kText},   {"search3", kText},   {"replace1", kText},
    {"replace2", kText},  {"replace3", kText},    {"build1", kText},    {"build2", kText},    {"build3", kText},
    {"rest1", kText},     {"rest2", kText},       {"rest3", kText},     {"scan1", kText},     {"scan2", kText},
    {"scan3", kText},
};
constexpr int kWorkloadCount = int(std::size(kWorkloads));

std::string WorkloadText(const std::string& file, const char* folder = kGiven)
{
    std::ifstream in(std::string(folder) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines both sides print: kept while `keeping`, else dropped.
struct PrintedLines {
    std::vector<std::string> lines;
    bool keeping = false;

    void Add(const std::string& line)
    {
        if (keeping)
            lines.push_back(line);
    }
    // The first line kept, without its line end.
    std::string First() const
    {
        if (lines.empty())
            return "(nothing)";
        std::string line = lines.front();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return line;
    }
};

PrintedLines& Printed()
{
    static PrintedLines printed;
    return printed;
}

// The runner's console lines reach the benchmark as a debugger's copy of them.
class ConsoleLines final : public DebuggerLinkService {
public:
    bool Connected() override { return false; }
    void ShowError(const char*) override {}
    bool OwnsErrorOutput() override { return false; }
    void ConsoleLine(const char* text) override { Printed().Add(text); }
};

// Lua's print, as the stand-alone interpreter prints: its arguments by tostring, tab-separated.
int LuaPrint(lua_State* state)
{
    std::string line;
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            line += '\t';
        size_t length = 0;
        const char* text = luaL_tolstring(state, i, &length);
        line.append(text, length);
        lua_pop(state, 1);
    }
    Printed().Add(line);
    return 0;
}

// The Lua twins, each compiled once into a chunk kept in the registry.
class LuaTwins {
public:
    LuaTwins()
    {
        luaL_openlibs(m_state);
        lua_register(m_state, "print", LuaPrint);
        for (const Workload& workload : kWorkloads) {
            const char* name = workload.name;
            const std::string source = WorkloadText(std::string(name) + ".lua", workload.folder);
            if (source.empty() || luaL_loadbuffer(m_state, source.data(), source.size(), name) != LUA_OK) {
                std::fprintf(stderr, "lua %s: %s\n", name, source.empty() ? "no text" : lua_tostring(m_state, -1));
                m_chunks.push_back(LUA_NOREF);
                lua_settop(m_state, 0);
                continue;
            }
            m_chunks.push_back(luaL_ref(m_state, LUA_REGISTRYINDEX));
        }
    }
    ~LuaTwins() { lua_close(m_state); }
    LuaTwins(const LuaTwins&) = delete;
    LuaTwins& operator=(const LuaTwins&) = delete;

    bool Ready(int workload) const { return m_chunks[size_t(workload)] != LUA_NOREF; }
    void Run(int workload)
    {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_chunks[size_t(workload)]);
        lua_call(m_state, 0, 0);
    }

private:
    lua_State* m_state = luaL_newstate();
    std::vector<int> m_chunks;
};

// The texts stay alive for the programs that point into them.
// The code entries are named apart from the scripts (the workload fib calls the script fib).
struct WorkloadTexts {
    std::vector<std::string> names;
    std::vector<std::string> sources;
    std::vector<BenchProgram> programs;

    WorkloadTexts()
    {
        for (const Workload& workload : kWorkloads) {
            names.push_back(std::string("workload_") + workload.name);
            sources.push_back(WorkloadText(std::string(workload.name) + ".asm", workload.folder));
        }
        for (size_t i = 0; i < names.size(); ++i)
            programs.push_back({names[i].c_str(), sources[i].c_str(), 0, false});
    }
};

const WorkloadTexts& Texts()
{
    static const WorkloadTexts texts;
    return texts;
}

BenchProgramGame& Game()
{
    static const std::string fib = WorkloadText("fib_script.asm");
    static const std::string f3 = WorkloadText("calls_f3.asm");
    static const std::string g2 = WorkloadText("calls_g2.asm");
    static BenchProgramGame game(
        std::vector<BenchScript>{{"fib", fib.c_str(), 1}, {"f3", f3.c_str(), 3}, {"g2", g2.c_str(), 2}},
        Texts().programs);
    static ConsoleLines lines;
    DebuggerLinks.Install(&lines);
    return game;
}

LuaTwins& Lua()
{
    static LuaTwins lua;
    return lua;
}

void RunBytecode(CCode* code)
{
    ScriptValue result = ScriptValue::MakeUndefined();
    Code_Run(nullptr, nullptr, code, &result, 0);
    result.Release();
}

// The first line a run prints.
template <typename Run>
std::string FirstLine(Run run)
{
    Printed().lines.clear();
    Printed().keeping = true;
    run();
    Printed().keeping = false;
    return Printed().First();
}

// Lines agree when they are the same text, or the same number written two ways (Lua writes a
// real of 1.49999985e+14 as that, the runner as 149999985000000).
bool SameLine(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0' && x == y;
}

// The bytecode run's time is the iteration's; Lua's goes to the "lua_ns" counter.
void WorkloadAgainstLua(benchmark::State& state)
{
    const int workload = int(state.range(0));
    BenchProgramGame& game = Game();
    LuaTwins& lua = Lua();
    if (!game.ready || !lua.Ready(workload)) {
        state.SkipWithError("the workload did not load");
        return;
    }
    CCode* code = game.codes[size_t(workload)];
    const std::string ours = FirstLine([&] { RunBytecode(code); });
    const std::string theirs = FirstLine([&] { lua.Run(workload); });
    if (!SameLine(ours, theirs)) {
        std::fprintf(stderr, "%s: the bytecode printed %s, Lua %s\n", kWorkloads[workload].name, ours.c_str(), theirs.c_str());
        state.SkipWithError("the sides did not print the same first line");
        return;
    }
    bench::TimeInTurn(state, [&] { RunBytecode(code); }, [&] { lua.Run(workload); }, "lua_ns");
}

BENCHMARK(WorkloadAgainstLua)->DenseRange(0, kWorkloadCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Workloads written apart (ms per run)",
                                {.labelWidth = -40, .numberWidth = 12, .precision = 3, .unit = "ms"}, "workload",
                                "bytecode", "Lua 5.4");
        for (int i = 0; i < kWorkloadCount; ++i)
            table.RowAgainstCounter(std::string(kWorkloads[i].folder == kText ? "text workload " : "workload ") +
                                        kWorkloads[i].name + " vs Lua 5.4",
                                    "WorkloadAgainstLua/" + std::to_string(i) + "/min_time:1.000/manual_time", "lua_ns",
                                    1, "at most 1.0x");
    });
}
