// with (all) over a room of 10,000 instances, the body reading each instance's x, against the same
// body in a plain loop over a std::vector<CInstance*> of the same instances in the same run. The
// with-block's snapshot buffer is warm after the first iteration: any allocation inside the timed
// loop fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/instance_seams.h"
#include "core/memory_manager.h"
#include "script/with_iterator.h"

namespace {

constexpr int kInstances = 10000;

struct BlockCount {
    uint64_t heap = 0;
    uint32_t pooled = 0;

    static BlockCount Take()
    {
        BlockCount count;
        count.heap = MemoryManager::Stats().heapBlocks;
        for (size_t c = 0; c < 5; ++c)
            count.pooled += MemoryManager::PoolStats(c).used;
        return count;
    }
    bool operator==(const BlockCount&) const = default;
};

InstanceList g_room;

// The instances in room order, made once for the whole run; the room list is the current room's.
std::vector<CInstance*>& Instances()
{
    static std::vector<CInstance*> instances = [] {
        std::vector<CInstance*> made;
        for (int i = 0; i < kInstances; ++i) {
            CInstance* instance = new CInstance(static_cast<float>(i % 977), 0.0f, 100000 + i, -1, false);
            g_room.InsertByDepth(instance);
            made.push_back(instance);
        }
        g_InstanceSeams.currentRoom = [] { return reinterpret_cast<CGameRoom*>(&g_room); };
        g_InstanceSeams.activeList = [](CGameRoom* room) { return reinterpret_cast<InstanceList*>(room); };
        return made;
    }();
    return instances;
}

// The entering instance of the with-blocks, in no room.
CInstance* Caller()
{
    static CInstance caller(0.0f, 0.0f, 99999, -1, false);
    return &caller;
}

void BM_WithAll(benchmark::State& state)
{
    Instances();
    CInstance* self = Caller();
    CInstance* other = nullptr;
    double sum = 0;
    { WithBlock warm(WithTarget::All, self, other); }
    const BlockCount before = BlockCount::Take();
    for (auto _ : state) {
        for (WithBlock with(WithTarget::All, self, other); with.Active(); with.Next())
            sum += self->x;
        benchmark::DoNotOptimize(sum);
    }
    if (!(BlockCount::Take() == before))
        state.SkipWithError("allocated inside the timed loop");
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            if (run.benchmark_name() == "BM_WithAll")
                m_with = run.GetAdjustedRealTime();
            else if (run.benchmark_name() == "BM_PlainVector")
                m_plain = run.GetAdjustedRealTime();
            else if (run.benchmark_name() == "BM_PlainListWalk")
                m_list = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio() const
    {
        if (m_with <= 0 || m_plain <= 0)
            return;
        std::printf("\nwith (all) over 10,000 instances against plain loops (same run)\n");
        std::printf("%-22s %10s %8s\n", "baseline", "ns/inst", "ratio");
        std::printf("%-22s %10.3f %8s\n", "with (all)", m_with / kInstances, "");
        std::printf("%-22s %10.3f %8.2f\n", "vector<CInstance*>", m_plain / kInstances, m_with / m_plain);
        if (m_list > 0)
            std::printf("%-22s %10.3f %8.2f\n", "room list by hand", m_list / kInstances, m_with / m_list);
    }

private:
    double m_with = 0;
    double m_plain = 0;
    double m_list = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    for (CInstance* instance : Instances())
        delete instance;
    return 0;
}
