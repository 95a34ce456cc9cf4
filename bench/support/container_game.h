// A game written with the container writer, started in the benchmark process as the runner starts
// one (headless, no sound, the frame clock's wait off), and its rooms entered by running frames.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "runner/app/frame_tick.h"
#include "runner/app/game_pass.h"
#include "runner/app/graphics_choice.h"
#include "runner/app/startup.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/rooms/rooms_state.h"

namespace bench {

// Starts the game of the container's bytes and runs its first frame; false when it did not start
// in its first room.
inline bool StartContainerGame(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty()) return false;
    char path[] = "/tmp/bench_container_game_XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) return false;
    close(file);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    g_RunnerOptions.gameDataPath = path;
    g_RunnerOptions.headless = true;
    g_RunnerOptions.noAudio = true;
    GamePass_Begin();
    Timing_Init();
    Code_Constant_Init();
    GameState_Init();
    BuiltinVariables_Init();
    Runner_Wire();
    Runner_ChooseGraphicsDevice();
    const bool up = Runner_StartUp(nullptr);
    std::remove(path);
    if (!up) return false;
    FrameTick_SetWaiting(false);
    Run_FrameTick();
    return RoomsState_Get().currentRoomIndex == 0;
}

// Asks for a room change and runs frames until it is the current room (at most 4); whether it is.
inline bool EnterRoomByFrames(int32_t room)
{
    constexpr int kMaxFramesToEnter = 4;
    if (RoomsState_Get().currentRoomIndex == room) return true;
    GameState_Get().pendingRoomChange = room;
    for (int frame = 0; frame < kMaxFramesToEnter && RoomsState_Get().currentRoomIndex != room; ++frame)
        Run_FrameTick();
    return RoomsState_Get().currentRoomIndex == room;
}

}  // namespace bench
