// The game library's hot built-ins: place_meeting and collision_circle against a room of 1,000
// walls (every wall tested: the trial spot touches none), measured against the same box tests on
// a plain struct in the same iteration; and instance_create_typed plus instance_destroy_typed of
// 10,000 instances with the removal pass, measured against allocating and freeing as many blocks
// of an instance's size from the memory manager. The query loops must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/game_state.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "runner/rooms/current_room.h"
#include "runner/load/game_header.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/instance_builtins.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"
#include "runner/instances/sprite_service.h"
#include "support/bench_support.h"
#include "runner/load/load_state.h"

namespace {

constexpr int kWalls = 1000;
constexpr int kWallColumns = 40;
constexpr int kCreated = 10000;
constexpr int kSize = 16;   // every sprite is a 16 x 16 box, origin at the top-left corner
constexpr int kPitch = 40;

// Sprite 0 is the one sprite.
class BoxSprites final : public SpriteService {
public:
    bool Find(int32_t index, InstanceSpriteInfo& out) override
    {
        if (index != 0)
            return false;
        out = InstanceSpriteInfo{};
        out.frameCount = 1;
        out.width = kSize;
        out.height = kSize;
        out.box = {0, 0, kSize - 1, kSize - 1};
        return true;
    }
    InstanceSkeleton* MakeSkeleton(int32_t) override { return nullptr; }
    bool PlaybackSpeed(int32_t, float&) override { return false; }
};

// Objects 0 "wall" (solid) and 1 "ball", a playing room of 1,000 walls on a 40-pixel grid (24-pixel
// gaps) and one ball.
struct World {
    BoxSprites sprites;
    CGameRoom room;
    CInstance* ball = nullptr;
    int32_t wallObject = -1;
    int32_t ballObject = -1;

    World()
    {
        Object_Init();
        Rooms_Connect();
        Sprites.Install(&sprites);
        wallObject = Object_Add();
        ballObject = Object_Add();
        for (int32_t object : {wallObject, ballObject}) {
            Object_Get(object)->spriteIndex = 0;
        }
        Object_Get(wallObject)->flags |= ObjectFlag::Solid;
        GameState_SetCurrentRoom(&room);
        LoadState_Get().header.lastInstanceId = 100000;
        for (int i = 0; i < kWalls; ++i)
            room.CreateInstance(static_cast<float>(i % kWallColumns * kPitch),
                                static_cast<float>(i / kWallColumns * kPitch), wallObject);
        ball = room.CreateInstance(-100.0f, -100.0f, ballObject);
        for (CInstance* instance = room.activeInstances.first; instance; instance = instance->next)
            Instance_PrepareBox(*instance);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

// The plain-struct equivalent of the walls: their boxes.
struct PlainBox {
    int32_t left, top, right, bottom;
};

std::vector<PlainBox>& PlainWalls()
{
    static std::vector<PlainBox> boxes = [] {
        std::vector<PlainBox> made;
        for (CInstance* instance = TheWorld().room.activeInstances.first; instance; instance = instance->next)
            if (instance->objectIndex == TheWorld().wallObject)
                made.push_back({instance->bbox.left, instance->bbox.top, instance->bbox.right, instance->bbox.bottom});
        return made;
    }();
    return boxes;
}

// A spot between the walls, inside the grid, where the ball's box touches none of them; the
// circle's centre is the middle of that gap.
constexpr float kGapX = 20.0f + kPitch * 20;
constexpr float kGapY = 20.0f + kPitch * 12;
constexpr float kGapMiddle = 7.5f;

bool PlainMeets(const PlainBox& a, const PlainBox& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool PlainCircleMeets(const PlainBox& box, float x, float y, float r)
{
    if (static_cast<float>(box.right) < x - r || static_cast<float>(box.left) > x + r ||
        static_cast<float>(box.bottom) < y - r || static_cast<float>(box.top) > y + r)
        return false;
    const double nx = std::fmax(box.left, std::fmin(x, box.right)) - x;
    const double ny = std::fmax(box.top, std::fmin(y, box.bottom)) - y;
    return nx * nx + ny * ny <= double{r} * r;
}

void BM_PlaceMeetingAgainstWalls(benchmark::State& state)
{
    World& world = TheWorld();
    const std::vector<PlainBox>& walls = PlainWalls();
    ScriptValue args[3] = {ScriptValue::MakeReal(kGapX), ScriptValue::MakeReal(kGapY),
                           ScriptValue::MakeReal(world.wallObject)};
    ScriptValue result = ScriptValue::MakeUndefined();
    Builtin_place_meeting(result, world.ball, nullptr, 3, args);   // warm
    const PlainBox trial{static_cast<int32_t>(kGapX), static_cast<int32_t>(kGapY),
                         static_cast<int32_t>(kGapX) + kSize - 1, static_cast<int32_t>(kGapY) + kSize - 1};
    bench::SameIterationRatio ratio;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    int64_t hits = 0;
    for (auto _ : state) {
        ratio.Time(
            state,
            [&] {
                Builtin_place_meeting(result, world.ball, nullptr, 3, args);
                hits += result.real != 0;
            },
            [&] {
                bool met = false;
                for (const PlainBox& wall : walls)
                    if (PlainMeets(trial, wall)) {
                        met = true;
                        break;
                    }
                hits += met;
                benchmark::DoNotOptimize(met);
            });
    }
    bench::FailIfAllocatedSince(state, before);
    if (hits != 0)
        state.SkipWithError("the trial spot touches a wall");
    state.counters["ratio"] = ratio.Ratio();
    state.SetItemsProcessed(state.iterations() * kWalls);
}

void BM_CollisionCircleAgainstWalls(benchmark::State& state)
{
    World& world = TheWorld();
    const std::vector<PlainBox>& walls = PlainWalls();
    const float r = 3.0f;
    ScriptValue args[6] = {ScriptValue::MakeReal(kGapX + kGapMiddle), ScriptValue::MakeReal(kGapY + kGapMiddle),
                           ScriptValue::MakeReal(r),          ScriptValue::MakeReal(world.wallObject),
                           ScriptValue::MakeReal(0),          ScriptValue::MakeReal(1)};
    ScriptValue result = ScriptValue::MakeUndefined();
    Builtin_collision_circle(result, world.ball, nullptr, 6, args);   // warm
    bench::SameIterationRatio ratio;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    int64_t hits = 0;
    for (auto _ : state) {
        ratio.Time(
            state,
            [&] {
                Builtin_collision_circle(result, world.ball, nullptr, 6, args);
                hits += result.real != -4;
            },
            [&] {
                bool met = false;
                for (const PlainBox& wall : walls)
                    if (PlainCircleMeets(wall, kGapX + kGapMiddle, kGapY + kGapMiddle, r)) {
                        met = true;
                        break;
                    }
                hits += met;
                benchmark::DoNotOptimize(met);
            });
    }
    bench::FailIfAllocatedSince(state, before);
    if (hits != 0)
        state.SkipWithError("the circle touches a wall");
    state.counters["ratio"] = ratio.Ratio();
    state.SetItemsProcessed(state.iterations() * kWalls);
}

// Each iteration creates 10,000 balls, destroys them and runs the room's removal pass; the
// baseline allocates and frees 10,000 blocks of an instance's size.
void BM_CreateAndDestroy(benchmark::State& state)
{
    World& world = TheWorld();
    std::vector<int32_t> ids(kCreated);
    std::vector<void*> blocks(kCreated);
    bench::SameIterationRatio ratio;
    int64_t made = 0;
    for (auto _ : state) {
        ratio.Time(
            state,
            [&] {
                LoadState_Get().header.lastInstanceId = 200000;
                for (int i = 0; i < kCreated; ++i)
                    ids[i] = instance_create_typed(static_cast<float>(i % 100), -50.0f, world.ballObject);
                for (int i = 0; i < kCreated; ++i)
                    instance_destroy_typed(Instance_FindById(ids[i]));
                world.room.RemoveDestroyedInstances();
                made += kCreated;
            },
            [&] {
                for (int i = 0; i < kCreated; ++i)
                    blocks[i] = MemAlloc(sizeof(CInstance));
                benchmark::DoNotOptimize(blocks.data());
                for (int i = 0; i < kCreated; ++i)
                    MemFree(blocks[i]);
            });
    }
    if (world.room.activeInstances.count != kWalls + 1)
        state.SkipWithError("instances left behind");
    state.counters["ratio"] = ratio.Ratio();
    state.SetItemsProcessed(made);
}

BENCHMARK(BM_PlaceMeetingAgainstWalls)->UseManualTime();
BENCHMARK(BM_CollisionCircleAgainstWalls)->UseManualTime();
BENCHMARK(BM_CreateAndDestroy)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Each benchmark reports its ratio against its same-iteration baseline in the "ratio" counter.
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes&) {});
}
