// One frame of 10,000 draw_sprite_ext calls on the GL device offscreen, each through the built-in
// as compiled code calls it (argument values read by the getters, the sprite checked, the subimage
// resolved), against the same 10,000 sprites drawn by calling the sprite's drawer directly. Both
// wait for GL to finish each frame; each is timed by the wall clock and by this thread's CPU time.
// Neither may allocate once warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/bench_support.h"
#include "support/gl_bench_device.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_state.h"
#include "graphics/primitive_batcher.h"
#include "runner/app/engine_state.h"
#include "runner/builtins/draw_builtins.h"
#include "script/builtin_call.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kSprites = 10000;
constexpr int32_t kSide = 16;
constexpr int32_t kFrames = 4;


// Where sprite i goes, with its frame, scale, angle, colour and alpha.
struct Placement {
    float x, y, scale, angle, alpha;
    int32_t frame;
    uint32_t colour;
};

Placement Place(int32_t i)
{
    return Placement{float((i * 37) % (kWidth - kSide)), float((i * 53) % (kHeight - kSide)), 1.0f + float(i % 3) * 0.25f,
                     float(i % 90), 0.5f + float(i % 2) * 0.5f, i % kFrames, i % 2 ? 0xFFFFFFu : 0x80C0FFu};
}

int32_t Start(benchmark::State& state)
{
    Engine_ResetState();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return -1;
    GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    std::vector<uint32_t> pixels(size_t(kSide * kSide * kFrames));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    const int32_t sprite = Sprite_CreateEmpty();
    SpriteImageSettings settings;
    settings.imageCount = kFrames;
    settings.keepAlpha = true;
    settings.precise = false;
    settings.originX = settings.originY = kSide / 2;
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), kSide * kFrames, kSide, settings);
    Draw_RegisterBuiltins();
    return sprite;
}

void Stop()
{
    Code_Function_FreeAll();
    SpriteTable_Reset();
    bench::StopGlDevice();
    Engine_ResetState();
}

template <typename DrawFrame>
void TimeFrames(benchmark::State& state, DrawFrame drawFrame)
{
    bench::DrawFrames(2, drawFrame);
    bench::TimeGlFrames(state, drawFrame);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_DrawSpriteExtBuiltin(benchmark::State& state)
{
    const int32_t sprite = Start(state);
    if (sprite < 0) return;
    int32_t id = -1;
    if (!Code_Function_IdFromName("draw_sprite_ext", id)) {
        state.SkipWithError("draw_sprite_ext is not registered");
        Stop();
        return;
    }
    ScriptValue args[9];
    ScriptValue* pointers[9];
    for (int k = 0; k < 9; ++k) pointers[k] = &args[k];
    ScriptValue result = ScriptValue::MakeUndefined();
    auto drawFrame = [&] {
        for (int32_t i = 0; i < kSprites; ++i) {
            const Placement p = Place(i);
            args[0] = ScriptValue::MakeReal(sprite);
            args[1] = ScriptValue::MakeReal(p.frame);
            args[2] = ScriptValue::MakeReal(p.x);
            args[3] = ScriptValue::MakeReal(p.y);
            args[4] = ScriptValue::MakeReal(p.scale);
            args[5] = ScriptValue::MakeReal(p.scale);
            args[6] = ScriptValue::MakeReal(p.angle);
            args[7] = ScriptValue::MakeReal(p.colour);
            args[8] = ScriptValue::MakeReal(p.alpha);
            Builtin_CallById(nullptr, nullptr, &result, 9, id, pointers);
        }
        GraphicsFlush();
    };
    TimeFrames(state, drawFrame);
    Stop();
}
BENCHMARK(BM_DrawSpriteExtBuiltin)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSpriteExtBuiltin)->Unit(benchmark::kMicrosecond);

void BM_SpriteDrawDirect(benchmark::State& state)
{
    const int32_t index = Start(state);
    if (index < 0) return;
    CSprite* sprite = Sprite_Get(index);
    auto drawFrame = [&] {
        for (int32_t i = 0; i < kSprites; ++i) {
            const Placement p = Place(i);
            sprite->Draw(p.frame, p.x, p.y, p.scale, p.scale, p.angle, p.colour, p.alpha);
        }
        GraphicsFlush();
    };
    TimeFrames(state, drawFrame);
    Stop();
}
BENCHMARK(BM_SpriteDrawDirect)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteDrawDirect)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "draw_sprite_ext built-in against the sprite drawer, 10,000 sprites (same run)",
                                  {-44, 12, 3, "us"}, "", "built-in us", "drawer us");
    table.Row("frame of 10,000 sprites, wall clock", "BM_DrawSpriteExtBuiltin/manual_time",
              "BM_SpriteDrawDirect/manual_time", 1, "close to 1x");
    table.Row("frame of 10,000 sprites, CPU of this thread", "BM_DrawSpriteExtBuiltin", "BM_SpriteDrawDirect", 1,
              "close to 1x");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
