// obj_orb64_multi: the small orb of the layered rooms. It appears with a flash, fades in over half
// a second and drifts on a diagonal, bouncing off the room's or view's edges and the square walls
// with its hit action; it kills the head it touches at any opacity, and fades out and goes once
// the level is complete.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/orb_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using orb_code::Motion;

}  // namespace

// Runs the small orb, which travels by the built-in hspeed and vspeed and shares its bounce, fade
// and count helpers with the other orbs. Step looks up the nearest player and stores it for the
// kill in the collision event. Wall contact reverses the motion at once, but the ring and the
// sound wait on count, and the ring on full alpha as well. When the level is complete Step does
// nothing but fade the orb out and destroy it.
void ksl_Object_obj_orb64_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb64_multi_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::move_speed, 1.5);
    code.Set(slot::rad, 32.0);
    code.Line(2);
    // The two signs are chosen separately, giving four possible diagonals, each at 1.5 pixels a
    // step along both axes.
    code.SetBuiltin(var::hspeed, code.Call(fn::choose, code.Var(slot::move_speed), -code.Real(slot::move_speed)).Real());
    code.SetBuiltin(var::vspeed, code.Call(fn::choose, code.Var(slot::move_speed), -code.Real(slot::move_speed)).Real());
    code.Line(3);
    // A count of the small orbs taken once at creation, so it does not change as others come and
    // go.
    code.Set(slot::pitch, code.Call(fn::instance_number, obj::obj_orb64_multi).value);
    code.Line(4);
    code.Set(slot::count, 0.0);
    // Holds the object index only until the first normal Step replaces it with the nearest
    // instance.
    code.Set(slot::player, double(obj::obj_player));
    code.Set(slot::alpha, 0.0);
    // Steps in half a second: 30 at a room speed of 60, which makes the fade-out take 1/30 off
    // alpha each step. It is a divisor, so it must stay above 0.
    code.Set(slot::time_to_alpha, code.BuiltinReal(var::room_speed) * 0.5);
    code.Line(5);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(6);
    code.Run(ksl_Script_particle_burst, x, y, 32, Global_Real(global_slot::numParticlePaint) * 4,
             enemy_code::Colour(palette::player1Color));
    code.Line(7);
    code.Set(slot::grid_size, 32.0);
    code.Set(slot::grid_x, 0.0);
    code.Set(slot::grid_y, 0.0);
}

void ksl_Object_obj_orb64_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb64_multi_Step_0");
    code.Line(1);
    if (enemy_code::GameStateIs("complete")) {
        code.Line(2);
        // Alpha is tested before it is lowered, so the orb lasts until a step begins with nothing
        // left to take away.
        if (Real_Above(code.Real(slot::alpha), 0))
            code.Set(slot::alpha, code.Real(slot::alpha) - 1 / code.Real(slot::time_to_alpha));
        else
            code.Call(fn::instance_destroy);
        // Also leaves player at the last one found, since the search below is skipped.
        return;
    }
    code.Line(3);
    // Searched again in each step because players move and the nearest may change between two
    // contacts.
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player).value);
    code.Line(4);
    orb_code::CountUp(code);
    orb_code::CapCount(code);
    code.Line(5);
    orb_code::FadeIn(code);
    // The push equals one step of travel on an axis, 1.5 pixels, enough to undo the last move.
    orb_code::EdgeBounces(code, code.Real(slot::move_speed), Motion::Builtin, ksl_Script_orb64_colllision_action, 6);
    code.Line(10);
    // Runs after the edge bounces, so the walls are checked from the position those leave behind.
    code.Run(ksl_Script_orb64_wall_collisions, code.Var(slot::rad));
}

void ksl_Object_obj_orb64_multi_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb64_multi_Collision_214");
    // Takes the current position at each call, so the four tests below are not independent: a push
    // from one shifts the place the next one tests.
    const auto probe = [&](double dx, double dy) {
        return code
            .Call(fn::place_meeting, code.BuiltinReal(var::x) + dx, code.BuiltinReal(var::y) + dy, obj::obj_wallParent_multi)
            .True();
    };
    const double step = code.Real(slot::move_speed);
    code.Line(1);
    // The probes reach 64 pixels, twice this orb's radius of 32. Each side found pushes the orb
    // the other way: with a wall below, y 200 becomes 198.5.
    if (probe(0, 64)) {
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) - step);
        orb_code::ReverseVertical(code, Motion::Builtin);
    }
    code.Line(2);
    if (probe(0, -64)) {
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) + step);
        orb_code::ReverseVertical(code, Motion::Builtin);
    }
    code.Line(3);
    // The horizontal tests follow the vertical ones without an else, so in a corner both axes are
    // pushed and reversed in one event.
    if (probe(64, 0)) {
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) - step);
        orb_code::ReverseHorizontal(code, Motion::Builtin);
    }
    code.Line(4);
    if (probe(-64, 0)) {
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + step);
        orb_code::ReverseHorizontal(code, Motion::Builtin);
    }
    code.Line(5);
    // Stops repeated rings and sounds while the orb stays in touch with a wall; the pushes and
    // reversals above are not held back.
    if (!Real_Above(code.Real(slot::count), 10)) return;
    code.Line(6);
    // Below full alpha the ring is left out, but the sound and the reset of count still follow.
    if (!Real_Less(code.Real(slot::alpha), 1)) orb_code::SmallRing(code);
    code.Line(7);
    orb_code::PlayOrbSound(code);
    code.Line(8);
    code.Set(slot::count, 0.0);
}

void ksl_Object_obj_orb64_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb64_multi_Collision_161");
    code.Line(1);
    orb_code::KillAs(code, code.Real(slot::player));
}

void ksl_Object_obj_orb64_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orb64_multi_Draw_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    orb_code::CountUp(code);
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    // Normal blending lets the fill cover what lies behind it; the last line gives the global mode
    // back to later drawings.
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::dots_lines_color));
    code.Line(3);
    // Drawn as an outline, unlike the large orb's filled rim, at a radius of 34 to under 37. The
    // filled circle of 32 to under 35 comes after it and may cover it in some frames.
    code.Call(fn::draw_circle, x, y, 34 + code.Call(fn::random, 3).Real(), true);
    code.Line(4);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::dots_lines_bgColor));
    code.Line(5);
    code.Call(fn::draw_circle, x, y, 32 + code.Call(fn::random, 3).Real(), false);
    code.Line(6);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
}
