// A frame of a crowded room: 15,000 instances of 10 objects with a step event, and in each frame
// 100 instances made, the step pass, the 100 oldest destroyed and swept out, 100 deactivated and
// the 100 deactivated in the frame before activated again, the activation applied, and 200 look-ups
// by id. The changes' bookkeeping alone (everything but the step pass) at 15,000 instances is
// measured against the same changes in a room of 1,500 in the same run: what the frame costs
// beyond the step pass should follow what changed, not the room's size. The whole frame is set
// against the step pass alone over the same room as well.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "../tests/runner/container_bytes_test_support.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "runner/builtins/deactivation_builtins.h"
#include "runner/instances/instance_changes.h"
#include "runner/instances/instance_commands.h"
#include "runner/load/game_header.h"
#include "runner/load/load_state.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/current_room.h"
#include "core/pending_room_change.h"
#include "runner/rooms/room.h"
#include "script/code.h"
#include "support/bench_support.h"

namespace {

constexpr int kObjects = 10;
constexpr int kChanged = 100;   // made, destroyed, deactivated and activated per frame
constexpr int kLookups = 200;

__attribute__((noinline)) void Step(CInstance* self, CInstance*) { self->x += self->hspeed; }

const CompiledEntry kEntries[] = {{"step", Step, nullptr}};

// An OBJT chunk of kObjects records, each with a step event bound to code id 0.
container_test::ContainerBytes BuildObjects(container_test::Chunk& chunk)
{
    container_test::ContainerBytes data;
    std::vector<uint32_t> records;
    for (int i = 0; i < kObjects; ++i) {
        const uint32_t name = data.Text("obj_" + std::to_string(i));
        std::vector<uint32_t> typeLists(kEventTypeCount);
        for (int32_t type = 0; type < kEventTypeCount; ++type) {
            if (type == EventType::Step) {
                std::vector<uint32_t> action(14, 0);
                const uint32_t actionRecord = data.Words(action);
                const uint32_t record = data.Int(0);
                data.List({actionRecord});
                typeLists[type] = data.List({record});
            } else {
                typeLists[type] = data.List({});
            }
        }
        records.push_back(data.Words({name, 0xFFFFFFFFu, 1, 0, 0, 0, static_cast<uint32_t>(-100), 0xFFFFFFFFu}));
        data.Words(std::vector<uint32_t>(12, 0));   // physics block: off, no points
        data.List(typeLists);
    }
    chunk = data.Chunk(records);
    return data;
}

void LoadObjects()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    Code_Build().compiledEntries = kEntries;
    Code_Build().compiledEntryCount = 1;
    LoadState_Get().header.formatVersion = 15;
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    Object_Init();
    Rooms_Connect();   // instance making and the active list reach the room through its services
    container_test::Chunk chunk;
    static container_test::ContainerBytes data = BuildObjects(chunk);
    chunk.data = data.Span();
    if (!chunk.LoadWith(Object_Load)) {
        std::fprintf(stderr, "the objects did not load\n");
        std::exit(1);
    }
    Object_Lists_Build();
}

// The room and the instances in the order they were made (oldest first) with their ids, and the
// ones the frame before deactivated. The ids are kept here, as a script keeps the ids it looks up
// in its own variables: read from the instances, each look-up would first miss the cache on a
// record the look-up itself never reads.
struct Crowd {
    CGameRoom room;
    std::deque<CInstance*> made;
    std::deque<int32_t> madeIds;
    std::vector<CInstance*> deactivated;
    int32_t next = 0;

    explicit Crowd(int count)
    {
        LoadObjects();
        GameState_SetCurrentRoom(&room);
        for (int i = 0; i < count; ++i) Make();
    }
    ~Crowd()
    {
        room.Reset();
        GameState_SetCurrentRoom(nullptr);
    }
    void Make()
    {
        const float x = float(next * 37 % 2000), y = float(next * 53 % 2000);
        CInstance* instance = Command_CreateInstance(next % kObjects, x, y);
        instance->hspeed = 0.5f;
        made.push_back(instance);
        madeIds.push_back(instance->id);
        ++next;
    }

    // Everything the frame changes, without the step pass.
    void Changes(bool step)
    {
        for (int i = 0; i < kChanged; ++i) Make();
        if (step) HandleStep(0);
        for (int i = 0; i < kChanged; ++i) {
            Command_DestroyInstance(made.front());
            made.pop_front();
            madeIds.pop_front();
        }
        room.RemoveDestroyedInstances();
        InstanceChanges_Apply(&room);
        room.ApplyActivation();
        for (CInstance* instance : deactivated) Instance_Activate(instance);
        deactivated.clear();
        // Deactivated from the middle of the crowd, so the next frame's destructions miss them.
        const size_t middle = made.size() / 2;
        for (int i = 0; i < kChanged; ++i) {
            CInstance* instance = made[middle + size_t(i) * 7 % (made.size() - middle)];
            if (instance->deactivated) continue;
            Instance_Deactivate(instance);
            deactivated.push_back(instance);
        }
        int32_t found = 0;
        for (int i = 0; i < kLookups; ++i) found += Instance_FindById(madeIds[size_t(i) * 61 % madeIds.size()]) != nullptr;
        bench::Opaque(found);
        room.ApplyActivation();
    }
};

void BM_Changes(benchmark::State& state)
{
    Crowd crowd(int(state.range(0)));
    crowd.Changes(false);
    for (auto _ : state) crowd.Changes(false);
}

void BM_Frame(benchmark::State& state)
{
    Crowd crowd(int(state.range(0)));
    crowd.Changes(true);
    for (auto _ : state) crowd.Changes(true);
}

void BM_StepPass(benchmark::State& state)
{
    Crowd crowd(int(state.range(0)));
    for (auto _ : state) HandleStep(0);
}

BENCHMARK(BM_Changes)->Arg(1500)->Arg(15000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(15000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPass)->Arg(15000)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "A crowded room's frame: 100 made, destroyed, deactivated and activated (same run)",
                                  {-48, 12, 1, "us"}, "", "us", "baseline");
    // Ten times the room: what is left of the growth is the cache's (the instances and the indexes
    // the changes reach are ten times as large); a walk of the room would be ten times.
    table.Row("changes at 15,000 instances vs at 1,500", "BM_Changes/15000", "BM_Changes/1500", 1, "at most 4x");
    table.Row("frame at 15,000 vs its step pass alone", "BM_Frame/15000", "BM_StepPass/15000");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
