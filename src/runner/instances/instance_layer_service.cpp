#include "runner/instances/instance_layer_service.h"

namespace {

class NoInstanceLayers final : public InstanceLayerService {
public:
    CRoomLayer* FindById(CGameRoom&, int32_t) override { return nullptr; }
    CRoomLayer* FindByName(CGameRoom&, const char*) override { return nullptr; }
    CInstance* CreateOnLayer(CGameRoom&, float, float, CRoomLayer*, int32_t) override { return nullptr; }
};

NoInstanceLayers g_none;
InstanceLayerService* g_installed = &g_none;

}  // namespace

InstanceLayerService& InstanceLayers() { return *g_installed; }

void InstanceLayers_Install(InstanceLayerService* service) { g_installed = service ? service : &g_none; }
