#pragma once
#include "runner/app/frame_tick_state.h"
#include "runner/load/frame_timer.h"
#include "services/debug_overlay.h"
#include "services/services_pass.h"

namespace runner_test {

// The frame tick, the game-speed timer and the debug overlay as a new pass starts them, for
// fixtures that run frames inside a world they keep.
inline void FreshFrameTick()
{
    FrameTickPass.Get() = FrameTickState{};
    Runner_FrameTimer() = CFrameTimer{};
    ServicesPass_Begin();
}

}  // namespace runner_test
