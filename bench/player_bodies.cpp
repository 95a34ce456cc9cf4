// The player's three trails (the head's, the second body's and the hard body's obj_body_emptiness)
// for one frame: each steps twice (its begin step repeats its step) and draws once, through the
// game's own entries,                      vs the same ring of 60 segments per trail kept in plain
//                                            arrays and a ring of indices (restart, age, grow,
//                                            shrink, retire, and a pass over the listed segments).
// Once warm, a frame allocates nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "support/bench_support.h"

namespace {

namespace asset = game_object;
constexpr int kSegments = 60;
constexpr int kWarmFrames = 120;

struct Bodies {
    body_kit::BodyWorld world{60};
    std::array<CInstance*, 3> trails{};

    Bodies()
    {
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        CInstance* hard = world.Make(asset::obj_gelShape_2, 400, 260);
        CInstance* second = body_kit::BodyWorld::ById(body_kit::Var(head, instance_slot::player2));
        trails = {body_kit::BodyWorld::ById(body_kit::Var(head, instance_slot::body)),
                  body_kit::BodyWorld::ById(body_kit::Var(second, instance_slot::body)),
                  body_kit::BodyWorld::ById(body_kit::Var(hard, instance_slot::body))};
    }

    void Frame()
    {
        for (CInstance* trail : trails) {
            world.BeginStep(trail);
            world.Step(trail);
        }
        for (CInstance* trail : trails) world.Draw(trail);
    }
};

// The same trail in plain arrays: a segment restarts at 4, grows 0.5 a run, shrinks by 1.1 more
// from 15 runs after its first, and retires below 0.1; the list of live indices is a ring.
struct PlainTrail {
    std::array<double, kSegments> x{}, y{}, charge{}, count{}, alarm0{};
    std::array<bool, kSegments> active{}, shrink{}, triggered{}, jitter{};
    std::array<int, kSegments * 2> list{};
    int front = 0, size = 0, num = 0;
    std::minstd_rand random{7};
    std::uniform_real_distribution<double> wobble{-0.5, 0.5};

    void Run(double ownerX, double ownerY)
    {
        num = num < kSegments - 1 ? num + 1 : 0;
        charge[num] = 4;
        shrink[num] = triggered[num] = jitter[num] = false;
        active[num] = true;
        count[num] = 0;
        alarm0[num] = -1;
        list[(front + size++) % list.size()] = num;
        for (int k = 0; k < kSegments; ++k) {
            if (!active[k]) continue;
            count[k] += 1;
            if (random() % 51 == 45) jitter[k] = true;
            if (shrink[k]) charge[k] += -1.1;
            charge[k] += 0.5;
            if (!triggered[k]) {
                alarm0[k] = 15 + count[k];
                triggered[k] = true;
            }
            if (jitter[k]) {
                x[k] += wobble(random);
                y[k] += wobble(random);
            }
            if (charge[k] < 0.1) {
                x[k] = y[k] = -200;
                active[k] = false;
                front = (front + 1) % int(list.size());
                --size;
            }
        }
        for (int k = 0; k < kSegments; ++k)
            if (active[k] && alarm0[k] <= count[k]) shrink[k] = true;
        x[num] = ownerX;
        y[num] = ownerY;
    }

    double Draw() const
    {
        double sum = 0;
        for (int i = 0; i < size; ++i) {
            const int j = list[(front + i) % list.size()];
            sum += x[j] + y[j] + charge[j];
        }
        return sum;
    }
};

void BM_GameTrailsFrame(benchmark::State& state)
{
    auto bodies = std::make_unique<Bodies>();
    for (int k = 0; k < kWarmFrames; ++k) bodies->Frame();
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) bodies->Frame();
    bench::FailIfAllocatedSince(state, before);
}

void BM_PlainTrailsFrame(benchmark::State& state)
{
    std::array<PlainTrail, 3> trails;
    double sum = 0;
    for (auto _ : state) {
        for (PlainTrail& trail : trails) {
            trail.Run(300, 200);
            trail.Run(300, 200);
        }
        for (const PlainTrail& trail : trails) sum += trail.Draw();
        bench::Opaque(sum);
    }
}

BENCHMARK(BM_GameTrailsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTrailsFrame)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Three trails for one frame against plain arrays (same run)", {-34, 12, 3, "us"},
                                  "", "us", "baseline");
    table.Row("step twice and draw, three trails", "BM_GameTrailsFrame", "BM_PlainTrailsFrame");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
