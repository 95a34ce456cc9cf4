// physics_particle_*: the particle system of the current room's world. Each handler checks the
// world (reporting its own no-world message), reads its arguments and calls one particle operation
// of the world, or reads or writes one setting of its particle system.
#include <cstdio>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "draw/sprite_table.h"
#include "io/buffer_table.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"
#include "runner/builtins/physics_builtin_support.h"
#include "runner/builtins/physics_builtins.h"

namespace {

// World() puts the handler's prefix and a pair of brackets in front of this text.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kIllegalBuffer = "Illegal Buffer Index";

using Args = ScriptValue*;

// The world, or null after "<prefix>() The current room does not have a physics world
// representation".
CPhysicsWorld* World(const char* prefix)
{
    // Asked for on each call and never cached here, since the answer follows the current room. The
    // pointer is borrowed and should not be kept beyond the handler.
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr) {
        char message[256];
        // Gives, for example, "physics_particle_count() The current room does not have...";
        // snprintf cuts a longer text to fit the array instead of overrunning it.
        std::snprintf(message, sizeof message, "%s() %s", prefix, kNoWorld);
        PhysicsBuiltin_Report(message);
    }
    return world;
}

// The buffer of argument `position`, or null after "Illegal Buffer Index".
IBuffer* BufferArg(Args args, int position)
{
    // Handlers call this after World(), so when both are missing only the world is reported.
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, position));
    if (buffer == nullptr) PhysicsBuiltin_Report(kIllegalBuffer);
    return buffer;
}

// A list item's stored number; items that hold no number count as 0.
double ListNumber(const ScriptValue& item)
{
    // Real and Bool share one case because both keep their number in the same double field. An
    // Int64 beyond 2^53 may lose its low digits in the conversion. A string is neither parsed nor
    // reported; it becomes 0 and still occupies its place, so later coordinates stay paired.
    switch (item.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool: return item.real;
    case ValueKind::Int32: return item.i32;
    case ValueKind::Int64: return static_cast<double>(item.i64);
    default: return 0.0;
    }
}

void Builtin_physics_particle_create(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // The failure answer when there is no world; otherwise it is replaced by whatever number
    // CreateParticle returns.
    result.SetReal(-1.0);
    CPhysicsWorld* world = World("physics_particle_create");
    if (world == nullptr) return;
    // Arguments go over in script order, and no unit is converted here. Argument 0 is read as
    // unsigned, so a set of flag bits can use all 32.
    result.SetReal(world->CreateParticle(Arg_GetUInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                         Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetInt32(args, 5),
                                         Arg_GetFloat(args, 6), Arg_GetInt32(args, 7)));
}

void Builtin_physics_particle_delete(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // An index outside the particles marks nothing.
    if (CPhysicsWorld* world = World("physics_particle_delete")) world->DeleteParticle(Arg_GetInt32(args, 0));
}

void Builtin_physics_particle_delete_region_circle(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Centre and size are passed as the script gave them; any conversion to world units is left to
    // the world, as with the box below.
    if (CPhysicsWorld* world = World("physics_particle_delete_region_circle"))
        world->DeleteParticlesInCircle(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

void Builtin_physics_particle_delete_region_box(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsWorld* world = World("physics_particle_delete_region_box"))
        world->DeleteParticlesInBox(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                    Arg_GetFloat(args, 3));
}

void Builtin_physics_particle_delete_region_poly(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Checked before the list, so a room without physics gets the world message even if the list
    // index is bad too.
    CPhysicsWorld* world = World("physics_particle_delete_region_poly");
    if (world == nullptr) return;
    // The list belongs to the shared list pool; it is only read here and stays alive for the
    // script to reuse or destroy.
    const CDS_List* list = DataStructures_Get().listPool.Get(Arg_GetInt32(args, 0));
    if (list == nullptr) {
        // A bad list index goes through the data-structure reporter, so it reads like the same
        // mistake made in a list function.
        DS_ReportMissingIndex();
        return;
    }
    const int32_t length = list->GetLength();
    // An empty list is not an error: it deletes nothing and reports nothing.
    if (length < 1) return;
    // The list is flat, x then y, so two items make a point. Seven items give three points, and
    // the unpaired seventh is ignored.
    std::vector<b2Vec2> points(static_cast<size_t>(length / 2));
    // Point i takes items 2i and 2i + 1: point 0 uses items 0 and 1, point 1 uses items 2 and 3.
    // Stopping at length / 2 keeps 2i + 1 inside the list for odd lengths as well.
    for (int32_t i = 0; i < length / 2; ++i)
        points[static_cast<size_t>(i)].Set(static_cast<float>(ListNumber(*list->GetItem(2 * i))),
                                           static_cast<float>(ListNumber(*list->GetItem(2 * i + 1))));
    // The array is freed when this handler returns, so the world must finish with the pointer
    // during the call.
    world->DeleteParticlesInPolygon(points.data(), length / 2);
}

void Builtin_physics_particle_set_flags(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Argument 0 selects the particle and argument 1 is read as unsigned, so a mask with the top
    // bit set is not treated as a signed number.
    if (CPhysicsWorld* world = World("physics_particle_set_flags"))
        world->SetParticleFlags(Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1));
}

void Builtin_physics_particle_set_category_flags(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Same shape as the handler above but a separate setter; the two kinds of flags are not merged
    // here.
    if (CPhysicsWorld* world = World("physics_particle_set_category_flags"))
        world->SetParticleCategoryFlags(Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1));
}

void Builtin_physics_particle_draw(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsWorld* world = World("physics_particles_draw");
    if (world == nullptr) return;
    // Looked up only once a world is known. An unknown sprite ends the call without a report, and
    // the test has to come before the dereference in the draw call.
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 2));
    if (sprite == nullptr) return;
    world->DrawParticles(Arg_GetUInt32(args, 0), Arg_GetInt32(args, 1), *sprite, Arg_GetInt32(args, 3));
}

void Builtin_physics_particle_draw_ext(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CPhysicsWorld* world = World("physics_particles_draw");
    if (world == nullptr) return;
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 2));
    if (sprite == nullptr) return;
    // Scripts give degrees and the world takes radians: 180 becomes about 3.14159. The product is
    // worked out in double and narrowed once at the end, so rounding happens in a single step.
    const float angle = PhysicsF(static_cast<double>(Arg_GetFloat(args, 6)) * kPhysicsPi / 180.0);
    // Arguments 0 to 3 match the plain draw. Argument 6 is replaced by the converted angle, while
    // 4, 5, 7 and 8 go through as given.
    world->DrawParticlesExt(Arg_GetUInt32(args, 0), Arg_GetInt32(args, 1), *sprite, Arg_GetInt32(args, 3),
                            Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), angle, Arg_GetInt32(args, 7),
                            Arg_GetFloat(args, 8));
}

void Builtin_physics_particle_count(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    // Lets a script tell a room without physics, -1, from a world that has no particles, 0.
    result.SetReal(-1.0);
    if (CPhysicsWorld* world = World("physics_particle_count")) result.SetReal(world->Particles().Count());
}

void Builtin_physics_particle_get_data(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // The data goes into the buffer, not the result: the return value stays -1 whether or not
    // anything was written.
    result.SetReal(-1.0);
    CPhysicsWorld* world = World("physics_particle_data");
    if (world == nullptr) return;
    // Argument 1 is an unsigned mask handed to the world, which does the writing. The buffer is
    // borrowed from the buffer table and not freed here.
    if (IBuffer* buffer = BufferArg(args, 0)) world->GetParticleData(*buffer, Arg_GetUInt32(args, 1));
}

void Builtin_physics_particle_get_data_particle(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    result.SetReal(-1.0);
    CPhysicsWorld* world = World("physics_particle_get_data_particle");
    if (world == nullptr) return;
    // The particle index comes first here, so the buffer is argument 1 and the mask argument 2,
    // one place later than in the whole-system version above.
    if (IBuffer* buffer = BufferArg(args, 1))
        world->GetParticleDataParticle(Arg_GetInt32(args, 0), *buffer, Arg_GetUInt32(args, 2));
}

void Builtin_physics_particle_group_begin(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Opens a group definition in the world. No handle comes back, so the shape, point and end
    // handlers that follow can only refer to it through the same world, and a script must finish
    // one group before starting the next. All twelve arguments are passed without conversion.
    if (CPhysicsWorld* world = World("physics_particle_group_begin"))
        world->BeginParticleGroup(Arg_GetUInt32(args, 0), Arg_GetUInt32(args, 1), Arg_GetFloat(args, 2),
                                  Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5),
                                  Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetInt32(args, 8),
                                  Arg_GetFloat(args, 9), Arg_GetFloat(args, 10), Arg_GetInt32(args, 11));
}

void Builtin_physics_particle_group_circle(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Sets the shape on the world's group definition and creates no particles by itself; the box
    // and polygon handlers play the same part for their shapes.
    if (CPhysicsWorld* world = World("physics_particle_group_circle"))
        world->SetParticleGroupCircle(Arg_GetFloat(args, 0));
}

void Builtin_physics_particle_group_box(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsWorld* world = World("physics_particle_group_box"))
        world->SetParticleGroupBox(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

void Builtin_physics_particle_group_polygon(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    // Takes no coordinates: the points arrive one pair at a time through
    // physics_particle_group_add_point.
    if (CPhysicsWorld* world = World("physics_particle_group_polygon")) world->SetParticleGroupPolygon();
}

void Builtin_physics_particle_group_add_point(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // One point for each call, so the order of the script's calls is the order in which the world
    // receives the corners.
    if (CPhysicsWorld* world = World("physics_particle_group_add_point"))
        world->AddParticleGroupPoint(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

void Builtin_physics_particle_group_end(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1.0);
    // Closes the definition and returns the world's number for the group, the value to pass to the
    // group functions that take one. Without a world the answer stays -1.
    if (CPhysicsWorld* world = World("physics_particle_group_end")) result.SetReal(world->EndParticleGroup());
}

void Builtin_physics_particle_group_join(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // The two group numbers are passed in script order and are not interchangeable as far as this
    // handler knows, so keep them in place.
    if (CPhysicsWorld* world = World("physics_particle_group_join"))
        world->JoinParticleGroups(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

void Builtin_physics_particle_group_delete(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsWorld* world = World("physics_particle_group_delete"))
        world->DeleteParticleGroup(Arg_GetInt32(args, 0));
}

void Builtin_physics_particle_group_get_data(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // As with the particle data handlers, the result stays -1 and the reading itself lands in the
    // buffer.
    result.SetReal(-1.0);
    CPhysicsWorld* world = World("physics_particle_group_get_data");
    if (world == nullptr) return;
    if (IBuffer* buffer = BufferArg(args, 1))
        world->GetParticleGroupData(Arg_GetInt32(args, 0), *buffer, Arg_GetUInt32(args, 2));
}

void Builtin_physics_particle_set_group_flags(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Acts on a group number, not a particle index, although the script name resembles
    // physics_particle_set_flags.
    if (CPhysicsWorld* world = World("physics_particle_set_group_flags"))
        world->SetParticleGroupFlags(Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1));
}

// A group reading: -1 without a world, else the world's reading of the slot.
template <typename Value, Value (CPhysicsWorld::*Read)(int32_t) const>
void GroupReading(const char* name, ScriptValue& result, Args args)
{
    // Read is a compile-time pointer to a const member function taking one slot number. Float,
    // int32_t and uint32_t readings all fit a double exactly, so the widening loses nothing; flags
    // of 4294967295 survive intact. A genuine reading may also be -1, so that value alone does not
    // prove the world is missing.
    result.SetReal(-1.0);
    if (CPhysicsWorld* world = World(name)) result.SetReal(static_cast<double>((world->*Read)(Arg_GetInt32(args, 0))));
}

// Writes one handler per reading. NAME is pasted into the function name and also turned into the
// text for the no-world message, so the two cannot drift apart. The macro is undefined after the
// list to keep it local.
#define GS_GROUP_READING(NAME, TYPE, READ)                                                      \
    void Builtin_##NAME(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)        \
    {                                                                                          \
        GroupReading<TYPE, &CPhysicsWorld::READ>(#NAME, result, args);                         \
    }
// The type given must be the exact return type of the named world method, because a member pointer
// used as a template argument does not convert; a mismatch fails to compile. A new reading needs a
// line here and a row in kParticleRows.
GS_GROUP_READING(physics_particle_group_count, int32_t, GetParticleGroupCount)
GS_GROUP_READING(physics_particle_group_get_mass, float, GetParticleGroupMass)
GS_GROUP_READING(physics_particle_group_get_inertia, float, GetParticleGroupInertia)
GS_GROUP_READING(physics_particle_group_get_centre_x, float, GetParticleGroupCentreX)
GS_GROUP_READING(physics_particle_group_get_centre_y, float, GetParticleGroupCentreY)
GS_GROUP_READING(physics_particle_group_get_vel_x, float, GetParticleGroupVelX)
GS_GROUP_READING(physics_particle_group_get_vel_y, float, GetParticleGroupVelY)
GS_GROUP_READING(physics_particle_group_get_ang_vel, float, GetParticleGroupAngVel)
GS_GROUP_READING(physics_particle_group_get_x, float, GetParticleGroupX)
GS_GROUP_READING(physics_particle_group_get_y, float, GetParticleGroupY)
GS_GROUP_READING(physics_particle_group_get_angle, float, GetParticleGroupAngle)
GS_GROUP_READING(physics_particle_get_group_flags, uint32_t, GetParticleGroupFlags)
#undef GS_GROUP_READING

// The particle system's settings.

void Builtin_physics_particle_get_max_count(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1.0);
    // Reads the configured limit, not the number of particles present, which
    // physics_particle_count gives.
    if (CPhysicsWorld* world = World("physics_particle_max_count")) result.SetReal(world->Particles().MaxCount());
}

void Builtin_physics_particle_get_radius(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1.0);
    // The system keeps its radius in metres, and dividing by the world's scale turns it back into
    // room units: 0.5 metres at a scale of 0.1 reads as 5. The division is done in double before
    // narrowing to float.
    if (CPhysicsWorld* world = World("physics_particle_radius"))
        result.SetReal(PhysicsF(static_cast<double>(world->Particles().Radius()) / world->scale));
}

void Builtin_physics_particle_get_density(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1.0);
    // Returned as stored; of the five settings readers, only the radius is rescaled.
    if (CPhysicsWorld* world = World("physics_particle_density")) result.SetReal(world->Particles().Density());
}

void Builtin_physics_particle_get_damping(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1.0);
    if (CPhysicsWorld* world = World("physics_particle_damping")) result.SetReal(world->Particles().Damping());
}

void Builtin_physics_particle_get_gravity_scale(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1.0);
    if (CPhysicsWorld* world = World("physics_particle_gravity_scale"))
        result.SetReal(world->Particles().GravityScale());
}

void Builtin_physics_particle_set_max_count(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // The setters return nothing to the script: the result parameter is unnamed and stays as the
    // caller left it. Without a world they report and change nothing.
    if (CPhysicsWorld* world = World("physics_particle_set_max_count"))
        world->Particles().SetMaxCount(Arg_GetInt32(args, 0));
}

void Builtin_physics_particle_set_radius(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Converts room units to metres on the way in, the counterpart of the division in the radius
    // getter. Changing one without the other would make a radius read back differently from how it
    // was set.
    if (CPhysicsWorld* world = World("physics_particle_set_radius"))
        world->Particles().SetRadius(world->ToMetres(Arg_GetFloat(args, 0)));
}

void Builtin_physics_particle_set_density(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // No conversion in either direction, so this and its getter agree without using the world's
    // scale.
    if (CPhysicsWorld* world = World("physics_particle_set_density"))
        world->Particles().SetDensity(Arg_GetFloat(args, 0));
}

void Builtin_physics_particle_set_damping(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (CPhysicsWorld* world = World("physics_particle_set_damping"))
        world->Particles().SetDamping(Arg_GetFloat(args, 0));
}

void Builtin_physics_particle_set_gravity_scale(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Affects the particle system's own gravity setting; nothing else in the world is touched
    // here.
    if (CPhysicsWorld* world = World("physics_particle_set_gravity_scale"))
        world->Particles().SetGravityScale(Arg_GetFloat(args, 0));
}

// Binds script names to handlers. The number after each handler is never below the count of
// arguments it reads, which matters because the handlers ignore the count they are given and index
// straight into the array. Raise it whenever a handler starts reading a further argument.
constexpr BuiltinRow kParticleRows[] = {
    {"physics_particle_create", Builtin_physics_particle_create, 8, 1},
    {"physics_particle_delete", Builtin_physics_particle_delete, 1, 1},
    {"physics_particle_delete_region_circle", Builtin_physics_particle_delete_region_circle, 3, 0},
    {"physics_particle_delete_region_box", Builtin_physics_particle_delete_region_box, 4, 0},
    {"physics_particle_delete_region_poly", Builtin_physics_particle_delete_region_poly, 1, 0},
    {"physics_particle_set_flags", Builtin_physics_particle_set_flags, 2, 0},
    {"physics_particle_set_category_flags", Builtin_physics_particle_set_category_flags, 2, 0},
    {"physics_particle_draw", Builtin_physics_particle_draw, 4, 1},
    {"physics_particle_draw_ext", Builtin_physics_particle_draw_ext, 9, 1},
    {"physics_particle_count", Builtin_physics_particle_count, 0, 1},
    {"physics_particle_get_data", Builtin_physics_particle_get_data, 2, 1},
    {"physics_particle_get_data_particle", Builtin_physics_particle_get_data_particle, 3, 1},
    {"physics_particle_group_begin", Builtin_physics_particle_group_begin, 12, 1},
    {"physics_particle_group_circle", Builtin_physics_particle_group_circle, 2, 1},
    {"physics_particle_group_box", Builtin_physics_particle_group_box, 3, 1},
    {"physics_particle_group_polygon", Builtin_physics_particle_group_polygon, 1, 1},
    {"physics_particle_group_add_point", Builtin_physics_particle_group_add_point, 3, 1},
    {"physics_particle_group_end", Builtin_physics_particle_group_end, 0, 1},
    {"physics_particle_group_join", Builtin_physics_particle_group_join, 2, 1},
    {"physics_particle_group_delete", Builtin_physics_particle_group_delete, 1, 1},
    {"physics_particle_group_count", Builtin_physics_particle_group_count, 1, 1},
    {"physics_particle_group_get_data", Builtin_physics_particle_group_get_data, 3, 1},
    {"physics_particle_group_get_mass", Builtin_physics_particle_group_get_mass, 1, 0},
    {"physics_particle_group_get_inertia", Builtin_physics_particle_group_get_inertia, 1, 0},
    {"physics_particle_group_get_centre_x", Builtin_physics_particle_group_get_centre_x, 1, 0},
    {"physics_particle_group_get_centre_y", Builtin_physics_particle_group_get_centre_y, 1, 0},
    {"physics_particle_group_get_vel_x", Builtin_physics_particle_group_get_vel_x, 1, 0},
    {"physics_particle_group_get_vel_y", Builtin_physics_particle_group_get_vel_y, 1, 0},
    {"physics_particle_group_get_ang_vel", Builtin_physics_particle_group_get_ang_vel, 1, 0},
    {"physics_particle_group_get_x", Builtin_physics_particle_group_get_x, 1, 0},
    {"physics_particle_group_get_y", Builtin_physics_particle_group_get_y, 1, 0},
    {"physics_particle_group_get_angle", Builtin_physics_particle_group_get_angle, 1, 0},
    {"physics_particle_set_group_flags", Builtin_physics_particle_set_group_flags, 2, 0},
    {"physics_particle_get_group_flags", Builtin_physics_particle_get_group_flags, 1, 0},
    {"physics_particle_get_max_count", Builtin_physics_particle_get_max_count, 0, 0},
    {"physics_particle_get_radius", Builtin_physics_particle_get_radius, 0, 0},
    {"physics_particle_get_density", Builtin_physics_particle_get_density, 0, 0},
    {"physics_particle_get_damping", Builtin_physics_particle_get_damping, 0, 0},
    {"physics_particle_get_gravity_scale", Builtin_physics_particle_get_gravity_scale, 0, 0},
    {"physics_particle_set_max_count", Builtin_physics_particle_set_max_count, 1, 0},
    {"physics_particle_set_radius", Builtin_physics_particle_set_radius, 1, 0},
    {"physics_particle_set_density", Builtin_physics_particle_set_density, 1, 0},
    {"physics_particle_set_damping", Builtin_physics_particle_set_damping, 1, 0},
    {"physics_particle_set_gravity_scale", Builtin_physics_particle_set_gravity_scale, 1, 0},
};

}  // namespace

// Makes the whole table available in one call. The array has static storage, so the names and
// handler pointers in it outlive registration.
void PhysicsParticle_RegisterBuiltins()
{
    Code_Function_RegisterRows(kParticleRows);
}
