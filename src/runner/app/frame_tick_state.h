#pragma once
#include <cstdint>

#include "core/pass_slot.h"
#include "runner/app/frame_tick.h"

// The tick's state over a pass: frame and fps-second timing, the frame-rate statistics and whether
// the main loop was entered.
struct FrameTickState {
    int64_t frameStart = 0;
    int64_t fpsSecondStart = 0;
    int32_t framesThisSecond = 0;
    int32_t fps = 0;
    FrameRateStats stats;
    int64_t secondsCounted = 0;
    int64_t fpsSum = 0;
    // The start of the last frame body (from the main loop's entry; -1 before it) and the time since
    // the one before.
    int64_t bodyStart = -1;
    int64_t delta = 0;
    bool waits = true;
};
extern constinit PassSlot<FrameTickState> FrameTickPass;   // the game pass's member
