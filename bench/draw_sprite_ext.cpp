// One frame of 10,000 draw_sprite_ext calls on the GL device offscreen, each through the built-in
// as compiled code calls it (argument values read by the getters, the sprite checked, the subimage
// resolved), against the same 10,000 sprites drawn by calling the sprite's drawer directly. Both
// frames are drawn in the same iterations, in turn (support/frame_pairs.h), so a row's two columns
// come from the same stretch of machine time; each is timed by the wall clock up to GL's finish and
// by this thread's CPU time, and its draw calls are counted. Neither may allocate once warm.
//
// Two sprites of four 16 x 16 frames: one made at run time from pixels, which gives each frame a
// texture of its own (every sprite drawn is then a draw call of its own, since the frames alternate),
// and one whose frames lie on one shared texture page, as the frames of a game's sprites do (the
// 10,000 sprites then go to GL in one batch).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/gl_bench_device.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "runner/app/game_pass.h"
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

enum class Frames { OwnTextures, SharedPage };

// The sprite's four frames side by side in a strip, as pixels.
std::vector<uint32_t> StripPixels()
{
    std::vector<uint32_t> pixels(size_t(kSide * kSide * kFrames));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return pixels;
}

// Moves the sprite's frames onto one texture page holding the whole strip, as the game data's
// sprites have theirs (their entries marked as read from the data).
void PutFramesOnOnePage(CSprite& sprite, const std::vector<uint32_t>& pixels)
{
    const int32_t page = Texture_CreateFromPixels(kSide * kFrames, kSide, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                  pixels.size() * 4);
    const auto side = int16_t(kSide);
    sprite.frameEntries.clear();
    sprite.pageEntries.clear();
    for (int32_t f = 0; f < kFrames; ++f) {
        sprite.frameEntries.push_back(uint32_t(f + 1));
        sprite.pageEntries.push_back({int16_t(f * kSide), 0, side, side, 0, 0, side, side, side, side, int16_t(page)});
    }
}

int32_t Start(benchmark::State& state, Frames frames)
{
    GamePass_Begin();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return -1;
    GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    const std::vector<uint32_t> pixels = StripPixels();
    const int32_t sprite = Sprite_CreateEmpty();
    SpriteImageSettings settings;
    settings.imageCount = kFrames;
    settings.keepAlpha = true;
    settings.precise = false;
    settings.originX = settings.originY = kSide / 2;
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), kSide * kFrames, kSide, settings);
    if (frames == Frames::SharedPage) PutFramesOnOnePage(*Sprite_Get(sprite), pixels);
    Draw_RegisterBuiltins();
    return sprite;
}

void Stop()
{
    Code_Function_FreeAll();
    SpriteTable_Reset();
    bench::StopGlDevice();
    GamePass_Begin();
}

void BM_BuiltinAgainstDrawer(benchmark::State& state, Frames frames)
{
    const int32_t index = Start(state, frames);
    if (index < 0) return;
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
    auto builtinFrame = [&] {
        for (int32_t i = 0; i < kSprites; ++i) {
            const Placement p = Place(i);
            args[0] = ScriptValue::MakeReal(index);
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
    CSprite* sprite = Sprite_Get(index);
    auto drawerFrame = [&] {
        for (int32_t i = 0; i < kSprites; ++i) {
            const Placement p = Place(i);
            sprite->Draw(p.frame, p.x, p.y, p.scale, p.scale, p.angle, p.colour, p.alpha);
        }
        GraphicsFlush();
    };
    bench::TimeGlFramePairs(state, builtinFrame, drawerFrame);
    Stop();
}
BENCHMARK_CAPTURE(BM_BuiltinAgainstDrawer, own_textures, Frames::OwnTextures)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuiltinAgainstDrawer, shared_page, Frames::SharedPage)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "draw_sprite_ext built-in against the sprite drawer, 10,000 sprites (same frames)",
                                  {-64, 12, 3, "us"}, "", "built-in us", "drawer us");
    bench::PairRows(table, "frame of 10,000 sprites, frames on own textures",
                    "BM_BuiltinAgainstDrawer/own_textures/min_time:2.000/manual_time", "close to 1x");
    bench::PairRows(table, "frame of 10,000 sprites, frames on one page",
                    "BM_BuiltinAgainstDrawer/shared_page/min_time:2.000/manual_time", "close to 1x");
    std::printf("draw calls per frame (built-in / drawer): own textures %.0f / %.0f, one page %.0f / %.0f\n",
                times.FindCounter("BM_BuiltinAgainstDrawer/own_textures/min_time:2.000/manual_time", bench::kOursDraws),
                times.FindCounter("BM_BuiltinAgainstDrawer/own_textures/min_time:2.000/manual_time", bench::kBaseDraws),
                times.FindCounter("BM_BuiltinAgainstDrawer/shared_page/min_time:2.000/manual_time", bench::kOursDraws),
                times.FindCounter("BM_BuiltinAgainstDrawer/shared_page/min_time:2.000/manual_time", bench::kBaseDraws));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
