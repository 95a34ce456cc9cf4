#pragma once
// The rooms' mutable state: the room table's templates, the playing copies kept per room index (the
// current room and persistent rooms left), the persistent instances carried between rooms, the
// current room index and the pending room change.
#include <vector>

class CGameRoom;
class CInstance;

struct RoomsState {
    std::vector<CGameRoom*> keptRooms;   // one slot per room index; owned
    std::vector<CInstance*> carried;     // copies carried into the next room; owned
};

RoomsState& RoomsState_Get();
// Back to no game: deletes every kept room and carried copy and the room table, no current room,
// current index -1, no pending room change.
void RoomsState_Reset();
