#pragma once
// The frame tick: paces the game to its frame rate, brackets the frame body with the graphics
// frame, runs the body's stages in their fixed order and then acts on the pending room change.
// The parts that live in other layers or modules (sound, drawing, layers, collisions, the service
// layer, the debugger) are reached through their services; the clock through Clock().
#include <cstdint>

class CGameRoom;

// The rate the tick paces to: the room's speed (raised to 1 in the room when 0 or less), 60
// without a room.
int32_t FrameTick_Rate(CGameRoom* room);
// The wait before the next frame: 1,000,000 / rate - elapsed microseconds, kept within 0..1,000,000.
int64_t FrameTick_Wait(int64_t elapsed, int32_t rate);

// How the tick paces a frame. Outside the layer model: the room's rate, always waited for. In the
// layer model the runner's frame timer advances one frame; with a target the rate is its current
// fps (whole frames per second), without one the rate is 60 and the tick does not wait at all.
struct FramePacing {
    int32_t rate = 60;
    bool waits = true;
};
FramePacing FrameTick_Pacing(CGameRoom* room);
// The same pacing as it stands, moving no clock (for the present's pacing and other readers).
FramePacing FrameTick_PacingNow(CGameRoom* room);
// Whether the tick waits for the frame time at all (the remote debugger can turn the wait off).
void FrameTick_SetWaiting(bool waits);

// Before the first frame: the frame start and the fps second start now; prints the banner.
void Run_EnterMainLoop();
// One tick; returns the rate it paced to (60 when the game stopped).
int32_t Run_FrameTick();
// The frame body.
void Run_Update();
// The frame rate counted over the last whole second (the fps built-in variable).
int32_t FrameTick_Fps();
// The frame-rate statistics of the run (minimum, maximum and average of the whole seconds).
struct FrameRateStats {
    int32_t minFps = 0;
    int32_t maxFps = 0;
    int32_t avgFps = 0;
};
FrameRateStats FrameTick_Stats();
class FrameMeasureService;
// fps_real and delta_time as the tick measures them (the debug overlay's real frame rate, the time
// between the starts of the last two frame bodies); Runner_Wire installs it.
FrameMeasureService& FrameMeasures_Tick();
