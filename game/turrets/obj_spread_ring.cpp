// obj_spread_ring: the spread-ring turret. It spins slowly while idle; a body within 200 pixels
// starts a charge of 0.3 seconds in which it snaps its aim to the body; then six bullets of
// constant speed leave the rim and each wing leaves an expanding triangle outline.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turrets/charge_turret_code.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

// The wing corner on side s: (xx, qm) one pixel out at direction + s x 45.
void WingCorner(GameCode& code, double side)
{
    const double direction = code.BuiltinReal(var::direction);
    // With direction 90 and side -1 the corner lies at 45 degrees, with side 1 at 135, so the two
    // wings start almost at the centre, one pixel apart from it on either side of the aim.
    code.Set(slot::xx, MuzzleX(code, 1, direction + side * 45));
    code.Set(slot::qm, MuzzleY(code, 1, direction + side * 45));
}

// Creates the outline object at the turret's centre, keeps its id in the instance variable `keep`,
// then writes its shape into it. The lengths and angles are those Wing draws with, so the outline
// starts as a copy of the filled triangle on the same side.
void Outline(GameCode& code, int32_t keep, double side)
{
    // The new instance has already run its own Create when this call returns, so the values
    // written below replace any that Create gave the same variables.
    code.Set(keep, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                             obj::obj_triangle_outline)
                       .value);
    WingCorner(code, side);
    const double outline = code.Real(keep);
    const double direction = code.BuiltinReal(var::direction);
    // The three points all start on the wing corner. The second and third also get a length and an
    // angle, which place them relative to it.
    Target_Set(outline, slot::x_1, code.Var(slot::xx));
    Target_Set(outline, slot::y_1, code.Var(slot::qm));
    Target_Set(outline, slot::x_2, code.Var(slot::xx));
    Target_Set(outline, slot::y_2, code.Var(slot::qm));
    Target_SetReal(outline, slot::length_2, code.Real(slot::rad) - 4);
    Target_SetReal(outline, slot::dir_2, direction);
    Target_Set(outline, slot::x_3, code.Var(slot::xx));
    Target_Set(outline, slot::y_3, code.Var(slot::qm));
    Target_SetReal(outline, slot::dir_3, direction + side * 70);
    Target_SetReal(outline, slot::length_3, code.Real(slot::rad) / 2);
}

// Fills one triangle: the wing corner, a tip along the aim and a side point turned 70 degrees from
// it. With rad 20 the tip is 16 pixels from the corner and the side point 10.
void Wing(GameCode& code, double side)
{
    WingCorner(code, side);
    // xx and qm are scratch variables that the next WingCorner call overwrites, so the corner is
    // copied before it is used for all three vertices.
    const double ax = code.Real(slot::xx), ay = code.Real(slot::qm);
    const double direction = code.BuiltinReal(var::direction);
    const double rad = code.Real(slot::rad);
    code.Call(fn::draw_primitive_begin, 5);
    code.Call(fn::draw_vertex, ax, ay);
    code.Call(fn::draw_vertex, ax + code.Call(fn::lengthdir_x, rad - 4, direction).Real(),
              ay + code.Call(fn::lengthdir_y, rad - 4, direction).Real());
    code.Call(fn::draw_vertex, ax + code.Call(fn::lengthdir_x, rad / 2, direction + side * 70).Real(),
              ay + code.Call(fn::lengthdir_y, rad / 2, direction + side * 70).Real());
    code.Call(fn::draw_primitive_end);
}

}  // namespace

void ksl_Object_obj_spread_ring_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spread_ring_Create_0");
    ChargeCreate(code, 0.3, 200);
    code.Line(2);
    // The starting aim is random, so rings placed together do not point the same way.
    code.SetBuiltin(var::direction, code.Call(fn::random, 360).Real());
    // Degrees per step run. The value is positive, so the idle spin has one sense; at 0.05 a full
    // turn takes 7200 steps.
    code.Set(slot::idle_spin_speed, code.Call(fn::random_range, 0.01, 0.05).value);
    // The second size is a fifth of the first: a range of 200 gives 40.
    RangeRing(code, code.Real(slot::range), code.Real(slot::range) / 5);
}

// With no body where `player` points the ring starts nothing and holds its aim.
void ksl_Object_obj_spread_ring_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spread_ring_Step_0");
    code.Line(1);
    if (StateIs("active")) {
        code.Line(2);
        code.Run(ksl_Script_nearest_player);
        const double target = code.Real(slot::player);
        // Tested once, before DistanceTo or DirectionTo read the target's position. The start of a
        // charge and the aiming below both rely on it.
        const bool present = TargetExists(code, target);
        code.Line(3);
        // `attack` keeps a running charge from being started again while the body stays in range.
        // The comparison is strict, so a body exactly at `range` starts nothing.
        if (present && Real_Less(DistanceTo(code, target), code.Real(slot::range)) && !code.True(slot::attack)) {
            code.Line(4);
            StartCharge(code, true);
        }
        code.Line(10);
        // `attack` is read afresh here, not remembered from the test above, so a charge begun in
        // this step can already grow and aim in it.
        if (code.True(slot::attack)) {
            code.Line(11);
            code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::growSize));
            // A charge whose target vanishes goes on growing and still fires, along the last aim
            // it had.
            if (present) {
                code.Line(12);
                const double aim = DirectionTo(code, target);
                // The aim jumps straight to the body on each charging step. Drawing and firing use
                // `direction`, so both angles are set together.
                code.SetBuiltin(var::image_angle, aim);
                code.SetBuiltin(var::direction, aim);
            }
        }
        code.Line(15);
        // The question is put to the sound asset, not to one playing copy, so the same sound
        // started elsewhere also lowers this turret's pitch.
        if (code.Call(fn::audio_is_playing, game_sound::snd_gunshotLow).True())
            code.Set(slot::pitch, code.Real(slot::pitch) - 0.002);
    }
    code.Line(17);
    // This stands outside the test for play, so an uncharged ring also spins in other game states.
    // Both angles advance equally, which keeps whatever offset they had.
    if (!code.True(slot::attack)) {
        code.Line(18);
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::image_angle) + code.Real(slot::idle_spin_speed));
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::idle_spin_speed));
    }
}

void ksl_Object_obj_spread_ring_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spread_ring_Alarm_0");
    code.Line(1);
    // Leaving here keeps `attack` and `grow` as they are, so the idle spin stays off and Draw goes
    // on showing the charge disc.
    if (!StateIs("active")) return;
    code.Line(2);
    ShotSoundAndRing(code, true);
    code.Line(6);
    // Fan supplies the start point and the angle for each bullet; the lambda adds the shared speed
    // of 0.5.
    Fan(code, 6, 60, 30, [&](double x0, double y0, double d) { code.Run(ksl_Script_projectile_spawn, x0, y0, 0.5, d); });
    code.Line(9);
    // Both outlines are made while `direction` still holds the firing aim. Separate variables keep
    // both ids, and the sides -1 and 1 match the two wings in Draw.
    Outline(code, slot::o1, -1);
    code.Line(21);
    Outline(code, slot::o2, 1);
    code.Line(33);
    // Clearing `attack` lets Step start the next charge if the body is still in range, and `grow`
    // at 0 makes that charge's disc begin from the centre again.
    code.Set(slot::attack, 0.0);
    code.Set(slot::grow, 0.0);
}

void ksl_Object_obj_spread_ring_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spread_ring_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const double rad = code.Real(slot::rad);
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Line(2);
    // The fade is counted in draws, not steps: from 1 it takes 50 draws to reach 0. The wings use
    // the alpha set before this subtraction, the disc the lowered one.
    if (StateIs("complete")) code.Set(slot::alpha2, code.Real(slot::alpha2) - 0.02);
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Line(4);
    Wing(code, -1);
    code.Line(10);
    Wing(code, 1);
    code.Line(16);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Call(fn::draw_ellipse, x - rad, y - rad, x + rad, y + rad, false);
    code.Line(19);
    // Drawn after the ring's disc so that the growing charge disc shows on top of it.
    if (code.True(slot::attack)) {
        const double grow = code.Real(slot::grow);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
        code.Call(fn::draw_set_colour, Colour(palette::turretColor));
        code.Call(fn::draw_ellipse, x - grow, y - grow, x + grow, y + grow, false);
    }
    code.Line(24);
    // The draw alpha is shared by everything drawn afterwards, so it is put back to opaque;
    // otherwise later objects would take on this ring's fade.
    code.Call(fn::draw_set_alpha, 1);
}
