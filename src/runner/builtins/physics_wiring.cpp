/*
 * Joins the physics layer to the rest of the runner by implementing four service interfaces and
 * installing them in their slots. One lets the physics code ask about rooms, objects and events;
 * the others create and step room worlds, build and destroy instance bodies, and serve the phy_
 * variables. A room's world has to exist before bodies are attached, because attaching does
 * nothing without one. The service objects hold no data of their own: the state lives in the
 * rooms, the instances and the physics world.
 */
#include "runner/builtins/physics_wiring.h"

#include <cmath>
#include <cstdio>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "physics/physics_assert.h"
#include "physics/physics_fixture.h"
#include "physics/physics_host.h"
#include "physics/physics_object.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"
#include "runner/builtins/physics_frame_rate.h"
#include "runner/builtins/physics_variable_access.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_path.h"
#include "runner/instances/physics_body_service.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "services/profiler.h"
#include "runner/rooms/physics_world_service.h"
#include "runner/rooms/room.h"

namespace {

// The physics layer's view of the game. Queries go to the current room and the object tables at
// the moment of the call, so a room change is seen at once.
class RunnerPhysicsHost final : public PhysicsHost {
public:
    CPhysicsWorld* CurrentWorld() override
    {
        CGameRoom* room = GameState_Get().currentRoom;
        // Null covers two cases, no current room and a room without physics, and callers need not
        // tell them apart.
        return room != nullptr ? room->physicsWorld : nullptr;
    }
    CInstance* FirstActiveInstance() override
    {
        CGameRoom* room = GameState_Get().currentRoom;
        return room != nullptr ? room->activeInstances.first : nullptr;
    }
    int32_t CollisionPairCount() override { return Object_Lists_CollisionPairCount(); }
    void CollisionPair(int32_t index, int32_t& first, int32_t& second) override
    {
        // The index has to lie from 0 to CollisionPairCount() - 1. The leading :: is needed
        // because inside this class the plain name CollisionPair means this method and not the
        // pair type.
        const ::CollisionPair& pair = Object_Lists_CollisionPairs()[index];
        first = pair.first;
        second = pair.second;
    }
    bool ObjectExists(int32_t objectIndex) override { return Object_Exists(objectIndex); }
    int32_t ObjectParent(int32_t objectIndex) override
    {
        const CGameObject* object = Object_Get(objectIndex);
        // An object that cannot be found answers -1 instead of being dereferenced.
        return object != nullptr ? object->parentIndex : -1;
    }
    const char* ObjectName(int32_t objectIndex) override { return Object_GetName(objectIndex); }
    void PerformCollision(CInstance& self, CInstance& other) override
    {
        // The event's subtype is the object index of the other instance, so self runs the handler
        // it has for that object. Only self's side is performed; the opposite side takes a second
        // call with the arguments swapped.
        Event_Perform(&self, &other, EventType::Collision, other.objectIndex);
    }
    void AdvancePath(CInstance& instance) override
    {
        // The end-of-path event runs only when the advance reports true, and the instance serves
        // as both self and other, since no second instance takes part.
        if (Instance_AdvancePath(instance)) Event_Perform(&instance, &instance, EventType::Other, OtherEvent::EndOfPath);
    }
    void SetAngle(CInstance& instance, float degrees) override { Instance_SetAngle(instance, degrees); }
    void MarkMoved(CInstance& instance) override { Instance_MarkBoxDirty(instance); }
};

class RunnerWorlds final : public PhysicsWorldService {
public:
    // The caller receives a raw pointer from Make or Copy and owns it; Delete is the matching
    // release.
    CPhysicsWorld* Make(const CGameRoom& room) override
    {
        auto* world = new CPhysicsWorld(room.pixelsToMetres, Physics_FrameRate(room));
        world->SetGravity(static_cast<float>(room.gravityX), static_cast<float>(room.gravityY));
        return world;
    }
    CPhysicsWorld* Copy(const CPhysicsWorld& world) override { return new CPhysicsWorld(world); }
    void Delete(CPhysicsWorld* world) override { delete world; }
    bool Update(CGameRoom& room, bool anyPathInstance) override
    {
        // Checked before the profiler scope opens, so a room without a world adds nothing to the
        // physics timing. The false answer tells the caller that no step took place.
        if (room.physicsWorld == nullptr) return false;
        ProfileScope profile(ProfileRoutine::PhysicsWorldUpdate);
        // The frame rate is worked out again for every update, so a change of speed after the
        // world was made still takes effect.
        room.physicsWorld->Update(Physics_FrameRate(room), anyPathInstance);
        return true;
    }
};

// The body an object's own physics settings describe, made as its instance enters a room with a
// world.
class RunnerBodies final : public PhysicsBodyService {
public:
    // Builds a temporary fixture from the object's settings, has the world make a body from it,
    // then discards the fixture. The early returns come before the fixture is created, so they
    // have nothing to release; every exit after that point must delete it.
    void Attach(CInstance& instance, CGameRoom* room) override
    {
        if (room == nullptr || room->physicsWorld == nullptr) return;
        const CGameObject* object = Object_Get(instance.objectIndex);
        if (object == nullptr) return;
        CPhysicsWorld& world = *room->physicsWorld;
        // The world's own scale in metres per pixel, used to turn the shape's pixel points into
        // metres.
        const float k = world.scale;
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        // The shape comes first because it can fail; the remaining settings are then copied only
        // for a body that will be made.
        if (!Describe(*object, instance, k, *fixture, offsetX, offsetY)) {
            PhysicsFixture_Delete(fixture->id);
            return;
        }
        fixture->def.density = object->physicsDensity;
        fixture->def.restitution = object->physicsRestitution;
        fixture->def.friction = object->physicsFriction;
        // Box2D keeps the group in 16 bits, so it has to lie from -32768 to 32767. Its sign
        // matters there: fixtures sharing a positive group always collide, and those sharing a
        // negative group never do.
        fixture->def.filter.groupIndex = static_cast<int16_t>(object->physicsGroup);
        fixture->def.isSensor = object->physicsSensor != 0;
        fixture->linearDamping = object->physicsLinearDamping;
        fixture->angularDamping = object->physicsAngularDamping;
        fixture->awake = object->physicsAwake != 0;
        fixture->kinematic = object->physicsKinematic != 0;
        // The fixture must be completely filled in by now, as it is deleted straight afterwards
        // and later changes would reach nothing. For a polygon both offsets are still 0.
        world.CreateBodyForInstance(*fixture, instance, offsetX, offsetY);
        PhysicsFixture_Delete(fixture->id);
    }

    void Destroy(CInstance& instance, CGameRoom*) override
    {
        // The record removes its body from its own world while that world exists.
        delete instance.physicsBody;
        // Clearing the pointer makes RunnerBodyAccess::Body answer null from here on, and makes a
        // repeated Destroy do nothing, since deleting null has no effect.
        instance.physicsBody = nullptr;
    }

private:
    // Fills in the fixture's shape in metres, with the instance's image scale applied. It returns
    // false only for a circle with fewer than two points; the offsets are written only for a
    // circle.
    static bool Describe(const CGameObject& object, const CInstance& instance, float k, CPhysicsFixture& fixture,
                         float& offsetX, float& offsetY)
    {
        const std::vector<PhysicsShapePoint>& points = object.physicsPoints;
        char message[1024];
        if (object.physicsShape == 0) {
            // The first point is the centre and the second gives the radius: without both there
            // is nothing to make a body from, and reading them would read past the points.
            if (points.size() < 2) {
                std::snprintf(message, sizeof message, "Corrupt shape data for %s\n", object.Name() ? object.Name() : "");
                Error_Show(message, false);
                return false;
            }
            float scale = instance.imageXScale;
            // A circle has a single radius, so the two scales must agree to within 0.0001. Scales
            // of 2 and 2 give 2; scales of 2 and 1 report an error and fall back to 1, and the
            // body is still made.
            if (std::fabs(instance.imageXScale - instance.imageYScale) >= 0.0001f) {
                std::snprintf(message, sizeof message,
                              "Image scale for physics object using circle collision should not vary across axes: %s\n",
                              object.Name() ? object.Name() : "");
                Error_Show(message, false);
                scale = 1.0f;
            }
            // The radius goes from pixels to metres first and is then scaled: 16 pixels at 0.1
            // metres per pixel and an image scale of 2 give 1.6, then 3.2. Each product passes
            // through PhysicsF separately, so merging them could change the last bits.
            fixture.SetCircleShape(PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(points[1].x) * k)) * scale));
            // The offset is the negated centre with the image scale applied but not k, so it stays
            // in pixels: a centre of 16 at scale 2 gives -32.
            offsetX = PhysicsF(-static_cast<double>(points[0].x) * scale);
            offsetY = PhysicsF(-static_cast<double>(points[0].y) * scale);
            return true;
        }
        fixture.SetPolygonShape();
        // A negative scale on one axis mirrors the polygon and reverses its winding. Negative
        // scales on both axes amount to a half turn, which keeps the winding, so the product is
        // tested and not each sign.
        const bool mirrored = instance.imageXScale * instance.imageYScale < 0.0f;
        const size_t count = points.size();
        for (size_t i = 0; i < count; ++i) {
            // Walking the points backwards restores the winding that mirroring reversed: with four
            // points, i = 0 takes point 3 and i = 3 takes point 0.
            const PhysicsShapePoint& p = points[mirrored ? count - 1 - i : i];
            fixture.AddPoint(PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(p.x) * k)) * instance.imageXScale),
                             PhysicsF(static_cast<double>(PhysicsF(static_cast<double>(p.y) * k)) * instance.imageYScale));
        }
        return true;
    }
};

// Serves the phy_ rows from the Box2D body held by the instance's physics object. Apart from Body,
// the methods that take a physics object use it without checking, so they must be given only what
// Body returned.
class RunnerBodyAccess final : public PhysicsVariableAccess {
public:
    CPhysicsObject* Body(CInstance& instance) override
    {
        CPhysicsObject* object = instance.physicsBody;
        // All three must be present: the record, its Box2D body and its world. A record that has
        // lost either of the others counts as no body at all.
        return object != nullptr && object->Body() != nullptr && object->World() != nullptr ? object : nullptr;
    }
    bool WorldScale(float& metresPerPixel) override
    {
        // This is the current room's world, not one looked up through a body.
        CPhysicsWorld* world = Physics_Host().CurrentWorld();
        if (world == nullptr) return false;
        metresPerPixel = world->scale;
        return true;
    }
    float Angle(CPhysicsObject& o) override { return o.Body()->GetAngle(); }
    void Position(CPhysicsObject& o, float& x, float& y) override
    {
        x = o.Body()->GetPosition().x;
        y = o.Body()->GetPosition().y;
    }
    void SetTransform(CPhysicsObject& o, float x, float y, float angle) override
    {
        // Both checks must pass before anything is written, so a bad angle leaves the position
        // alone too. The position is checked first, and if it fails the angle is not checked.
        if (Physics_CheckFinite({x, y}, "position") && Physics_CheckFinite({angle}, "angle"))
            o.Body()->SetTransform(b2Vec2(x, y), angle);
    }
    bool IsAwake(CPhysicsObject& o) override { return o.Awake(); }
    void SetAwake(CPhysicsObject& o, bool awake) override { o.SetAwake(awake); }
    // The plain cast works because Box2D numbers its body types static 0, kinematic 1, dynamic 2,
    // the same values as PhysicsBodyType.
    int32_t BodyType(CPhysicsObject& o) override { return static_cast<int32_t>(o.Body()->GetType()); }
    float AngularVelocity(CPhysicsObject& o) override { return o.Body()->GetAngularVelocity(); }
    void SetAngularVelocity(CPhysicsObject& o, float radiansPerSecond) override
    {
        // A value that fails the check is dropped and the body keeps its previous velocity; the
        // two damping setters work the same way.
        if (Physics_CheckFinite({radiansPerSecond}, "w")) o.Body()->SetAngularVelocity(radiansPerSecond);
    }
    float AngularDamping(CPhysicsObject& o) override { return o.Body()->GetAngularDamping(); }
    void SetAngularDamping(CPhysicsObject& o, float damping) override
    {
        if (Physics_CheckFinite({damping}, "angularDamping")) o.Body()->SetAngularDamping(damping);
    }
    float LinearDamping(CPhysicsObject& o) override { return o.Body()->GetLinearDamping(); }
    void SetLinearDamping(CPhysicsObject& o, float damping) override
    {
        if (Physics_CheckFinite({damping}, "linearDamping")) o.Body()->SetLinearDamping(damping);
    }
    bool IsBullet(CPhysicsObject& o) override { return o.Body()->IsBullet(); }
    void SetBullet(CPhysicsObject& o, bool bullet) override { o.Body()->SetBullet(bullet); }
    bool IsFixedRotation(CPhysicsObject& o) override { return o.Body()->IsFixedRotation(); }
    void SetFixedRotation(CPhysicsObject& o, bool fixed) override { o.Body()->SetFixedRotation(fixed); }
    // What the rows call active is Box2D's enabled state: a disabled body stays in the world but
    // is neither simulated nor collided with.
    bool IsActive(CPhysicsObject& o) override { return o.Body()->IsEnabled(); }
    void SetActive(CPhysicsObject& o, bool active) override { o.Body()->SetEnabled(active); }
    float Mass(CPhysicsObject& o) override { return o.Body()->GetMass(); }
    float Inertia(CPhysicsObject& o) override { return o.Body()->GetInertia(); }
    void WorldCenter(CPhysicsObject& o, float& x, float& y) override
    {
        x = o.Body()->GetWorldCenter().x;
        y = o.Body()->GetWorldCenter().y;
    }
    void LinearVelocity(CPhysicsObject& o, float& x, float& y) override
    {
        x = o.Body()->GetLinearVelocity().x;
        y = o.Body()->GetLinearVelocity().y;
    }
    void SetPosition(CPhysicsObject& o, float x, float y) override { o.SetPosition(x, y); }
    void SetLinearVelocity(CPhysicsObject& o, float x, float y) override { o.SetLinearVelocity(x, y); }
    void PreviousPosition(CPhysicsObject& o, float& x, float& y) override
    {
        // Read from the physics object, as a Box2D body offers no earlier position of this kind.
        // The row divides it by the world scale like a current position.
        x = o.previousX;
        y = o.previousY;
    }
    int32_t CollisionPointCount(CInstance& instance) override
    {
        CPhysicsWorld* world = Physics_Host().CurrentWorld();
        return world != nullptr ? world->GetCollisionPointCount(instance) : 0;
    }
    bool CollisionPoint(CInstance& instance, int32_t n, float& x, float& y) override
    {
        CPhysicsWorld* world = Physics_Host().CurrentWorld();
        // Without a world the test stops at the left side, leaving x and y as the caller set them.
        return world != nullptr && world->GetCollisionPoint(instance, n, x, y);
    }
    bool CollisionNormal(CInstance& instance, int32_t n, float& x, float& y) override
    {
        CPhysicsWorld* world = Physics_Host().CurrentWorld();
        return world != nullptr && world->GetCollisionNormal(instance, n, x, y);
    }
};

// The slots are given the addresses of these four objects, so they have static storage and outlast
// every call made through a slot.
RunnerPhysicsHost g_host;
RunnerWorlds g_worlds;
RunnerBodies g_bodies;
RunnerBodyAccess g_access;

}  // namespace

// Has to run before rooms make their worlds and before the phy_ rows are first used. Until
// PhysicsAccess is installed here, its fallback makes those rows fail. The access object also goes
// through Physics_Host() to find the current world, so the two belong together.
void Physics_Wire()
{
    Physics_Host.Install(&g_host);
    PhysicsWorlds.Install(&g_worlds);
    PhysicsBodies.Install(&g_bodies);
    PhysicsAccess.Install(&g_access);
}
