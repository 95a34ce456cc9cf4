#pragma once
// The rooms' mutable state: the room table's templates, the playing copies kept per room index (the
// current room and persistent rooms left), the persistent instances carried between rooms, the
// current room index.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pass_slot.h"

class CGameRoom;
class CInstance;

// A slot of the room table: the room's template as loaded, and its name.
struct RoomTableSlot {
    std::unique_ptr<CGameRoom> room;
    char* name = nullptr;   // owned, memory manager
};

struct RoomsState {
    std::vector<RoomTableSlot> table;    // the room table (room_table.h)
    std::vector<CGameRoom*> keptRooms;   // one slot per room index; owned
    std::vector<CInstance*> carried;     // copies carried into the next room; owned
    int32_t currentRoomIndex = -1;       // the current room's index in the room table, -1 between games
    // Scratch kept warm from frame to frame, so that a warm frame allocates nothing: the instances
    // a removal or activation pass gathers, and the texture pages asked to be decoded ahead.
    std::vector<CInstance*> passScratch;
    std::vector<int32_t> pagesAhead;
};

// The game pass's member; the accessor is inline because event passes read it for every instance.
extern constinit PassSlot<RoomsState> RoomsPass;
inline RoomsState& RoomsState_Get() { return RoomsPass.Get(); }
// The end of a pass: deletes every kept room and carried copy and the room table; no current room.
void RoomsState_Release();
