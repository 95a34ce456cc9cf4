// Texture pages as the game data holds them: 24 PNG pages of 1024 x 1024. Made as textures and
// bound once on the null device (a headless run: only the bytes of each page and its header are
// read) against copying the same bytes; and one page decoded into a block that is not cleared
// first against the decoder that clears its block before it writes it; and the first frame of a room
// that needs 4 pages on the offscreen GL device, their decodes handed to the decoder threads against
// each decoded where it is first drawn; and one page's first bind on the GL device, decoded a strip
// of rows at a time into its texture, against decoding it whole into a block and sending that. Large
// blocks are handed out as the runner has them handed out: each fresh from the system.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "graphics/graphics_device.h"
#include "graphics/images/png_decoder.h"
#include "graphics/images/png_writer.h"
#include "graphics/gl/gl_calls.h"
#include "graphics/graphics_pass.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_page_decodes.h"
#include "graphics/texture_table.h"
#include "platform/large_blocks.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

namespace {

constexpr int32_t kSide = 1024;
constexpr int kPages = 24;

// A page of packed sprites: gradients with a little noise between clear gaps, so it compresses
// about as such pages do (a few hundred kilobytes).
std::vector<uint8_t> MakePage(int seed)
{
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 0);
    uint32_t noise = uint32_t(seed) * 2654435761u + 1;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            if (((x / 64) + (y / 64) + seed) % 3 == 0) continue;   // a clear gap
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
            p[0] = uint8_t(x * 3 + seed * 17 + (noise >> 29));
            p[1] = uint8_t(y + (x / 32) * 9);
            p[2] = uint8_t((x ^ y) & 0xF0);
            p[3] = 255;
        }
    }
    std::vector<uint8_t> png;
    Png_Encode(rgba.data(), kSide, kSide, png);
    return png;
}

const std::vector<std::vector<uint8_t>>& Pages()
{
    static const std::vector<std::vector<uint8_t>> pages = [] {
        std::vector<std::vector<uint8_t>> made;
        for (int i = 0; i < kPages; ++i) made.push_back(MakePage(i));
        return made;
    }();
    return pages;
}

void BM_PngPagesMadeAndBoundHeadless(benchmark::State& state)
{
    Graphics_Device.Install(nullptr);
    Graphics_Device().Init(DevicePresentation{.width = 640, .height = 480});
    std::vector<int32_t> made(kPages);
    size_t bytes = 0;
    for (const std::vector<uint8_t>& page : Pages()) bytes += page.size();
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
    for (auto _ : state) {
        for (int i = 0; i < kPages; ++i) {
            made[size_t(i)] = Texture_CreateFromImage(Pages()[size_t(i)].data(), Pages()[size_t(i)].size(), false);
            GR_D3D_SetTexture(0, Texture_GetDeviceTexture(made[size_t(i)]));
        }
        for (int32_t index : made) Texture_Free(index);
    }
    Graphics_Device().Quit();
    GraphicsPass_Begin();
}
BENCHMARK(BM_PngPagesMadeAndBoundHeadless)->Unit(benchmark::kMillisecond);

// The baseline: each page's bytes copied into a block of its own, all held at once (as the
// textures hold them), then let go.
void BM_PngPageBytesCopied(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> copies(kPages);
    for (auto _ : state) {
        for (int i = 0; i < kPages; ++i) {
            copies[size_t(i)].assign(Pages()[size_t(i)].begin(), Pages()[size_t(i)].end());
            benchmark::DoNotOptimize(copies[size_t(i)].data());
        }
        for (std::vector<uint8_t>& copy : copies) std::vector<uint8_t>().swap(copy);
    }
}
BENCHMARK(BM_PngPageBytesCopied)->Unit(benchmark::kMillisecond);

// One page decoded into a block that is not cleared first against the decoder that clears its block
// before it writes it, timed in turn. As in the game, a block of a page's size comes fresh from the
// system (see main), and the first write to each of its memory pages faults the page in, cleared by
// the kernel: the uncleared decoder takes those faults between its rows, the other takes them all in
// its clearing pass, a pass over pages the kernel has just cleared.
void BM_PngPageDecodedIntoAnUnclearedBlock(benchmark::State& state)
{
    const std::vector<uint8_t>& page = Pages()[0];
    bench::TimeInTurn(
        state,
        [&page] {
            PixelBlock block = Png_DecodeBlock(page.data(), page.size());
            benchmark::DoNotOptimize(block.words.get());
        },
        [&page] {
            DecodedImage image = Png_Decode(page.data(), page.size());
            benchmark::DoNotOptimize(image.pixels.data());
        });
}
BENCHMARK(BM_PngPageDecodedIntoAnUnclearedBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kRoomPages = 4;

// The first frame of a room whose instances are on 4 pages never drawn before: each page bound once
// (decoded, sent to GL and its pixels let go), up to GL's finish. With `ahead` the pages are handed to
// the decoders first, as the room's start does.
void RoomFirstFrame(benchmark::State& state, bool ahead)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    std::vector<int32_t> made(kRoomPages);
    for (auto _ : state) {
        for (int i = 0; i < kRoomPages; ++i)
            made[size_t(i)] = Texture_CreateFromImage(Pages()[size_t(i)].data(), Pages()[size_t(i)].size(), false);
        const auto start = std::chrono::steady_clock::now();
        if (ahead) TexturePages_DecodeAhead(made.data(), made.size(), true);
        for (int32_t index : made) GR_D3D_SetTexture(0, Texture_GetDeviceTexture(index));
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (int32_t index : made) Texture_Free(index);
        TexturePages_StopDecodes();
    }
    bench::StopGlDevice();
}

void BM_RoomFirstFramePagesDecodedAhead(benchmark::State& state) { RoomFirstFrame(state, true); }
BENCHMARK(BM_RoomFirstFramePagesDecodedAhead)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RoomFirstFramePagesDecodedAtTheirDraw(benchmark::State& state) { RoomFirstFrame(state, false); }
BENCHMARK(BM_RoomFirstFramePagesDecodedAtTheirDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// One page's first bind on the GL device, up to GL's finish: through the texture objects (decoded a
// strip of rows at a time into the device texture), against the page decoded whole into a block that
// is then sent to a device texture at once.
void BM_PageFirstBindInStrips(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    const std::vector<uint8_t>& page = Pages()[0];
    for (auto _ : state) {
        const int32_t made = Texture_CreateFromImage(page.data(), page.size(), false);
        const auto start = std::chrono::steady_clock::now();
        GR_D3D_SetTexture(0, Texture_GetDeviceTexture(made));
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Texture_Free(made);
    }
    bench::StopGlDevice();
}
BENCHMARK(BM_PageFirstBindInStrips)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageFirstBindDecodedWhole(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 640, 480)) return;
    const std::vector<uint8_t>& page = Pages()[0];
    GraphicsDevice& device = Graphics_Device();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const PixelBlock block = Png_DecodeBlock(page.data(), page.size());
        const uint32_t texture = device.CreateTexture(block.width, block.height, 1, TextureFormat::Argb8888, false);
        device.WriteTexture(texture, 0, 0, 0, block.width, block.height, reinterpret_cast<const uint8_t*>(block.words.get()),
                            size_t(block.width) * 4);
        device.BindTexture(0, texture);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        device.BindTexture(0, 0);
        device.ReleaseTexture(texture);
    }
    bench::StopGlDevice();
}
BENCHMARK(BM_PageFirstBindDecodedWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "texture pages (24 PNG pages of 1024 x 1024; same run)", {-48, 12, 3, "ms"},
                                  "", "ours ms", "baseline ms");
    table.Row("pages made and bound headless vs their bytes copied", "BM_PngPagesMadeAndBoundHeadless",
              "BM_PngPageBytesCopied", 1, "at most 3x");
    table.RowAgainstCounter("a page decoded uncleared vs cleared first", "BM_PngPageDecodedIntoAnUnclearedBlock/manual_time",
                            bench::kBaselineCounter, 1, "at most 1x");
    table.Row("a room's first frame on 4 pages (GL): decoded ahead vs at their draw",
              "BM_RoomFirstFramePagesDecodedAhead/manual_time", "BM_RoomFirstFramePagesDecodedAtTheirDraw/manual_time", 1,
              "below 1x");
    table.Row("a page's first bind (GL): in strips vs decoded whole, then sent",
              "BM_PageFirstBindInStrips/manual_time", "BM_PageFirstBindDecodedWhole/manual_time", 1, "about 1x");
}

}  // namespace

int main(int argc, char** argv)
{
    // Large blocks are handed out as the runner has them handed out.
    Platform_MapLargeBlocksApart();
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
