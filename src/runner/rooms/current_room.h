#pragma once
// Rooms_Connect installs what the layers below read of the playing room: its active list, the
// making of instances in it and its size. The room itself is core's (Room_Current,
// core/game_state.h).

// Installs the rooms' services to the layers below. Runs at the start of every pass.
void Rooms_Connect();
