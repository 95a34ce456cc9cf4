#pragma once
// The physics world of a room whose physics is enabled: made as the room loads (its gravity, scale
// and speed set from the room), copied with the room and deleted with it. The physics module
// installs itself here; without it no room has a world (null).
#include "platform/service_slot.h"
class CGameRoom;
class CPhysicsWorld;

class PhysicsWorldService {
public:
    virtual ~PhysicsWorldService() = default;
    virtual CPhysicsWorld* Make(const CGameRoom& room) = 0;
    virtual CPhysicsWorld* Copy(const CPhysicsWorld& world) = 0;
    virtual void Delete(CPhysicsWorld* world) = 0;
    // The motion stage of a room with a world: steps it (moving the path instances too when any
    // has a path) and answers true, so the frame skips its own motion and collision stages. False
    // for a room without a world.
    virtual bool Update(CGameRoom& room, bool anyPathInstance) = 0;
};

// The installed physics module, or the one without physics.
// Installing null puts back the one without physics.
extern constinit ServiceSlot<PhysicsWorldService> PhysicsWorlds;
