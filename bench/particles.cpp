// 10,000 live particles on the GL device offscreen: each frame one step of their system (ageing, the
// deaths, a stream of 100 new particles, motion with gravity and wiggles, colour and alpha along the
// life) and the drawing of every particle, against the batcher drawing the same 10,000 quads from
// the same shape texture. Both wait for GL to finish each frame; each is timed by the wall clock and
// by this thread's CPU time. The particle frame must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "support/bench_support.h"
#include "support/gl_bench_device.h"
#include "core/random.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "runner/app/game_pass.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kLife = 100;
constexpr int32_t kPerStep = 100;   // 100 steps of 100: 10,000 live particles
constexpr int32_t kWarmFrames = 2 * kLife;


struct Scene {
    int32_t system = -1;
    int32_t type = -1;
};

bool Start(benchmark::State& state, Scene& scene)
{
    GamePass_Begin();
    Random_SetSeed(1);
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return false;
    Particle_CreateTextures();
    scene.system = ParticleSystem_Create();
    scene.type = ParticleType_Create();
    ParticleType_Shape(scene.type, kShapeDisk);
    ParticleType_Size(scene.type, 0.1f, 0.3f, -0.001f, 0.05f);
    ParticleType_SetLife(scene.type, kLife, kLife);
    ParticleType_SetSpeed(scene.type, 1.0f, 3.0f, -0.01f, 0.5f);
    ParticleType_SetDirection(scene.type, 0.0f, 360.0f, 0.5f, 10.0f);
    ParticleType_SetGravity(scene.type, 0.05f, 270.0f);
    ParticleType_SetOrientation(scene.type, 0.0f, 360.0f, 2.0f, 5.0f, false);
    ParticleType_Colour3(scene.type, 0x0000FF, 0x00FFFF, 0xFF0000);
    ParticleType_SetAlpha3(scene.type, 1.0f, 0.6f, 0.0f);
    const int32_t emitter = ParticleEmitter_Create(scene.system);
    ParticleEmitter_SetRegion(scene.system, emitter, 100, 540, 100, 380, kEmitterEllipse, kDistributionGaussian);
    ParticleEmitter_Stream(scene.system, emitter, scene.type, kPerStep);
    return true;
}

void Stop()
{
    bench::StopGlDevice();
    GamePass_Begin();
}

void BM_ParticleFrame(benchmark::State& state)
{
    Scene scene;
    if (!Start(state, scene)) return;
    const int32_t system = scene.system;
    auto frame = [system] {
        ParticleSystem_UpdateAll();
        ParticleSystem_Draw(system);
        GraphicsFlush();
    };
    bench::DrawFrames(kWarmFrames, frame);
    state.counters["particles"] = double(ParticleSystem_Count(system));
    bench::TimeGlFrames(state, frame);
    Stop();
}
BENCHMARK(BM_ParticleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

// The live particles' quads as they stand after the warm frames, each turned by its own angle, drawn
// straight through the batcher on the same texture.
void BM_BatcherSameQuads(benchmark::State& state)
{
    Scene scene;
    if (!Start(state, scene)) return;
    bench::DrawFrames(kWarmFrames, [&] { ParticleSystem_UpdateAll(); });
    struct Quad {
        float x[4], y[4];
        uint32_t colour;
    };
    std::vector<Quad> quads;
    const ParticleSystem& system = *ParticleSystem_Get(scene.system);
    for (int32_t i = 0; i < system.count; ++i) {
        const Particle& p = system.particles[size_t(i)];
        const float half = 32.0f * p.size, a = p.angle * 0.017453292f, c = std::cos(a), s = std::sin(a);
        const float ox[4] = {-half, half, half, -half}, oy[4] = {-half, -half, half, half};
        Quad quad{};
        for (int k = 0; k < 4; ++k) {
            quad.x[k] = std::trunc(p.x) + c * ox[k] + s * oy[k];
            quad.y[k] = std::trunc(p.y) - s * ox[k] + c * oy[k];
        }
        quad.colour = Colour_PackARGBFloat(p.colour, p.alpha);
        quads.push_back(quad);
    }
    const GRTextureHandle texture = Particle_ShapeTexture(kShapeDisk);
    state.counters["particles"] = double(quads.size());
    auto frame = [&] {
        for (const Quad& q : quads)
            Texture_AddQuad(texture, q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], 0.0f, 0.0f, 1.0f,
                            1.0f, q.colour, q.colour, q.colour, q.colour);
        GraphicsFlush();
    };
    bench::DrawFrames(2, frame);
    bench::TimeGlFrames(state, frame);
    Stop();
}
BENCHMARK(BM_BatcherSameQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatcherSameQuads)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "10,000 particles updated and drawn against the batcher drawing their quads (same run)",
                                  {-44, 12, 3, "us"}, "", "particles us", "batcher us");
    table.Row("update and draw, wall clock", "BM_ParticleFrame/manual_time", "BM_BatcherSameQuads/manual_time", 1,
              "a few times the batcher");
    table.Row("update and draw, CPU of this thread", "BM_ParticleFrame", "BM_BatcherSameQuads", 1,
              "a few times the batcher");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
