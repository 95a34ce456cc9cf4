#include "runner/rooms/rooms_state.h"

#include "core/game_state.h"
#include "core/pending_room_change.h"
#include "core/instance.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

RoomsState g_RoomsState;

void RoomsState_Reset()
{
    CGameRoom* current = Room_Current();
    for (CGameRoom* kept : g_RoomsState.keptRooms) {
        if (kept == current)
            GameState_SetCurrentRoom(nullptr);
        delete kept;
    }
    for (CInstance* carried : g_RoomsState.carried)
        Instance_Delete(carried);
    g_RoomsState.keptRooms.clear();
    g_RoomsState.carried.clear();
    Room_FreeAll();
    g_RoomsState = RoomsState{};
    g_GameState.pendingRoomChange = kRoomChangeNone;
}
