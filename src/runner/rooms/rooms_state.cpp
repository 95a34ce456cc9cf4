/*
 * Tears down the rooms' state when a pass ends: kept rooms, then carried instances, then the room
 * table.
 */
#include "runner/rooms/rooms_state.h"

#include "core/game_state.h"
#include "core/pending_room_change.h"
#include "core/instance.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

void RoomsState_Release()
{
    RoomsState& state = RoomsState_Get();
    CGameRoom* current = Room_Current();
    for (CGameRoom* kept : state.keptRooms) {
        // Cleared before the delete, so the current room pointer does not dangle.
        if (kept == current)
            GameState_SetCurrentRoom(nullptr);
        delete kept;
    }
    for (CInstance* carried : state.carried)
        Instance_Delete(carried);
    state.keptRooms.clear();
    state.carried.clear();
    Room_FreeAll();
    GameState_Get().pendingRoomChange = kRoomChangeNone;
}
