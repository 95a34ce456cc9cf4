#include "runner/rooms/current_room.h"

#include "core/game_state.h"
#include "core/instance_seams.h"
#include "runner/rooms/room.h"

int32_t CurrentRoomIndex = -1;

CGameRoom* Room_Current() { return g_GameState.currentRoom; }

void Rooms_Connect()
{
    g_InstanceSeams.currentRoom = Room_Current;
    g_InstanceSeams.activeList = [](CGameRoom* room) { return room != nullptr ? &room->activeInstances : nullptr; };
}
