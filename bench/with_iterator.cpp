// with (all) over a room of 10,000 instances, the body reading each instance's x, against the same
// body in a plain loop over a std::vector<CInstance*> of the same instances in the same run. The
// with-block's snapshot buffer is warm after the first iteration: any allocation inside the timed
// loop fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/game_state.h"
#include "core/room_instances.h"
#include "script/with_iterator.h"
#include "support/bench_support.h"

namespace {

constexpr int kInstances = 10000;

InstanceList g_room;

// The one room: its active list is g_room.
class BenchRoom final : public RoomInstanceService {
public:
    InstanceList* ActiveList(CGameRoom*) override { return &g_room; }
    bool Persistent(const CGameRoom&) override { return false; }
};
BenchRoom g_benchRoom;

// The instances in room order, made once for the whole run; the room list is the current room's.
std::vector<CInstance*>& Instances()
{
    static std::vector<CInstance*> instances = [] {
        std::vector<CInstance*> made;
        for (int i = 0; i < kInstances; ++i) {
            CInstance* instance = new CInstance(static_cast<float>(i % 977), 0.0f, 100000 + i, -1);
            g_room.InsertByDepth(instance);
            made.push_back(instance);
        }
        RoomInstances.Install(&g_benchRoom);
        GameState_Get().currentRoom = reinterpret_cast<CGameRoom*>(&g_room);
        return made;
    }();
    return instances;
}

// The entering instance of the with-blocks, in no room.
CInstance* Caller()
{
    static CInstance caller(0.0f, 0.0f, 99999, -1);
    return &caller;
}

void BM_WithAll(benchmark::State& state)
{
    Instances();
    CInstance* self = Caller();
    CInstance* other = nullptr;
    double sum = 0;
    { WithBlock warm(WithTarget::All, self, other); }
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        for (WithBlock with(WithTarget::All, self, other); with.Active(); with.Next())
            sum += self->x;
        benchmark::DoNotOptimize(sum);
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_PlainVector(benchmark::State& state)
{
    const std::vector<CInstance*>& instances = Instances();
    double sum = 0;
    for (auto _ : state) {
        for (CInstance* instance : instances)
            sum += instance->x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The room's own list walked by hand with the same test for taking part: what the snapshot's walk
// costs before any iterator is involved.
void BM_PlainListWalk(benchmark::State& state)
{
    Instances();
    double sum = 0;
    for (auto _ : state) {
        for (CInstance* instance = g_room.first; instance; instance = instance->next) {
            if (!instance->markedForDestruction && !instance->deactivated)
                sum += instance->x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_PlainVector);
BENCHMARK(BM_PlainListWalk);
BENCHMARK(BM_WithAll);

void PrintRatio(const bench::RunTimes& times)
{
    const double with = times.Find("BM_WithAll");
    const double plain = times.Find("BM_PlainVector");
    const double list = times.Find("BM_PlainListWalk");
    if (with <= 0 || plain <= 0)
        return;
    std::printf("\nwith (all) over 10,000 instances against plain loops (same run)\n");
    std::printf("%-22s %10s %8s\n", "baseline", "ns/inst", "ratio");
    std::printf("%-22s %10.3f %8s\n", "with (all)", with / kInstances, "");
    std::printf("%-22s %10.3f %8.2f\n", "vector<CInstance*>", plain / kInstances, with / plain);
    if (list > 0)
        std::printf("%-22s %10.3f %8.2f\n", "room list by hand", list / kInstances, with / list);
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv, PrintRatio);
    if (status != 0)
        return status;
    for (CInstance* instance : Instances())
        delete instance;
    return 0;
}
