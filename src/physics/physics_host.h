#pragma once
// What the physics layer needs of the rooms, objects and events above it: the current room's world
// and instances, the objects' collision pairs and parents, and the events it runs. The runner
// installs its own; the one in place before that has no room, no objects and runs nothing.
#include <cstdint>

#include "platform/service_slot.h"

class CInstance;
class CPhysicsWorld;

class PhysicsHost {
public:
    virtual ~PhysicsHost() = default;

    // The physics world of the current room, or null (no room, or a room without one).
    virtual CPhysicsWorld* CurrentWorld() = 0;
    // The head of the current room's active list (each instance links to the next), or null.
    virtual CInstance* FirstActiveInstance() = 0;

    // The objects' collision pairs: object indices of each pair that has a collision event.
    virtual int32_t CollisionPairCount() = 0;
    virtual void CollisionPair(int32_t index, int32_t& first, int32_t& second) = 0;
    virtual bool ObjectExists(int32_t objectIndex) = 0;
    // The parent's index, negative for none.
    virtual int32_t ObjectParent(int32_t objectIndex) = 0;
    // "<undefined>" for an index that names no object.
    virtual const char* ObjectName(int32_t objectIndex) = 0;

    // The collision event of self with other (event number: other's object index).
    virtual void PerformCollision(CInstance& self, CInstance& other) = 0;
    // Moves the instance one step along its path and runs its end-of-path event when it ended.
    virtual void AdvancePath(CInstance& instance) = 0;
    // image_angle through the instance's setter (an equal value changes nothing).
    virtual void SetAngle(CInstance& instance, float degrees) = 0;
    // The instance's box is out of date and it is queued for the collision index.
    virtual void MarkMoved(CInstance& instance) = 0;
};

// The installed host, or the one without rooms.
// Installing null puts back the one without rooms.
extern constinit ServiceSlot<PhysicsHost> Physics_Host;
