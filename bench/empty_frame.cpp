// An empty room's frame at 1920 x 1080 on the GL device offscreen: the room pass clears the
// application surface to the room's colour and the window to the window colour, and the surface is
// copied to the window. Against it, a raw GL frame doing the same passes with the benchmarks' minimal
// program: a texture's framebuffer cleared, the back buffer cleared, and one quad drawing the texture
// over the whole back buffer. Both are drawn in the same iterations, in turn (support/frame_pairs.h),
// on the device's back buffer, with the window single-sampled and with the 4 samples the game asks
// for. Offscreen there is no window to present to, so neither side presents. The raw frame keeps
// the window's clear and draws the copy as a quad, as the room's frame did before it learned that
// the copy hides the clear and that a single-sampled window takes the copy as a blit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/gl_bench_device.h"
#include "support/gl_minimal_program.h"
#include "core/game_state.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "runner/app/game_pass.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// The raw frame's own texture, its framebuffer and the quad covering the back buffer; with samples,
// a multisampled window of its own stands for the back buffer (the device's own back buffer keeps
// its picture single-sampled).
class RawPasses {
public:
    RawPasses(GLuint program, int32_t samples) : m_program(program)
    {
        if (samples > 0) {
            glGenRenderbuffers(1, &m_windowColour);
            glBindRenderbuffer(GL_RENDERBUFFER, m_windowColour);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kWidth, kHeight);
            glGenFramebuffers(1, &m_window);
            glBindFramebuffer(GL_FRAMEBUFFER, m_window);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_windowColour);
        }
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        struct Vertex {
            float x, y, z;
            uint32_t colour;
            float u, v;
        };
        const float w = float(kWidth), h = float(kHeight);
        const Vertex quad[6] = {{0, 0, 0, ~0u, 0, 0}, {w, 0, 0, ~0u, 1, 0}, {0, h, 0, ~0u, 0, 1},
                                {w, 0, 0, ~0u, 1, 0}, {w, h, 0, ~0u, 1, 1}, {0, h, 0, ~0u, 0, 1}};
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    }
    ~RawPasses()
    {
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
        if (m_window) glDeleteFramebuffers(1, &m_window);
        if (m_windowColour) glDeleteRenderbuffers(1, &m_windowColour);
    }
    RawPasses(const RawPasses&) = delete;
    RawPasses& operator=(const RawPasses&) = delete;

    void operator()() const
    {
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glClearColor(0.75f, 0.75f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, m_window ? m_window : bench::GlDevice().BackBuffer());
        glClearColor(0, 0, 0, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindVertexArray(m_vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

private:
    GLuint m_program;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    GLuint m_vertexArray = 0;
    GLuint m_buffer = 0;
    GLuint m_window = 0;
    GLuint m_windowColour = 0;
};

// The room's frame against the raw passes; state.range(0) is the window's sample count.
void BM_EmptyRoomAgainstRawGl(benchmark::State& state)
{
    GamePass_Begin();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    if (state.range(0) > 0) {
        Display_SetAntialias(int32_t(state.range(0)));
        if (!GR_D3D_ResetDevice() || DeviceSetup_State().multisample != state.range(0)) {
            state.SkipWithError("the device offers no multisampled window");
            bench::StopGlDevice();
            return;
        }
    }
    CGameRoom room;
    room.width = kWidth;
    room.height = kHeight;
    room.clearDisplay = 1;
    GameState_SetCurrentRoom(&room);
    if (const GLuint program = bench::ReadyMinimalProgram(state, kWidth, kHeight)) {
        {
            const RawPasses raw(program, int32_t(state.range(0)));
            bench::TimeWholeFramePairs(
                state,
                [] {
                    Start_Frame();
                    Room_Draw();
                    End_Frame(false);
                },
                [&raw] { raw(); });
        }
        glDeleteProgram(program);
    }
    room.Reset();
    GameState_SetCurrentRoom(nullptr);
    bench::StopGlDevice();
    GamePass_Begin();
}
BENCHMARK(BM_EmptyRoomAgainstRawGl)->Arg(0)->Arg(4)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    using namespace bench;
    const RatioTable table(times, "empty room frame at 1920 x 1080 against raw GL's same passes (same iterations, in turn)",
                           {-56, 12, 3, "us"}, "", "room us", "raw GL us");
    for (const char* samples : {"0", "4"}) {
        const std::string name = std::string("BM_EmptyRoomAgainstRawGl/") + samples + "/min_time:2.000/manual_time";
        const std::string what = std::string("empty frame, window samples ") + samples;
        table.RowOfCounters(what + ", wall clock", name, kOursWall, kBaseWall, 1, "at most 1.5x");
        table.RowOfCounters(what + ", CPU of all threads", name, kOursProcessCpu, kBaseProcessCpu, 1, "at most 1.5x");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
