// The two snakes of the egg room (360 and 60 points, following the head and the second body) for
// one frame: each steps once and draws once, through the game's own entries,
//                                            vs the same trail pass and line and disc loops over
//                                            plain arrays.
// Once warm, a frame allocates nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "support/bench_support.h"

namespace {

namespace asset = game_object;
namespace slot = instance_slot;
constexpr int kWarmFrames = 120;

struct Snakes {
    body_kit::BodyWorld world{60};
    CInstance* head = nullptr;
    CInstance* second = nullptr;
    std::array<CInstance*, 2> snakes{};
    int frame = 0;

    Snakes()
    {
        head = world.Make(asset::obj_player, 300, 200);
        second = body_kit::BodyWorld::ById(body_kit::Var(head, slot::player2));
        body_kit::SetVar(head, slot::snake, 1);
        body_kit::RunScript(ksl_Script_player_body_controller, head);
        snakes = {world.First(asset::obj_snakeBody), world.First(asset::obj_snakeBody22)};
    }

    void Frame()
    {
        // The bodies walk a circle so that every point keeps moving.
        ++frame;
        head->x = float(300 + 100 * std::cos(frame * 0.05));
        head->y = float(200 + 100 * std::sin(frame * 0.05));
        second->x = head->x + 20;
        second->y = head->y;
        for (CInstance* snake : snakes) world.Step(snake);
        for (CInstance* snake : snakes) world.Draw(snake);
    }
};

// A snake in plain arrays: the head point jumps to the body, each later point closes `closing` of
// its gap in one pass; the draw walks the lines and the two end points.
struct PlainSnake {
    std::vector<double> x, y;
    double closing;

    PlainSnake(int points, double closing) : x(points, 300.0), y(points, 200.0), closing(closing) {}

    void Step(double bodyX, double bodyY)
    {
        x[5] = bodyX;
        y[5] = bodyY;
        for (size_t i = 6; i < x.size(); ++i) {
            x[i] += closing * (x[i - 1] - x[i]);
            y[i] += closing * (y[i - 1] - y[i]);
        }
    }

    double Draw() const
    {
        double sum = 0;
        for (size_t i = 6; i < x.size(); ++i) sum += x[i - 1] + y[i - 1] + x[i] + y[i];
        return sum + x[5] + y[5] + x.back() + y.back();
    }
};

void BM_GameSnakesFrame(benchmark::State& state)
{
    auto snakes = std::make_unique<Snakes>();
    for (int k = 0; k < kWarmFrames; ++k) snakes->Frame();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) snakes->Frame();
    bench::FailIfAllocatedSince(state, before);
}

void BM_PlainSnakesFrame(benchmark::State& state)
{
    PlainSnake first(360, 5.0 / 60.0), second(60, 20.0 / 60.0);
    int frame = 0;
    double sum = 0;
    for (auto _ : state) {
        ++frame;
        const double x = 300 + 100 * std::cos(frame * 0.05), y = 200 + 100 * std::sin(frame * 0.05);
        first.Step(x, y);
        second.Step(x + 20, y);
        sum += first.Draw() + second.Draw();
        bench::Opaque(sum);
    }
}

BENCHMARK(BM_GameSnakesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSnakesFrame)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "The egg room's two snakes for one frame against plain arrays (same run)",
                                  {-34, 12, 3, "us"}, "", "us", "baseline");
    table.Row("step and draw, 360 + 60 points", "BM_GameSnakesFrame", "BM_PlainSnakesFrame");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
