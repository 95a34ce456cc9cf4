#pragma once
// What a room keeps for its layers (layer_records.h holds the records): the depth-ordered list, the
// id maps of layers and of elements, and the element of the latest lookup by id.
#include <cstdint>

#include "runner/rooms/layer_id_map.h"

struct CRoomLayer;
struct CLayerElement;

// What a room keeps for its layers.
struct RoomLayerStore {
    CRoomLayer* first = nullptr;   // smallest depth first
    CRoomLayer* last = nullptr;
    int32_t count = 0;
    IdMap<CRoomLayer> layerMap{128};
    IdMap<CLayerElement> elementMap{128};
    CLayerElement* lastFound = nullptr;   // the element of the latest successful lookup by id
};

