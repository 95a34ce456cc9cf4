// physics_world_*, physics_fixture_*, physics_apply_* and the fixture material rows: thin handlers
// that read their arguments, convert room pixels to metres with the world's scale, find the world,
// definition or body they act on and call one operation of the physics layer. Every failed check
// is a non-fatal runtime error; the handler then returns with its result's failure value.
#include "runner/builtins/physics_builtins.h"

#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/value.h"
#include "physics/physics_assert.h"
#include "physics/physics_fixture.h"
#include "physics/physics_object.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"
#include "runner/builtins/physics_builtin_support.h"
#include "runner/builtins/physics_frame_rate.h"
#include "runner/rooms/room.h"

namespace {

// The script's number for the calling instance. PhysicsBuiltin_VisitTarget has no case for it, so
// handlers replace it with self->id before the visit.
constexpr int32_t kSelf = -1;

constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoWorldToPause = "physics_pause_enable() The current room does not have a physics world representation";
constexpr const char* kNoFixture = "The physics fixture does not exist";
// Reported when a fixture refuses a point in physics_fixture_add_point.
constexpr const char* kBadPoint =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
// Shared by binding and by physics_remove_fixture.
constexpr const char* kNoWorldToBind = "Cannot bind a fixture if no physics world exists for the current room";
constexpr const char* kNotValid = "  is not valid.";
constexpr const char* kOverlapNotValid = "physics_test_overlap:   is not valid.";

using Args = ScriptValue*;

// Room pixels to metres. With a scale of 0.05, 40 pixels become 2 metres. Use it for positions and
// lengths only; forces, masses and angles are passed on without it.
float Scaled(float value, const CPhysicsWorld& world) { return value * world.scale; }

// The world of the world rows: a current room first, then its world.
CPhysicsWorld* WorldForWorldRow()
{
    // Tested apart from the world so that a missing room and a room without a world give different
    // messages.
    if (GameState_Get().currentRoom == nullptr) {
        PhysicsBuiltin_Report(kNoRoom);
        return nullptr;
    }
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr) PhysicsBuiltin_Report(kNoWorld);
    return world;
}

// Like WorldForWorldRow but with a single message: a missing room is also reported as a missing
// world. Callers have to stop on null.
CPhysicsWorld* WorldOrReport()
{
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr) PhysicsBuiltin_Report(kNoWorld);
    return world;
}

// Every fixture row keeps the fixture's id in argument 0, which is what lets this helper read it
// for them.
CPhysicsFixture* FixtureOrReport(Args args)
{
    CPhysicsFixture* fixture = PhysicsFixture_Find(Arg_GetInt32(args, 0));
    if (fixture == nullptr) PhysicsBuiltin_Report(kNoFixture);
    return fixture;
}

// Returns the body only when the whole chain is there: the instance, its physics object, the body
// inside it and the world it belongs to. A non-null answer therefore also proves that self is not
// null. It reports nothing.
CPhysicsObject* SelfBody(CInstance* self)
{
    return self != nullptr && self->physicsBody != nullptr && self->physicsBody->Body() != nullptr &&
                   self->physicsBody->World() != nullptr
               ? self->physicsBody
               : nullptr;
}

// The reporting form of SelfBody, for handlers where a missing body is an error for the script.
CPhysicsObject* SelfBodyOrReport(CInstance* self)
{
    CPhysicsObject* body = SelfBody(self);
    if (body == nullptr) PhysicsBuiltin_Report(kNoBody);
    return body;
}

// World rows.

void Builtin_physics_world_create(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CGameRoom* room = GameState_Get().currentRoom;
    if (room == nullptr) {
        PhysicsBuiltin_Report(kNoRoom);
        return;
    }
    const float scale = Arg_GetFloat(args, 0);
    const int32_t speed = Physics_FrameRate(*room);
    // A room that already has a world keeps it, with its bodies, and only takes the new scale and
    // speed. Creating a second world here would drop the pointer to the first.
    if (room->physicsWorld != nullptr) {
        room->physicsWorld->scale = scale;
        // The speed comes from the room's frame rate again, so this also replaces a value set
        // earlier through physics_world_update_speed.
        room->physicsWorld->updateSpeed = speed;
        return;
    }
    // The room's pointer is the only reference to the new world that is kept here.
    room->physicsWorld = new CPhysicsWorld(scale, speed);
}

void Builtin_physics_world_gravity(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsWorld* world = WorldForWorldRow();
    if (world == nullptr) return;
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // The components are checked together, and gravity is changed only if the check passes;
    // otherwise the world keeps its old value. They are not scaled.
    if (Physics_CheckFinite({x, y}, "gravity")) world->SetGravity(x, y);
}

void Builtin_physics_world_update_speed(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Overrides the speed that physics_world_create took from the room's frame rate.
    if (CPhysicsWorld* world = WorldForWorldRow()) world->updateSpeed = Arg_GetInt32(args, 0);
}

void Builtin_physics_world_update_iterations(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsWorld* world = WorldForWorldRow()) world->iterations = Arg_GetInt32(args, 0);
}

void Builtin_physics_world_draw_debug(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsWorld* world = WorldOrReport()) world->DrawDebug(Arg_GetUInt32(args, 0));
}

// Uses its own message, which names the function, so it asks for the world directly instead of
// going through the reporting helpers.
void Builtin_physics_pause_enable(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr) {
        PhysicsBuiltin_Report(kNoWorldToPause);
        return;
    }
    world->paused = Arg_GetBool(args, 0);
}

// Fixture definition rows.

void Builtin_physics_fixture_create(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    // The id is the script's handle to the definition; the set, bind and delete rows look the
    // fixture up by it.
    result.SetReal(PhysicsFixture_Create()->id);
}

void Builtin_physics_fixture_set_kinematic(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // This row takes no value: it can only switch the flag on, and none of the handlers here
    // switches it off.
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->kinematic = true;
}

void Builtin_physics_fixture_set_awake(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->awake = Arg_GetBool(args, 1);
}

// One handler for the float settings that live in Box2D's fixture definition. The field is a
// template argument, so density, restitution and friction each get their own instantiation.
template <float b2FixtureDef::*Field>
void SetDefinitionFloat(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->def.*Field = Arg_GetFloat(args, 1);
}

// The same for floats held on CPhysicsFixture itself. Damping belongs here because in Box2D it is
// a property of a body, and b2FixtureDef has no field for it.
template <float CPhysicsFixture::*Field>
void SetBodySetting(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->*Field = Arg_GetFloat(args, 1);
}

// Box2D's group index has 16 bits, so only the low 16 bits of the script's number are kept: 65535
// becomes -1 and 70000 becomes 4464. Fixtures sharing a positive group always collide, those
// sharing a negative one never do.
void Builtin_physics_fixture_set_collision_group(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args))
        fixture->def.filter.groupIndex = static_cast<int16_t>(static_cast<uint16_t>(Arg_GetInt32(args, 1)));
}

void Builtin_physics_fixture_set_sensor(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->def.isSensor = Arg_GetBool(args, 1);
}

// Shapes with sizes need the world for its scale, so a room with a world must exist before the
// shape is set. The fixture is tested first, and if both are missing only the fixture is reported.
void Builtin_physics_fixture_set_circle_shape(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsFixture* fixture = FixtureOrReport(args);
    if (fixture == nullptr) return;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    // The radius is converted now, with the scale of this moment; a later change of the world's
    // scale does not run through this line again.
    fixture->SetCircleShape(Scaled(Arg_GetFloat(args, 1), *world));
}

// Both extents go through the same scale, in argument order.
void Builtin_physics_fixture_set_box_shape(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsFixture* fixture = FixtureOrReport(args);
    if (fixture == nullptr) return;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    fixture->SetBoxShape(Scaled(Arg_GetFloat(args, 1), *world), Scaled(Arg_GetFloat(args, 2), *world));
}

// The four coordinates of the edge's two ends are all lengths in pixels, so each one is scaled.
void Builtin_physics_fixture_set_edge_shape(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsFixture* fixture = FixtureOrReport(args);
    if (fixture == nullptr) return;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    fixture->SetEdgeShape(Scaled(Arg_GetFloat(args, 1), *world), Scaled(Arg_GetFloat(args, 2), *world),
                          Scaled(Arg_GetFloat(args, 3), *world), Scaled(Arg_GetFloat(args, 4), *world));
}

// Only selects the shape and passes no size, so no world is needed. The points follow through
// physics_fixture_add_point, which does need one.
void Builtin_physics_fixture_set_polygon_shape(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->SetPolygonShape();
}

// Like the polygon, it gets its points one by one afterwards; the flag in argument 1 is handed on
// with the choice of shape.
void Builtin_physics_fixture_set_chain_shape(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->SetChainShape(Arg_GetBool(args, 1));
}

void Builtin_physics_fixture_add_point(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsFixture* fixture = FixtureOrReport(args);
    if (fixture == nullptr) return;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    // The fixture itself decides whether a point is acceptable. A refusal is reported once for
    // each refused point, and the script gets no return value to test.
    if (!fixture->AddPoint(Scaled(Arg_GetFloat(args, 1), *world), Scaled(Arg_GetFloat(args, 2), *world)))
        PhysicsBuiltin_Report(kBadPoint);
}

// Common part of both bind rows: checks the fixture, then the world, resolves the target and
// creates a body for each instance visited. Returns the index from the last instance, or -1 when a
// check fails or no instance was visited.
int32_t BindFixture(Args args, CInstance* self, float offsetX, float offsetY)
{
    CPhysicsFixture* fixture = PhysicsFixture_Find(Arg_GetInt32(args, 0));
    if (fixture == nullptr) {
        PhysicsBuiltin_Report(kNoFixture);
        return -1;
    }
    if (PhysicsBuiltin_World() == nullptr) {
        PhysicsBuiltin_Report(kNoWorldToBind);
        return -1;
    }
    int32_t target = Arg_GetInt32(args, 1);
    if (target == kSelf) {
        // Without a calling instance -1 cannot be resolved; the call ends with -1 and no report.
        if (self == nullptr) return -1;
        target = self->id;
    }
    // Stays -1 for an object that has no live instances, although the visit itself counts as
    // found.
    int32_t index = -1;
    const bool found = PhysicsBuiltin_VisitTarget(target, [&](CInstance& instance) {
        // Runs once per visited instance, and each call overwrites the index. With three instances
        // of an object, all three are bound and the script sees the third one's index.
        if (CPhysicsWorld* world = PhysicsBuiltin_World())
            index = world->CreateBodyForInstance(*fixture, instance, offsetX, offsetY);
    });
    // Reached only for an instance id, 100000 or above, that matches no instance.
    if (!found) PhysicsBuiltin_Report(kNotValid);
    return index;
}

void Builtin_physics_fixture_bind(ScriptValue& result, CInstance* self, CInstance*, int32_t, Args args)
{
    result.SetReal(BindFixture(args, self, 0.0f, 0.0f));
}

void Builtin_physics_fixture_bind_ext(ScriptValue& result, CInstance* self, CInstance*, int32_t, Args args)
{
    // The offsets are passed as the script gave them, without Scaled; the plain form passes zeros
    // instead.
    result.SetReal(BindFixture(args, self, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3)));
}

void Builtin_physics_fixture_delete(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // No lookup comes first, so this handler itself reports nothing for an unknown id, unlike the
    // set rows.
    PhysicsFixture_Delete(Arg_GetInt32(args, 0));
}

// Body rows.

using PointVectorOperation = void (CPhysicsObject::*)(float, float, float, float);

// Shared by force and impulse, in world and local form, as all four operations take a point and a
// vector. The point is in pixels and is scaled, the vector is not: with a scale of 0.05, point
// (200, 100) becomes (10, 5) while a force of (3, 0) stays (3, 0).
template <PointVectorOperation Operation>
void ApplyAtPoint(ScriptValue&, CInstance* self, CInstance*, int32_t, Args args)
{
    CPhysicsObject* body = SelfBodyOrReport(self);
    if (body == nullptr) return;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    (body->*Operation)(Scaled(Arg_GetFloat(args, 0), *world), Scaled(Arg_GetFloat(args, 1), *world),
                       Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

void Builtin_physics_apply_angular_impulse(ScriptValue&, CInstance* self, CInstance*, int32_t, Args args)
{
    CPhysicsObject* body = SelfBodyOrReport(self);
    // The order matters for the reports: if the body is missing, the world is not asked for and
    // the script sees one message, not two.
    if (body == nullptr || WorldOrReport() == nullptr) return;
    body->ApplyAngularImpulse(Arg_GetFloat(args, 0));
}

void Builtin_physics_apply_torque(ScriptValue&, CInstance* self, CInstance*, int32_t, Args args)
{
    // The torque is not a length, so no scale and therefore no world lookup is needed.
    if (CPhysicsObject* body = SelfBodyOrReport(self)) body->ApplyTorque(Arg_GetFloat(args, 0));
}

void Builtin_physics_mass_properties(ScriptValue&, CInstance* self, CInstance*, int32_t, Args args)
{
    CPhysicsObject* body = SelfBodyOrReport(self);
    if (body == nullptr) return;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    // The middle two values are a position and are scaled; the first and last are passed
    // unchanged.
    body->SetMassProperties(Arg_GetFloat(args, 0), Scaled(Arg_GetFloat(args, 1), *world),
                            Scaled(Arg_GetFloat(args, 2), *world), Arg_GetFloat(args, 3));
}

// As every body row, the body is looked for first: without one nothing is drawn or reported.
void Builtin_physics_draw_debug(ScriptValue&, CInstance* self, CInstance*, int32_t, Args)
{
    // Uses the silent lookup on purpose of the rule above, so a draw event of an instance without
    // a body raises no errors.
    CPhysicsObject* body = SelfBody(self);
    if (body == nullptr) return;
    // Drawing goes from metres back to pixels, so it takes the inverse factor and not the scale
    // itself.
    if (CPhysicsWorld* world = WorldOrReport()) body->DrawDebug(Physics_PixelsPerMetre(world->scale));
}

// Tests the calling instance, placed at the given position and angle, against each instance of the
// target. The answer is 1 as soon as one of them overlaps.
void Builtin_physics_test_overlap(ScriptValue& result, CInstance* self, CInstance*, int32_t, Args args)
{
    // Set before the checks, so each early return leaves 0, meaning no overlap.
    result.SetReal(0.0);
    if (SelfBodyOrReport(self) == nullptr) return;
    int32_t target = Arg_GetInt32(args, 3);
    // self can be used here without a test, because the body check above already fails for null.
    if (target == kSelf) target = self->id;
    CPhysicsWorld* world = WorldOrReport();
    if (world == nullptr) return;
    const float x = Scaled(Arg_GetFloat(args, 0), *world);
    const float y = Scaled(Arg_GetFloat(args, 1), *world);
    // Scripts give degrees and the physics layer takes radians: 90 becomes about 1.5708.
    const float angle = Physics_DegreesToRadians(Arg_GetFloat(args, 2));
    bool overlap = false;
    const bool found = PhysicsBuiltin_VisitTarget(target, [&](CInstance& instance) {
        // The visit cannot be stopped early, so after the first hit the remaining instances are
        // still visited but no longer tested.
        if (!overlap && world->TestOverlap(*self, instance, x, y, angle)) overlap = true;
    });
    if (!found) {
        PhysicsBuiltin_Report(kOverlapNotValid);
        return;
    }
    result.SetReal(overlap ? 1.0 : 0.0);
}

void Builtin_physics_remove_fixture(ScriptValue& result, CInstance* self, CInstance*, int32_t, Args args)
{
    // -1 stands for a call that reached no body; 1 and 0 below tell whether a body removed the
    // fixture.
    result.SetReal(-1.0);
    if (PhysicsBuiltin_World() == nullptr) {
        PhysicsBuiltin_Report(kNoWorldToBind);
        return;
    }
    int32_t target = Arg_GetInt32(args, 0);
    const int32_t index = Arg_GetInt32(args, 1);
    if (target == kSelf) {
        // Without a calling instance the -1 set above is the answer, and nothing is reported.
        if (self == nullptr) return;
        target = self->id;
    }
    const bool found = PhysicsBuiltin_VisitTarget(target, [&](CInstance& instance) {
        // Each instance with a body overwrites the result, so for an object target the last such
        // body decides it. Instances without a body are skipped silently and leave the earlier
        // value.
        if (CPhysicsObject* body = SelfBody(&instance)) result.SetReal(body->RemoveFixture(index) ? 1.0 : 0.0);
    });
    if (!found) PhysicsBuiltin_Report(kNotValid);
}

// Getter shared by friction, density and restitution; the member function is the template
// argument. Argument 0 is the fixture index on the calling instance's body.
template <float (CPhysicsObject::*Get)(int32_t) const>
void GetMaterial(ScriptValue& result, CInstance* self, CInstance*, int32_t, Args args)
{
    // Without a body the script gets -1 along with the report.
    result.SetReal(-1.0);
    CPhysicsObject* body = SelfBodyOrReport(self);
    if (body == nullptr) return;
    result.SetReal((body->*Get)(Arg_GetInt32(args, 0)));
}

// Setter counterpart of GetMaterial, with the fixture index in argument 0 and the new value in
// argument 1.
template <void (CPhysicsObject::*Set)(int32_t, float)>
void SetMaterial(ScriptValue& result, CInstance* self, CInstance*, int32_t, Args args)
{
    // The result is 0 with or without a body, so a script cannot tell from it whether the value
    // was set; only the report shows a missing body.
    result.SetReal(0.0);
    CPhysicsObject* body = SelfBodyOrReport(self);
    if (body == nullptr) return;
    (body->*Set)(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
}

// The handlers do not look at argc, so the count in the third column has to cover the highest
// argument they read: physics_fixture_bind_ext reads up to index 3 and therefore has 4. Keep the
// two in step when a handler changes.
constexpr BuiltinRow kWorldFixtureBodyRows[] = {
    {"physics_world_create", Builtin_physics_world_create, 1, 1},
    {"physics_world_gravity", Builtin_physics_world_gravity, 2, 1},
    {"physics_world_update_speed", Builtin_physics_world_update_speed, 1, 1},
    {"physics_world_update_iterations", Builtin_physics_world_update_iterations, 1, 1},
    {"physics_world_draw_debug", Builtin_physics_world_draw_debug, 1, 1},
    {"physics_pause_enable", Builtin_physics_pause_enable, 1, 1},
    {"physics_fixture_create", Builtin_physics_fixture_create, 0, 1},
    {"physics_fixture_set_kinematic", Builtin_physics_fixture_set_kinematic, 1, 1},
    {"physics_fixture_set_awake", Builtin_physics_fixture_set_awake, 2, 1},
    {"physics_fixture_set_density", SetDefinitionFloat<&b2FixtureDef::density>, 2, 1},
    {"physics_fixture_set_restitution", SetDefinitionFloat<&b2FixtureDef::restitution>, 2, 1},
    {"physics_fixture_set_friction", SetDefinitionFloat<&b2FixtureDef::friction>, 2, 1},
    {"physics_fixture_set_collision_group", Builtin_physics_fixture_set_collision_group, 2, 1},
    {"physics_fixture_set_sensor", Builtin_physics_fixture_set_sensor, 2, 1},
    {"physics_fixture_set_linear_damping", SetBodySetting<&CPhysicsFixture::linearDamping>, 2, 1},
    {"physics_fixture_set_angular_damping", SetBodySetting<&CPhysicsFixture::angularDamping>, 2, 1},
    {"physics_fixture_set_circle_shape", Builtin_physics_fixture_set_circle_shape, 2, 1},
    {"physics_fixture_set_box_shape", Builtin_physics_fixture_set_box_shape, 3, 1},
    {"physics_fixture_set_edge_shape", Builtin_physics_fixture_set_edge_shape, 5, 1},
    {"physics_fixture_set_polygon_shape", Builtin_physics_fixture_set_polygon_shape, 1, 1},
    {"physics_fixture_set_chain_shape", Builtin_physics_fixture_set_chain_shape, 2, 1},
    {"physics_fixture_add_point", Builtin_physics_fixture_add_point, 3, 1},
    {"physics_fixture_bind", Builtin_physics_fixture_bind, 2, 1},
    {"physics_fixture_bind_ext", Builtin_physics_fixture_bind_ext, 4, 1},
    {"physics_fixture_delete", Builtin_physics_fixture_delete, 1, 1},
    {"physics_apply_force", ApplyAtPoint<&CPhysicsObject::ApplyForce>, 4, 1},
    {"physics_apply_impulse", ApplyAtPoint<&CPhysicsObject::ApplyImpulse>, 4, 1},
    {"physics_apply_angular_impulse", Builtin_physics_apply_angular_impulse, 1, 1},
    {"physics_apply_local_force", ApplyAtPoint<&CPhysicsObject::ApplyLocalForce>, 4, 1},
    {"physics_apply_local_impulse", ApplyAtPoint<&CPhysicsObject::ApplyLocalImpulse>, 4, 1},
    {"physics_apply_torque", Builtin_physics_apply_torque, 1, 1},
    {"physics_mass_properties", Builtin_physics_mass_properties, 4, 1},
    {"physics_draw_debug", Builtin_physics_draw_debug, 0, 1},
    {"physics_test_overlap", Builtin_physics_test_overlap, 4, 1},
    {"physics_remove_fixture", Builtin_physics_remove_fixture, 2, 1},
    {"physics_get_friction", GetMaterial<&CPhysicsObject::GetFriction>, 1, 1},
    {"physics_get_density", GetMaterial<&CPhysicsObject::GetDensity>, 1, 1},
    {"physics_get_restitution", GetMaterial<&CPhysicsObject::GetRestitution>, 1, 1},
    {"physics_set_friction", SetMaterial<&CPhysicsObject::SetFriction>, 2, 1},
    {"physics_set_density", SetMaterial<&CPhysicsObject::SetDensity>, 2, 1},
    {"physics_set_restitution", SetMaterial<&CPhysicsObject::SetRestitution>, 2, 1},
};

}  // namespace

// Adds this table first, then the joint rows, then the particle rows. Reordering the calls would
// change the order in which the whole physics family is registered.
void Physics_RegisterBuiltins()
{
    Code_Function_RegisterRows(kWorldFixtureBodyRows);
    PhysicsJoint_RegisterBuiltins();
    PhysicsParticle_RegisterBuiltins();
}
