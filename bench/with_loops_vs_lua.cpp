// With-blocks over the instances of a room, in bytecode as a compiler lays them out, against the
// same work in Lua 5.4 over as many tables (their fields the instance's variables, visited from the
// last to the first as the with-block visits them), in turn in the same iterations. The game is
// written with the container writer and started as the runner starts one; each row enters a room
// of 1,000, 3,000 or 10,000 instances of one object and runs a code entry with no instance:
//   move   with (obj) { x = x + dx; hits = hits + 1; sum = sum + x } for R rounds: the built-in x,
//          two instance variables and a local of the caller, read and written (a first with-block
//          sets x, hits and dx; a last one adds every hits to sum)
//   count  with (obj) { n = n + 1 } for R rounds: the with-loop's step and a counter
//   empty  with (obj) {} for R rounds, counted as n = n + 1 after each block: the with-loop's step
//          alone (Lua: local t = list[i] for each table)
// R is chosen so that every row visits 3 million instances. Numbers are of the types the bytecode
// pushes: Lua's are integers where it pushes ints. A warm run allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "script/code.h"
#include "support/bench_game.h"
#include "support/bench_programs.h"
#include "support/bench_support.h"
#include "support/container_game.h"
#include "support/frame_pairs.h"
#include "support/listing_text.h"
#include "support/lua_programs.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

using namespace container_writer;

constexpr int32_t kVisits = 3000000;
// Room 0 is empty; room i + 1 holds kCounts[i] instances of object 0.
constexpr int32_t kCounts[] = {1000, 3000, 10000};
constexpr int32_t kSizes = int32_t(sizeof kCounts / sizeof kCounts[0]);
constexpr int32_t kMover = 0;

enum class Kind { Move, Count, Empty };
constexpr Kind kKinds[] = {Kind::Move, Kind::Count, Kind::Empty};
// Each kind's Lua function, which its rows' functions call with their round counts.
constexpr const char* kKindNames[] = {"move", "count", "empty"};
constexpr int32_t kKindCount = int32_t(sizeof kKinds / sizeof kKinds[0]);

struct Row {
    Kind kind;
    int32_t instances;
    int32_t rounds;
    std::string name;   // the code entry and the Lua function
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (const Kind kind : kKinds)
        for (const int32_t count : kCounts)
            rows.push_back({kind, count, kVisits / count, std::string(kKindNames[int(kind)]) + "_" + std::to_string(count)});
    return rows;
}

const std::vector<Row>& AllRows()
{
    static const std::vector<Row> rows = Rows();
    return rows;
}

// The pieces the programs are made of, as a compiler lays them out.
// with (obj) { body }, the labels named after `label`.
std::string WithObject(const std::string& label, const std::string& body)
{
    return "    push.i.e 0\n    pushenv " + label + "End\n" + label + ":\n" + body + label + "End:\n    popenv " + label + "\n";
}

// for (r = 0; r < rounds; r++) { body }
std::string Rounds(int32_t rounds, const std::string& body) { return listing::CountedLoop("rounds", "r", 0, rounds, body); }

// k = 0; with (obj) { x = 0; hits = 0; dx = k mod 3 + 1; k += 1 }
// sum = 0; for (r = 0; r < R; r++) with (obj) { x = x + dx; hits = hits + 1; sum = sum + x }
// with (obj) sum = sum + hits; return sum
std::string MoveSource(int32_t rounds)
{
    const std::string reset = R"(
    push.i.e 0
    pop.v.i self.x
    push.i.e 0
    pop.v.i self.hits
    push.l.v k
    push.i.e 3
    mod.i.v
    push.i.e 1
    add.i.v
    pop.v.v self.dx
)" + listing::StepLocal("k");
    const std::string move = R"(
    push.v self.x
    push.v self.dx
    add.v.v
    pop.v.v self.x
    push.v self.hits
    push.i.e 1
    add.i.v
    pop.v.v self.hits
    push.l.v sum
    push.v self.x
    add.v.v
    pop.v.v local.sum
)";
    const std::string total = R"(
    push.l.v sum
    push.v self.hits
    add.v.v
    pop.v.v local.sum
)";
    return listing::SetLocal("k", 0) + WithObject("reset", reset) + listing::SetLocal("sum", 0) +
           Rounds(rounds, WithObject("move", move)) + WithObject("total", total) + "    push.l.v sum\n    ret.v\n";
}

// n = 0; for (r = 0; r < R; r++) with (obj) n = n + 1; return n
std::string CountSource(int32_t rounds)
{
    return listing::SetLocal("n", 0) + Rounds(rounds, WithObject("count", listing::StepLocal("n"))) +
           "    push.l.v n\n    ret.v\n";
}

// n = 0; for (r = 0; r < R; r++) { with (obj) {} n = n + 1 } return n
std::string EmptySource(int32_t rounds)
{
    return listing::SetLocal("n", 0) + Rounds(rounds, WithObject("empty", "") + listing::StepLocal("n")) +
           "    push.l.v n\n    ret.v\n";
}

std::string SourceOf(const Row& row)
{
    switch (row.kind) {
    case Kind::Move: return MoveSource(row.rounds);
    case Kind::Count: return CountSource(row.rounds);
    case Kind::Empty: return EmptySource(row.rounds);
    }
    return "";
}

// The value both sides must compute, worked out here: every instance's x steps by its dx (1, 2 or
// 3 by the order the first block reaches it, which the sum does not depend on) R times, the sum
// taking each new x, and then each instance's hits (R).
double Expected(const Row& row)
{
    const double rounds = row.rounds;
    const double visits = double(row.instances) * rounds;
    if (row.kind == Kind::Count)
        return visits;
    if (row.kind == Kind::Empty)
        return rounds;
    double steps = 0;
    for (int32_t k = 0; k < row.instances; ++k) steps += k % 3 + 1;
    return steps * rounds * (rounds + 1) / 2 + visits;
}

const char* const kLuaSource = R"(
local list = {}
function make(count)
    list = {}
    for i = 1, count do list[i] = {x = 0, dx = 0, hits = 0} end
end

function move(rounds)
    local k = 0
    for i = #list, 1, -1 do
        local t = list[i]
        t.x = 0
        t.hits = 0
        t.dx = k % 3 + 1
        k = k + 1
    end
    local sum = 0
    local r = 0
    while r < rounds do
        for i = #list, 1, -1 do
            local t = list[i]
            t.x = t.x + t.dx
            t.hits = t.hits + 1
            sum = sum + t.x
        end
        r = r + 1
    end
    for i = #list, 1, -1 do sum = sum + list[i].hits end
    return sum
end

function empty(rounds)
    local n = 0
    local r = 0
    while r < rounds do
        for i = #list, 1, -1 do
            local t = list[i]
        end
        n = n + 1
        r = r + 1
    end
    return n
end

function count(rounds)
    local n = 0
    local r = 0
    while r < rounds do
        for i = #list, 1, -1 do
            local t = list[i]
            n = n + 1
        end
        r = r + 1
    end
    return n
end
)";

std::string LuaSource()
{
    std::string source = kLuaSource;
    for (const Row& row : AllRows())
        source += "function " + row.name + "() return " + kKindNames[int(row.kind)] + "(" + std::to_string(row.rounds) + ") end\n";
    return source;
}

std::vector<uint8_t> Container()
{
    ContainerWriter w;
    std::vector<int32_t> order;
    for (int32_t room = 0; room <= kSizes; ++room) order.push_back(room);
    w.Gen8({.formatVersion = 15, .name = "with_loops", .gameName = "with_loops", .roomOrder = order});
    w.Objects({ObjectRecord{.name = "obj_mover", .visible = false}});
    std::vector<RoomRecord> rooms;
    int32_t id = 100001;
    for (int32_t room = 0; room <= kSizes; ++room) {
        RoomRecord record{.name = "room" + std::to_string(room), .width = 1000, .height = 1000};
        const int32_t count = room == 0 ? 0 : kCounts[room - 1];
        for (int32_t i = 0; i < count; ++i)
            record.instances.push_back({.x = i % 1000, .y = i / 1000, .objectIndex = kMover, .id = id++});
        rooms.push_back(std::move(record));
    }
    w.Rooms(rooms);
    std::vector<BytecodeEntry> entries;
    for (const Row& row : AllRows())
        entries.push_back({.name = row.name, .source = SourceOf(row)});
    w.Bytecode({.entries = entries, .builtinVariables = {"x"}, .instanceVariables = {"dx", "hits"}});
    std::vector<uint8_t> bytes = w.Finish();
    if (bytes.empty()) std::fprintf(stderr, "container: %s\n", w.Error().c_str());
    return bytes;
}

// The game and one code object per row (codes[i] runs row i).
struct WithGame {
    std::vector<CCode*> codes;
    bool ready = false;
    WithGame()
    {
        if (!bench::StartContainerGame(Container())) return;
        for (size_t i = 0; i < AllRows().size(); ++i) codes.push_back(new CCode(int32_t(i), 0));
        ready = true;
    }
};

WithGame& Game()
{
    static WithGame game;
    return game;
}

LuaPrograms& Lua()
{
    static LuaPrograms lua(LuaSource().c_str());
    return lua;
}

int32_t RoomOf(int32_t instances)
{
    for (int32_t i = 0; i < kSizes; ++i)
        if (kCounts[i] == instances) return i + 1;
    return -1;
}

int32_t InstancesInRoom()
{
    int32_t count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) ++count;
    return count;
}

bool ComputesItsValue(benchmark::State& state, const Row& row, const char* side, double value)
{
    if (value == Expected(row)) return true;
    std::fprintf(stderr, "%s: %s %.17g, expected %.17g\n", row.name.c_str(), side, value, Expected(row));
    state.SkipWithError((std::string("the ") + side + " program did not compute its value").c_str());
    return false;
}

// The bytecode run's time is the iteration's; Lua's goes to the "lua_ns" counter. Both are the
// thread's CPU time.
void WithAgainstLua(benchmark::State& state)
{
    const Row& row = AllRows()[size_t(state.range(0))];
    WithGame& game = Game();
    LuaPrograms& lua = Lua();
    if (!game.ready || !lua.Ready() || !bench::EnterRoomByFrames(RoomOf(row.instances)) ||
        InstancesInRoom() != row.instances) {
        state.SkipWithError("the game did not start or its room did not fill");
        return;
    }
    lua_State* luaState = lua.State();
    lua_getglobal(luaState, "make");
    lua_pushinteger(luaState, row.instances);
    lua_call(luaState, 1, 0);
    CCode* code = game.codes[size_t(state.range(0))];
    if (!ComputesItsValue(state, row, "bytecode", RunCodeForReal(code)) ||
        !ComputesItsValue(state, row, "Lua", lua.Run(row.name.c_str())))
        return;
    TimeAgainstLua(state, code, lua, row.name.c_str(), true);
}

BENCHMARK(WithAgainstLua)->DenseRange(0, kKindCount * kSizes - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "With-blocks over a room's instances, bytecode against Lua 5.4 tables (ms per run)",
                                {.labelWidth = -40, .numberWidth = 12, .precision = 3, .unit = "ms"}, "loop", "bytecode",
                                "lua");
        for (size_t i = 0; i < AllRows().size(); ++i)
            table.RowAgainstCounter("with " + AllRows()[i].name + " vs Lua 5.4",
                                    "WithAgainstLua/" + std::to_string(i) + "/min_time:1.000/manual_time", "lua_ns", 1,
                                    "at most 1.0x");
    });
}
