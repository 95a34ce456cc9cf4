#pragma once
// What the instance commands need of the playing room's record: making an instance in it and its
// size. rooms/ installs the record's own (Rooms_Connect); without it no room is wired, and in test
// builds a call reaching the null service is a wiring mistake.
#include <cstdint>

#include "platform/service_slot.h"

class CGameRoom;
class CInstance;

struct RoomExtent {
    int32_t width = 0;
    int32_t height = 0;
};

class RoomMakingService {
public:
    virtual ~RoomMakingService() = default;
    // A new live instance of `object` at (x, y) with a new id, at the object's depth: in the
    // room's active list, the instance-id map, its layer and the collision structure. No event runs.
    virtual CInstance* CreateInstance(CGameRoom& room, float x, float y, int32_t object) = 0;
    // The same at the given depth in place of the object's.
    virtual CInstance* CreateInstanceAtDepth(CGameRoom& room, float x, float y, float depth, int32_t object) = 0;
    // The room's width and height in pixels.
    virtual RoomExtent Extent(const CGameRoom& room) = 0;
};

// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<RoomMakingService> RoomMaking;
