// The particle actions: one shared particle system made on first use, and slots 0 to 15 for
// particle types and emitters so that drag-and-drop code names them by number; and the effect
// action.
#include "core/argument_getters.h"
#include "core/error_report.h"
#include "draw/effects.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/action_support.h"

namespace {


bool SlotInRange(int32_t slot) { return slot >= 0 && slot < kActionParticleSlots; }

int32_t System()
{
    if (ActionParticles_State().system < 0) ActionParticles_State().system = ParticleSystem_Create();
    return ActionParticles_State().system;
}

// The type the slot holds, a new one when it holds none; -1 (nothing) for a slot outside the table.
int32_t EnsureType(int32_t slot)
{
    System();
    if (!SlotInRange(slot)) return -1;
    int32_t& type = ActionParticles_State().types[slot];
    if (type < 0) type = ParticleType_Create();
    return type;
}

// The type a slot holds as it is (-1 outside the table).
int32_t TypeIn(int32_t slot) { return SlotInRange(slot) ? ActionParticles_State().types[slot] : -1; }

// The emitter the slot holds, or -1 after reporting that it was never made.
int32_t CreatedEmitter(int32_t slot)
{
    System();
    const int32_t emitter = SlotInRange(slot) ? ActionParticles_State().emitters[slot] : -1;
    if (emitter < 0) Error_ReportRuntime("The particle emitter must first be created.", false);
    return emitter;
}

}  // namespace

void ActionParticles_Reset()
{
    ActionParticles_State().system = -1;
    for (int32_t i = 0; i < kActionParticleSlots; ++i) ActionParticles_State().types[i] = ActionParticles_State().emitters[i] = 0;
}

namespace action {

// Earlier types and emitters are not destroyed: the slots only forget them.
GS_ACTION_HANDLER(partsyst_create)
{
    if (argc < 1) return;
    const float depth = Arg_GetFloat(args, 0);
    const int32_t system = System();
    ParticleSystem_Clear(system);
    ParticleSystem_SetDepth(system, depth);
    for (int32_t i = 0; i < kActionParticleSlots; ++i) ActionParticles_State().types[i] = ActionParticles_State().emitters[i] = -1;
}

GS_ACTION_HANDLER(partsyst_destroy)
{
    if (ActionParticles_State().system < 0) return;
    ParticleSystem_Destroy(ActionParticles_State().system);
    ActionParticles_State().system = -1;
}

GS_ACTION_HANDLER(partsyst_clear)
{
    if (ActionParticles_State().system >= 0) ParticleSystem_ClearParticles(ActionParticles_State().system);
}

GS_ACTION_HANDLER(parttype_create_old)
{
    if (argc < 6) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type < 0) return;
    ParticleType_Shape(type, Arg_GetInt32(args, 1));
    ParticleType_Size(type, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), 0.0f, 0.0f);
    ParticleType_Colour2(type, Arg_GetInt32(args, 4), Arg_GetInt32(args, 5));
}

GS_ACTION_HANDLER(parttype_create)
{
    if (argc < 6) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type < 0) return;
    ParticleType_Shape(type, Arg_GetInt32(args, 1));
    ParticleType_SetSprite(type, Arg_GetInt32(args, 2), true, false, false);
    ParticleType_Size(type, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), 0.0f);
}

// Mode 0 mixes the two colours at random; any other changes from the first to the second.
GS_ACTION_HANDLER(parttype_color)
{
    if (argc < 6) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type < 0) return;
    const int32_t colour1 = Arg_GetInt32(args, 2), colour2 = Arg_GetInt32(args, 3);
    if (Arg_GetInt32(args, 1) == 0) ParticleType_SetColourMix(type, colour1, colour2);
    else ParticleType_Colour2(type, colour1, colour2);
    ParticleType_SetAlpha2(type, Arg_GetFloat(args, 4), Arg_GetFloat(args, 5));
}

GS_ACTION_HANDLER(parttype_life)
{
    if (argc < 3) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type >= 0) ParticleType_SetLife(type, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

// Friction slows the particles: it is the speed's (negative) increment.
GS_ACTION_HANDLER(parttype_speed)
{
    if (argc < 6) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type < 0) return;
    ParticleType_SetSpeed(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), -Arg_GetFloat(args, 5), 0.0f);
    ParticleType_SetDirection(type, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), 0.0f, 0.0f);
}

GS_ACTION_HANDLER(parttype_gravity)
{
    if (argc < 3) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type >= 0) ParticleType_SetGravity(type, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

// The step and death slots are used as they are: a slot holding -1 passes no type.
GS_ACTION_HANDLER(parttype_secondary)
{
    if (argc < 5) return;
    const int32_t type = EnsureType(Arg_GetInt32(args, 0));
    if (type < 0) return;
    ParticleType_SetStep(type, Arg_GetInt32(args, 2), TypeIn(Arg_GetInt32(args, 1)));
    ParticleType_SetDeath(type, Arg_GetInt32(args, 4), TypeIn(Arg_GetInt32(args, 3)));
}

GS_ACTION_HANDLER(partemit_create)
{
    if (argc < 6) return;
    const int32_t slot = Arg_GetInt32(args, 0);
    const int32_t system = System();
    if (!SlotInRange(slot)) return;
    int32_t& emitter = ActionParticles_State().emitters[slot];
    if (emitter < 0) emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                              Arg_GetFloat(args, 5), Arg_GetInt32(args, 1), kDistributionLinear);
}

// The slot keeps the destroyed emitter's index.
GS_ACTION_HANDLER(partemit_destroy)
{
    if (argc < 1) return;
    const int32_t slot = Arg_GetInt32(args, 0);
    const int32_t system = System();
    if (SlotInRange(slot) && ActionParticles_State().emitters[slot] >= 0) ParticleEmitter_Destroy(system, ActionParticles_State().emitters[slot]);
}

GS_ACTION_HANDLER(partemit_burst)
{
    if (argc < 3) return;
    const int32_t emitter = CreatedEmitter(Arg_GetInt32(args, 0));
    if (emitter >= 0)
        ParticleEmitter_Burst(ActionParticles_State().system, emitter, TypeIn(Arg_GetInt32(args, 1)), Arg_GetInt32(args, 2));
}

GS_ACTION_HANDLER(partemit_stream)
{
    if (argc < 3) return;
    const int32_t emitter = CreatedEmitter(Arg_GetInt32(args, 0));
    if (emitter >= 0)
        ParticleEmitter_Stream(ActionParticles_State().system, emitter, TypeIn(Arg_GetInt32(args, 1)), Arg_GetInt32(args, 2));
}

GS_ACTION_HANDLER(effect)
{
    if (argc < 6) return;
    const int32_t kind = Arg_GetInt32(args, 0);
    const float x = Action_X(self, Arg_GetReal(args, 1));
    const float y = Action_Y(self, Arg_GetReal(args, 2));
    const int32_t size = Arg_GetInt32(args, 3);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 4));
    Effect_Create(Arg_GetBool(args, 5), kind, x, y, size, colour);
}

}  // namespace action
