// One frame's begin step, step, end step and alarm passes over 10,000 instances of 100 objects,
// each object with all four events, against calling the same handler functions directly in a plain
// loop over the same instances in the order the passes visit them (object by object), with the
// same alarm countdown, in the same run. Once warm, a frame
// must allocate nothing: any operator new or memory-manager block taken inside the timed loop
// fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/runner/container_bytes_test_support.h"
#include "core/instance.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/load/game_header.h"
#include "runner/objects/object_table.h"
#include "core/pending_room_change.h"
#include "script/code.h"
#include "support/bench_support.h"
#include "runner/load/load_state.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kObjects = 100;
constexpr int kInstancesPerObject = 100;
constexpr int kInstances = kObjects * kInstancesPerObject;
constexpr int kAlarmPeriod = 3;

// The four handlers: a little work on the instance each, as game code would do.
__attribute__((noinline)) void BeginStep(CInstance* self, CInstance*) { self->xPrevious = self->x; }
__attribute__((noinline)) void Step(CInstance* self, CInstance*) { self->x += self->hspeed; }
__attribute__((noinline)) void EndStep(CInstance* self, CInstance*) { self->y += self->vspeed; }
__attribute__((noinline)) void Alarm(CInstance* self, CInstance*) { self->alarm[0] = kAlarmPeriod; }

const CompiledEntry kEntries[] = {
    {"begin_step", BeginStep, nullptr},
    {"step", Step, nullptr},
    {"end_step", EndStep, nullptr},
    {"alarm_0", Alarm, nullptr},
};

// An OBJT chunk of kObjects records, each with begin step, step, end step and alarm 0 bound to
// code ids 0 to 3 (data version 15 layout).
container_test::ContainerBytes BuildObjects(container_test::Chunk& chunk)
{
    container_test::ContainerBytes data;
    std::vector<uint32_t> records;
    for (int i = 0; i < kObjects; ++i) {
        const uint32_t name = data.Text("obj_" + std::to_string(i));
        // An event record: its number, then its action list (one 14-word action, word 8 the code id).
        auto event = [&data](int32_t number, int32_t code) {
            std::vector<uint32_t> action(14, 0);
            action[8] = static_cast<uint32_t>(code);
            const uint32_t actionRecord = data.Words(action);
            const uint32_t record = data.Int(number);
            data.List({actionRecord});
            return record;
        };
        std::vector<uint32_t> typeLists(kEventTypeCount);
        for (int32_t type = 0; type < kEventTypeCount; ++type) {
            if (type == EventType::Alarm)
                typeLists[type] = data.List({event(0, 3)});
            else if (type == EventType::Step)
                typeLists[type] = data.List({event(1, 0), event(0, 1), event(2, 2)});
            else
                typeLists[type] = data.List({});
        }
        records.push_back(data.Words({name, 0xFFFFFFFFu, 1, 0, 0, 0, static_cast<uint32_t>(-100), 0xFFFFFFFFu}));
        data.Words(std::vector<uint32_t>(12, 0));   // physics block: off, no points
        data.List(typeLists);
    }
    chunk = data.Chunk(records);
    return data;
}

// The objects and instances, made once for the whole run.
std::vector<CInstance*>& Instances()
{
    static std::vector<CInstance*> instances = [] {
        Code_Build().compiledEntries = kEntries;
        Code_Build().compiledEntryCount = 4;
        LoadState_Get().header.formatVersion = 15;
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        Object_Init();
        container_test::Chunk chunk;
        static container_test::ContainerBytes data = BuildObjects(chunk);
        chunk.data = data.Span();
        if (!chunk.LoadWith(Object_Load)) {
            std::fprintf(stderr, "the objects did not load\n");
            std::exit(1);
        }
        Object_Lists_Build();
        for (int32_t number = 0; number <= 2; ++number) {
            if (Object_Lists_Get(EventType::Step, number).count != kObjects) {
                std::fprintf(stderr, "step %d is not listed for every object\n", number);
                std::exit(1);
            }
        }
        std::vector<CInstance*> made;
        int32_t id = 100001;
        for (int i = 0; i < kInstances; ++i) {
            CInstance* instance = Instance_Create(float(i % 640), float(i / 640), id++, i % kObjects, true);
            instance->hspeed = 0.5f;
            instance->vspeed = 0.25f;
            instance->alarm[0] = 1 + i % kAlarmPeriod;
            made.push_back(instance);
        }
        return made;
    }();
    return instances;
}

void Frame()
{
    HandleStep(1);
    HandleStep(0);
    HandleStep(2);
    HandleAlarm();
}

void BM_EventPasses(benchmark::State& state)
{
    Instances();
    Frame();   // warm
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state)
        Frame();
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The instances object by object, as the passes visit them.
const std::vector<CInstance*>& InstancesByObject()
{
    static const std::vector<CInstance*> ordered = [] {
        std::vector<CInstance*> byObject;
        for (int object = 0; object < kObjects; ++object)
            for (int i = object; i < kInstances; i += kObjects)
                byObject.push_back(Instances()[i]);
        return byObject;
    }();
    return ordered;
}

void BM_DirectCalls(benchmark::State& state)
{
    const std::vector<CInstance*>& instances = InstancesByObject();
    for (auto _ : state) {
        for (CInstance* instance : instances)
            BeginStep(instance, instance);
        for (CInstance* instance : instances)
            Step(instance, instance);
        for (CInstance* instance : instances)
            EndStep(instance, instance);
        for (CInstance* instance : instances) {
            if (instance->alarm[0] >= 0)
                --instance->alarm[0];
            if (instance->alarm[0] == 0)
                Alarm(instance, instance);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_DirectCalls);
BENCHMARK(BM_EventPasses);

void PrintRatio(const bench::RunTimes& times)
{
    const double passes = times.Find("BM_EventPasses");
    const double direct = times.Find("BM_DirectCalls");
    if (passes <= 0 || direct <= 0)
        return;
    std::printf("\none frame of begin step, step, end step and alarms, 10,000 instances of 100 objects\n");
    std::printf("%-24s %12s %8s\n", "", "ns/instance", "ratio");
    std::printf("%-24s %12.3f %8s\n", "direct handler calls", direct / kInstances, "");
    std::printf("%-24s %12.3f %8.2f\n", "event passes", passes / kInstances, passes / direct);
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv, PrintRatio);
    if (status != 0)
        return status;
    for (CInstance* instance : Instances())
        Instance_Delete(instance);
    Object_Lists_Free();
    Object_FreeAll();
    return 0;
}
