#pragma once
// The active instances of a room, which the rooms above the core hold: variable access, the
// with-iterators and the event dispatch walk that list through this service, and the dispatch asks
// it whether the room keeps its instances (a persistent room).
// The runner installs it (Runner_Wire); without it a room has no list, and in test builds a call
// reaching the null service is a wiring mistake.
#include "platform/service_slot.h"
class CGameRoom;
struct InstanceList;

class RoomInstanceService {
public:
    virtual ~RoomInstanceService() = default;
    // The room's list of active instances in depth order, or null.
    virtual InstanceList* ActiveList(CGameRoom* room) = 0;
    // Whether the room is persistent (room_persistent): it keeps its instances when the game leaves it.
    virtual bool Persistent(const CGameRoom& room) = 0;
};

// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<RoomInstanceService> RoomInstances;

// The current room's active list; null between rooms.
InstanceList* RoomInstances_CurrentList();
// Whether there is a current room and it is persistent.
bool RoomInstances_CurrentPersistent();
