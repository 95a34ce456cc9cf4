// One frame of a room's physics world with N dynamic balls (100 and 500, kept awake) piled on a floor: the
// library's steps plus what the runner adds (previous positions, writing every instance back from
// its body, recording contacts and handing them out as collision events), against the library
// stepping an identical world alone in the same run. A room of 1,000 balls is stepped 600 frames
// at a time the same way. A second table adds N particles of liquid resting on the floor beside
// the balls, against the frame of the same world without them. Once warm, a frame must allocate
// nothing of ours (the library's own step takes its solver's memory from the heap when a pile is
// too big for its fixed stack, on both sides alike).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/instance.h"
#include "physics/physics_fixture.h"
#include "physics/physics_host.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "support/bench_support.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr float kScale = 0.1f;
constexpr int kFrameRate = 60;

int64_t g_events = 0;

// The room side of the frame reduced to what it costs: angles stored, boxes marked, events counted.
class BenchHost final : public PhysicsHost {
public:
    CPhysicsWorld* CurrentWorld() override { return world; }
    CInstance* FirstActiveInstance() override { return nullptr; }
    int32_t CollisionPairCount() override { return 1; }
    void CollisionPair(int32_t, int32_t& first, int32_t& second) override { first = second = 0; }
    bool ObjectExists(int32_t index) override { return index == 0; }
    int32_t ObjectParent(int32_t) override { return -1; }
    const char* ObjectName(int32_t) override { return "ball"; }
    void PerformCollision(CInstance&, CInstance&) override { ++g_events; }
    void AdvancePath(CInstance&) override {}
    void SetAngle(CInstance& instance, float degrees) override { instance.imageAngle = degrees; }
    void MarkMoved(CInstance& instance) override { instance.bboxDirty = true; }
    CPhysicsWorld* world = nullptr;
};
BenchHost g_host;

// Balls on a grid above a wide floor, every one of object 0 (which collides with itself).
struct Scene {
    std::unique_ptr<CPhysicsWorld> world;
    std::vector<std::unique_ptr<CInstance>> instances;
};

Scene MakeScene(int balls)
{
    Physics_Host.Install(&g_host);
    Scene scene;
    scene.world = std::make_unique<CPhysicsWorld>(kScale, kFrameRate);
    g_host.world = scene.world.get();
    // A settled pile would fall asleep and cost nothing: the bodies stay awake.
    scene.world->Engine().SetAllowSleeping(false);
    CPhysicsFixture* floor = PhysicsFixture_Create();
    floor->SetBoxShape(100.0f, 1.0f);
    CPhysicsFixture* ball = PhysicsFixture_Create();
    ball->SetCircleShape(0.4f);
    ball->def.density = 1.0f;
    int32_t id = 100000;
    auto add = [&](CPhysicsFixture& fixture, float x, float y) {
        scene.instances.push_back(std::make_unique<CInstance>(x, y, ++id, 0));
        scene.world->CreateBodyForInstance(fixture, *scene.instances.back(), 0.0f, 0.0f);
    };
    add(*floor, 1000.0f, 600.0f);
    for (int i = 0; i < balls; ++i) add(*ball, 200.0f + float(i % 50) * 12.0f, 500.0f - float(i / 50) * 12.0f);
    return scene;
}

void ReleaseScene(Scene& scene)
{
    for (auto& instance : scene.instances) {
        delete instance->physicsBody;
        instance->physicsBody = nullptr;
    }
    scene.world.reset();
    g_host.world = nullptr;
}

void BM_RunnerWorldFrame(benchmark::State& state)
{
    Scene scene = MakeScene(int(state.range(0)));
    for (int i = 0; i < 120; ++i) scene.world->Update(kFrameRate, false);   // warm: the pile has formed
    g_events = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) scene.world->Update(kFrameRate, false);
    bench::FailIfAllocatedSince(state, before);
    state.counters["events"] = double(g_events) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReleaseScene(scene);
}

// The same scene stepped by the library alone, one step a frame.
void BM_LibraryStep(benchmark::State& state)
{
    Scene scene = MakeScene(int(state.range(0)));
    b2World& engine = scene.world->Engine();
    engine.SetContactListener(nullptr);
    const float dt = 1.0f / kFrameRate;
    for (int i = 0; i < 120; ++i) engine.Step(dt, 10, 10);
    for (auto _ : state) {
        engine.Step(dt, 10, 10);
        engine.ClearForces();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReleaseScene(scene);
}

// 600 frames (ten seconds) of a room of N balls, after the warm-up that forms the pile: the runner's
// frames against the library's own steps of the same world.
constexpr int kRoomFrames = 600;

void BM_RunnerRoomFrames(benchmark::State& state)
{
    Scene scene = MakeScene(int(state.range(0)));
    for (int i = 0; i < 120; ++i) scene.world->Update(kFrameRate, false);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state)
        for (int frame = 0; frame < kRoomFrames; ++frame) scene.world->Update(kFrameRate, false);
    bench::FailIfAllocatedSince(state, before);
    state.SetItemsProcessed(state.iterations() * kRoomFrames);
    ReleaseScene(scene);
}

void BM_LibraryRoomSteps(benchmark::State& state)
{
    Scene scene = MakeScene(int(state.range(0)));
    b2World& engine = scene.world->Engine();
    engine.SetContactListener(nullptr);
    const float dt = 1.0f / kFrameRate;
    for (int i = 0; i < 120; ++i) engine.Step(dt, 10, 10);
    for (auto _ : state)
        for (int frame = 0; frame < kRoomFrames; ++frame) {
            engine.Step(dt, 10, 10);
            engine.ClearForces();
        }
    state.SetItemsProcessed(state.iterations() * kRoomFrames);
    ReleaseScene(scene);
}

// The 100-ball world with N particles of liquid poured beside the balls, settled on the floor.
void BM_ParticleWorldFrame(benchmark::State& state)
{
    Scene scene = MakeScene(100);
    CPhysicsWorld& world = *scene.world;
    world.Particles().SetRadius(0.15f);
    const int particles = int(state.range(0));
    constexpr int kColumns = 40;
    for (int i = 0; i < particles; ++i)
        world.CreateParticle(0, 1200.0f + float(i % kColumns) * 2.5f, 585.0f - float(i / kColumns) * 2.5f, 0.0f, 0.0f,
                             0xFF0000, 1.0f, 0);
    for (int i = 0; i < 600; ++i) world.Update(kFrameRate, false);   // warm: the liquid has spread
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) world.Update(kFrameRate, false);
    bench::FailIfAllocatedSince(state, before);
    state.counters["pairs"] = double(world.Particles().PairCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReleaseScene(scene);
}

BENCHMARK(BM_LibraryStep)->Arg(100)->Arg(500);
BENCHMARK(BM_RunnerWorldFrame)->Arg(100)->Arg(500);
// The pile keeps changing as it settles: both sides step the same frames (120 to 1320) so that
// they time the same work.
BENCHMARK(BM_LibraryRoomSteps)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerRoomFrames)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleWorldFrame)->Arg(500)->Arg(2000);

// No ratio is asked of these frames: their rows go to the bench/run table with no goal ("-").
void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "physics frame against the library's own step of the same world (same run)",
                                  {-40, 14, 3}, "per ball", "frame ns", "step ns");
    table.Row("physics frame vs library step, 100 balls", "BM_RunnerWorldFrame/100", "BM_LibraryStep/100", 100, "-");
    table.Row("physics frame vs library step, 500 balls", "BM_RunnerWorldFrame/500", "BM_LibraryStep/500", 500, "-");
    const bench::RatioTable room(times, "600 frames of a room of 1000 balls against the library's 600 steps (same run)",
                                 {-40, 14, 3, "us"}, "per step", "frame us", "step us");
    room.Row("physics frame vs library step, 1000 balls x 600 frames", "BM_RunnerRoomFrames/1000/iterations:2",
             "BM_LibraryRoomSteps/1000/iterations:2", kRoomFrames, "-");
    const bench::RatioTable particles(times, "100-ball frame with particles against the same frame without them (same run)",
                                      {-40, 14, 0}, "frame", "with ns", "without ns");
    particles.Row("physics frame with 500 particles vs none", "BM_ParticleWorldFrame/500", "BM_RunnerWorldFrame/100", 1, "-");
    particles.Row("physics frame with 2000 particles vs none", "BM_ParticleWorldFrame/2000", "BM_RunnerWorldFrame/100", 1, "-");
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
