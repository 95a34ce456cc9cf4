#include "runner/builtins/physics_frame_rate.h"

#include "core/game_state.h"
#include "runner/load/frame_timer.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room.h"

int32_t Physics_FrameRate(const CGameRoom& room)
{
    return LoadState_Get().layerModelActive ? static_cast<int32_t>(Runner_FrameTimer().CurrentFps()) : room.speed;
}

bool Physics_FrameRate(int32_t& rate)
{
    const CGameRoom* room = GameState_Get().currentRoom;
    if (room == nullptr) return false;
    rate = Physics_FrameRate(*room);
    return true;
}
