#include "runner/rooms/room_layer_service.h"

namespace {

class NoRoomLayers final : public RoomLayerService {
public:
    void RoomStart() override {}
    void RoomEnd() override {}
    void Update() override {}
    bool Load(CGameRoom&, const ByteSpan&, uint32_t) override { return true; }
    void Drop(CGameRoom&) override {}
    void Copy(CGameRoom&, const CGameRoom&) override {}
    int32_t InstanceLayerId(const CGameRoom&, int32_t) override { return -1; }
    void PlaceInstance(CGameRoom&, CInstance*) override {}
    void DetachInstance(CGameRoom&, CInstance*) override {}
    bool AddInstance(CGameRoom&, int32_t, CInstance*) override { return false; }
    bool IsNamedLayer(const CGameRoom&, int32_t) override { return false; }
    void FollowDepth(CInstance*) override {}
};

NoRoomLayers g_noLayers;
RoomLayerService* g_layers = &g_noLayers;

}  // namespace

RoomLayerService& RoomLayers() { return *g_layers; }

void RoomLayers_Install(RoomLayerService* service) { g_layers = service != nullptr ? service : &g_noLayers; }
