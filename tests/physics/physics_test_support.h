#pragma once
// A playing room with a physics world and objects loaded from a container (the program runs inside
// the runner's wiring, physics included); the fixture and joint tables start empty and are emptied again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../runner/event_test_support.h"
#include "core/event_numbers.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "physics/physics_fixture.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"

namespace physics_test {

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

constexpr double kPi = 3.1415927410125732;

class PhysicsRoom {
public:
    PhysicsRoom() = default;
    ~PhysicsRoom()
    {
        // The world goes first while its room is current: it takes the instances' bodies along.
        delete world.room.physicsWorld;
        world.room.physicsWorld = nullptr;
        world.room.ClearActiveInstances();
    }
    PhysicsRoom(const PhysicsRoom&) = delete;
    PhysicsRoom& operator=(const PhysicsRoom&) = delete;

    CPhysicsWorld& MakeWorld(float scale = 0.1f, int32_t updateSpeed = 30, int32_t roomSpeed = 30)
    {
        world.room.speed = roomSpeed;
        world.room.physicsWorld = new CPhysicsWorld(scale, updateSpeed);
        return *world.room.physicsWorld;
    }
    CPhysicsWorld& World() { return *world.room.physicsWorld; }

    // A circle definition of the radius (metres) and density.
    static CPhysicsFixture& Circle(float radius, float density)
    {
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetCircleShape(radius);
        fixture->def.density = density;
        return *fixture;
    }
    static CPhysicsFixture& Box(float halfWidth, float halfHeight, float density)
    {
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetBoxShape(halfWidth, halfHeight);
        fixture->def.density = density;
        return *fixture;
    }

    // A new instance of the object in the playing room, found by its id.
    CInstance* Make(int32_t object, float x = 0.0f, float y = 0.0f)
    {
        CInstance* instance = world.Make(object, x, y);
        InstanceIdMap.Insert(instance->id, instance);
        return instance;
    }

    // An instance of the object at (x, y) pixels with the definition bound to it.
    CInstance* MakeBound(int32_t object, float x, float y, CPhysicsFixture& fixture, float offsetX = 0.0f,
                         float offsetY = 0.0f)
    {
        CInstance* instance = Make(object, x, y);
        World().CreateBodyForInstance(fixture, *instance, offsetX, offsetY);
        return instance;
    }

    // Steps the world once as the motion stage would at the room's speed.
    void Frame() { World().Update(world.room.speed, false); }

    EventWorld world;
    event_test::ErrorsReturn errorsReturn;
};

inline b2Body& BodyOf(CInstance* instance)
{
    return *instance->physicsBody->Body();
}

}  // namespace physics_test
