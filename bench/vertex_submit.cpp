// vertex_submit of a frozen buffer of 100,000 vertices (a triangle list of position, colour and
// texture coordinates) on the GL device offscreen, against a raw GL draw of the same vertices from a
// buffer made the same way, with the device's program and states in place. Both wait for GL to
// finish each frame and are timed by the wall clock and by this thread's CPU time; the submit must
// allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/primitive_batcher.h"
#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kVertices = 99999;   // 33,333 small triangles

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

std::vector<Vertex> MakeVertices()
{
    std::vector<Vertex> vertices(kVertices);
    for (int32_t i = 0; i < kVertices; i += 3) {
        const float x = float((i * 37) % (kWidth - 8)), y = float((i * 53) % (kHeight - 8));
        vertices[size_t(i)] = {x, y, 0, 0xFFFFFFFF, 0, 0};
        vertices[size_t(i) + 1] = {x + 8, y, 0, 0xFF00FF00, 1, 0};
        vertices[size_t(i) + 2] = {x, y + 8, 0, 0xFFFF0000, 0, 1};
    }
    return vertices;
}

// The format, and a frozen buffer holding the vertices; its index.
int32_t FrozenBuffer(const std::vector<Vertex>& vertices)
{
    VertexFormat_Begin();
    VertexFormat_AddElement(kVertexFloat3, kUsagePosition);
    VertexFormat_AddElement(kVertexColour, kUsageColour);
    VertexFormat_AddElement(kVertexFloat2, kUsageTexCoord);
    FormatResult result;
    const int32_t format = VertexFormat_End(result);
    const int32_t index = VertexBuffer_CreateWith(reinterpret_cast<const uint8_t*>(vertices.data()),
                                                  uint32_t(vertices.size() * sizeof(Vertex)), 0, format, kVertices);
    VertexBuffer_Freeze(*VertexBuffer_Get(index));
    return index;
}

void SubmitFrame(VertexBuffer& buffer)
{
    Start_Frame();
    VertexBuffer_Submit(buffer, kBatchTriangles, -1);
    End_Frame(false);
    glFinish();
}

void BM_FrozenVertexSubmit(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    VertexBuffer& buffer = *VertexBuffer_Get(FrozenBuffer(MakeVertices()));
    SubmitFrame(buffer);
    SubmitFrame(buffer);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SubmitFrame(buffer);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bench::FailIfAllocatedSince(state, before);
    bench::StopGlDevice();
}
BENCHMARK(BM_FrozenVertexSubmit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrozenVertexSubmit)->Unit(benchmark::kMicrosecond);

// The same vertices in a static GL buffer, drawn with one call after a submit has set the device's
// program, states and matrices up.
void BM_RawGlDraw(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    const std::vector<Vertex> vertices = MakeVertices();
    SubmitFrame(*VertexBuffer_Get(FrozenBuffer(vertices)));
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glBindFramebuffer(GL_FRAMEBUFFER, bench::GlDevice().BackBuffer());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glDrawArrays(GL_TRIANGLES, 0, kVertices);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    bench::StopGlDevice();
}
BENCHMARK(BM_RawGlDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGlDraw)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "vertex_submit against raw GL, frozen buffer of 100,000 vertices (same run)",
                                  {-44, 12, 3, "us"}, "", "submit us", "raw GL us");
    table.Row("frame, wall clock", "BM_FrozenVertexSubmit/manual_time", "BM_RawGlDraw/manual_time", 1,
              "at most 1.25x (0.8 of the throughput)");
    table.Row("frame, CPU of this thread", "BM_FrozenVertexSubmit", "BM_RawGlDraw", 1,
              "at most 1.25x (0.8 of the throughput)");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
