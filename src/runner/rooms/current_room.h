#pragma once
// The room the game plays: the playing copy (g_GameState.currentRoom) and its index in the room
// table (RoomsState::currentRoomIndex), which room switching sets. Rooms_Connect installs what the
// layers below read of it.
#include <cstdint>

class CGameRoom;

// The playing copy of the current room, null between games.
CGameRoom* Room_Current();

// Installs the rooms' active lists as the layers below reach them. Runs at the start of every pass.
void Rooms_Connect();
