/*
 * Gives RoomMaking a fallback that reports each call through GS_UNWIRED and then answers with an
 * empty result.
 */
#include "runner/instances/room_making_service.h"

#include "platform/gs_assert.h"

namespace {

class NoRoomMaking final : public RoomMakingService {
public:
    CInstance* CreateInstance(CGameRoom&, float, float, int32_t) override
    {
        GS_UNWIRED("RoomMaking::CreateInstance");
        // Where GS_UNWIRED lets execution continue, the caller receives null and no instance has
        // been made.
        return nullptr;
    }
    CInstance* CreateInstanceAtDepth(CGameRoom&, float, float, float, int32_t) override
    {
        GS_UNWIRED("RoomMaking::CreateInstanceAtDepth");
        return nullptr;
    }
    RoomExtent Extent(const CGameRoom&) override
    {
        GS_UNWIRED("RoomMaking::Extent");
        // Width and height are both 0 here.
        return {};
    }
};

NoRoomMaking g_none;

}  // namespace

constinit ServiceSlot<RoomMakingService> RoomMaking{"RoomMaking", g_none};
const ServiceListing g_installedListed{RoomMaking};
