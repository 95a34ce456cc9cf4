#pragma once
// Sets the game's random seed at the very moment a room starts, before its layers, carried instances
// and creation events: so that a room entered by any road (straight, or after menus and a transition
// whose frames drew numbers of their own) plays the same. It stands in front of the installed room
// layer service, which it calls on for everything; removed again when it goes.
#include <cstdint>

#include "core/random.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/rooms/rooms_state.h"

namespace bench {

class RoomStartSeed final : public RoomLayerService {
public:
    RoomStartSeed(int32_t room, int32_t seed) : m_room(room), m_seed(seed), m_layers(RoomLayers())
    {
        RoomLayers.Install(this);
    }
    ~RoomStartSeed() override { RoomLayers.Install(&m_layers); }
    RoomStartSeed(const RoomStartSeed&) = delete;
    RoomStartSeed& operator=(const RoomStartSeed&) = delete;

    void RoomStart() override
    {
        if (RoomsState_Get().currentRoomIndex == m_room) Random_SetSeed(m_seed);
        m_layers.RoomStart();
    }
    void RoomEnd() override { m_layers.RoomEnd(); }
    void Update() override { m_layers.Update(); }
    bool Load(CGameRoom& room, const ByteSpan& container, uint32_t layerListOffset) override
    {
        return m_layers.Load(room, container, layerListOffset);
    }
    void Drop(CGameRoom& room) override { m_layers.Drop(room); }
    void Copy(CGameRoom& destination, const CGameRoom& source) override { m_layers.Copy(destination, source); }
    int32_t InstanceLayerId(const CGameRoom& room, int32_t instanceId) override
    {
        return m_layers.InstanceLayerId(room, instanceId);
    }
    void PlaceInstance(CGameRoom& room, CInstance* instance) override { m_layers.PlaceInstance(room, instance); }
    void DetachInstance(CGameRoom& room, CInstance* instance) override { m_layers.DetachInstance(room, instance); }
    bool AddInstance(CGameRoom& room, int32_t layerId, CInstance* instance) override
    {
        return m_layers.AddInstance(room, layerId, instance);
    }
    bool IsNamedLayer(const CGameRoom& room, int32_t layerId) override { return m_layers.IsNamedLayer(room, layerId); }
    void FollowDepth(CInstance* instance) override { m_layers.FollowDepth(instance); }

private:
    int32_t m_room;
    int32_t m_seed;
    RoomLayerService& m_layers;
};

}  // namespace bench
