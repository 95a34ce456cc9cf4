#pragma once
// Room layers: the layer list a room record names, the layers of the playing room and their update in
// each frame, and which layer each instance is on. The layer module installs itself here; without it no room has layers, so
// nothing is read or made, no instance is on a layer, and no layer id is found.
#include <cstdint>

#include "core/byte_span.h"
#include "platform/service_slot.h"

class CGameRoom;
class CInstance;

class RoomLayerService {
public:
    virtual ~RoomLayerService() = default;

    // The current room's layers begin and end with the room.
    virtual void RoomStart() = 0;
    virtual void RoomEnd() = 0;
    // The frame's update of the current room's layers, before begin step.
    virtual void Update() = 0;

    // Reads a room's layer list from the container; false when it is damaged.
    virtual bool Load(CGameRoom& room, const ByteSpan& container, uint32_t layerListOffset) = 0;
    // Drops every layer of the room.
    virtual void Drop(CGameRoom& room) = 0;
    virtual void Copy(CGameRoom& destination, const CGameRoom& source) = 0;

    // The id of the layer holding an instance element for that instance id, -1 for none.
    virtual int32_t InstanceLayerId(const CGameRoom& room, int32_t instanceId) = 0;
    // Puts a new instance on the room's instance layer of its depth.
    virtual void PlaceInstance(CGameRoom& room, CInstance* instance) = 0;
    // Takes the instance off whatever layer of the room it is on.
    virtual void DetachInstance(CGameRoom& room, CInstance* instance) = 0;
    // Puts the instance (on no layer) on the room's layer with this id; false, changing nothing,
    // when the room has no such layer.
    virtual bool AddInstance(CGameRoom& room, int32_t layerId, CInstance* instance) = 0;
    // The room has a layer with this id that was not made on demand by the runner (a named layer).
    virtual bool IsNamedLayer(const CGameRoom& room, int32_t layerId) = 0;
    // The layers follow an instance's new depth.
    virtual void FollowDepth(CInstance* instance) = 0;
};

// The installed layer module, or the one of a game without layers.
// Installing null puts back the one without layers.
extern constinit ServiceSlot<RoomLayerService> RoomLayers;
