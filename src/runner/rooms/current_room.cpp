#include "runner/rooms/current_room.h"

#include "core/room_instances.h"
#include "runner/rooms/room.h"

namespace {

class RunnerRoomInstances final : public RoomInstanceService {
public:
    InstanceList* ActiveList(CGameRoom* room) override { return room != nullptr ? &room->activeInstances : nullptr; }
};

RunnerRoomInstances g_roomInstances;

}  // namespace

void Rooms_Connect() { RoomInstances.Install(&g_roomInstances); }
