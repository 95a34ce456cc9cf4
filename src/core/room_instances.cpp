/*
 * Answers questions about the current room by reading it from the game state and passing it to the
 * installed service. Until one is installed, the slot's null service reports the call as unwired
 * and answers null or false.
 */
#include "core/room_instances.h"
#include "platform/service_slot.h"

#include "core/game_state.h"
#include "platform/gs_assert.h"

namespace {

class NoRoomInstances final : public RoomInstanceService {
public:
    InstanceList* ActiveList(CGameRoom*) override
    {
        GS_UNWIRED("RoomInstances::ActiveList");
        return nullptr;
    }
    bool Persistent(const CGameRoom&) override
    {
        GS_UNWIRED("RoomInstances::Persistent");
        return false;
    }
};

NoRoomInstances g_none;

}  // namespace

constinit ServiceSlot<RoomInstanceService> RoomInstances{"RoomInstances", g_none};
const ServiceListing g_installedListed{RoomInstances};

InstanceList* RoomInstances_CurrentList()
{
    CGameRoom* room = GameState_Get().currentRoom;
    return room != nullptr ? RoomInstances().ActiveList(room) : nullptr;
}

bool RoomInstances_CurrentPersistent()
{
    const CGameRoom* room = GameState_Get().currentRoom;
    // The null test must come first, since Persistent takes a reference; with no current room the
    // answer is false.
    return room != nullptr && RoomInstances().Persistent(*room);
}
