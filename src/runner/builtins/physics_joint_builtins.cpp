// physics_joint_*: joints between the bodies of two instances, their motors and numbered values.
#include <cstdio>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"
#include "runner/builtins/physics_builtin_support.h"
#include "runner/builtins/physics_builtins.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"

namespace {

// ResolveInstance tests these two selectors before anything else, so they never reach the id or
// object lookups.
constexpr int32_t kSelf = -1;
constexpr int32_t kOther = -2;
// Splits instance ids from object indices: 100000 and up is looked up as an id, while a smaller
// number that is neither selector goes to the object table. So 100005 names one instance and 42
// names object 42.
constexpr int32_t kFirstInstanceId = 100000;

// Shared by Resolve, the gear handler and the delete handler, so a missing world reads the same
// from each of them.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoJoint = "A joint does not exist";

using Args = ScriptValue*;

// -1 self, -2 other, an instance id, or the first instance of an object (flags not consulted).
CInstance* ResolveInstance(int32_t value, CInstance* self, CInstance* other)
{
    // self and other come back exactly as the caller passed them, so a null there ends up as the
    // "Unable to find instance" report in Resolve.
    if (value == kSelf) return self;
    if (value == kOther) return other;
    if (value >= kFirstInstanceId) return Instance_FindById(value);
    const CGameObject* object = Object_Get(value);
    if (object == nullptr) return nullptr;
    // Only the head of the list is used: an object with five instances still joins one of them. An
    // object with no instances gives null, just as an unknown object does.
    const ObjectInstanceList::Node* node = object->AllInstances().First();
    return node != nullptr ? node->instance : nullptr;
}

// The instance must not be null; Resolve returns before calling this when either lookup failed. A
// physics object counts only when it has both a library body and a world, so the create calls
// never receive a half-built one.
CPhysicsObject* UsableBody(CInstance* instance)
{
    CPhysicsObject* body = instance->physicsBody;
    return body != nullptr && body->Body() != nullptr && body->World() != nullptr ? body : nullptr;
}

// Borrowed pointers filled in by Resolve. After it returns true, a and b are set; world is set too
// unless the caller passed WorldCheck::Later. After false the fields must not be used.
struct JoinedBodies {
    CPhysicsWorld* world;
    CPhysicsObject* a;
    CPhysicsObject* b;
};

// The checks every create built-in makes, in their order; false after the report. The gear
// built-in looks up its joints before it asks for the world, and tests the world itself.
enum class WorldCheck { Now, Later };

// Turns arguments 0 and 1 into two usable bodies plus the current world. The order decides which
// message a script sees: instances first, then bodies, then the world. Each failing path reports
// exactly once, so callers just return.
bool Resolve(const char* prefix, CInstance* self, CInstance* other, Args args, JoinedBodies& out,
             WorldCheck worldCheck = WorldCheck::Now)
{
    char message[1024];
    CInstance* instances[2] = {nullptr, nullptr};
    for (int index = 0; index < 2; ++index) {
        // Runs before any world check, so a bad instance number is reported even in a room without
        // physics. The loop stops at the first failure; if both numbers are bad, only argument 0
        // is named.
        instances[index] = ResolveInstance(Arg_GetInt32(args, index), self, other);
        if (instances[index] == nullptr) {
            std::snprintf(message, sizeof message, "Unable to find instance: %d", Arg_GetInt32(args, index));
            PhysicsBuiltin_Report(message);
            return false;
        }
    }
    // Fetched before the body test because the choice of message below depends on it.
    out.world = PhysicsBuiltin_World();
    out.a = UsableBody(instances[0]);
    out.b = UsableBody(instances[1]);
    if (out.a == nullptr || out.b == nullptr) {
        // With no world the missing body is blamed on the room, since that is the wider cause; the
        // prefix is used only when the room does have a world.
        if (out.world != nullptr) {
            std::snprintf(message, sizeof message, "%s: An instance does not have an associated physics representation",
                          prefix);
            PhysicsBuiltin_Report(message);
        } else {
            PhysicsBuiltin_Report(kNoWorld);
        }
        return false;
    }
    // Reached only when both bodies are usable while the current room has no world.
    // WorldCheck::Later lets that case through with out.world null, and the caller must test it
    // before dereferencing.
    if (worldCheck == WorldCheck::Now && out.world == nullptr) {
        PhysicsBuiltin_Report(kNoWorld);
        return false;
    }
    return true;
}

// Short names for the getters, because the create handlers below pass long positional lists. The
// index is the script argument's position, with 0 and 1 already taken by the instances.
float F(Args args, int index) { return Arg_GetFloat(args, index); }
bool B(Args args, int index) { return Arg_GetBool(args, index); }

void Builtin_physics_joint_distance_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    // Set before any check, so each early return leaves -1 as the script's answer. The other
    // create handlers follow the same pattern.
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_distance_create", self, other, args, j)) return;
    // The joint's own parameters start at argument 2 and are handed on as the script gave them,
    // with no unit conversion here.
    result.SetReal(PhysicsJoint_CreateDistance(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                               B(args, 6)));
}

void Builtin_physics_joint_rope_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_rope_distance_create", self, other, args, j)) return;
    result.SetReal(PhysicsJoint_CreateRope(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                           F(args, 6), B(args, 7)));
}

void Builtin_physics_joint_revolute_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_revolute_create", self, other, args, j)) return;
    // Arguments 4 and 5 are the only ones converted here: scripts give degrees and the joint code
    // takes radians, so 90 arrives as about 1.571. Converting them again further down would shrink
    // the angles.
    result.SetReal(PhysicsJoint_CreateRevolute(*j.world, *j.a, *j.b, F(args, 2), F(args, 3),
                                               Physics_DegreesToRadians(F(args, 4)),
                                               Physics_DegreesToRadians(F(args, 5)), B(args, 6), F(args, 7),
                                               F(args, 8), B(args, 9), B(args, 10)));
}

void Builtin_physics_joint_prismatic_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_prismatic_create", self, other, args, j)) return;
    // Order is the whole contract: six floats, a flag, two floats, two flags. Neighbouring floats
    // can be swapped without the compiler noticing.
    result.SetReal(PhysicsJoint_CreatePrismatic(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                                F(args, 6), F(args, 7), B(args, 8), F(args, 9), F(args, 10),
                                                B(args, 11), B(args, 12)));
}

void Builtin_physics_joint_pulley_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_pulley_create", self, other, args, j)) return;
    // Nine floats in a row, arguments 2 to 10, then one flag at 11.
    result.SetReal(PhysicsJoint_CreatePulley(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                             F(args, 6), F(args, 7), F(args, 8), F(args, 9), F(args, 10),
                                             B(args, 11)));
}

void Builtin_physics_joint_wheel_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_wheel_create", self, other, args, j)) return;
    // The flag at argument 6 sits between two runs of four floats, so the B call must stay in that
    // position.
    result.SetReal(PhysicsJoint_CreateWheel(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                            B(args, 6), F(args, 7), F(args, 8), F(args, 9), F(args, 10), B(args, 11)));
}

void Builtin_physics_joint_gear_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    // Asks Resolve to leave a null world alone, which keeps the missing-joint message ahead of the
    // missing-world one.
    if (!Resolve("physics_joint_gear_create", self, other, args, j, WorldCheck::Later)) return;
    // Arguments 2 and 3 are numbers of existing joints, not measurements; the two joints are
    // passed by reference, so both must be found first.
    CPhysicsJoint* first = PhysicsJoint_Find(Arg_GetInt32(args, 2));
    CPhysicsJoint* second = PhysicsJoint_Find(Arg_GetInt32(args, 3));
    if (first == nullptr || second == nullptr) {
        PhysicsBuiltin_Report(kNoJoint);
        return;
    }
    // Resolve skipped this test, so it has to happen before j.world is dereferenced below.
    if (j.world == nullptr) {
        PhysicsBuiltin_Report(kNoWorld);
        return;
    }
    result.SetReal(PhysicsJoint_CreateGear(*j.world, *j.a, *j.b, *first, *second, F(args, 4)));
}

void Builtin_physics_joint_weld_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_weld_create", self, other, args, j)) return;
    result.SetReal(PhysicsJoint_CreateWeld(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                           F(args, 6), B(args, 7)));
}

void Builtin_physics_joint_friction_create(ScriptValue& result, CInstance* self, CInstance* other, int32_t, Args args)
{
    result.SetReal(-1.0);
    JoinedBodies j{};
    if (!Resolve("physics_joint_friction_create", self, other, args, j)) return;
    result.SetReal(PhysicsJoint_CreateFriction(*j.world, *j.a, *j.b, F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                               B(args, 6)));
}

// Looks up the joint numbered by argument 0 and reports when there is none. Callers only need to
// test for null and must not report again. No current world is required, because the lookup takes
// the number alone.
CPhysicsJoint* JointOrReport(Args args)
{
    CPhysicsJoint* joint = PhysicsJoint_Find(Arg_GetInt32(args, 0));
    if (joint == nullptr) PhysicsBuiltin_Report(kNoJoint);
    return joint;
}

// The value code is a 32-bit integer: a number beyond that range names no code.
uint32_t ValueCode(Args args) { return static_cast<uint32_t>(Arg_GetInt32(args, 1)); }

void Builtin_physics_joint_enable_motor(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsJoint* joint = JointOrReport(args)) PhysicsJoint_EnableMotor(*joint, Arg_GetBool(args, 1));
}

void Builtin_physics_joint_get_value(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // An unknown joint reads as 0, unlike the create handlers, whose failure value is -1.
    result.SetReal(0.0);
    if (CPhysicsJoint* joint = JointOrReport(args))
        result.SetReal(PhysicsJoint_GetValue(*joint, ValueCode(args)));
}

void Builtin_physics_joint_set_value(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsJoint* joint = JointOrReport(args))
        PhysicsJoint_SetValue(*joint, ValueCode(args), Arg_GetFloat(args, 2));
}

void Builtin_physics_joint_delete(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // A current world is demanded even though the deletion below runs in the joint's own world;
    // without one nothing is deleted, whichever room the joint belongs to.
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr) {
        PhysicsBuiltin_Report(kNoWorld);
        return;
    }
    // An unknown number passes without a report here, so deleting the same joint twice is quiet,
    // unlike the handlers that go through JointOrReport.
    const int32_t id = Arg_GetInt32(args, 0);
    // A joint of another room's world (a persistent room's) is deleted in its own world: destroyed
    // in the current one, the library would unlink it from the wrong joint list and free it into
    // the wrong world's allocator.
    if (CPhysicsJoint* joint = PhysicsJoint_Find(id)) PhysicsJoint_Delete(*joint->world, id);
}

// The number after each handler is one more than the highest argument index it reads: the distance
// joint reads 0 to 6 and has 7. Handlers ignore the count they are passed, so change both
// together.
constexpr BuiltinRow kJointRows[] = {
    {"physics_joint_distance_create", Builtin_physics_joint_distance_create, 7, 1},
    {"physics_joint_rope_create", Builtin_physics_joint_rope_create, 8, 1},
    {"physics_joint_revolute_create", Builtin_physics_joint_revolute_create, 11, 1},
    {"physics_joint_prismatic_create", Builtin_physics_joint_prismatic_create, 13, 1},
    {"physics_joint_pulley_create", Builtin_physics_joint_pulley_create, 12, 1},
    {"physics_joint_wheel_create", Builtin_physics_joint_wheel_create, 12, 1},
    {"physics_joint_gear_create", Builtin_physics_joint_gear_create, 5, 1},
    {"physics_joint_weld_create", Builtin_physics_joint_weld_create, 8, 1},
    {"physics_joint_friction_create", Builtin_physics_joint_friction_create, 7, 0},
    {"physics_joint_enable_motor", Builtin_physics_joint_enable_motor, 2, 1},
    {"physics_joint_get_value", Builtin_physics_joint_get_value, 2, 1},
    {"physics_joint_set_value", Builtin_physics_joint_set_value, 3, 1},
    {"physics_joint_delete", Builtin_physics_joint_delete, 1, 1},
};

}  // namespace

// The table has static storage, so its names and handler pointers remain valid after the call.
void PhysicsJoint_RegisterBuiltins()
{
    Code_Function_RegisterRows(kJointRows);
}
