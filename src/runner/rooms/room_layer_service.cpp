/*
 * Provides the room layer service used when no layer module is installed: its calls change nothing
 * and answer as for a room without layers.
 */
#include "runner/rooms/room_layer_service.h"
#include "platform/service_slot.h"

namespace {

class NoRoomLayers final : public RoomLayerService {
public:
    void RoomStart() override {}
    void RoomEnd() override {}
    void Update() override {}
    // True because false would report a damaged layer list, and here none is read.
    bool Load(CGameRoom&, const ByteSpan&, uint32_t) override { return true; }
    void Drop(CGameRoom&) override {}
    void Copy(CGameRoom&, const CGameRoom&) override {}
    int32_t InstanceLayerId(const CGameRoom&, int32_t) override { return -1; }
    void PlaceInstance(CGameRoom&, CInstance*) override {}
    void DetachInstance(CGameRoom&, CInstance*) override {}
    // False tells the caller that the instance was put on no layer.
    bool AddInstance(CGameRoom&, int32_t, CInstance*) override { return false; }
    bool IsNamedLayer(const CGameRoom&, int32_t) override { return false; }
    void FollowDepth(CInstance*) override {}
};

NoRoomLayers g_noLayers;

}  // namespace

constinit ServiceSlot<RoomLayerService> RoomLayers{"RoomLayers", g_noLayers};
const ServiceListing g_layersListed{RoomLayers};
