#include "core/room_instances.h"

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
};

NoRoomInstances g_none;
RoomInstanceService* g_installed = &g_none;

}  // namespace

RoomInstanceService& RoomInstances() { return *g_installed; }

void RoomInstances_Install(RoomInstanceService* service) { g_installed = service != nullptr ? service : &g_none; }

InstanceList* RoomInstances_CurrentList()
{
    CGameRoom* room = g_GameState.currentRoom;
    return room != nullptr ? RoomInstances().ActiveList(room) : nullptr;
}
