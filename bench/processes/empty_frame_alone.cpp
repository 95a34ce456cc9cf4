// The engine's empty 1920 x 1080 frame in a process of its own, as a game draws it: the GL device in
// a window (no swap wait), an empty room whose pass clears the application surface to the room's
// colour, the surface copied to the window and the frame presented (Start_Frame, Room_Draw,
// End_Frame), each frame up to GL's finish. It prints the median frame's times (frame_times.h) as
// raw_empty_frame does, and fails when the timed frames allocated; bench/frame_processes runs the
// two in turn.
//   empty_frame_alone FRAMES
#include <cstdio>
#include <cstdlib>

#include "frame_times.h"
#include "support/bench_support.h"
#include "support/gl_window_device.h"
#include "core/game_state.h"
#include "graphics/device_layer.h"
#include "platform/large_blocks.h"
#include "platform/sdl_input.h"
#include "runner/app/game_pass.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

int Fail(const char* what)
{
    std::fprintf(stderr, "empty_frame_alone: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    if (frames < 1) return Fail("usage: empty_frame_alone FRAMES");
    // As the runner starts: large blocks mapped apart, the driver's settings before any thread.
    Platform_MapLargeBlocksApart();
    Platform_GlPrepareDriver();
    GamePass_Begin();
    if (const char* why = bench::OpenGlDeviceInWindow(kWidth, kHeight)) return Fail(why);
    CGameRoom room;
    room.width = kWidth;
    room.height = kHeight;
    room.clearDisplay = 1;
    GameState_SetCurrentRoom(&room);
    const auto frame = [] {
        Start_Frame();
        Room_Draw();
        End_Frame(true);
    };
    const auto finish = [] { glFinish(); };
    const auto pumpEvents = [] { Platform_PumpInputEvents(); };
    bench::FrameTimes times(frames);
    bench::FrameTimes::Warm(frame, finish, pumpEvents);
    const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
    const bool drawn = times.Run(frame, finish, pumpEvents);
    const bool allocated = bench::AllocationSnapshot::Take().Total() != before.Total();
    room.Reset();
    GameState_SetCurrentRoom(nullptr);
    bench::StopGlDeviceInWindow();
    GamePass_Begin();
    if (!drawn) return Fail("the frames' times could not be kept");
    if (allocated) return Fail("the frames allocated");
    times.Print();
    return 0;
}
