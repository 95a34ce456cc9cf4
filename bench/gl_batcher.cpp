// The primitive batcher on the GL device offscreen: a frame of 10,000 sprite quads of one texture
// handed to the batcher one quad at a time, against a raw GL loop that writes the same quads into
// one vertex buffer and draws them with one call, with the texture the batcher left bound. Both wait for GL to finish each frame. Each is
// timed twice: by the wall clock (the whole frame, GL rasterising on threads of its own) and by
// this thread's CPU time (what submitting the frame costs here). Draw calls per frame are counted;
// the batcher's frame must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "support/bench_support.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_state.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kQuads = 10000;
constexpr float kSide = 16.0f;

GlGraphicsDevice g_device;

bool StartDevice(benchmark::State& state)
{
    Graphics_ResetState();
    Graphics_SetDevice(&g_device);
    if (!GR_D3D_Init(kWidth, kHeight, 0)) {
        state.SkipWithError("no OpenGL device");
        return false;
    }
    return true;
}

// A 64 x 64 texture of sprite pixels, made on the device.
BatchTexture MakeTexture()
{
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return GRTexture_CreateFromPixels(pixels.data(), 64, 64, nullptr);
}

void StopDevice()
{
    GR_D3D_Quit();
    Graphics_SetDevice(nullptr);
    Graphics_ResetState();
}

// Quad i's top-left corner: spread over the frame.
void QuadCorner(int32_t i, float& x, float& y)
{
    x = float((i * 37) % (kWidth - 16));
    y = float((i * 53) % (kHeight - 16));
}

// The six vertices of quad i (two triangles), as a sprite drawer writes them.
void WriteQuad(BatchVertex24* v, int32_t i)
{
    float x, y;
    QuadCorner(i, x, y);
    const uint32_t colour = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    v[0] = {x, y, 0, colour, 0, 0};
    v[1] = {x + kSide, y, 0, colour, 1, 0};
    v[2] = {x + kSide, y + kSide, 0, colour, 1, 1};
    v[3] = v[2];
    v[4] = {x, y + kSide, 0, colour, 0, 1};
    v[5] = v[0];
}

// One frame through the batcher; the draw calls it made.
uint64_t BatcherFrame(BatchTexture texture)
{
    const uint64_t before = g_GlCalls.draws;
    Start_Frame();
    for (int32_t i = 0; i < kQuads; ++i)
        WriteQuad(static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, texture, 24, 6)), i);
    End_Frame(false);
    glFinish();
    return g_GlCalls.draws - before;
}

void BM_BatcherQuadsPerFrame(benchmark::State& state)
{
    if (!StartDevice(state)) return;
    const BatchTexture texture = MakeTexture();
    BatcherFrame(texture);
    BatcherFrame(texture);
    uint64_t draws = 0, frames = 0;
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draws += BatcherFrame(texture);
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bench::FailIfAllocatedSince(state, before);
    state.counters["draws_per_frame"] = double(draws) / double(frames);
    StopDevice();
}
BENCHMARK(BM_BatcherQuadsPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatcherQuadsPerFrame)->Unit(benchmark::kMicrosecond);

// The same quads written straight into one mapped vertex buffer and drawn with one call, with the
// device's program and states.
void BM_RawGlQuadsPerFrame(benchmark::State& state)
{
    if (!StartDevice(state)) return;
    // A frame through the device leaves its program, its uniforms and the texture in place.
    BatcherFrame(MakeTexture());
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizeiptr bytes = GLsizeiptr(kQuads) * 6 * GLsizeiptr(sizeof(BatchVertex24));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glBindFramebuffer(GL_FRAMEBUFFER, g_device.BackBuffer());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* v = static_cast<BatchVertex24*>(
            glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        for (int32_t i = 0; i < kQuads; ++i) WriteQuad(v + i * 6, i);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glDrawArrays(GL_TRIANGLES, 0, kQuads * 6);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    StopDevice();
}
BENCHMARK(BM_RawGlQuadsPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGlQuadsPerFrame)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "batcher against raw GL, 10,000 quads per frame (same run)", {-44, 12, 3, "us"},
                                  "", "batcher us", "raw GL us");
    // Throughput is the inverse of the frame time: a time ratio of at most 1.25 is 0.8 of the throughput.
    table.Row("frame of 10,000 quads, wall clock", "BM_BatcherQuadsPerFrame/manual_time",
              "BM_RawGlQuadsPerFrame/manual_time", 1, "at most 1.25x (0.8 of the throughput)");
    table.Row("frame of 10,000 quads, CPU of this thread", "BM_BatcherQuadsPerFrame", "BM_RawGlQuadsPerFrame", 1,
              "at most 1.25x (0.8 of the throughput)");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
