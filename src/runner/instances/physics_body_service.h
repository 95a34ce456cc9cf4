#pragma once
// The physics bodies of instances whose object uses physics: made in the room's world as the
// instance enters the room or changes into such an object, destroyed when it changes again or is
// deleted. The physics module installs itself here; without it no instance gets a body.
#include "platform/service_slot.h"
class CGameRoom;
class CInstance;

class PhysicsBodyService {
public:
    virtual ~PhysicsBodyService() = default;
    // Makes the instance's body in the room's world (only asked for objects that use physics).
    virtual void Attach(CInstance& instance, CGameRoom* room) = 0;
    // Destroys the instance's body in the room's world.
    virtual void Destroy(CInstance& instance, CGameRoom* room) = 0;
};

// The installed physics module, or the one without physics.
// Installing null puts back the one without physics.
extern constinit ServiceSlot<PhysicsBodyService> PhysicsBodies;
