// Instance geometry for 10,000 instances: moving every instance and recomputing its bounding box,
// and box-against-box instance tests over 16 neighbours each, measured against the same work on a
// plain struct (float position, integer box) in the same run. Any allocation inside a timed loop
// fails the run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_collision.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/sprite_service.h"
#include "support/bench_support.h"

namespace {

// Times two jobs, recomputing boxes and testing pairs for overlap, once on runner instances and
// once on plain structs that begin at the same positions, and prints each pair of times side by
// side. The instances and the structs are each built on first use and then shared, so a benchmark
// starts from whatever the one before left in them. For that reason the pair tests bring every box
// up to date before their timed loop. The instances outlive the benchmarks and are deleted in main
// once the run has succeeded.
constexpr int kInstances = 10000;
constexpr int kNeighbours = 16;
constexpr float kRoomSize = 1000.0f;

// One 32 x 32 sprite with origin (16, 16), reached through the sprite service.
InstanceSpriteInfo MakeSprite()
{
    InstanceSpriteInfo sprite;
    sprite.frameCount = 1;
    sprite.width = 32;
    sprite.height = 32;
    sprite.box = {0, 0, 31, 31};
    sprite.originX = 16;
    sprite.originY = 16;
    return sprite;
}
const InstanceSpriteInfo g_sprite = MakeSprite();

std::vector<std::pair<float, float>> Positions()
{
    // The fixed seed makes each call return the same list, so instance i and plain box i start at
    // the same place and the two pair tests can be compared hit for hit.
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> place(0.0f, kRoomSize);
    std::vector<std::pair<float, float>> positions;
    for (int i = 0; i < kInstances; ++i)
        positions.emplace_back(place(random), place(random));
    return positions;
}

// Sprite 0 is the one sprite.
class BenchSprites final : public SpriteService {
public:
    bool Find(int32_t index, InstanceSpriteInfo& out) override
    {
        // For an index other than 0 the caller gets false and `out` is left as it was.
        if (index != 0)
            return false;
        out = g_sprite;
        return true;
    }
    InstanceSkeleton* MakeSkeleton(int32_t) override { return nullptr; }
    bool PlaybackSpeed(int32_t, float&) override { return false; }
};
BenchSprites g_sprites;

// The instances, made once for the whole run.
std::vector<CInstance*>& Instances()
{
    static std::vector<CInstance*> instances = [] {
        // Installed before the loop, so that index 0 can already be answered when
        // Instance_SetSprite is called.
        Sprites.Install(&g_sprites);
        std::vector<CInstance*> made;
        int32_t id = 100000;
        for (auto [x, y] : Positions()) {
            CInstance* instance = Instance_Create(x, y, id++, -1, false);
            Instance_SetSprite(*instance, 0);
            made.push_back(instance);
        }
        return made;
    }();
    return instances;
}

// The plain-struct equivalent: position and box.
struct PlainBox {
    float x, y;
    int32_t left, top, right, bottom;
};

std::vector<PlainBox>& PlainBoxes()
{
    static std::vector<PlainBox> boxes = [] {
        std::vector<PlainBox> made;
        // The zero edges are placeholders: a box means nothing until PlainUpdate has run on it.
        for (auto [x, y] : Positions())
            made.push_back({x, y, 0, 0, 0, 0});
        return made;
    }();
    return boxes;
}

// Takes the origin off the position, rounds both edges, then subtracts 1 because right and bottom
// are the last pixels inside the box. With x = 100.25, left is 84.25 and rounds to 84, and right
// is 116.25 rounded to 116, less 1, so 115: 32 columns. In the default rounding mode a half goes
// to the even number, so 84.5 gives 84 and 85.5 gives 86.
void PlainUpdate(PlainBox& b)
{
    const float left = -16.0f + b.x;
    const float top = -16.0f + b.y;
    b.left = static_cast<int32_t>(std::nearbyint(left));
    b.right = static_cast<int32_t>(std::nearbyint(32.0f + left)) - 1;
    b.top = static_cast<int32_t>(std::nearbyint(top));
    b.bottom = static_cast<int32_t>(std::nearbyint(32.0f + top)) - 1;
}

bool PlainOverlap(const PlainBox& a, const PlainBox& b)
{
    // The + 1 turns an inclusive edge into an exclusive one. If a.right is 115, a box with left
    // 115 shares a column and overlaps, while one with left 116 only touches and does not.
    return b.left < a.right + 1 && a.left < b.right + 1 && b.top < a.bottom + 1 && a.top < b.bottom + 1;
}

// Each iteration moves every instance by a quarter pixel (back and forth) and recomputes its box.
void BM_InstanceBoxUpdate(benchmark::State& state)
{
    std::vector<CInstance*>& instances = Instances();
    // Done ahead of the snapshot, so anything allocated here is not counted against the timed
    // loop.
    for (CInstance* i : instances)
        Instance_PrepareBox(*i);
    float step = 0.25f;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        for (CInstance* i : instances) {
            Instance_SetPosition(*i, i->x + step, i->y);
            Compute_BoundingBox(*i, true);
        }
        // Changing the sign keeps the crowd near its starting place however many iterations a run
        // takes: 100 goes to 100.25, then back to 100.
        step = -step;
        // Makes the compiler treat the stored boxes as read, so it cannot drop updates whose
        // results the loop never uses.
        benchmark::ClobberMemory();
    }
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_PlainBoxUpdate(benchmark::State& state)
{
    std::vector<PlainBox>& boxes = PlainBoxes();
    float step = 0.25f;
    for (auto _ : state) {
        for (PlainBox& b : boxes) {
            b.x += step;
            PlainUpdate(b);
        }
        step = -step;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_InstancePairTests(benchmark::State& state)
{
    std::vector<CInstance*>& instances = Instances();
    for (CInstance* i : instances)
        Instance_PrepareBox(*i);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    int64_t hits = 0;
    for (auto _ : state) {
        // Neighbours are the next 16 in the list, not in the room, and the index wraps: a = 9999
        // with k = 1 tests instance 0. Positions are random, so most pairs miss; roughly 0.4% of
        // the 160,000 tests should hit.
        for (int a = 0; a < kInstances; ++a) {
            for (int k = 1; k <= kNeighbours; ++k)
                hits += Collision_Instance(*instances[a], *instances[(a + k) % kInstances], false);
        }
        benchmark::DoNotOptimize(hits);
    }
    // Checked before the counter is written, since adding an entry to the counters map allocates.
    bench::FailIfAllocatedSince(state, before);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kInstances * kNeighbours);
}

void BM_PlainPairTests(benchmark::State& state)
{
    std::vector<PlainBox>& boxes = PlainBoxes();
    // Needed when this benchmark runs alone: boxes still all zero would overlap one another and
    // every test would hit.
    for (PlainBox& b : boxes)
        PlainUpdate(b);
    int64_t hits = 0;
    for (auto _ : state) {
        for (int a = 0; a < kInstances; ++a) {
            for (int k = 1; k <= kNeighbours; ++k)
                hits += PlainOverlap(boxes[a], boxes[(a + k) % kInstances]);
        }
        benchmark::DoNotOptimize(hits);
    }
    // `hits` adds up over all iterations, so the division gives the hits of one pass, to be
    // compared with the instance benchmark's counter.
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kInstances * kNeighbours);
}

BENCHMARK(BM_PlainBoxUpdate);
BENCHMARK(BM_InstanceBoxUpdate);
BENCHMARK(BM_PlainPairTests);
BENCHMARK(BM_InstancePairTests);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "10,000 instances against a plain struct (same run)", {-12, 14, 3}, "work",
                                  "instance ns", "plain ns");
    table.Row("box update", "BM_InstanceBoxUpdate", "BM_PlainBoxUpdate", kInstances);
    // One iteration makes 10,000 x 16 = 160,000 tests, against 10,000 boxes in the row above.
    table.Row("pair test", "BM_InstancePairTests", "BM_PlainPairTests", double{kInstances} * kNeighbours);
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv, PrintRatios);
    if (status != 0)
        return status;
    // If a filter left out both instance benchmarks, this call builds the instances just to delete
    // them. The list holds dangling pointers afterwards, so nothing may use it after this loop.
    for (CInstance* instance : Instances())
        Instance_Delete(instance);
    return 0;
}
