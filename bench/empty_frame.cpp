// An empty room's frame at 1920 x 1080 on the GL device in a window on the display (bench/run gives
// this program a virtual one): the room pass clears the application surface to the room's colour,
// the surface is copied to the window and the frame is presented. Against it, a raw SDL2 + GL
// program's frame doing the same passes the device does: its own texture of the same format (blue
// first) cleared through its framebuffer, then blitted upside down onto the window's framebuffer and
// the window swapped (the device takes the copy as a blit and presents the same way; the window
// clear it would make first is hidden by the copy and left out). Both are drawn in the same
// iterations, in turn (support/frame_pairs.h), each up to GL's finish, with the device's window
// single-sampled and with the 4 samples the game asks for (the device keeps its picture
// single-sampled and gives samples only to what it draws with edges, so an empty frame makes the same
// passes either way).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/gl_minimal_program.h"
#include "support/gl_window_device.h"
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

// The raw frame's own texture and its framebuffer.
class RawPasses {
public:
    explicit RawPasses(uint32_t colour) : m_colour(colour)
    {
        m_texture = bench::BlueFirstTexture(kWidth, kHeight, nullptr);
        m_framebuffer = bench::FramebufferOver(m_texture);
    }
    ~RawPasses()
    {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
    }
    RawPasses(const RawPasses&) = delete;
    RawPasses& operator=(const RawPasses&) = delete;

    void operator()() const
    {
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glClearColor(float(m_colour & 0xFF) / 255.0f, float((m_colour >> 8) & 0xFF) / 255.0f,
                     float((m_colour >> 16) & 0xFF) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        bench::RawPresent(m_framebuffer, kWidth, kHeight);
    }

private:
    uint32_t m_colour;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
};

// The room's frame against the raw passes; state.range(0) is the window's sample count.
void BM_EmptyRoomAgainstRawGl(benchmark::State& state)
{
    GamePass_Begin();
    if (!bench::StartGlDeviceInWindow(state, kWidth, kHeight)) return;
    if (state.range(0) > 0) {
        Display_SetAntialias(int32_t(state.range(0)));
        if (!GR_D3D_ResetDevice() || DeviceSetup_State().multisample != state.range(0)) {
            state.SkipWithError("the device offers no multisampled window");
            bench::StopGlDeviceInWindow();
            return;
        }
    }
    CGameRoom room;
    room.width = kWidth;
    room.height = kHeight;
    room.clearDisplay = 1;
    GameState_SetCurrentRoom(&room);
    {
        const RawPasses raw(uint32_t(room.colour));
        bench::TimeWholeFramePairs(
            state,
            [] {
                Start_Frame();
                Room_Draw();
                End_Frame(true);
            },
            [&raw] { raw(); });
    }
    room.Reset();
    GameState_SetCurrentRoom(nullptr);
    bench::StopGlDeviceInWindow();
    GamePass_Begin();
}
BENCHMARK(BM_EmptyRoomAgainstRawGl)->Arg(0)->Arg(4)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    using namespace bench;
    const RatioTable table(times, "empty room frame at 1920 x 1080 in a window against raw SDL2 + GL's same passes (same iterations, in turn)",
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
