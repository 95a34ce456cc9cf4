// Variable access by id (Variable_GetById / Variable_SetById) on self, on the global object and on
// an instance named by its id (Variable_GetOnTarget / Variable_SetOnTarget), against a direct slot
// access (the virtual SlotRef that compiled code uses) or a direct field read, measured in the same
// run. Each iteration makes 1024 accesses over 64 distinct variables, all created beforehand. Any
// allocation inside a timed loop fails that benchmark.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/instance_record_state.h"
#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/variable_access.h"
#include "support/bench_support.h"

namespace {

constexpr int32_t kSlotCount = 1624;  // the game's instance-variable count
constexpr int32_t kGlobalCount = 400;
// With 64 distinct slots, 1024 accesses walk the same set 16 times per iteration.
constexpr int kAccesses = 1024;
constexpr int kDistinct = 64;
constexpr int32_t kInstanceId = 100123;

// Slot numbers visited by every iteration: 64 distinct slots spread over the range, repeated.
std::vector<int32_t> Slots(int32_t range)
{
    // The multiplier 7919 is prime and divides neither range in use, so the first 64 products
    // leave 64 different remainders. With range 1624 the list starts 0, 1423, 1222, 1021; with 400
    // it starts 0, 319, 238, 157. At i = 64 it begins again at 0. A range below 64 would repeat
    // slots sooner.
    std::vector<int32_t> slots;
    for (int i = 0; i < kAccesses; ++i)
        slots.push_back(static_cast<int32_t>((static_cast<int64_t>(i % kDistinct) * 7919) % range));
    return slots;
}

bool ReadX(CInstance* self, int32_t, ScriptValue* out)
{
    out->SetReal(self->x);
    return true;
}
// Takes the real member without checking the value's kind, so the caller must pass a real; the
// double is narrowed to the float field.
bool WriteX(CInstance* self, int32_t, const ScriptValue* value)
{
    self->x = static_cast<float>(value->real);
    return true;
}

// One instance filed under its id, the global object and a built-in row, all warm.
struct Fixture {
    CInstance* self = nullptr;
    int32_t rowX = -1;

    Fixture()
    {
        InstanceRecordState_Get().variableCount = kSlotCount;
        self = new CInstance(1.0f, 2.0f, kInstanceId, 0);
        InstanceIdMap.Insert(kInstanceId, self);
        GlobalVar_CreateObject(kGlobalCount);
        BuiltinVariable_FreeAll();
        BuiltinVariable_Register("x", ReadX, WriteX);
        // The row number is looked up once here, so the timed loop passes a ready id and does no
        // search by name.
        rowX = BuiltinVariable_Find("x");
        // Touches exactly the slots that the benchmarks visit later, since Slots gives the same
        // list for the same range. Leaving one out would move its first use into a timed loop,
        // where an allocation fails the benchmark.
        for (int32_t slot : Slots(kSlotCount))
            self->SlotRef(slot)->SetReal(slot);
        for (int32_t slot : Slots(kGlobalCount))
            GlobalVar_Object()->SlotRef(slot)->SetReal(slot);
    }
    ~Fixture()
    {
        // The map entry goes before the instance does, so the map is not left holding a pointer to
        // a deleted object.
        InstanceIdMap.Delete(kInstanceId);
        delete self;
        GlobalVar_FreeObject();
        BuiltinVariable_FreeAll();
    }
};

Fixture& World()
{
    // Built on the first call and shared by the benchmarks after it, so values written by one are
    // what a later one reads.
    static Fixture fixture;
    return fixture;
}

// Runs `access` over the slots, failing the benchmark when the loop allocated.
template <typename Access>
void Run(benchmark::State& state, int32_t range, Access access)
{
    // The list is built before the snapshot, so its own allocations are not counted against the
    // loop.
    const std::vector<int32_t> slots = Slots(range);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        for (int32_t slot : slots)
            access(slot);
        // Makes the compiler treat memory as observed, so the stores of one pass cannot be dropped
        // because the next pass overwrites them.
        benchmark::ClobberMemory();
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kAccesses);
}

// Starts as a real and is given reals from the slots, which hold either their own slot number or
// 3.0, so no string or array content is copied.
ScriptValue g_out = ScriptValue::MakeReal(0);
const ScriptValue g_value = ScriptValue::MakeReal(3.0);

// Hides where the pointer came from, so the compiler cannot work out the object's concrete type
// and replace the virtual SlotRef call with a direct one.
CInstanceBase* Opaque(CInstanceBase* object)
{
    benchmark::DoNotOptimize(object);
    return object;
}

void BM_Direct_SelfRead(benchmark::State& state)
{
    CInstanceBase* self = Opaque(World().self);
    Run(state, kSlotCount, [&](int32_t slot) { g_out.Assign(*self->SlotRef(slot)); });
}
void BM_ById_SelfRead(benchmark::State& state)
{
    CInstance* self = World().self;
    // A slot's variable id is its number plus 100000: slot 1423 is asked for as 101423.
    Run(state, kSlotCount, [&](int32_t slot) { Variable_GetById(self, 100000 + slot, NoArrayIndex, &g_out); });
}
void BM_Direct_SelfWrite(benchmark::State& state)
{
    CInstanceBase* self = Opaque(World().self);
    Run(state, kSlotCount, [&](int32_t slot) { self->SlotRef(slot)->Assign(g_value); });
}
void BM_ById_SelfWrite(benchmark::State& state)
{
    CInstance* self = World().self;
    Run(state, kSlotCount, [&](int32_t slot) { Variable_SetById(self, 100000 + slot, NoArrayIndex, &g_value); });
}

void BM_Direct_BuiltinRead(benchmark::State& state)
{
    CInstance* self = World().self;
    benchmark::DoNotOptimize(self);
    // The slot is ignored, but the same list is walked as in the by-id partner, so both carry the
    // same loop cost.
    Run(state, kSlotCount, [&](int32_t) { g_out.SetReal(self->x); });
}
void BM_ById_BuiltinRead(benchmark::State& state)
{
    CInstance* self = World().self;
    const int32_t row = World().rowX;
    // A built-in is named by its bare row number, without the 100000 added for slots.
    Run(state, kSlotCount, [&](int32_t) { Variable_GetById(self, row, NoArrayIndex, &g_out); });
}

void BM_Direct_GlobalRead(benchmark::State& state)
{
    CInstanceBase* global = Opaque(GlobalVar_Object() != nullptr ? GlobalVar_Object() : World().self);
    Run(state, kGlobalCount, [&](int32_t slot) { g_out.Assign(*global->SlotRef(slot)); });
}
void BM_ById_GlobalRead(benchmark::State& state)
{
    // Called for its effect: the fixture creates the global object, which must exist before the
    // next line fetches it.
    World();
    QMObjectBase* global = GlobalVar_Object();
    Run(state, kGlobalCount, [&](int32_t slot) { Variable_GetById(global, 100000 + slot, NoArrayIndex, &g_out); });
}
void BM_Direct_GlobalWrite(benchmark::State& state)
{
    World();
    CInstanceBase* global = Opaque(GlobalVar_Object());
    Run(state, kGlobalCount, [&](int32_t slot) { global->SlotRef(slot)->Assign(g_value); });
}
void BM_ById_GlobalWrite(benchmark::State& state)
{
    World();
    QMObjectBase* global = GlobalVar_Object();
    Run(state, kGlobalCount, [&](int32_t slot) { Variable_SetById(global, 100000 + slot, NoArrayIndex, &g_value); });
}

// Same work as the self read, kept under its own name because the ratio table pairs benchmarks by
// name.
void BM_Direct_InstanceRead(benchmark::State& state)
{
    CInstanceBase* self = Opaque(World().self);
    Run(state, kSlotCount, [&](int32_t slot) { g_out.Assign(*self->SlotRef(slot)); });
}
void BM_ById_InstanceRead(benchmark::State& state)
{
    World();
    // The target is passed as an id rather than a pointer, so every access also pays for finding
    // the instance.
    Run(state, kSlotCount,
        [&](int32_t slot) { Variable_GetOnTarget(kInstanceId, 100000 + slot, NoArrayIndex, &g_out); });
}
void BM_Direct_InstanceWrite(benchmark::State& state)
{
    CInstanceBase* self = Opaque(World().self);
    Run(state, kSlotCount, [&](int32_t slot) { self->SlotRef(slot)->Assign(g_value); });
}
void BM_ById_InstanceWrite(benchmark::State& state)
{
    World();
    Run(state, kSlotCount,
        [&](int32_t slot) { Variable_SetOnTarget(kInstanceId, 100000 + slot, NoArrayIndex, &g_value); });
}

// Each direct benchmark is registered just before its by-id partner, so by default the two run
// back to back under similar conditions.
BENCHMARK(BM_Direct_SelfRead);
BENCHMARK(BM_ById_SelfRead);
BENCHMARK(BM_Direct_SelfWrite);
BENCHMARK(BM_ById_SelfWrite);
BENCHMARK(BM_Direct_BuiltinRead);
BENCHMARK(BM_ById_BuiltinRead);
BENCHMARK(BM_Direct_GlobalRead);
BENCHMARK(BM_ById_GlobalRead);
BENCHMARK(BM_Direct_GlobalWrite);
BENCHMARK(BM_ById_GlobalWrite);
BENCHMARK(BM_Direct_InstanceRead);
BENCHMARK(BM_ById_InstanceRead);
BENCHMARK(BM_Direct_InstanceWrite);
BENCHMARK(BM_ById_InstanceWrite);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "variable access by id against direct access (same run)", {-14, 12, 3},
                                  "access", "by id ns", "direct ns");
    // Each entry is the shared name ending: "SelfRead" pairs BM_ById_SelfRead with
    // BM_Direct_SelfRead. Renaming a benchmark means changing its entry here too.
    for (const char* access : {"SelfRead", "SelfWrite", "BuiltinRead", "GlobalRead", "GlobalWrite", "InstanceRead",
                               "InstanceWrite"})
        table.Row(access, std::string("BM_ById_") + access, std::string("BM_Direct_") + access, kAccesses);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
