// One frame of 2,000 vector sprites on the GL device offscreen (each two solid rectangles, one
// scaled and turned, anti-aliasing fringes on and off) against the same 2,000 placements of a
// bitmap sprite of the same size. Both wait for GL to finish each frame and are timed by the wall
// clock and by this thread's CPU time. Neither may allocate once warm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "container_writer/vector_sprite_words.h"
#include "core/byte_span.h"
#include "draw/draw_flags.h"
#include "draw/draw_pass.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/primitive_batcher.h"
#include "runner/app/game_pass.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

using container_writer::VectorSpriteWords;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kSprites = 2000;
constexpr int32_t kSide = 16;
constexpr float kPixel = 20.0f;   // vector coordinates are twentieths of a pixel

struct Placement {
    float x, y, scale, angle;
};

Placement Place(int32_t i)
{
    return Placement{float((i * 37) % (kWidth - kSide)), float((i * 53) % (kHeight - kSide)),
                     1.0f + float(i % 3) * 0.25f, float(i % 90)};
}

// A 16 x 16 vector sprite: a red square with a blue one inside it, both with fringes.
std::vector<uint8_t> VectorData()
{
    VectorSpriteWords w;
    w.Header(6);
    w.U32(2);
    w.Rectangle(1, 6, [](VectorSpriteWords& s) { VectorSpriteWords::SolidFill(s, 0xFFFF0000); }, 0, 0,
                kSide * kPixel, kSide * kPixel);
    w.Rectangle(2, 6, [](VectorSpriteWords& s) { VectorSpriteWords::SolidFill(s, 0xFF0000FF); }, 4 * kPixel,
                4 * kPixel, 12 * kPixel, 12 * kPixel);
    w.Timeline(1, 0, kSide * kPixel, 0, kSide * kPixel);
    w.Frame(2, 0, kSide * kPixel, 0, kSide * kPixel);
    w.Placed(0, 1, 0);
    w.Placed(1, 2, 0);
    return w.Data();
}

// Sprite 0 the vector sprite, sprite 1 a bitmap sprite of the same size; false when the device or
// the sprites could not be made.
bool Start(benchmark::State& state)
{
    GamePass_Begin();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return false;
    GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    const std::vector<uint8_t> data = VectorData();
    const int32_t vector = Sprite_CreateEmpty();
    std::string damage;
    if (!Sprite_Get(vector)->LoadVector(ByteSpan{data.data(), data.size()}, 0, kSide / 2, kSide / 2, true, damage)) {
        state.SkipWithError(("the vector sprite is refused: " + damage).c_str());
        return false;
    }
    std::vector<uint32_t> pixels(size_t(kSide * kSide), 0xFFFF0000u);
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    settings.precise = false;
    settings.originX = settings.originY = kSide / 2;
    const int32_t bitmap = Sprite_CreateEmpty();
    Sprite_Get(bitmap)->LoadFromPixels(pixels.data(), kSide, kSide, settings);
    return true;
}

void Stop()
{
    SpriteTable_Reset();
    DrawPass_Begin();
    bench::StopGlDevice();
    GamePass_Begin();
}

void TimeFrames(benchmark::State& state, CSprite& sprite)
{
    auto drawFrame = [&] {
        for (int32_t i = 0; i < kSprites; ++i) {
            const Placement p = Place(i);
            sprite.Draw(0, p.x, p.y, p.scale, p.scale, p.angle, 0xFFFFFF, 1.0f);
        }
        GraphicsFlush();
    };
    bench::DrawFrames(2, drawFrame);
    bench::TimeGlFrames(state, drawFrame);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// state.range(0): 1 with anti-aliasing fringes, 0 without.
void BM_VectorSprites(benchmark::State& state)
{
    if (!Start(state)) return Stop();
    DrawFlags_Get().vectorAntiAlias = state.range(0) != 0;
    TimeFrames(state, *Sprite_Get(0));
    Stop();
}
BENCHMARK(BM_VectorSprites)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BitmapSprites(benchmark::State& state)
{
    if (!Start(state)) return Stop();
    TimeFrames(state, *Sprite_Get(1));
    Stop();
}
BENCHMARK(BM_BitmapSprites)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitmapSprites)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "2,000 vector sprites against 2,000 bitmap sprites of the same size (same run)",
                                  {-44, 12, 3, "us"}, "", "vector us", "bitmap us");
    table.Row("frame, no fringes, wall clock", "BM_VectorSprites/0/manual_time", "BM_BitmapSprites/manual_time");
    table.Row("frame, fringes, wall clock", "BM_VectorSprites/1/manual_time", "BM_BitmapSprites/manual_time");
    table.Row("frame, no fringes, CPU of this thread", "BM_VectorSprites/0", "BM_BitmapSprites");
    table.Row("frame, fringes, CPU of this thread", "BM_VectorSprites/1", "BM_BitmapSprites");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
