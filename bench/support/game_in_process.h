// What the programs that run the whole game in their own process share: calling a built-in by its
// name and changing rooms as the game does. Header-only.
#pragma once

#include <cstdint>

#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "runner/app/frame_tick.h"
#include "runner/rooms/rooms_state.h"

namespace bench {

// Runs the built-in function of that name with self as self and other.
template <typename... Arguments>
void CallNamed(CInstance* self, const char* name, const Arguments&... arguments)
{
    GameLinkName row{name, -1};
    Code_Function_IdFromName(name, row.id);
    Game_Call(self, self, row, arguments...);
}

// Asks for a room change and runs frames until it is the current room (at most 10); whether it is.
inline bool EnterRoom(int32_t room)
{
    constexpr int kMaxFramesToEnter = 10;
    GameState_Get().pendingRoomChange = room;
    for (int frame = 0; frame < kMaxFramesToEnter && RoomsState_Get().currentRoomIndex != room; ++frame)
        Run_FrameTick();
    return RoomsState_Get().currentRoomIndex == room;
}

}  // namespace bench
