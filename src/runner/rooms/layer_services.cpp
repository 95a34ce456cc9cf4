/*
 * Adapts the layer model's free functions to three service interfaces, for rooms, instance
 * creation and particle systems. The adapters keep no state: each call is forwarded with the room
 * the caller gives or with the current room. The accessors at the end make each adapter on its
 * first request and store it in the process record, so later requests get the same object.
 */
#include "runner/rooms/layer_services.h"

#include "core/instance.h"
#include "draw/particle_layer_service.h"
#include "draw/particle_system.h"
#include "runner/instances/instance_layer_service.h"
#include "core/game_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/room.h"
#include "runner/load/runner_process.h"
#include "runner/rooms/room_layer_service.h"

namespace {

// RoomStart, RoomEnd, Update and FollowDepth take no room and act on the current one, so the right
// room must be current when they are called. The other methods act on the room passed in.
class LayerModelRoomService final : public RoomLayerService {
public:
    void RoomStart() override
    {
        // The layers are started before the particle systems get their elements, since those
        // elements are placed on layers.
        Layer_RoomStart(Room_Current());
        Particle_AddLayerElements();
    }
    void RoomEnd() override
    {
        // The reverse of RoomStart: the particle elements are taken off before the layers go
        // through their own room end.
        Particle_RemoveLayerElements();
        Layer_RoomEnd(Room_Current());
    }
    void Update() override { Layer_UpdateRoom(Room_Current()); }
    bool Load(CGameRoom& room, const ByteSpan& container, uint32_t layerListOffset) override
    {
        return Layer_LoadRoomLayers(&room, container, layerListOffset);
    }
    void Drop(CGameRoom& room) override { Layer_DestroyAll(&room); }
    void Copy(CGameRoom& destination, const CGameRoom& source) override { Layer_CopyRoomLayers(&destination, &source); }
    int32_t InstanceLayerId(const CGameRoom& room, int32_t instanceId) override
    {
        return Layer_FindHoldingInstance(&room, instanceId);
    }
    void PlaceInstance(CGameRoom& room, CInstance* instance) override { Layer_PlaceInstance(&room, instance); }
    void DetachInstance(CGameRoom& room, CInstance* instance) override { Layer_DetachInstance(&room, instance); }
    bool AddInstance(CGameRoom& room, int32_t layerId, CInstance* instance) override
    {
        CRoomLayer* layer = Layer_FindById(&room, layerId);
        // False means that the id names no layer in this room and that the instance was not added.
        if (layer == nullptr) return false;
        Layer_AddInstance(&room, layer, instance);
        return true;
    }
    bool IsNamedLayer(const CGameRoom& room, int32_t layerId) override
    {
        // Asks the id map directly. A layer made on demand at a depth answers false, just as an
        // unknown id does, so false does not prove that the id is free.
        const CRoomLayer* layer = room.layers.layerMap.Get(layerId);
        return layer != nullptr && !layer->dynamic;
    }
    void FollowDepth(CInstance* instance) override { Layer_InstanceDepthChanged(Room_Current(), instance); }
};

class LayerModelInstanceService final : public InstanceLayerService {
public:
    CRoomLayer* FindById(CGameRoom& room, int32_t layerId) override { return Layer_FindById(&room, layerId); }
    CRoomLayer* FindByName(CGameRoom& room, const char* name) override { return Layer_FindByName(&room, name); }
    CInstance* CreateOnLayer(CGameRoom& room, float x, float y, CRoomLayer* layer, int32_t object) override
    {
        // The layer must not be null, since its id and depth are read here. The depth goes on as a
        // float, so 100 becomes 100.0f.
        return room.CreateInstanceOnLayer(x, y, layer->id, float(layer->depth), object);
    }
};

// Particle systems go on the dynamic layer at their depth (made when missing); one that empties a
// dynamic layer takes the layer with it.
class LayerModelParticleService final : public ParticleLayerService {
public:
    int32_t AddSystemElement(int32_t s, int32_t depth) override
    {
        CGameRoom* room = Room_Current();
        // Checked before a record is taken from the pool, so nothing has to be given back. The -1
        // is also the id of an element that has not been given one.
        if (room == nullptr) return -1;
        CLayerParticleElement* element = Layer_NewParticleSystemElement();
        // The system index is written before the element joins a layer, so the element already
        // names its system once it can be found there.
        element->drawn.systemIndex = s;
        // The returned value is the id that RemoveElement later needs to find the element.
        return Layer_AddElementAtDepth(room, depth, element, true, true);
    }
    void RemoveElement(int32_t elementId) override { Layer_RemoveElement(Room_Current(), elementId, true); }
};

}  // namespace

namespace {

// Made on first use and kept for the process (runner_process.h): rooms still being freed at
// process exit reach the services.
template <typename Service, typename Made>
Service& MadeOnce(Service*& held)
{
    // The argument is a reference to the pointer in the process record, so this assignment is what
    // makes later calls find the object. Nothing here deletes it.
    if (held == nullptr) held = new Made;
    return *held;
}

}  // namespace

ParticleLayerService& LayerModel_ParticleService()
{
    return MadeOnce<ParticleLayerService, LayerModelParticleService>(RunnerProcess_Get().particleLayerService);
}

RoomLayerService& LayerModel_RoomService()
{
    return MadeOnce<RoomLayerService, LayerModelRoomService>(RunnerProcess_Get().roomLayerService);
}

InstanceLayerService& LayerModel_InstanceService()
{
    return MadeOnce<InstanceLayerService, LayerModelInstanceService>(RunnerProcess_Get().instanceLayerService);
}
