// The projectile pool for one frame with all 1000 slots live, drawn and carrying trails: the pool
// controller's step (every bullet moved, given its cell, passed to the wall test and filed for the
// bodies near it) and draw, and the trail controller's draw of 1000 trails of 8 points,   vs   the
// same frame with the pool empty (the controllers walk their 1000 slots and skip them).
// The drawing built-ins only count their calls here (the pool's test world has no graphics
// device). Once warm, a frame allocates nothing: firing and moving bullets make no instance.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/builtin_registry.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/projectiles/pool_world.h"
#include "support/bench_support.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
constexpr int kSlots = 1000;
constexpr int kWarmFrames = 30;

int64_t g_drawCalls = 0;
void CountDrawCall(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ++g_drawCalls;
    result.SetReal(0.0);
}

struct Pool {
    pool_kit::PoolWorld world;
    CInstance* trails = nullptr;

    explicit Pool(bool full)
    {
        for (const char* name : {"draw_circle", "draw_line_width", "draw_set_colour", "draw_set_alpha", "draw_set_blend_mode"})
            Code_Function_ReplaceHandler(name, CountDrawCall);
        world.MakeRunningPool();
        trails = world.All(obj::obj_projectile_trail_controller).at(0);
        world.Make(obj::obj_player, 320, 240);
        world.Make(obj::obj_player2, 200, 240);
        if (!full) return;
        // Still bullets over the room, each with its trail; a few of every kind.
        for (int k = 0; k < kSlots; ++k)
            world.Fire(ksl_Script_projectile_spawn_trail_life, {double(20 + (k % 40) * 15), double(20 + (k / 40) * 17), 0, 0, 1e12, 8});
        for (int k = 0; k < kSlots; k += 50) world.Put(slot::projs_type, k, k % 6);
    }

    void Frame()
    {
        world.Step(world.pool);
        world.Draw(trails);
        world.Draw(world.pool);
    }
};

void RunFrames(benchmark::State& state, bool full)
{
    auto pool = std::make_unique<Pool>(full);
    for (int k = 0; k < kWarmFrames; ++k) pool->Frame();
    const double live = double(pool->world.LiveSlots().size());
    if (full && live != kSlots) state.SkipWithError("the pool lost bullets while warming");
    g_drawCalls = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) pool->Frame();
    bench::FailIfAllocatedSince(state, before);
    state.counters["live"] = live;
    state.counters["draw_calls_per_frame"] = benchmark::Counter(double(g_drawCalls), benchmark::Counter::kAvgIterations);
}

void BM_FullPoolFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_EmptyPoolFrame(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_FullPoolFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyPoolFrame)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "The projectile pool for one frame, 1000 live trail bullets against an empty pool (same run)",
                                  {-34, 12, 3, "us"}, "", "us", "baseline");
    table.Row("step and draws, 1000 bullets", "BM_FullPoolFrame", "BM_EmptyPoolFrame");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
