// Text on the GL device offscreen: a frame of 1,000 short strings drawn through the text layer
// (line splitting, alignment, glyph lookup in a font rasterised from DejaVu Sans with its glyph
// cache warm) against the batcher drawing the same glyph quads directly from a prepared list. Both
// wait for GL to finish each frame; each is timed by the wall clock and by this thread's CPU time.
// The text frame must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "draw/draw_pass.h"
#include "draw/font_table.h"
#include "draw/text_drawing.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "io/io_pass.h"
#include "io/save_area.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

// Times the same text twice, as strings through the text layer and as ready-made glyph quads
// through the batcher, so that the gap between the two is the cost of the text layer. Both
// benchmarks build their scene with Start, and the second derives its quads from that scene with
// GlyphQuads, so the two rows draw matching text. Each is registered once with manual time and
// once without, and PrintRatios finds the resulting rows by name, so a renamed benchmark has to be
// renamed there too.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kStrings = 1000;


struct TextScene {
    int32_t font = -1;
    // Parallel to xs and ys: entry i of all three describes one string, and the frame loops index
    // them up to kStrings without a check.
    std::vector<std::string> strings;
    std::vector<float> xs, ys;
};

// On false the caller returns at once, without timing a frame.
bool Start(benchmark::State& state, TextScene& scene)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return false;
    DrawPass_Begin();
    SaveArea_SetGame("/usr/share/fonts/truetype/dejavu", "TextBench");
    scene.font = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
    if (Font_Get(scene.font)->Glyphs().empty()) {
        state.SkipWithError("DejaVuSans.ttf is not installed (fonts-dejavu-core)");
        return false;
    }
    Text_SetFont(scene.font);
    Draw_SetColour(0xFFFFFF);
    for (int32_t i = 0; i < kStrings; ++i) {
        // 37 shares no factor with 10000, so the 1,000 numbers all differ: i = 271 gives 10027 %
        // 10000, "Score 27".
        scene.strings.push_back("Score " + std::to_string(i * 37 % 10000));
        // Keeps x within 0 to 559 and y within 0 to 463, which leaves room for the text at the
        // right and bottom edges. String 11 lands at 583 % 560 = 23, 319.
        scene.xs.push_back(float((i * 53) % (kWidth - 80)));
        scene.ys.push_back(float((i * 29) % (kHeight - 16)));
    }
    return true;
}

void Stop()
{
    DrawPass_Begin();
    IoPass_Begin();
    bench::StopGlDevice();
}

void TextFrame(const TextScene& scene)
{
    Start_Frame();
    for (int32_t i = 0; i < kStrings; ++i)
        GR_Text_Draw(scene.xs[size_t(i)], scene.ys[size_t(i)], scene.strings[size_t(i)].c_str(), -1, -1);
    End_Frame(false);
    // Blocks until GL has completed the frame; without it the clock would stop while drawing could
    // still be pending.
    glFinish();
}

void BM_DrawTextPerFrame(benchmark::State& state)
{
    TextScene scene;
    if (!Start(state, scene)) return;
    // Warm-up frames come before the snapshot, so what they allocate is not held against the timed
    // loop.
    TextFrame(scene);
    TextFrame(scene);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TextFrame(scene);
        // Used by the UseManualTime registration only; the other one reports the library's own CPU
        // time.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bench::FailIfAllocatedSince(state, before);
    Stop();
}
BENCHMARK(BM_DrawTextPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextPerFrame)->Unit(benchmark::kMicrosecond);

// The glyph quads the text frame draws, as the font writes them: white, each glyph's cell of the
// cache at the pen position plus its offset.
std::vector<BatchVertex24> GlyphQuads(const TextScene& scene, GRTextureHandle& texture)
{
    CFontCL& font = *Font_Get(scene.font);
    const TextureTableEntry& sheet = *Texture_Entry(font.texture);
    texture = sheet.texture;
    std::vector<BatchVertex24> quads;
    for (int32_t i = 0; i < kStrings; ++i) {
        float x = scene.xs[size_t(i)];
        const float y = scene.ys[size_t(i)];
        for (char c : scene.strings[size_t(i)]) {
            // Dereferenced without a null check: the strings hold only letters, a space and
            // digits, all within the 32 to 127 given to Font_Add.
            const FontGlyph* g = font.FindGlyph(uint16_t(c));
            const float l = x + float(g->offset), r = l + float(g->width), b = y + float(g->height);
            // Texels to texture coordinates: on a sheet 256 wide, a cell at x 64 of width 8 spans
            // 0.25 to 0.28125.
            const float ul = float(g->x) * sheet.inverseWidth, ur = float(g->x + g->width) * sheet.inverseWidth;
            const float vt = float(g->y) * sheet.inverseHeight, vb = float(g->y + g->height) * sheet.inverseHeight;
            constexpr uint32_t kWhite = 0xFFFFFFFF;
            const BatchVertex24 tl{l, y, 0, kWhite, ul, vt}, tr{r, y, 0, kWhite, ur, vt};
            const BatchVertex24 br{r, b, 0, kWhite, ur, vb}, bl{l, b, 0, kWhite, ul, vb};
            // Two triangles sharing the tl-br diagonal. Every character adds exactly six vertices,
            // spaces included, and the batcher loop steps by that six.
            quads.insert(quads.end(), {tl, tr, br, br, bl, tl});
            // The pen moves by shift, not by the drawn width; offset displaces this glyph alone.
            x += float(g->shift);
        }
    }
    return quads;
}

void BM_BatcherGlyphQuadsPerFrame(benchmark::State& state)
{
    TextScene scene;
    if (!Start(state, scene)) return;
    // Draws every glyph once before GlyphQuads reads their cells in the cache.
    TextFrame(scene);
    GRTextureHandle texture = kNoTexture;
    const std::vector<BatchVertex24> quads = GlyphQuads(scene, texture);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Start_Frame();
        for (size_t q = 0; q < quads.size(); q += 6) {
            // One request per quad, so the batcher's cost per call is part of the baseline. The
            // stride of 24 has to agree with sizeof(BatchVertex24), which sizes the copy below.
            void* v = Batch_AllocVerts(kBatchTriangles, texture, 24, 6);
            std::memcpy(v, &quads[q], 6 * sizeof(BatchVertex24));
        }
        End_Frame(false);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["quads_per_frame"] = double(quads.size() / 6);
    Stop();
}
BENCHMARK(BM_BatcherGlyphQuadsPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatcherGlyphQuadsPerFrame)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "draw_text against the batcher, 1,000 strings per frame (same run)",
                                  {-44, 12, 3, "us"}, "", "text us", "batcher us");
    // The library adds "/manual_time" to the names of manually timed runs; the plain names in the
    // next row are the CPU time runs.
    table.Row("frame of 1,000 strings, wall clock", "BM_DrawTextPerFrame/manual_time",
              "BM_BatcherGlyphQuadsPerFrame/manual_time", 1, "");
    table.Row("frame of 1,000 strings, CPU of this thread", "BM_DrawTextPerFrame", "BM_BatcherGlyphQuadsPerFrame", 1,
              "");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
