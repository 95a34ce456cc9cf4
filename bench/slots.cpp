// Slot reads and writes of script objects, through the dense array and through the slot map,
// against indexing a plain std::vector<ScriptValue>, measured in the same run. Each iteration
// touches 1024 slots in a fixed shuffled order of 64 distinct ids out of 1,624 (the game's
// instance-variable count). The object is reached through the virtual SlotRef, as compiled code
// reaches it. Any allocation inside the timed loop fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/script_object.h"
#include "core/value.h"
#include "support/bench_support.h"

namespace {

// Times reads and writes of script object slots, with dense and with map storage, beside the same
// accesses to a plain vector. The six benchmarks walk one shared sequence of ids, built on first
// use, so they differ in the way to the slot and not in the slots visited. Objects are warmed
// along that sequence before timing starts. The table at the end finds its results by benchmark
// names put together from the access and path words.
constexpr uint32_t kSlotCount = 1624;
constexpr int kAccesses = 1024;
constexpr int kDistinctIds = 64;

const std::vector<int32_t>& AccessOrder()
{
    // Built once, on the first call, which each benchmark makes before its timed loop. The fixed
    // seed gives the generator the same sequence in every run.
    static const std::vector<int32_t> order = [] {
        std::mt19937 random(2024);
        std::vector<int32_t> ids;
        // Both ends are included, so the ids run from 0 to 1623.
        std::uniform_int_distribution<int32_t> any(0, kSlotCount - 1);
        // A repeated id is thrown away and drawn again. The loop can end only while kDistinctIds
        // is no larger than kSlotCount.
        while (ids.size() < kDistinctIds) {
            const int32_t id = any(random);
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        std::vector<int32_t> accesses;
        // Picks may repeat: 1024 accesses over 64 ids visit each about 16 times on average.
        std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
        for (int i = 0; i < kAccesses; ++i)
            accesses.push_back(ids[pick(random)]);
        return accesses;
    }();
    return order;
}

// An object whose slots all hold reals once warmed; `dense` picks the storage.
QMObjectBase* WarmObject(bool dense)
{
    QMObjectBase* object = dense ? QMObjectBase_Alloc(kSlotCount, ValueKind::Unset, true) : new QMObjectBase(kSlotCount, ValueKind::Unset);
    // Visits every id the timed loops will use, so any first-visit work in SlotRef is done before
    // the measurement and the reads find a real. Ids that come up again are simply rewritten.
    for (int32_t id : AccessOrder())
        object->SlotRef(id)->SetReal(1.0);
    return object;
}

void ObjectRead(benchmark::State& state, bool dense)
{
    QMObjectBase* object = WarmObject(dense);
    CInstanceBase* base = object;
    // Hides where the pointer came from, so the compiler cannot work out the object's exact type
    // and replace the virtual SlotRef with a direct or inlined call.
    benchmark::DoNotOptimize(base);
    const std::vector<int32_t>& order = AccessOrder();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        double sum = 0.0;
        for (int32_t id : order)
            sum += base->SlotRef(id)->real;
        // Using the sum keeps the reads from being removed; after warming it is 1024.0 in each
        // iteration.
        benchmark::DoNotOptimize(sum);
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kAccesses);
    delete object;
}

void ObjectWrite(benchmark::State& state, bool dense)
{
    QMObjectBase* object = WarmObject(dense);
    CInstanceBase* base = object;
    benchmark::DoNotOptimize(base);
    const std::vector<int32_t>& order = AccessOrder();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    double value = 0.0;
    for (auto _ : state) {
        for (int32_t id : order)
            base->SlotRef(id)->SetReal(value);
        value += 1.0;
        // Makes the stores count as seen. Without it the compiler could drop a pass whose values
        // the next pass overwrites.
        benchmark::ClobberMemory();
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kAccesses);
    delete object;
}

void BM_DenseRead(benchmark::State& state) { ObjectRead(state, true); }
void BM_MapRead(benchmark::State& state) { ObjectRead(state, false); }
void BM_DenseWrite(benchmark::State& state) { ObjectWrite(state, true); }
void BM_MapWrite(benchmark::State& state) { ObjectWrite(state, false); }

void BM_VectorRead(benchmark::State& state)
{
    std::vector<ScriptValue> slots(kSlotCount, ScriptValue::MakeReal(1.0));
    std::vector<ScriptValue>* vector = &slots;
    // With the address handed out, the compiler cannot assume that the elements still hold the 1.0
    // they were built with and fold the sum into a constant.
    benchmark::DoNotOptimize(vector);
    const std::vector<int32_t>& order = AccessOrder();
    for (auto _ : state) {
        double sum = 0.0;
        for (int32_t id : order)
            sum += (*vector)[static_cast<size_t>(id)].real;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
}

void BM_VectorWrite(benchmark::State& state)
{
    std::vector<ScriptValue> slots(kSlotCount, ScriptValue::MakeReal(1.0));
    std::vector<ScriptValue>* vector = &slots;
    benchmark::DoNotOptimize(vector);
    const std::vector<int32_t>& order = AccessOrder();
    double value = 0.0;
    for (auto _ : state) {
        for (int32_t id : order)
            (*vector)[static_cast<size_t>(id)].SetReal(value);
        value += 1.0;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
}

BENCHMARK(BM_VectorRead);
BENCHMARK(BM_DenseRead);
BENCHMARK(BM_MapRead);
BENCHMARK(BM_VectorWrite);
BENCHMARK(BM_DenseWrite);
BENCHMARK(BM_MapWrite);

// The access and path columns, as one label.
std::string Label(const char* access, const char* path)
{
    // The padded text is 8 + 1 + 6 = 15 characters, which fits the buffer and matches the table's
    // label width of 15. snprintf would cut a longer text instead of overrunning.
    char label[32];
    std::snprintf(label, sizeof label, "%-8s %-6s", access, path);
    return label;
}

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "slot access against std::vector indexing (same run)", {-15, 12, 3},
                                  Label("access", "path").c_str(), "ns/slot", "vector ns");
    // "Read" with "Dense" gives BM_DenseRead against BM_VectorRead, so renaming a benchmark means
    // changing these words too.
    for (const char* access : {"Read", "Write"})
        for (const char* path : {"Dense", "Map"})
            table.Row(Label(access, path), std::string("BM_") + path + access, std::string("BM_Vector") + access,
                      kAccesses);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
