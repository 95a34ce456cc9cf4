/*
 * Picks the physics rate afresh on each call, caching nothing; a measured 59.9 becomes 59.
 */
#include "runner/builtins/physics_frame_rate.h"

#include "runner/load/frame_timer.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room.h"

int32_t Physics_FrameRate(const CGameRoom& room)
{
    return LoadState_Get().layerModelActive ? static_cast<int32_t>(Runner_FrameTimer().CurrentFps()) : room.speed;
}
