// Grid cells read and written on the class (CDS_Grid::Cell and SetCell) against a vector of script
// values indexed x + y * width with the same bounds check, both timed in the same iterations; through
// the ds_grid_get and ds_grid_set built-ins (by id, as compiled code calls them), in their guarded
// and their release-mode forms, against a std::vector<double>, measured in the same run; and the
// guarded built-ins against what the calls alone cost (two calls of an empty built-in with the same
// arguments) plus the class's get and set, both timed in the same iterations; and, to show what is
// left, against the same calls with the class reached the way a script must reach it (the grid
// found from its real id in the pool, the real coordinates converted). Each cell is read and
// written back plus one, walking the whole 64 x 64 grid. Nothing may be allocated inside the timed
// loops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "library/ds_grid.h"
#include "library/ds_grid_builtins.h"
#include "library/ds_pool.h"
#include "library/ds_state.h"
#include "library/ds_registrars.h"
#include "script/builtin_call.h"
#include "support/bench_support.h"

namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kCells = kSide * kSide;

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

// Like with like for the class: cells are script values on both sides, read as a real and written
// back plus one, the vector's index checked as the grid's is. Both sweep the whole grid once an
// iteration, timed in turn (bench::TimeInTurn).
// Both sweeps start on a 64-byte boundary: placed wherever the code before them ends, the
// vector's took 1.1 or 1.4 ns a cell from one build to the next with its code unchanged.
struct ClassAndVectorSweeps {
    CDS_Grid* grid = new CDS_Grid(kSide, kSide);
    std::vector<ScriptValue> cells = std::vector<ScriptValue>(kCells, ScriptValue::MakeReal(0.0));
    int32_t width = kSide, height = kSide;

    ClassAndVectorSweeps()
    {
        benchmark::DoNotOptimize(grid);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
    }
    ~ClassAndVectorSweeps() { delete grid; }
    ClassAndVectorSweeps(const ClassAndVectorSweeps&) = delete;

    __attribute__((noinline, aligned(64))) void Class()
    {
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                const ScriptValue* cell = grid->Cell(x, y);
                grid->SetCell(x, y, ScriptValue::MakeReal(cell->real + 1.0));
                benchmark::ClobberMemory();
            }
        }
    }
    __attribute__((noinline, aligned(64))) void Vector()
    {
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    ScriptValue& cell = cells[static_cast<size_t>(x + static_cast<int64_t>(y) * width)];
                    cell = ScriptValue::MakeReal(cell.real + 1.0);
                }
                benchmark::ClobberMemory();
            }
        }
    }
};

void BM_GridClassAgainstValueVector(benchmark::State& state)
{
    ClassAndVectorSweeps sweeps;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    bench::TimeInTurn(state, [&sweeps] { sweeps.Class(); }, [&sweeps] { sweeps.Vector(); });
    bench::FailIfAllocatedSince(state, before);
    // Each sweep adds one to every cell, one untimed sweep included.
    const double sweepCount = static_cast<double>(state.iterations()) + 1;
    double vectorSum = 0;
    for (const ScriptValue& cell : sweeps.cells) vectorSum += cell.real;
    double gridSum = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) gridSum += sweeps.grid->Cell(x, y)->real;
    if (gridSum != sweepCount * kCells || vectorSum != sweepCount * kCells)
        state.SkipWithError("wrong cell values");
    state.SetItemsProcessed(state.iterations() * kCells);
}

// The arguments of a get and a set through the built-ins, called by id, and the one loop body
// every row through them times: a cell read and written back plus one.
struct GridCalls {
    int32_t getId = IdOf("ds_grid_get");
    int32_t setId = IdOf("ds_grid_set");
    ScriptValue arguments[4] = {ScriptValue::MakeReal(0), ScriptValue::MakeReal(0), ScriptValue::MakeReal(0),
                                ScriptValue::MakeReal(0)};
    ScriptValue* pointers[4] = {&arguments[0], &arguments[1], &arguments[2], &arguments[3]};
    ScriptValue got = ScriptValue::MakeUndefined();
    ScriptValue ignored = ScriptValue::MakeUndefined();

    explicit GridCalls(int32_t grid) { arguments[0].real = grid; }
    GridCalls(const GridCalls&) = delete;   // pointers aims at this object's own arguments
    __attribute__((always_inline)) void GetAndSetPlusOne(int32_t x, int32_t y)
    {
        arguments[1].real = x;
        arguments[2].real = y;
        Builtin_CallById(nullptr, nullptr, &got, 3, getId, pointers);
        arguments[3].real = got.real + 1.0;
        Builtin_CallById(nullptr, nullptr, &ignored, 4, setId, pointers);
        benchmark::ClobberMemory();
    }
};

double SumOfCells(const CDS_Grid& cells)
{
    double total = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) total += cells.Cell(x, y)->real;
    return total;
}

void GridGetSet(benchmark::State& state, bool guarded)
{
    DataStructures_RebindGridHandlers(guarded);
    const int32_t grid = DsGrid_Create(kSide, kSide);
    GridCalls calls(grid);
    int32_t x = 0, y = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        calls.GetAndSetPlusOne(x, y);
        if (++x == kSide) {
            x = 0;
            y = (y + 1) % kSide;
        }
    }
    bench::FailIfAllocatedSince(state, before);
    // Every cell was visited about equally often: the grid's sum is the number of writes.
    if (SumOfCells(*DataStructures_Get().gridPool.Get(grid)) != static_cast<double>(state.iterations()))
        state.SkipWithError("wrong cell values");
    DataStructures_Get().gridPool.Destroy(grid);
    DataStructures_RebindGridHandlers(true);
    state.SetItemsProcessed(state.iterations());
}

// What a get and a set through the built-ins may cost at most: two calls by id of a built-in that
// does nothing, with the same arguments, and the class's own get and set between them. The call
// path answers the guarded get and set of reals in place (Builtin_SetInPlaceForm: no copy of the
// arguments, no running built-in named), while the empty built-in takes the ordinary road with
// its copy: a grid call must cost no more than an ordinary call and the class's work. Both are
// timed in the same iteration, one sweep of the grid each, the order switching every iteration, so
// that the machine's load falls on both alike; the program stays on one CPU. Each sweep starts on a
// 64-byte boundary, as the class and vector sweeps do: placed wherever the code before them ended,
// the calls' sweep timed 10 to 15% apart between builds with its own code unchanged.
struct GridSweeps {
    GridCalls calls;
    int32_t emptyId;
    CDS_Grid* classGrid;

    // Every cell read and written back plus one through ds_grid_get and ds_grid_set.
    __attribute__((noinline, aligned(64))) void Builtins()
    {
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) calls.GetAndSetPlusOne(x, y);
    }
    // The same with the empty built-in called in their place and the class doing the work.
    __attribute__((noinline, aligned(64))) void CallsAndClass()
    {
        ScriptValue* const arguments = calls.arguments;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                arguments[1].real = x;
                arguments[2].real = y;
                Builtin_CallById(nullptr, nullptr, &calls.ignored, 3, emptyId, calls.pointers);
                const ScriptValue* cell = classGrid->Cell(x, y);
                arguments[3].real = cell->real + 1.0;
                Builtin_CallById(nullptr, nullptr, &calls.ignored, 4, emptyId, calls.pointers);
                classGrid->SetCell(x, y, arguments[3]);
                benchmark::ClobberMemory();
            }
        }
    }
    // The same calls with reach's arguments (another grid of the pool), the class reached from them
    // as a handler must: the grid looked up by its real id (what the pool remembers of the last
    // one), the coordinates read by the getter's rule.
    __attribute__((noinline, aligned(64))) void CallsAndScriptReach(GridCalls& reach)
    {
        ScriptValue* const arguments = reach.arguments;
        DsPool<CDS_Grid>& pool = DataStructures_Get().gridPool;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                arguments[1].real = x;
                arguments[2].real = y;
                Builtin_CallById(nullptr, nullptr, &reach.ignored, 3, emptyId, reach.pointers);
                const ScriptValue* cell = pool.GetByReal(arguments[0])
                                              ->Cell(DS_RealToIndex(arguments[1].real), DS_RealToIndex(arguments[2].real));
                arguments[3].real = cell->real + 1.0;
                Builtin_CallById(nullptr, nullptr, &reach.ignored, 4, emptyId, reach.pointers);
                pool.GetByReal(arguments[0])
                    ->SetCell(DS_RealToIndex(arguments[1].real), DS_RealToIndex(arguments[2].real), arguments[3]);
                benchmark::ClobberMemory();
            }
        }
    }
};

int32_t EmptyBuiltinId()
{
    static const int32_t id = Code_Function_Register(
        "bench_empty", [](ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}, -1);
    return id;
}

void BM_GridBuiltinsAgainstCallsAndClass(benchmark::State& state)
{
    DataStructures_RebindGridHandlers(true);
    const int32_t grid = DsGrid_Create(kSide, kSide);
    GridSweeps sweeps{GridCalls(grid), EmptyBuiltinId(), new CDS_Grid(kSide, kSide)};
    sweeps.Builtins();   // warm up
    sweeps.CallsAndClass();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    bench::TimeInTurn(state, [&sweeps] { sweeps.Builtins(); }, [&sweeps] { sweeps.CallsAndClass(); }, "calls_ns");
    bench::FailIfAllocatedSince(state, before);
    // Each sweep adds one to every cell: two untimed ones here and one in TimeInTurn.
    const double sweepCount = static_cast<double>(state.iterations()) + 2;
    if (SumOfCells(*DataStructures_Get().gridPool.Get(grid)) != sweepCount * kCells ||
        SumOfCells(*sweeps.classGrid) != sweepCount * kCells)
        state.SkipWithError("wrong cell values");
    DataStructures_Get().gridPool.Destroy(grid);
    delete sweeps.classGrid;
}

// The built-ins against the calls with the class reached as a script must, in turn (an explanatory
// figure: what the built-ins add beyond that reach).
void BM_GridBuiltinsAgainstCallsAndScriptReach(benchmark::State& state)
{
    DataStructures_RebindGridHandlers(true);
    const int32_t grid = DsGrid_Create(kSide, kSide);
    const int32_t reachGrid = DsGrid_Create(kSide, kSide);
    GridSweeps sweeps{GridCalls(grid), EmptyBuiltinId(), nullptr};
    GridCalls reach(reachGrid);
    sweeps.Builtins();   // warm up
    sweeps.CallsAndScriptReach(reach);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    bench::TimeInTurn(
        state, [&sweeps] { sweeps.Builtins(); }, [&sweeps, &reach] { sweeps.CallsAndScriptReach(reach); },
        "reach_ns");
    bench::FailIfAllocatedSince(state, before);
    const double sweepCount = static_cast<double>(state.iterations()) + 2;
    if (SumOfCells(*DataStructures_Get().gridPool.Get(grid)) != sweepCount * kCells ||
        SumOfCells(*DataStructures_Get().gridPool.Get(reachGrid)) != sweepCount * kCells)
        state.SkipWithError("wrong cell values");
    DataStructures_Get().gridPool.Destroy(grid);
    DataStructures_Get().gridPool.Destroy(reachGrid);
}

void BM_GridGetSetGuarded(benchmark::State& state) { GridGetSet(state, true); }
void BM_GridGetSetRelease(benchmark::State& state) { GridGetSet(state, false); }

BENCHMARK(BM_VectorGetSet);
BENCHMARK(BM_GridGetSetGuarded);
BENCHMARK(BM_GridGetSetRelease);
BENCHMARK(BM_GridClassAgainstValueVector)->UseManualTime();
BENCHMARK(BM_GridBuiltinsAgainstCallsAndClass)->UseManualTime();
BENCHMARK(BM_GridBuiltinsAgainstCallsAndScriptReach)->UseManualTime();

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable classTable(
        times, "CDS_Grid get + set against a std::vector<ScriptValue> 2-D index (same iterations, in turn)",
        {-40, 12, 3}, "", "grid ns", "vector ns");
    classTable.RowAgainstCounter("CDS_Grid get+set vs vector index", "BM_GridClassAgainstValueVector/manual_time",
                                 bench::kBaselineCounter, kCells, "at most 1.5x");
    const bench::RatioTable table(
        times, "ds_grid get + set through the built-ins against a std::vector<double> 2-D index (same run)", {}, "form",
        "grid ns", "vector ns");
    for (const char* form : {"Guarded", "Release"})
        table.Row(form, std::string("BM_GridGetSet") + form, "BM_VectorGetSet");
    const bench::RatioTable callTable(
        times, "ds_grid get + set through the built-ins against two empty built-in calls and the class's get + set",
        {-40, 12, 3}, "", "built-ins ns", "calls ns");
    callTable.RowAgainstCounter("ds_grid get+set vs call overhead + class",
                                "BM_GridBuiltinsAgainstCallsAndClass/manual_time", "calls_ns", kCells, "at most 1.0x");
    // No goal: what the built-ins add once the class is reached from real arguments as they must.
    callTable.RowAgainstCounter("ds_grid get+set vs calls + script reach",
                                "BM_GridBuiltinsAgainstCallsAndScriptReach/manual_time", "reach_ns", kCells);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    DsGrid_RegisterBuiltins();
    const int status = bench::RunBenchmarks(argc, argv, PrintRatios);
    DataStructures_Get().gridPool.DestroyAll();
    Code_Function_FreeAll();
    return status;
}
