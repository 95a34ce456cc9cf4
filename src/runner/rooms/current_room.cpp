/*
 * Hands the layers below two stateless adapters that forward to the room record they are given.
 * They keep no room themselves, so a change of the current room needs no new install.
 */
#include "runner/rooms/current_room.h"

#include "core/room_instances.h"
#include "runner/instances/room_making_service.h"
#include "runner/rooms/room.h"

namespace {

class RunnerRoomInstances final : public RoomInstanceService {
public:
    // No room gives no list rather than an empty one, so the caller has to test for null.
    InstanceList* ActiveList(CGameRoom* room) override { return room != nullptr ? &room->activeInstances : nullptr; }
    bool Persistent(const CGameRoom& room) override { return room.persistent != 0; }
};

// The room record's own making of instances and its size.
class RunnerRoomMaking final : public RoomMakingService {
public:
    CInstance* CreateInstance(CGameRoom& room, float x, float y, int32_t object) override
    {
        return room.CreateInstance(x, y, object);
    }
    CInstance* CreateInstanceAtDepth(CGameRoom& room, float x, float y, float depth, int32_t object) override
    {
        return room.CreateInstanceAtDepth(x, y, depth, object);
    }
    RoomExtent Extent(const CGameRoom& room) override { return {room.width, room.height}; }
};

RunnerRoomInstances g_roomInstances;
RunnerRoomMaking g_roomMaking;

}  // namespace

void Rooms_Connect()
{
    // Both objects live at file level, so the installed pointers stay valid between passes, and
    // installing them again changes nothing.
    RoomInstances.Install(&g_roomInstances);
    RoomMaking.Install(&g_roomMaking);
}
