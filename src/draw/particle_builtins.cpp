/*
 * Makes the particle and effect functions callable from scripts. A handler reads its arguments by
 * position, converts them to the kinds of number the particle code takes and calls into it; where
 * there is an answer, it goes back to the script as a real. The table ties script names to the
 * handlers, and Particle_RegisterBuiltins hands that table to the registry. No particle state is
 * kept here: scripts hold the numbers of types, systems and emitters and pass them back in.
 */
#include "draw/particle_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "draw/effects.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"

namespace {

int32_t I(const ScriptValue* args, int index) { return Arg_GetInt32(args, index); }
float F(const ScriptValue* args, int index) { return Arg_GetFloat(args, index); }
bool B(const ScriptValue* args, int index) { return Arg_GetBool(args, index); }
// The cast keeps the bits of the signed value, so -1 becomes 0xFFFFFFFF. The part_type_colour
// handlers do not use it: they pass their colours on as signed numbers through I.
uint32_t Colour(const ScriptValue* args, int index) { return uint32_t(Arg_GetInt32(args, index)); }

GS_BUILTIN_HANDLER(part_type_create) { result.SetReal(ParticleType_Create()); }
// Handlers with nothing to answer, such as this one, do not touch result, so its value on entry
// stands.
GS_BUILTIN_HANDLER(part_type_destroy) { ParticleType_Destroy(I(args, 0)); }
GS_BUILTIN_HANDLER(part_type_exists) { result.SetReal(ParticleType_Exists(I(args, 0)) ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(part_type_clear) { ParticleType_Clear(I(args, 0)); }
GS_BUILTIN_HANDLER(part_type_shape) { ParticleType_Shape(I(args, 0), I(args, 1)); }
GS_BUILTIN_HANDLER(part_type_sprite)
{
    ParticleType_SetSprite(I(args, 0), I(args, 1), B(args, 2), B(args, 3), B(args, 4));
}
GS_BUILTIN_HANDLER(part_type_size) { ParticleType_Size(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
GS_BUILTIN_HANDLER(part_type_scale) { ParticleType_SetScale(I(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(part_type_life) { ParticleType_SetLife(I(args, 0), I(args, 1), I(args, 2)); }
GS_BUILTIN_HANDLER(part_type_step) { ParticleType_SetStep(I(args, 0), I(args, 1), I(args, 2)); }
GS_BUILTIN_HANDLER(part_type_death) { ParticleType_SetDeath(I(args, 0), I(args, 1), I(args, 2)); }
GS_BUILTIN_HANDLER(part_type_speed)
{
    ParticleType_SetSpeed(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
GS_BUILTIN_HANDLER(part_type_direction)
{
    ParticleType_SetDirection(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
// Same layout as speed and direction, a type and four fractions, with a switch added at index 5;
// that is why its row says 6.
GS_BUILTIN_HANDLER(part_type_orientation)
{
    ParticleType_SetOrientation(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), B(args, 5));
}
GS_BUILTIN_HANDLER(part_type_gravity) { ParticleType_SetGravity(I(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(part_type_colour_mix) { ParticleType_SetColourMix(I(args, 0), I(args, 1), I(args, 2)); }
// Type first, then six whole numbers in script order. part_type_colour_hsv has the same layout, so
// only the function called tells how the six are taken.
GS_BUILTIN_HANDLER(part_type_colour_rgb)
{
    ParticleType_ColourRGB(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5), I(args, 6));
}
GS_BUILTIN_HANDLER(part_type_colour_hsv)
{
    ParticleType_ColourHSV(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5), I(args, 6));
}
GS_BUILTIN_HANDLER(part_type_colour1) { ParticleType_Colour1(I(args, 0), I(args, 1)); }
GS_BUILTIN_HANDLER(part_type_colour2) { ParticleType_Colour2(I(args, 0), I(args, 1), I(args, 2)); }
GS_BUILTIN_HANDLER(part_type_colour3) { ParticleType_Colour3(I(args, 0), I(args, 1), I(args, 2), I(args, 3)); }
GS_BUILTIN_HANDLER(part_type_alpha1) { ParticleType_SetAlpha1(I(args, 0), F(args, 1)); }
GS_BUILTIN_HANDLER(part_type_alpha2) { ParticleType_SetAlpha2(I(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(part_type_alpha3) { ParticleType_SetAlpha3(I(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
GS_BUILTIN_HANDLER(part_type_blend) { ParticleType_SetBlend(I(args, 0), B(args, 1)); }

// The system number answered here is the first argument of the other part_system functions, and of
// the part_particles and part_emitter ones.
GS_BUILTIN_HANDLER(part_system_create) { result.SetReal(ParticleSystem_Create()); }
GS_BUILTIN_HANDLER(part_system_destroy) { ParticleSystem_Destroy(I(args, 0)); }
GS_BUILTIN_HANDLER(part_system_exists) { result.SetReal(ParticleSystem_Exists(I(args, 0)) ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(part_system_clear) { ParticleSystem_Clear(I(args, 0)); }
GS_BUILTIN_HANDLER(part_system_draw_order) { ParticleSystem_SetDrawOrder(I(args, 0), B(args, 1)); }
GS_BUILTIN_HANDLER(part_system_depth) { ParticleSystem_SetDepth(I(args, 0), F(args, 1)); }
GS_BUILTIN_HANDLER(part_system_position) { ParticleSystem_SetPosition(I(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(part_system_automatic_update) { ParticleSystem_SetAutoUpdate(I(args, 0), B(args, 1)); }
GS_BUILTIN_HANDLER(part_system_automatic_draw) { ParticleSystem_SetAutoDraw(I(args, 0), B(args, 1)); }
GS_BUILTIN_HANDLER(part_system_update) { ParticleSystem_Update(I(args, 0)); }
GS_BUILTIN_HANDLER(part_system_drawit) { ParticleSystem_Draw(I(args, 0)); }

GS_BUILTIN_HANDLER(part_particles_create)
{
    ParticleSystem_CreateParticles(I(args, 0), F(args, 1), F(args, 2), I(args, 3), I(args, 4));
}
// The colour goes in at index 4 and pushes the last number to index 5, so the two create functions
// agree only on indexes 0 to 3.
GS_BUILTIN_HANDLER(part_particles_create_colour)
{
    ParticleSystem_CreateParticlesColour(I(args, 0), F(args, 1), F(args, 2), I(args, 3), Colour(args, 4), I(args, 5));
}
GS_BUILTIN_HANDLER(part_particles_clear) { ParticleSystem_ClearParticles(I(args, 0)); }
GS_BUILTIN_HANDLER(part_particles_count) { result.SetReal(ParticleSystem_Count(I(args, 0))); }

// An emitter is made for a system, and the functions that act on a single emitter take both
// numbers: system at index 0, emitter at index 1. Swapping them would still compile, as both are
// read as int32_t.
GS_BUILTIN_HANDLER(part_emitter_create) { result.SetReal(ParticleEmitter_Create(I(args, 0))); }
GS_BUILTIN_HANDLER(part_emitter_destroy) { ParticleEmitter_Destroy(I(args, 0), I(args, 1)); }
GS_BUILTIN_HANDLER(part_emitter_destroy_all) { ParticleEmitter_DestroyAll(I(args, 0)); }
GS_BUILTIN_HANDLER(part_emitter_exists) { result.SetReal(ParticleEmitter_Exists(I(args, 0), I(args, 1)) ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(part_emitter_clear) { ParticleEmitter_Clear(I(args, 0), I(args, 1)); }
// Four fractions at 2 to 5 stand between two pairs of whole numbers, so the getter changes twice
// along the list. With eight arguments this is the widest row in the table.
GS_BUILTIN_HANDLER(part_emitter_region)
{
    ParticleEmitter_SetRegion(I(args, 0), I(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), I(args, 6),
                              I(args, 7));
}
GS_BUILTIN_HANDLER(part_emitter_burst) { ParticleEmitter_Burst(I(args, 0), I(args, 1), I(args, 2), I(args, 3)); }
GS_BUILTIN_HANDLER(part_emitter_stream) { ParticleEmitter_Stream(I(args, 0), I(args, 1), I(args, 2), I(args, 3)); }

// A plain function rather than a handler, so it has no row. The two create handlers share it and
// differ only in the flag, which comes from the handler and not from the script: the script's
// arguments still start at index 0.
void CreateEffect(bool below, const ScriptValue* args)
{
    Effect_Create(below, I(args, 0), F(args, 1), F(args, 2), I(args, 3), Colour(args, 4));
}
GS_BUILTIN_HANDLER(effect_create_below) { CreateEffect(true, args); }
GS_BUILTIN_HANDLER(effect_create_above) { CreateEffect(false, args); }
GS_BUILTIN_HANDLER(effect_clear) { Effect_Clear(); }

// A row's number equals the highest index its handler reads plus one: part_emitter_region reads up
// to 7 and says 8. The handlers do not check how many arguments came, so one that starts reading
// another argument needs its row changed too. The color spellings and the short names
// part_type_colour and part_type_alpha are rows of their own that share a handler, so a change to
// that handler reaches all its names.
constexpr BuiltinRow kParticleRows[] = {
    {"part_type_create", Builtin_part_type_create, 0},
    {"part_type_destroy", Builtin_part_type_destroy, 1},
    {"part_type_exists", Builtin_part_type_exists, 1},
    {"part_type_clear", Builtin_part_type_clear, 1},
    {"part_type_shape", Builtin_part_type_shape, 2},
    {"part_type_sprite", Builtin_part_type_sprite, 5},
    {"part_type_size", Builtin_part_type_size, 5},
    {"part_type_scale", Builtin_part_type_scale, 3},
    {"part_type_life", Builtin_part_type_life, 3},
    {"part_type_step", Builtin_part_type_step, 3},
    {"part_type_death", Builtin_part_type_death, 3},
    {"part_type_speed", Builtin_part_type_speed, 5},
    {"part_type_direction", Builtin_part_type_direction, 5},
    {"part_type_orientation", Builtin_part_type_orientation, 6},
    {"part_type_gravity", Builtin_part_type_gravity, 3},
    {"part_type_colour_mix", Builtin_part_type_colour_mix, 3},
    {"part_type_color_mix", Builtin_part_type_colour_mix, 3},
    {"part_type_colour_rgb", Builtin_part_type_colour_rgb, 7},
    {"part_type_color_rgb", Builtin_part_type_colour_rgb, 7},
    {"part_type_colour_hsv", Builtin_part_type_colour_hsv, 7},
    {"part_type_color_hsv", Builtin_part_type_colour_hsv, 7},
    {"part_type_colour1", Builtin_part_type_colour1, 2},
    {"part_type_color1", Builtin_part_type_colour1, 2},
    {"part_type_colour2", Builtin_part_type_colour2, 3},
    {"part_type_color2", Builtin_part_type_colour2, 3},
    {"part_type_colour3", Builtin_part_type_colour3, 4},
    {"part_type_colour", Builtin_part_type_colour3, 4},
    {"part_type_color3", Builtin_part_type_colour3, 4},
    {"part_type_color", Builtin_part_type_colour3, 4},
    {"part_type_alpha1", Builtin_part_type_alpha1, 2},
    {"part_type_alpha2", Builtin_part_type_alpha2, 3},
    {"part_type_alpha3", Builtin_part_type_alpha3, 4},
    {"part_type_alpha", Builtin_part_type_alpha3, 4},
    {"part_type_blend", Builtin_part_type_blend, 2},
    {"part_system_create", Builtin_part_system_create, 0},
    {"part_system_destroy", Builtin_part_system_destroy, 1},
    {"part_system_exists", Builtin_part_system_exists, 1},
    {"part_system_clear", Builtin_part_system_clear, 1},
    {"part_system_draw_order", Builtin_part_system_draw_order, 2},
    {"part_system_depth", Builtin_part_system_depth, 2},
    {"part_system_position", Builtin_part_system_position, 3},
    {"part_system_automatic_update", Builtin_part_system_automatic_update, 2},
    {"part_system_automatic_draw", Builtin_part_system_automatic_draw, 2},
    {"part_system_update", Builtin_part_system_update, 1},
    {"part_system_drawit", Builtin_part_system_drawit, 1},
    {"part_particles_create", Builtin_part_particles_create, 5},
    {"part_particles_create_colour", Builtin_part_particles_create_colour, 6},
    {"part_particles_create_color", Builtin_part_particles_create_colour, 6},
    {"part_particles_clear", Builtin_part_particles_clear, 1},
    {"part_particles_count", Builtin_part_particles_count, 1},
    {"part_emitter_create", Builtin_part_emitter_create, 1},
    {"part_emitter_destroy", Builtin_part_emitter_destroy, 2},
    {"part_emitter_destroy_all", Builtin_part_emitter_destroy_all, 1},
    {"part_emitter_exists", Builtin_part_emitter_exists, 2},
    {"part_emitter_clear", Builtin_part_emitter_clear, 2},
    {"part_emitter_region", Builtin_part_emitter_region, 8},
    {"part_emitter_burst", Builtin_part_emitter_burst, 4},
    {"part_emitter_stream", Builtin_part_emitter_stream, 4},
    {"effect_create_below", Builtin_effect_create_below, 5},
    {"effect_create_above", Builtin_effect_create_above, 5},
    {"effect_clear", Builtin_effect_clear, 0},
};
// 51 handlers plus 10 second names make 61 rows. A row added or lost without changing the number
// here stops the build; a wrong name or argument count in a row does not.
static_assert(std::size(kParticleRows) == 61);

}  // namespace

// The handlers and the table sit in the unnamed namespace, so other code can reach them by name
// only after this call has registered them.
void Particle_RegisterBuiltins() { Code_Function_RegisterRows(kParticleRows); }
