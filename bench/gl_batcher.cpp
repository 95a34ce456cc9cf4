// The primitive batcher on the GL device offscreen: a frame of 10,000 sprite quads, frames of one
// texture page drawn through the page drawer as sprites are, against a raw GL loop that writes the
// same quads into one vertex buffer and draws them with one call, with the page the batcher left
// bound: once with the device's own program and states, and once with a minimal one-texture program
// of the benchmark's own (the floor of drawing textured quads on this GL). All wait for GL to finish
// each frame. Each row's two sides are drawn in the same iterations, a frame of each in turn, the
// order swapped every iteration (bench::TimeWholeFramePairs), so both meet the same machine load;
// timed in benchmarks of their own, they swung apart on a loaded machine. Each frame is timed three
// ways: by the wall clock (the whole frame, GL rasterising on threads of its own), by this thread's
// CPU time (what submitting the frame costs here), and by the CPU time of all the process's threads
// (the rasterising work itself, which a loaded machine's scheduling does not blur as it blurs the
// wall clock); the medians of the frames are compared. The program is not kept on one CPU: GL's
// rasterising threads would inherit it. Draw calls per frame are counted; the frames must allocate
// nothing once warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/gl_bench_device.h"
#include "support/gl_minimal_program.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kQuads = 10000;
constexpr float kSide = 16.0f;

// A 256 x 256 texture page holding 16 frames of 16 x 16 sprite pixels in a 4 x 4 grid, 64 pixels
// apart, and the page entries locating them.
constexpr int32_t kPageSide = 256;
constexpr int32_t kFrames = 16;

struct SpritePage {
    int32_t texture = -1;
    TexturePageEntry entries[kFrames];
};

SpritePage MakePage()
{
    std::vector<uint32_t> pixels(size_t(kPageSide) * kPageSide);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    SpritePage page;
    page.texture = Texture_CreateFromPixels(kPageSide, kPageSide, reinterpret_cast<const uint8_t*>(pixels.data()),
                                            pixels.size() * 4);
    for (int32_t f = 0; f < kFrames; ++f) {
        const auto x = int16_t(f % 4 * 64), y = int16_t(f / 4 * 64), side = int16_t(kSide);
        page.entries[f] = {x, y, side, side, 0, 0, side, side, side, side, int16_t(page.texture)};
    }
    return page;
}

// Quad i's top-left corner: spread over the frame.
void QuadCorner(int32_t i, float& x, float& y)
{
    x = float((i * 37) % (kWidth - 16));
    y = float((i * 53) % (kHeight - 16));
}

// The six vertices of quad i (two triangles) as the page drawer writes them: frame i % 16, white.
void WriteQuad(BatchVertex24* v, const SpritePage& page, int32_t i)
{
    float x, y;
    QuadCorner(i, x, y);
    const TexturePageEntry& e = page.entries[i % kFrames];
    const float inverse = 1.0f / float(kPageSide);
    const float ul = float(e.sourceX) * inverse, vt = float(e.sourceY) * inverse;
    const float ur = float(e.sourceX + e.sourceWidth) * inverse, vb = float(e.sourceY + e.sourceHeight) * inverse;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    v[0] = {x, y, 0, kWhite, ul, vt};
    v[1] = {x + kSide, y, 0, kWhite, ur, vt};
    v[2] = {x + kSide, y + kSide, 0, kWhite, ur, vb};
    v[3] = v[2];
    v[4] = {x, y + kSide, 0, kWhite, ul, vb};
    v[5] = v[0];
}

// One frame of sprites through the page drawer and the batcher.
void BatcherFrame(SpritePage& page)
{
    Start_Frame();
    for (int32_t i = 0; i < kQuads; ++i) {
        float x, y;
        QuadCorner(i, x, y);
        TexturePage_Draw(&page.entries[i % kFrames], x, y);
    }
    End_Frame(false);
}

// The raw loop: the page's quads written into a mapped stream buffer of its own and drawn with one
// call with `program`, on the device's back buffer. Its bindings are made again each frame, since
// the device's frames drawn in turn with it bind their own.
class RawQuads {
public:
    RawQuads(const SpritePage& page, GLuint program) : m_page(page), m_program(program)
    {
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, kBytes, nullptr, GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    }
    ~RawQuads()
    {
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
    }
    RawQuads(const RawQuads&) = delete;
    RawQuads& operator=(const RawQuads&) = delete;

    void operator()() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, bench::GlDevice().BackBuffer());
        glUseProgram(m_program);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        auto* v = static_cast<BatchVertex24*>(
            glMapBufferRange(GL_ARRAY_BUFFER, 0, kBytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        for (int32_t i = 0; i < kQuads; ++i) WriteQuad(v + i * 6, m_page, i);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glDrawArrays(GL_TRIANGLES, 0, kQuads * 6);
    }

private:
    static constexpr GLsizeiptr kBytes = GLsizeiptr(kQuads) * 6 * GLsizeiptr(sizeof(BatchVertex24));
    const SpritePage& m_page;
    GLuint m_program;
    GLuint m_vertexArray = 0;
    GLuint m_buffer = 0;
};

// The program a frame through the device leaves in use, with its uniforms set for the sprites'
// state, and the page bound.
GLuint DeviceSpriteProgram(SpritePage& page)
{
    BatcherFrame(page);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return GLuint(program);
}

// The batcher's frame against the raw loop with the device's program and states.
void BM_BatcherAgainstRaw(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    SpritePage page = MakePage();
    {
        const RawQuads raw(page, DeviceSpriteProgram(page));
        bench::TimeWholeFramePairs(state, [&page] { BatcherFrame(page); }, [&raw] { raw(); });
    }
    bench::StopGlDevice();
}

// The raw loop with the device's program against the same loop with the minimal program: the quads
// land mirrored top to bottom against the device's, which covers the same number of pixels.
void BM_RawDeviceProgramAgainstMinimal(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    SpritePage page = MakePage();
    const GLuint deviceProgram = DeviceSpriteProgram(page);
    if (const GLuint minimal = bench::ReadyMinimalProgram(state, kWidth, kHeight)) {
        {
            const RawQuads withDevice(page, deviceProgram), withMinimal(page, minimal);
            bench::TimeWholeFramePairs(state, [&withDevice] { withDevice(); }, [&withMinimal] { withMinimal(); });
        }
        glDeleteProgram(minimal);
    }
    bench::StopGlDevice();
}

// The batcher's frame against the raw loop with the minimal program (the drawing row).
void BM_BatcherAgainstMinimal(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    SpritePage page = MakePage();
    BatcherFrame(page);
    if (const GLuint minimal = bench::ReadyMinimalProgram(state, kWidth, kHeight)) {
        {
            const RawQuads raw(page, minimal);
            bench::TimeWholeFramePairs(state, [&page] { BatcherFrame(page); }, [&raw] { raw(); });
        }
        glDeleteProgram(minimal);
    }
    bench::StopGlDevice();
}

BENCHMARK(BM_BatcherAgainstRaw)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDeviceProgramAgainstMinimal)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatcherAgainstMinimal)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    using namespace bench;
    const RatioTable table(times, "batcher against raw GL, 10,000 quads per frame (same iterations, in turn)",
                           {-60, 12, 3, "us"}, "", "batcher us", "raw GL us");
    const std::string batcherRaw = "BM_BatcherAgainstRaw/min_time:2.000/manual_time";
    const std::string rawMinimal = "BM_RawDeviceProgramAgainstMinimal/min_time:2.000/manual_time";
    const std::string batcherMinimal = "BM_BatcherAgainstMinimal/min_time:2.000/manual_time";
    // Throughput is the inverse of the frame time: a time ratio of at most 1.25 is 0.8 of the throughput.
    table.RowOfCounters("frame of 10,000 quads, wall clock", batcherRaw, kOursWall, kBaseWall, 1,
                        "at most 1.25x (0.8 of the throughput)");
    table.RowOfCounters("frame of 10,000 quads, CPU of this thread", batcherRaw, kOursCpu, kBaseCpu, 1,
                        "at most 1.25x (0.8 of the throughput)");
    // The device's program in the sprites' state against the minimal one, the same raw loop around both.
    table.RowOfCounters("raw quads, device program vs minimal, wall clock", rawMinimal, kOursWall, kBaseWall, 1,
                        "close to 1x");
    table.RowOfCounters("raw quads, device program vs minimal, CPU of all threads", rawMinimal, kOursProcessCpu,
                        kBaseProcessCpu, 1, "close to 1x");
    // The drawing row: sprites per frame through the batcher against the minimal raw loop.
    table.RowOfCounters("frame of 10,000 quads vs minimal raw GL, wall clock", batcherMinimal, kOursWall, kBaseWall, 1,
                        "at most 1.18x (0.85 of the throughput)");
    table.RowOfCounters("frame of 10,000 quads vs minimal raw GL, CPU of all threads", batcherMinimal, kOursProcessCpu,
                        kBaseProcessCpu, 1, "at most 1.18x (0.85 of the throughput)");
    std::printf("draw calls per batcher frame: %.0f\n", times.FindCounter(batcherRaw, kOursDraws));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
