// The collision tests the layered rooms' walls run from their own step events, with the wall as
// self (and as other). A body test paints a visible circular wall that the first body's contact
// disc overlaps; a projectile test destroys one overlapping projectile per step and shows a flash
// and particles by the wall's painted state. Projectiles never paint.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/layered_walls/layered_wall_support.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace wall_code;

// GameMaker's noone, which the collision functions return when nothing overlaps. Test a result
// against it before using it as an instance.
constexpr double kNoone = -4.0;

double X(GameCode& code) { return code.BuiltinReal(var::x); }
double Y(GameCode& code) { return code.BuiltinReal(var::y); }
bool Visible(GameCode& code) { return Real_IsTrue(code.BuiltinReal(var::visible)); }

// The 0 asks for no precise masks and the 1 leaves the calling instance out. One instance comes
// back even if several overlap, so further projectiles wait for later steps. The radius is the
// wall's own rad, so both sizes share this probe.
HeldValue Overlapping(GameCode& code, int32_t object)
{
    return code.Call(fn::collision_circle, X(code), Y(code), code.Var(slot::rad), object, 0, 1);
}

// Both records must drop once per wall, so the callers get here only past their painted test and
// set painted in the same call.
void CountOffInLayerAndGroup(GameCode& code)
{
    LayeredRecord_LowerCount(code.Real(slot::layerID));
    LayeredRecord_LowerCount(code.Real(slot::groupID));
}

// Steps 4 to 7 of the circle's projectile test: the projectile destroyed, then, while the wall is
// drawn, a flash (painted) or bullet circle (unpainted) and two particles at the other instance.
void AnswerProjectile(GameCode& code, const HeldValue& projectile, bool large)
{
    code.Line(4);
    // Inside the loop the projectile is self, so instance_destroy without arguments removes it and
    // not the wall. It runs before the draw test, so a visible wall that is not drawn still stops
    // projectiles, only without effects.
    for (WithBlock with(Real_TruncateToInt32(projectile.Real()), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
    code.Line(5);
    if (Real_IsZero(code.Real(slot::draw))) return;
    code.Line(6);
    if (Real_Equal(code.Real(slot::painted), 1.0)) {
        code.Set(slot::b, Create(code, X(code), Y(code), obj::obj_flashCircle));
        Target_SetReal(code.Real(slot::b), slot::growRate, 0.5);
        Target_SetReal(code.Real(slot::b), slot::bullet, 1.0);
    } else {
        code.Set(slot::b, Create(code, X(code), Y(code), obj::obj_bulletCircle));
        Target_SetReal(code.Real(slot::b), slot::growRate, 0.5);
    }
    // Only the large wall overrides size; the small one keeps the size its new circle starts with.
    if (large) Target_SetReal(code.Real(slot::b), slot::size, 64.0);
    Target_SetReal(code.Real(slot::b), slot::growMax, 2.0);
    code.Line(7);
    // The position comes from other, since the projectile is already destroyed. In a step event
    // other is the wall itself, which puts these particles at its centre.
    ProjectileHitParticles(code, Builtin_Real(code.other, var::x), Builtin_Real(code.other, var::y));
}

}  // namespace

void ksl_Script_circWall64_collision_body(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_circWall64_collision_body");
    code.Line(1);
    // Unlike the projectile tests, painting needs draw as well as visible, so an undrawn wall is
    // neither painted nor counted off.
    if (!Visible(code) || Real_IsZero(code.Real(slot::draw))) return;
    code.Line(2);
    const HeldValue body = Overlapping(code, obj::obj_body);
    code.Line(3);
    // A body can overlap the wall for many steps; the painted test lets only the first of them
    // lower the counts and start the sound and flash.
    if (Real_Equal(body.Real(), kNoone) || Real_Equal(code.Real(slot::painted), 1.0)) return;
    code.Line(4);
    CountOffInLayerAndGroup(code);
    code.Line(5);
    code.Set(slot::painted, 1.0);
    code.Line(6);
    code.Call(fn::audio_play_sound,
              code.Call(fn::choose, snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler4, snd::snd_rattler5,
                        snd::snd_rattler6, snd::snd_rattler3),
              6, false);
    code.Line(7);
    PaintParticles(code, X(code), Y(code));
    code.Line(8);
    code.Set(slot::a, Create(code, X(code), Y(code), obj::obj_flashCircle));
    Target_SetReal(code.Real(slot::a), slot::size, 32.0);
    Target_SetReal(code.Real(slot::a), slot::growRate, 1.0);
    Target_SetReal(code.Real(slot::a), slot::growMax, 7.0);
    code.Line(9);
    code.Set(slot::outline, 0.0);
}

void ksl_Script_circWall128_collision_body(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_circWall128_collision_body");
    code.Line(1);
    if (Real_IsZero(code.Real(slot::draw)) || !Visible(code)) return;
    code.Line(2);
    // inst is overwritten on each step that gets this far, with -4 when no body overlaps, so it
    // names an instance only once the noone test below has passed.
    code.Set(slot::inst, Overlapping(code, obj::obj_body).value);
    code.Line(3);
    if (Real_Equal(code.Real(slot::inst), kNoone) || Real_Equal(code.Real(slot::painted), 1.0)) return;
    code.Line(4);
    code.Call(fn::audio_play_sound, snd::snd_elecRattle, 6, false);
    code.Line(5);
    PaintParticles(code, X(code), Y(code));
    code.Line(6);
    code.Set(slot::a, Create(code, X(code), Y(code), obj::obj_flashCircle));
    Target_SetReal(code.Real(slot::a), slot::size, 64.0);
    Target_SetReal(code.Real(slot::a), slot::grow, 1.0);
    Target_SetReal(code.Real(slot::a), slot::growMax, 4.0);
    code.Line(7);
    // Set in the same call as the effects and the counts, so the next step's test returns before
    // repeating them.
    code.Set(slot::painted, 1.0);
    code.Line(8);
    CountOffInLayerAndGroup(code);
    code.Line(9);
    code.Set(slot::outline, 0.0);
}

void ksl_Script_circWall64_collision_projectileParent(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_circWall64_collision_projectileParent");
    code.Line(1);
    if (!Visible(code)) return;
    code.Line(2);
    const HeldValue projectile = Overlapping(code, obj::obj_projectileParent);
    code.Line(3);
    if (Real_Equal(projectile.Real(), kNoone)) return;
    AnswerProjectile(code, projectile, false);
}

void ksl_Script_circWall128_collision_projectileParent(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_circWall128_collision_projectileParent");
    code.Line(1);
    if (!Visible(code)) return;
    code.Line(2);
    const HeldValue projectile = Overlapping(code, obj::obj_projectileParent);
    code.Line(3);
    if (Real_Equal(projectile.Real(), kNoone)) return;
    AnswerProjectile(code, projectile, true);
}

void ksl_Script_wall32_collision_projectileParent(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall32_collision_projectileParent");
    code.Line(1);
    if (!Visible(code)) return;
    code.Line(2);
    // Here x and y are the square's top-left corner, not a centre as with the circles. Adding 31
    // spans 32 pixels: a wall at x 64 probes 64 to 95 and leaves 96 to its neighbour.
    const HeldValue projectile =
        code.Call(fn::collision_rectangle, X(code), Y(code), X(code) + 31, Y(code) + 31, obj::obj_projectileParent, 0, 1);
    code.Line(3);
    if (Real_Equal(projectile.Real(), kNoone)) return;
    code.Line(4);
    for (WithBlock with(Real_TruncateToInt32(projectile.Real()), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
    code.Line(5);
    if (Real_IsZero(code.Real(slot::draw))) return;
    code.Line(6);
    const WallPoint centre = Wall_Centre(code);
    code.Run(ksl_Script_particle_burst_square, centre.x, centre.y, 0.35,
             Colour(Real_Equal(code.Real(slot::painted), 1.0) ? palette::player1Color : palette::wallColor));
    code.Line(7);
    // This second burst sits at other's position, not at the centre used above, and keeps the
    // bullet colour whether or not the wall is painted.
    code.Run(ksl_Script_particle_burst, Builtin_Real(code.other, var::x), Builtin_Real(code.other, var::y), 16, 2,
             Colour(palette::bulletColor));
}
