#pragma once
// The game-speed clock: a target rate in frames per second (0: none, the clock then measures the
// frame clock's time), the time accumulated over its advances and the length of the last one. The runner keeps
// one for the pass (game_set_speed and game_get_speed work on it); room layers may keep their
// own.
#include <cstdint>

#include "core/pass_slot.h"

class CFrameTimer {
public:
    // accumulated := 0, last delta := 0, not paused; the last time is now with a target, else 0.
    void Reset();
    // target := fps (stored as it comes, NaN included), then Reset.
    void SetTargetFps(double fps);
    // With a target the clock moves by whole microseconds of one frame (1,000,000 / target,
    // truncated); without one it moves to now. The move is the last delta and, unless paused,
    // adds to the accumulated time.
    void Advance();
    // The target when above 0; else 1,000,000 / the last delta when that is positive; else 30.
    double CurrentFps() const;

    double TargetFps() const { return m_targetFps; }
    int64_t Accumulated() const { return m_accumulated; }
    int64_t LastDelta() const { return m_lastDelta; }
    void SetPaused(bool paused) { m_paused = paused; }

private:
    int64_t m_accumulated = 0;
    int64_t m_lastTime = 0;
    bool m_paused = false;
    double m_targetFps = 0.0;
    int64_t m_lastDelta = 0;
};

// The runner's game-speed timer, the game pass's member: each pass starts without a target.
extern constinit PassSlot<CFrameTimer> FrameTimerPass;
inline CFrameTimer& Runner_FrameTimer() { return FrameTimerPass.Get(); }
