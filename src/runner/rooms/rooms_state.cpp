#include "runner/rooms/rooms_state.h"

#include "core/game_state.h"
#include "core/instance.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

namespace {
RoomsState g_state;
}  // namespace

RoomsState& RoomsState_Get() { return g_state; }

void RoomsState_Reset()
{
    CGameRoom* current = Room_Current();
    for (CGameRoom* kept : g_state.keptRooms) {
        if (kept == current)
            GameState_SetCurrentRoom(nullptr);
        delete kept;
    }
    for (CInstance* carried : g_state.carried)
        Instance_Delete(carried);
    g_state.keptRooms.clear();
    g_state.carried.clear();
    Room_FreeAll();
    g_state = RoomsState{};
}
