#pragma once
// The room the game plays: the playing copy (g_GameState.currentRoom) and its index in the room
// table, which room switching sets. Rooms_Connect installs what the layers below read of it.
#include <cstdint>

class CGameRoom;

// The index of the current room, -1 between games.
extern int32_t CurrentRoomIndex;

// The playing copy of the current room, null between games.
CGameRoom* Room_Current();

// Installs the rooms' active lists as the layers below reach them. Runs at the start of every pass.
void Rooms_Connect();
