// One frame's collision pass with N moving instances (100 and 1,000) against 1,000 walls, both with
// precise 16 x 16 masks, in list mode (every mover against every wall) and in tree mode (only the
// movers search the collision tree), against a plain loop testing the same mover boxes against
// every wall box in the same run. Once warm, a frame must allocate nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "../tests/runner/container_bytes_test_support.h"
#include "core/instance.h"
#include "runner/load/game_options.h"
#include "runner/instances/collision_events.h"
#include "runner/instances/collision_tree.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/sprite_service.h"
#include "runner/load/load_state.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/object_table.h"
#include "core/pending_room_change.h"
#include "script/code.h"
#include "support/bench_support.h"

// Times HandleCollision on a world that is built once and shared by the list and tree runs.
// TheWorld installs the services, loads two objects from bytes made in memory and creates the
// instances; CollisionFrames then chooses the movers with Park and the mode with UseMode before
// Frame moves the movers and runs the pass. The instances, the option flags and g_meetings carry
// over from one run to the next, so each run sets what it needs on entry. BM_PlainBoxLoop takes
// only the wall positions from that world and keeps boxes of its own.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kWalls = 1000;
// 1,000 walls in 40 columns make 25 rows; at a spacing of 24, walls 16 pixels wide leave gaps of 8
// between them.
constexpr int kWallColumns = 40;
constexpr float kWallSpacing = 24.0f;
constexpr int kSize = 16;

int64_t g_meetings = 0;
__attribute__((noinline)) void Meet(CInstance*, CInstance*) { ++g_meetings; }

// Code_Build is pointed at this table, so it must outlive the loading; its single row is code id
// 0, to which the movers' event is bound.
const CompiledEntry kEntries[] = {{"meet", Meet, nullptr}};

// A disc mask: what a round wall or mover would have.
std::vector<uint8_t> DiscMask()
{
    // One byte per pixel, row after row. The centre is (7.5, 7.5) and the radius 8: the corner (0,
    // 0) gives 56.25 + 56.25 = 112.5, outside 64, while (0, 5) gives 56.25 + 6.25 = 62.5 and is
    // set. The disc reaches all four edges, so the full 16 x 16 box fits it.
    std::vector<uint8_t> mask(kSize * kSize);
    for (int v = 0; v < kSize; ++v)
        for (int u = 0; u < kSize; ++u)
            mask[size_t(v * kSize + u)] = (u - 7.5f) * (u - 7.5f) + (v - 7.5f) * (v - 7.5f) < 64.0f;
    return mask;
}
// Must stay above g_masks, which takes its data pointer during start-up: globals in one source
// file are initialised in the order they are written.
const std::vector<uint8_t> g_disc = DiscMask();
const uint8_t* const g_masks[1] = {g_disc.data()};

class BenchSprites final : public SpriteService {
public:
    bool Find(int32_t index, InstanceSpriteInfo& out) override
    {
        if (index != 0)
            return false;
        out = InstanceSpriteInfo{};
        out.frameCount = 1;
        out.width = out.height = kSize;
        // The edges are inclusive, so 0 to 15 covers 16 pixels.
        out.box = {0, 0, kSize - 1, kSize - 1};
        out.precise = true;
        out.maskCount = 1;
        out.masks = g_masks;
        return true;
    }
    InstanceSkeleton* MakeSkeleton(int32_t) override { return nullptr; }
    bool PlaybackSpeed(int32_t, float&) override { return false; }
};
BenchSprites g_sprites;

// OBJT: object 0 (movers) with a collision event with object 1 (walls), bound to code id 0.
container_test::ContainerBytes BuildObjects(container_test::Chunk& chunk)
{
    container_test::ContainerBytes data;
    std::vector<uint32_t> records;
    for (int i = 0; i < 2; ++i) {
        const uint32_t name = data.Text(i == 0 ? "obj_mover" : "obj_wall");
        std::vector<uint32_t> typeLists(kEventTypeCount);
        for (int32_t type = 0; type < kEventTypeCount; ++type) {
            if (type == EventType::Collision && i == 0) {
                std::vector<uint32_t> action(14, 0);
                const uint32_t actionRecord = data.Words(action);
                // The event record is this number, the index of the object met, followed directly
                // by its action list. The List call must therefore come next, and the offset it
                // returns is not needed.
                const uint32_t record = data.Int(1);
                data.List({actionRecord});
                typeLists[type] = data.List({record});
            } else {
                typeLists[type] = data.List({});
            }
        }
        records.push_back(data.Words({name, 0, 1, 0, 0, 0, static_cast<uint32_t>(-100), 0xFFFFFFFFu}));
        // These words and the list of event lists continue the object record begun above and are
        // found by their place after it, so nothing may be written between the three.
        data.Words(std::vector<uint32_t>(12, 0));
        data.List(typeLists);
    }
    chunk = data.Chunk(records);
    return data;
}

struct World {
    std::vector<CInstance*> walls;
    std::vector<CInstance*> movers;
};

// The objects, the walls and 1,000 movers (the first N take part), made once for the whole run.
World& TheWorld()
{
    static World world = [] {
        Sprites.Install(&g_sprites);
        CollisionTree.Install(&CollisionTree_Runner());
        CollisionEvents.Install(&CollisionEvents_Runner());
        Code_Build().compiledEntries = kEntries;
        Code_Build().compiledEntryCount = 1;
        LoadState_Get().header.formatVersion = 15;
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        Object_Init();
        container_test::Chunk chunk;
        // Static so that the bytes stay in place for the rest of the program. The span is taken
        // from this object only after BuildObjects has returned, so it points into the final
        // storage.
        static container_test::ContainerBytes data = BuildObjects(chunk);
        chunk.data = data.Span();
        if (!chunk.LoadWith(Object_Load)) {
            std::fprintf(stderr, "the objects did not load\n");
            std::exit(1);
        }
        Object_Lists_Build();
        World made;
        int32_t id = 100001;
        for (int i = 0; i < kWalls; ++i) {
            // The column is i % 40 and the row i / 40: wall 41 stands at (24, 24) and the last,
            // 999, at (936, 576).
            CInstance* wall = Instance_Create(float(i % kWallColumns) * kWallSpacing, float(i / kWallColumns) * kWallSpacing,
                                              id++, 1, true);
            Instance_SetSprite(*wall, 0);
            made.walls.push_back(wall);
        }
        std::mt19937 random(77);
        std::uniform_real_distribution<float> place(0.0f, kWallColumns * kWallSpacing);
        for (int i = 0; i < 1000; ++i) {
            // The factor 0.6 brings the range of 960 down to 576, the top of the last wall row, so
            // the movers are spread over the whole wall grid.
            CInstance* mover = Instance_Create(place(random), place(random) * 0.6f, id++, 0, true);
            Instance_SetSprite(*mover, 0);
            made.movers.push_back(mover);
        }
        return made;
    }();
    return world;
}

// Only the first N movers take part: the others are deactivated, so no pass visits them.
void Park(World& world, int n)
{
    for (int i = 0; i < int(world.movers.size()); ++i)
        world.movers[size_t(i)]->deactivated = i >= n;
}

// Resets the tree, switches the one option bit while leaving the others alone, and rebuilds the
// event lists with the new mode in force. Benchmark functions may be called several times with
// different iteration counts, so this has to work from whichever mode ran last.
void UseMode(World& world, bool tree)
{
    CollisionTreeState_Reset();
    GameOptions_Get().flags = tree ? (GameOptions_Get().flags | kOptionCollisionTree) : (GameOptions_Get().flags & ~kOptionCollisionTree);
    Object_Lists_Build();
    if (!tree)
        return;
    for (CInstance* wall : world.walls)
        CollisionTree().AddInstance(wall);
    // Every mover is added, the parked ones too, so the tree is filled with the same 2,000
    // instances for either value of n.
    for (CInstance* mover : world.movers)
        CollisionTree().AddInstance(mover);
}

// One frame: the first N movers step a pixel (back and forth), then the collision pass.
void Frame(World& world, int n, float step)
{
    for (int i = 0; i < n; ++i) {
        CInstance& mover = *world.movers[size_t(i)];
        // The previous position is saved before the move, so during the pass it holds where the
        // mover stood before this frame's step.
        mover.xPrevious = mover.x;
        mover.yPrevious = mover.y;
        Instance_SetPosition(mover, mover.x + step, mover.y + step);
    }
    HandleCollision();
}

void CollisionFrames(benchmark::State& state, bool tree)
{
    World& world = TheWorld();
    const int n = int(state.range(0));
    Park(world, n);
    UseMode(world, tree);
    float step = 1.0f;
    // One frame each way, so both steps of the timed loop have been taken before the allocation
    // count starts.
    Frame(world, n, step);   // warm
    Frame(world, n, -step);
    // Cleared after the warm frames, so that the average below covers the timed frames alone.
    g_meetings = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        Frame(world, n, step);
        step = -step;
    }
    bench::FailIfAllocatedSince(state, before);
    state.counters["meetings"] = double(g_meetings) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ListMode(benchmark::State& state) { CollisionFrames(state, false); }
void BM_TreeMode(benchmark::State& state) { CollisionFrames(state, true); }

// The same frame on plain boxes: each mover's box moved, then tested against every wall box.
struct PlainBox {
    float x, y;
    int32_t left, top, right, bottom;
};

// Rounds both edges to whole pixels, halves to the even number by default, and makes the far edge
// inclusive. With x = 10.5, left is 10 and right is 26 - 1 = 25; with x = 10.6 they are 11 and 26.
void PlainUpdate(PlainBox& b)
{
    b.left = int32_t(std::nearbyint(b.x));
    b.top = int32_t(std::nearbyint(b.y));
    b.right = int32_t(std::nearbyint(b.x + float(kSize))) - 1;
    b.bottom = int32_t(std::nearbyint(b.y + float(kSize))) - 1;
}

void BM_PlainBoxLoop(benchmark::State& state)
{
    World& world = TheWorld();
    const int n = int(state.range(0));
    std::vector<PlainBox> walls;
    for (CInstance* wall : world.walls) {
        walls.push_back({wall->x, wall->y, 0, 0, 0, 0});
        PlainUpdate(walls.back());
    }
    std::vector<PlainBox> movers;
    std::mt19937 random(77);
    std::uniform_real_distribution<float> place(0.0f, kWallColumns * kWallSpacing);
    // The edges start as zeros and are filled in by the PlainUpdate in the timed loop, before the
    // box is first tested.
    for (int i = 0; i < n; ++i)
        movers.push_back({place(random), place(random) * 0.6f, 0, 0, 0, 0});
    float step = 1.0f;
    int64_t hits = 0;
    for (auto _ : state) {
        for (PlainBox& m : movers) {
            m.x += step;
            m.y += step;
            PlainUpdate(m);
            // Adding 1 to the inclusive far edges lets boxes that merely touch pass as apart:
            // against a wall from 0 to 15, a mover with left 16 fails 16 < 16, while left 15
            // overlaps.
            for (const PlainBox& w : walls)
                hits += w.left < m.right + 1 && m.left < w.right + 1 && w.top < m.bottom + 1 && m.top < w.bottom + 1;
        }
        step = -step;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_PlainBoxLoop)->Arg(100)->Arg(1000);
BENCHMARK(BM_ListMode)->Arg(100)->Arg(1000);
BENCHMARK(BM_TreeMode)->Arg(100)->Arg(1000);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "collision pass against a plain box loop over 1,000 walls (same run)",
                                  {-20, 14, 3}, "per mover", "pass ns", "plain ns");
    // The last argument is the number of movers in the frame, which turns the frame's time into
    // time per mover: 200,000 ns for 100 movers is 2,000 ns each.
    table.Row("list, 100 movers", "BM_ListMode/100", "BM_PlainBoxLoop/100", 100);
    table.Row("list, 1,000 movers", "BM_ListMode/1000", "BM_PlainBoxLoop/1000", 1000);
    table.Row("tree, 100 movers", "BM_TreeMode/100", "BM_PlainBoxLoop/100", 100);
    table.Row("tree, 1,000 movers", "BM_TreeMode/1000", "BM_PlainBoxLoop/1000", 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv, PrintRatios);
    return status;
}
