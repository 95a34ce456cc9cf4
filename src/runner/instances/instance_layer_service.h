#pragma once
// What instance creation on a room layer needs from the layer module, which installs itself here.
// Without it no room has a layer: no layer is found and none is made on.
#include <cstdint>

#include "platform/service_slot.h"

class CGameRoom;
class CInstance;
struct CRoomLayer;

class InstanceLayerService {
public:
    virtual ~InstanceLayerService() = default;
    // The room's layer with that id, or null.
    virtual CRoomLayer* FindById(CGameRoom& room, int32_t layerId) = 0;
    // The first layer in depth order whose name matches without regard to case, or null.
    virtual CRoomLayer* FindByName(CGameRoom& room, const char* name) = 0;
    // A new instance (new id, no event) on the layer, at the layer's depth.
    virtual CInstance* CreateOnLayer(CGameRoom& room, float x, float y, CRoomLayer* layer, int32_t object) = 0;
};

// The installed layer module, or the one of a game without layers.
// Installing null puts back the one without layers.
extern constinit ServiceSlot<InstanceLayerService> InstanceLayers;
