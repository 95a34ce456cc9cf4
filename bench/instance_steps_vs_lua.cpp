// Rooms of 1,000 and 100,000 instances of one object whose step event adds one to an instance
// variable (n = n + 1, in bytecode), a whole frame each (every pass of the frame, headless), against
// Lua 5.4 calling the same method on as many tables (t:step(), its class in the metatable). The game
// is written with the container writer and started as the runner starts one; an empty room's frame
// is measured too, and the per-instance cost of a room is its frame less the empty one's, over its
// instances. The frame and the Lua loop run in turn within each iteration, the order swapped every
// iteration, each timed by the thread's CPU clock. The rooms are made twice: of an invisible object,
// whose instances the draw pass passes by, and of a visible one without a sprite or a draw event,
// whose instances the draw pass walks in depth order and finds nothing to draw for.
//   per instance at 100,000 vs at 1,000   the walk must not bend as the room outgrows the caches
//   per instance vs Lua, at each count     a step event against a method call per table
// The instances' records and their variable maps ask for huge pages (the memory manager's record
// regions); the table's note gives how much of the process the system backed with them, since
// without them the large room's walks miss the address translation cache and its row bends
// ("huge_mib", in that room).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "core/slot_map.h"
#include "core/timing.h"
#include "core/constants.h"
#include "runner/app/frame_tick.h"
#include "runner/app/game_pass.h"
#include "runner/app/graphics_choice.h"
#include "runner/app/startup.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/rooms/rooms_state.h"
#include "support/bench_support.h"
#include "support/container_game.h"
#include "support/frame_pairs.h"
#include "support/lua_programs.h"

namespace {

using namespace container_writer;

constexpr int32_t kSmall = 1000;
constexpr int32_t kLarge = 100000;
// Room 0 is empty; rooms 1 and 2 hold kSmall and kLarge invisible instances, rooms 3 and 4 as many
// visible ones.
constexpr int32_t kRooms = 5;
constexpr int32_t kCounts[kRooms] = {0, kSmall, kLarge, kSmall, kLarge};
constexpr bool kVisible[kRooms] = {false, false, false, true, true};
constexpr int32_t kInvisibleObject = 0;
constexpr int32_t kVisibleObject = 1;
constexpr int32_t kWarmFrames = 3;

// Create: n = 0. Step: n = n + 1.
const char* const kCreate = R"(
    push.i.e 0
    pop.v.i self.n
)";
const char* const kStep = R"(
    push.v self.n
    push.i.e 1
    add.i.v
    pop.v.v self.n
)";

const char* const kLuaSource = R"(
local Walker = {}
Walker.__index = Walker
function Walker:step() self.n = self.n + 1 end
local list = {}
function make(count)
    list = {}
    for i = 1, count do list[i] = setmetatable({n = 0}, Walker) end
end
function steps()
    for i = 1, #list do list[i]:step() end
    return #list
end
)";

std::vector<uint8_t> Container()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "steps", .gameName = "steps", .roomOrder = {0, 1, 2, 3, 4}});
    ObjectRecord walker{.name = "obj_walker", .visible = false};
    walker.events[0] = {{.number = 0, .actionCodeIds = {0}}};   // create
    walker.events[3] = {{.number = 0, .actionCodeIds = {1}}};   // step
    ObjectRecord seen = walker;   // the same code
    seen.name = "obj_walker_visible";
    seen.visible = true;
    w.Objects({walker, seen});
    std::vector<RoomRecord> rooms;
    int32_t id = 100001;
    for (int32_t room = 0; room < kRooms; ++room) {
        RoomRecord record{.name = "room" + std::to_string(room), .width = 1000, .height = 1000};
        const int32_t object = kVisible[room] ? kVisibleObject : kInvisibleObject;
        for (int32_t i = 0; i < kCounts[room]; ++i)
            record.instances.push_back({.x = i % 1000, .y = i / 1000 % 1000, .objectIndex = object, .id = id++});
        rooms.push_back(std::move(record));
    }
    w.Rooms(rooms);
    w.Bytecode({.entries = {{.name = "ksl_Object_obj_walker_Create_0", .source = kCreate},
                            {.name = "ksl_Object_obj_walker_Step_0", .source = kStep}},
                .instanceVariables = {"n"}});
    std::vector<uint8_t> bytes = w.Finish();
    if (bytes.empty()) std::fprintf(stderr, "container: %s\n", w.Error().c_str());
    return bytes;
}

// The game started once for the program, headless, in its empty room; false when it did not start.
bool Started()
{
    static const bool started = bench::StartContainerGame(Container());
    return started;
}

bool EnterRoom(int32_t room) { return bench::EnterRoomByFrames(room); }

int32_t InstancesInRoom()
{
    int32_t count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) ++count;
    return count;
}

// The step count the room's first instance holds (its n), or -1 when it holds no real.
double FirstInstanceSteps()
{
    const InstanceList* list = RoomInstances_CurrentList();
    if (list == nullptr || list->first == nullptr) return -1;
    const ScriptValue* n = list->first->PeekSlot(0);
    return n != nullptr && n->Is(ValueKind::Real) ? n->real : -1;
}

LuaPrograms& Lua()
{
    static LuaPrograms lua(kLuaSource);
    return lua;
}

void MakeLuaTables(int32_t count)
{
    LuaPrograms& lua = Lua();
    lua_State* state = lua.State();
    lua_getglobal(state, "make");
    lua_pushinteger(state, count);
    lua_call(state, 1, 0);
}

// The process's memory backed by huge pages, in MiB; -1 when the system does not say.
double HugePageMiB()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    double kib = 0;
    while (rollup >> key) {
        if (key == "AnonHugePages:" && rollup >> kib) return kib / 1024;
        rollup.ignore(1 << 10, '\n');
    }
    return -1;
}

// One frame of room range(0) against the Lua loop over as many tables; Lua's time goes to
// the "lua_ns" counter.
void BM_StepFrame(benchmark::State& state)
{
    const int32_t which = int32_t(state.range(0));
    const int32_t count = kCounts[which];
    if (!Started() || !EnterRoom(which) || InstancesInRoom() != count || !Lua().Ready()) {
        state.SkipWithError("the game did not start or its room did not fill");
        return;
    }
    MakeLuaTables(count);
    for (int i = 0; i < kWarmFrames; ++i) Run_FrameTick();
    const double before = FirstInstanceSteps();
    if (count > 0 && before < kWarmFrames) {
        state.SkipWithError("the step events did not run");
        return;
    }
    // Each side's time is the thread's CPU time: on a loaded machine the wall clock would also
    // count the time other programs held the CPU.
    double luaSeconds = 0;
    bool frameFirst = true;
    Run_FrameTick();
    for (auto _ : state) {
        double frameSeconds = 0;
        for (int half = 0; half < 2; ++half) {
            const bool frameNow = (half == 0) == frameFirst;
            const double start = bench::ThreadCpuSeconds();
            if (frameNow)
                Run_FrameTick();
            else
                benchmark::DoNotOptimize(Lua().Run("steps"));
            (frameNow ? frameSeconds : luaSeconds) += bench::ThreadCpuSeconds() - start;
        }
        state.SetIterationTime(frameSeconds);
        frameFirst = !frameFirst;
    }
    state.counters["lua_ns"] = benchmark::Counter(luaSeconds * 1e9, benchmark::Counter::kAvgIterations);
    state.counters["huge_mib"] = HugePageMiB();
    if (count > 0 && FirstInstanceSteps() != before + double(state.iterations()) + 1) {
        std::fprintf(stderr, "n: %.17g after %.17g and %lld frames\n", FirstInstanceSteps(), before,
                     static_cast<long long>(state.iterations()));
        state.SkipWithError("a frame missed the step event");
    }
}
BENCHMARK(BM_StepFrame)->DenseRange(0, kRooms - 1)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

std::string Name(int32_t which) { return "BM_StepFrame/" + std::to_string(which) + "/min_time:0.500/manual_time"; }

void PrintRatios(const bench::RunTimes& times)
{
    const double empty = times.Find(Name(0));
    if (empty <= 0) return;
    std::printf("\nA step event per instance, the empty room's frame (%.3f us) taken off (ns per instance)\n",
                empty / 1e3);
    std::printf("%-62s %12s %12s %8s\n", "row", "ours", "baseline", "ratio");
    const auto row = [](const std::string& label, double ours, double baseline, const char* goal) {
        std::printf("%-62s %12.3f %12.3f %8.2f\n", label.c_str(), ours, baseline, ours / baseline);
        bench::AppendTableRow(label, ours, baseline, "ns", goal);
    };
    // The invisible rooms are 1 and 2, the visible ones 3 and 4.
    for (const int32_t smallRoom : {1, 3}) {
        const int32_t largeRoom = smallRoom + 1;
        const double small = times.Find(Name(smallRoom));
        const double large = times.Find(Name(largeRoom));
        if (small <= 0 || large <= 0) continue;
        const double smallEach = (small - empty) / kSmall;
        const double largeEach = (large - empty) / kLarge;
        const double luaSmall = times.FindCounter(Name(smallRoom), "lua_ns") / kSmall;
        const double luaLarge = times.FindCounter(Name(largeRoom), "lua_ns") / kLarge;
        const std::string kind = kVisible[smallRoom] ? ", visible" : ", invisible";
        row("step event per instance, 100,000 vs 1,000" + kind, largeEach, smallEach, "at most 1.2x");
        row("step event vs Lua method call, 1,000 instances" + kind, smallEach, luaSmall, "at most 2x");
        row("step event vs Lua method call, 100,000 instances" + kind, largeEach, luaLarge, "at most 2x");
    }
    const double hugeMiB = times.FindCounter(Name(2), "huge_mib");
    const double largeRecordsMiB = double(kLarge) * sizeof(CInstance) / (1 << 20);
    const double largeMapsMiB = double(kLarge) * sizeof(SlotMap) / (1 << 20);
    if (hugeMiB >= 0)
        std::printf("note: in the 100,000 room %.0f MiB of the process lay on huge pages (its instances' records: %.0f MiB, "
                    "their variable maps: %.0f MiB)\n",
                    hugeMiB, largeRecordsMiB, largeMapsMiB);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu()) std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    // The rooms' repetitions run interleaved, so that a change of the machine's load meets all
    // every room alike (each repetition enters its room again).
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = int(arguments.size());
    return bench::RunBenchmarks(count, arguments.data(), PrintRatios);
}
