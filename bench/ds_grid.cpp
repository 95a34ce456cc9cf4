// Grid cells read and written through the ds_grid_get and ds_grid_set built-ins (by id, as compiled
// code calls them), in their guarded and their release-mode forms, against a std::vector<double>
// indexed x + y * width, measured in the same run. Each iteration reads one cell and writes it back
// plus one, walking the whole 64 x 64 grid. Nothing may be allocated inside the timed loops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "library/ds_grid.h"
#include "library/ds_grid_builtins.h"
#include "library/ds_pool.h"
#include "library/ds_registrars.h"
#include "script/builtin_call.h"

namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kCells = kSide * kSide;

uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t c = 0; c < 5; ++c)
        blocks += MemoryManager::PoolStats(c).used;
    return blocks;
}

int32_t IdOf(const char* name)
{
    int32_t id = -1;
    Code_Function_IdFromName(name, id);
    return id;
}

void BM_VectorGetSet(benchmark::State& state)
{
    std::vector<double> cells(kCells, 0.0);
    const int32_t width = kSide;
    int32_t x = 0, y = 0;
    for (auto _ : state) {
        const double v = cells[static_cast<size_t>(x + y * width)];
        cells[static_cast<size_t>(x + y * width)] = v + 1.0;
        benchmark::ClobberMemory();
        if (++x == kSide) {
            x = 0;
            y = (y + 1) % kSide;
        }
    }
    benchmark::DoNotOptimize(cells.data());
    state.SetItemsProcessed(state.iterations());
}

void GridGetSet(benchmark::State& state, bool guarded)
{
    DataStructures_RebindGridHandlers(guarded);
    const int32_t grid = DsGrid_Create(kSide, kSide);
    const int32_t getId = IdOf("ds_grid_get");
    const int32_t setId = IdOf("ds_grid_set");
    ScriptValue arguments[4] = {ScriptValue::MakeReal(grid), ScriptValue::MakeReal(0), ScriptValue::MakeReal(0),
                                ScriptValue::MakeReal(0)};
    ScriptValue* pointers[4] = {&arguments[0], &arguments[1], &arguments[2], &arguments[3]};
    ScriptValue got = ScriptValue::MakeUndefined();
    ScriptValue ignored = ScriptValue::MakeUndefined();
    int32_t x = 0, y = 0;
    const uint64_t blocksBefore = BlocksInUse();
    for (auto _ : state) {
        arguments[1].real = x;
        arguments[2].real = y;
        Builtin_CallById(nullptr, nullptr, &got, 3, getId, pointers);
        arguments[3].real = got.real + 1.0;
        Builtin_CallById(nullptr, nullptr, &ignored, 4, setId, pointers);
        benchmark::ClobberMemory();
        if (++x == kSide) {
            x = 0;
            y = (y + 1) % kSide;
        }
    }
    if (BlocksInUse() != blocksBefore)
        state.SkipWithError("allocated inside the timed loop");
    // Every cell was visited about equally often: the grid's sum is the number of writes.
    const double sum = [&] {
        double total = 0;
        for (int32_t cy = 0; cy < kSide; ++cy)
            for (int32_t cx = 0; cx < kSide; ++cx)
                total += DsGridPool.Get(grid)->Cell(cx, cy)->real;
        return total;
    }();
    if (sum != static_cast<double>(state.iterations()))
        state.SkipWithError("wrong cell values");
    DsGridPool.Destroy(grid);
    DataStructures_RebindGridHandlers(true);
    state.SetItemsProcessed(state.iterations());
}

void BM_GridGetSetGuarded(benchmark::State& state) { GridGetSet(state, true); }
void BM_GridGetSetRelease(benchmark::State& state) { GridGetSet(state, false); }

BENCHMARK(BM_VectorGetSet);
BENCHMARK(BM_GridGetSetGuarded);
BENCHMARK(BM_GridGetSetRelease);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_ns[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        const double vector = Find("BM_VectorGetSet");
        std::printf("\nds_grid get + set through the built-ins against a std::vector<double> 2-D index (same run)\n");
        std::printf("%-10s %12s %12s %8s\n", "form", "grid ns", "vector ns", "ratio");
        for (const char* form : {"Guarded", "Release"}) {
            const double grid = Find(std::string("BM_GridGetSet") + form);
            if (grid > 0 && vector > 0)
                std::printf("%-10s %12.3f %12.3f %8.2f\n", form, grid, vector, grid / vector);
        }
    }

private:
    double Find(const std::string& name) const
    {
        auto found = m_ns.find(name);
        return found == m_ns.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> m_ns;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DsGrid_RegisterBuiltins();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    DsGridPool.DestroyAll();
    Code_Function_FreeAll();
    return 0;
}
