/*
 * Provides the layer service used when no layer module is installed: every lookup and creation
 * gives null, so callers can use the slot without first checking for a module.
 */
#include "runner/instances/instance_layer_service.h"
#include "platform/service_slot.h"

namespace {

class NoInstanceLayers final : public InstanceLayerService {
public:
    CRoomLayer* FindById(CGameRoom&, int32_t) override { return nullptr; }
    CRoomLayer* FindByName(CGameRoom&, const char*) override { return nullptr; }
    CInstance* CreateOnLayer(CGameRoom&, float, float, CRoomLayer*, int32_t) override { return nullptr; }
};

NoInstanceLayers g_none;

}  // namespace

constinit ServiceSlot<InstanceLayerService> InstanceLayers{"InstanceLayers", g_none};
const ServiceListing g_installedListed{InstanceLayers};
