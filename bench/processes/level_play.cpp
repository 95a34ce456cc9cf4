// The game playing a room, for bench/level_memory and for timing the game's screens: the game runs
// in this process (a save area of its own, sound as the environment lets OpenAL open it), in a
// window on the display at a size, or offscreen; it enters room_intro, makes the title's display
// reset (the window's samples as the game's settings ask), enters the room named, hard mode on or
// off, and runs its frames at the game's own pace (paced: the frame clock waits) or as fast as they
// come (unpaced). At each second asked for (counted from entering the room) it prints its peak
// (VmHWM) and resident (VmRSS) memory in MiB, the frames since the last mark (their number, per
// second, the median frame's milliseconds and its present's, how many ended with the window's
// samples holding tiles),
// and the room with its instance count. A level room plays the level file the build wrote beside
// the game (<room>.ini in the folder above this program's), copied into the save area, where the
// game reads a level before the one beside the program.
//   [GS_PLAY_CREATE=OBJECT] [GS_PLAY_SAMPLES=N] level_play ROOM WIDTH HEIGHT window|offscreen normal|hard paced|unpaced SECONDS...
// With GS_PLAY_CREATE, an instance of that object is created at (0, 0) once the room is entered
// (obj_radial_blur_completion in room_softgame_chapter3: the transition after a level is chosen);
// GS_PLAY_SAMPLES sets the window's samples instead of the game's settings.
// The exit status is 1 when the game did not start or the room was not entered.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "io/save_area.h"
#include "graphics/device_layer.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_device.h"
#include "platform/gl_context.h"
#include "platform/large_blocks.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"
#include "../support/game_in_process.h"
#include "../support/game_screens.h"
#include "../support/own_save_area.h"

namespace {

double StatusMib(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double kib = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof(line), status))
        if (std::strncmp(line, field, length) == 0) kib = std::strtod(line + length, nullptr);
    std::fclose(status);
    return kib / 1024.0;
}

using bench::CallNamed;
using bench::EnterRoom;
using bench::InstancesInRoom;

double MedianOf(std::vector<double>& values)
{
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

int Fail(const char* what)
{
    std::fprintf(stderr, "level_memory: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 8) return Fail("usage: level_play ROOM WIDTH HEIGHT window|offscreen normal|hard paced|unpaced SECONDS...");
    const char* roomName = argv[1];
    const int32_t width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (std::strcmp(argv[4], "offscreen") == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("EGL_PLATFORM", "surfaceless", 1);
    }
    const bool hard = std::strcmp(argv[5], "hard") == 0;
    const bool paced = std::strcmp(argv[6], "paced") == 0;
    std::vector<double> marks;
    for (int i = 7; i < argc; ++i) marks.push_back(std::atof(argv[i]));

    // As the program starts: large blocks mapped apart, the driver's settings before any thread.
    Platform_MapLargeBlocksApart();
    Platform_GlPrepareDriver();
    if (!bench::UseSaveAreaOfItsOwn()) return 1;
    g_RunnerOptions.headless = false;
    if (!Runner_InitSubsystems() || !Runner_StartUp(CompiledGame_LinkRecord())) return Fail("the game did not start");
    FrameTick_SetWaiting(false);
    if (!EnterRoom(game_room::room_intro)) return Fail("room_intro was not entered");
    CInstance* globals = bench::SetUpTitleWindow(width, height);
    if (!globals) return Fail("no obj_globalvars in room_intro");
    Cell_Set(Global_Cell(global_slot::hard_mode), hard ? 1.0 : 0.0);
    bench::PlaceLevelFile(roomName);
    const int32_t room = bench::RoomNamed(roomName);
    if (room < 0 || !EnterRoom(room)) return Fail("the room was not entered");

    // A screen of the room's with an object added, as the game adds it (GS_PLAY_CREATE names it: a
    // transition's blur in a level select).
    if (const char* added = std::getenv("GS_PLAY_CREATE"); added && *added) {
        const int32_t object = Object_Find(added);
        if (object < 0) return Fail("no such object");
        CallNamed(globals, "instance_create", 0.0, 0.0, double(object));
    }
    FrameTick_SetWaiting(paced);
    if (const auto* gl = dynamic_cast<const GlGraphicsDevice*>(&Graphics_Device()))
        std::printf("window samples %d, back buffer %d x %d\n", gl->Samples(), gl->BackBufferWidth(),
                    gl->BackBufferHeight());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double last = 0;
    std::vector<double> frameMs, presentMs;
    const auto* device = dynamic_cast<const GlGraphicsDevice*>(&Graphics_Device());
    for (const double mark : marks) {
        frameMs.clear();
        presentMs.clear();
        int sampled = 0;
        for (auto now = Clock::now(); std::chrono::duration<double>(now - start).count() < mark;) {
            Run_FrameTick();
            if (device && device->MultisampleTilesHeld() > 0) ++sampled;
            presentMs.push_back(double(DeviceLayer_State().presentMicroseconds) / 1000.0);
            const auto end = Clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - now).count());
            now = end;
        }
        const double median = MedianOf(frameMs), presentMedian = MedianOf(presentMs);
        std::printf("at %g s: peak %.1f MiB, resident %.1f MiB; %zu frames, %.1f a second, median %.2f ms (present "
                    "%.2f ms), %d ending with samples held; room %s, %d instances\n",
                    mark, StatusMib("VmHWM:"), StatusMib("VmRSS:"), frameMs.size(),
                    double(frameMs.size()) / std::max(mark - last, 1e-9), median, presentMedian, sampled,
                    Room_GetName(RoomsState_Get().currentRoomIndex), InstancesInRoom());
        std::fflush(stdout);
        last = mark;
    }
    std::_Exit(0);
}
