// A wall controller of 2,000 square walls in ten active groups, the head among them, for one
// frame: its step (contact lists emptied and refilled, every wall tested and its view flag set)
// and its draw, through the game's own entries,   vs   the same record lists read in a plain loop
//                                                      (position, kind, group, flags; distance to
//                                                      the head and a view test per wall).
// The drawing built-ins only count their calls here (the level world has no graphics device).
// Once warm, a frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/builtin_registry.h"
#include "core/value_convert.h"
#include "game/foundation/instance_slots.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "support/bench_support.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr int kGroups = 10;
constexpr double kSpacing = 40.0;
constexpr double kHeadX = 1000.0;
constexpr double kHeadY = 800.0;
constexpr int kWarmFrames = 30;

int64_t g_drawCalls = 0;
void CountDrawCall(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ++g_drawCalls;
    result.SetReal(0.0);
}

struct Walls {
    wall_test::WallWorld world;

    Walls()
    {
        for (const char* name : {"draw_rectangle", "draw_circle", "draw_triangle", "draw_set_colour", "draw_set_alpha",
                                 "draw_set_font", "audio_play_sound", "audio_sound_pitch", "audio_sound_gain", "audio_is_playing"})
            Code_Function_ReplaceHandler(name, CountDrawCall);
        int perGroup[kGroups] = {};
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const int group = (row * kColumns + column) % kGroups;
                world.Add({column * kSpacing, row * kSpacing, 33.0, double(group)});
                ++perGroup[group];
            }
        for (int group = 0; group < kGroups; ++group) {
            world.SetGroup(slot::group_active, group, 1.0);
            world.SetGroup(slot::group_num, group, perGroup[group]);
        }
        world.Set(slot::spawn_count, world.Var(slot::num));
        world.SetState("active");
        world.View(0, 0, 1280, 720);
        world.Head(kHeadX, kHeadY);
    }

    void Frame()
    {
        world.Step();
        ksl_Object_obj_wall_controller_Draw_0(world.controller, world.controller);
    }
};

// The same lists read as the step reads them, with the contact and view tests in plain code.
struct PlainReader {
    CDS_List* xx;
    CDS_List* qm;
    CDS_List* type;
    CDS_List* group;
    CDS_List* painted;
    CDS_List* draw;

    explicit PlainReader(const wall_test::WallWorld& world)
        : xx(List(world, slot::xx)), qm(List(world, slot::qm)), type(List(world, slot::wall_type)),
          group(List(world, slot::group)), painted(List(world, slot::painted)), draw(List(world, slot::draw))
    {
    }
    static CDS_List* List(const wall_test::WallWorld& world, int32_t listSlot)
    {
        return DataStructures_Get().listPool.Get(int32_t(world.Var(listSlot)));
    }

    double Frame() const
    {
        double sum = 0;
        const int32_t count = xx->GetLength();
        for (int32_t k = 0; k < count; ++k) {
            const double x = Cell_Real(*xx->GetItem(k));
            const double y = Cell_Real(*qm->GetItem(k));
            const double kind = Cell_Real(*type->GetItem(k));
            const double g = Cell_Real(*group->GetItem(k));
            const double dx = std::fmax(x - kHeadX, std::fmax(kHeadX - (x + 32), 0.0));
            const double dy = std::fmax(y - kHeadY, std::fmax(kHeadY - (y + 32), 0.0));
            const bool listed = dx * dx + dy * dy < 128.0 * 128.0;
            const bool shown = x > -32 && x < 1280 + 32 && y > -32 && y < 720 + 32;
            sum += kind + g + (listed ? Cell_Real(*painted->GetItem(k)) : 0.0) + (shown ? Cell_Real(*draw->GetItem(k)) : 0.0);
        }
        return sum;
    }
};

void BM_GameWallControllerFrame(benchmark::State& state)
{
    auto walls = std::make_unique<Walls>();
    for (int k = 0; k < kWarmFrames; ++k) walls->Frame();
    const double listedOnce = double(walls->world.List(slot::collision).size());
    g_drawCalls = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) walls->Frame();
    bench::FailIfAllocatedSince(state, before);
    state.counters["walls"] = walls->world.Var(slot::num);
    state.counters["listed"] = listedOnce;
    state.counters["draw_calls_per_frame"] = benchmark::Counter(double(g_drawCalls), benchmark::Counter::kAvgIterations);
}

void BM_PlainWallListsFrame(benchmark::State& state)
{
    auto walls = std::make_unique<Walls>();
    for (int k = 0; k < kWarmFrames; ++k) walls->Frame();
    const PlainReader reader(walls->world);
    double sum = 0;
    for (auto _ : state) {
        sum += reader.Frame();
        bench::Opaque(sum);
    }
}

BENCHMARK(BM_GameWallControllerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWallListsFrame)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "A wall controller of 2,000 walls for one frame against its lists read plainly (same run)",
                                  {-34, 12, 3, "us"}, "", "us", "baseline");
    table.Row("step and draw, 2,000 walls", "BM_GameWallControllerFrame", "BM_PlainWallListsFrame");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
