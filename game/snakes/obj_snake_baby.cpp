// obj_snake_baby: a small snake hatched by the popped triangle prince, drawn as a head and a
// trailing tail on an invisible seeking bullet that carries it. Its alarm bursts it into rings of
// bullets; a prince's baby also rattles and releases a visible seeking bullet. Once its carrier is
// gone it fades away.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Target_SetBuiltinReal;

constexpr double kLineStrip = 3;
constexpr double kTriangleStrip = 5;

// Reads one element of a tail array, XX or QM. The parameter hides the namespace alias of the same
// name, so slot:: names cannot be relied on as the alias inside this body.
double Tail(GameCode& code, int32_t slot, double n) { return Cell_ElementReal(code.Var(slot), Element(n)); }

// The carrier can vanish at any time while its id stays in the variable, so Step_0 asks this
// before each group of reads from it.
bool CarrierExists(GameCode& code) { return code.Call(fn::instance_exists, code.Var(slot::projectile)).True(); }

// Adds one vertex at a distance and a turn from the heading, so it belongs between
// draw_primitive_begin and draw_primitive_end. Turns of 150 and 210 lie 30 degrees to either side
// of straight back. For heading 0 and length 12 the corners are about 10.4 pixels behind the tip
// and 6 to each side.
void HeadCorner(GameCode& code, double length, double turn)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double angle = code.BuiltinReal(var::direction) + turn;
    code.Call(fn::draw_vertex, x + code.Call(fn::lengthdir_x, length, angle).Real(),
              y + code.Call(fn::lengthdir_y, length, angle).Real());
}

}  // namespace

void ksl_Object_obj_snake_baby_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snake_baby_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::maxCoords, 120.0);
    code.Set(slot::side_length, 12.0);
    code.Line(2);
    // All points start on the hatching place, so the tail has no length at first and is drawn out
    // by movement. It also gives each element a value before Step_0 reads it. The loops in Step_0
    // and Draw_0 use the same literal 120, so a new length must be changed in all of them.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 120); code.Set(slot::i, code.Real(slot::i) + 1)) {
        Cell_SetElement(code.Var(slot::XX), Element(code.Real(slot::i)), x);
        Cell_SetElement(code.Var(slot::QM), Element(code.Real(slot::i)), y);
    }
    code.Line(3);
    code.Set(slot::alpha, 1.0);
    // While spawn is 0, Destroy_0 ends without the rattle and the seeking bullet. A baby that
    // should leave them needs it set after creation.
    code.Set(slot::spawn, 0.0);
    // The share of the gap each tail point closes per step. At 60 steps a second it is about 0.67;
    // at 40 it is 1 and each point lands on the one before it, and a lower room speed would make
    // the points overshoot.
    code.Set(slot::lerpAmt, 40 / roomSpeed);
    code.Line(4);
    // instance_create runs the carrier's own Create event before it returns, so the writes below
    // replace the values set there. Done earlier they would be lost.
    code.Set(slot::projectile, code.Call(fn::instance_create, x, y, obj::obj_projectileSeeking).value);
    const double carrier = code.Real(slot::projectile);
    code.Line(5);
    Target_SetBuiltinReal(carrier, var::visible, 0);
    Target_SetReal(carrier, slot::trail_draw, 0.0);
    Target_SetReal(carrier, slot::mode, 1.0);
    Target_SetReal(carrier, slot::maxSpeed, 1.2);
    // The carrier's own alarm 0, not the baby's: 3.2 seconds, or 192 steps at 60 steps a second.
    Target_SetBuiltinReal(carrier, var::alarm, roomSpeed * 3.2, Element(0));
    code.Line(6);
    code.SetBuiltin(var::visible, 1);
    code.Line(7);
    // The two angles are drawn separately, so the carrier's picture need not face the way it
    // flies. The baby takes over only the direction, in its first Step_0.
    Target_SetBuiltinReal(carrier, var::direction, code.Call(fn::random, 360).Real());
    Target_SetBuiltinReal(carrier, var::image_angle, code.Call(fn::random, 360).Real());
}

void ksl_Object_obj_snake_baby_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snake_baby_Step_0");
    code.Line(1);
    if (CarrierExists(code)) {
        code.SetBuiltin(var::x, Target_GetBuiltin(code.Real(slot::projectile), var::x).Real());
        code.SetBuiltin(var::y, Target_GetBuiltin(code.Real(slot::projectile), var::y).Real());
    } else if (Real_Above(code.Real(slot::alpha), 0)) {
        // Without a carrier the baby stays where it is and loses its alpha in about 40 steps, from
        // 1 by 0.025 each. The next step then destroys it.
        code.Set(slot::alpha, code.Real(slot::alpha) - 0.025);
    } else {
        // This end also goes through Destroy_0, so a baby with spawn set rattles and releases its
        // bullet after fading too. The rest of this event still runs.
        code.Call(fn::instance_destroy);
    }
    code.Line(2);
    // With the carrier gone the direction is left alone, so the head keeps its last heading while
    // it fades.
    if (CarrierExists(code))
        code.SetBuiltin(var::direction, Target_GetBuiltin(code.Real(slot::projectile), var::direction).Real());
    code.Line(3);
    // Element 5 is the tail's front and is pinned to the head. Elements 0 to 4 keep the hatching
    // place and are not read by the follow or draw loops.
    Cell_SetElement(code.Var(slot::XX), Element(5), code.BuiltinReal(var::x));
    Cell_SetElement(code.Var(slot::QM), Element(5), code.BuiltinReal(var::y));
    code.Line(4);
    const double amount = code.Real(slot::lerpAmt);
    // The points are updated in place from front to back, so each one follows a neighbour that has
    // already moved in this step. With a share of two thirds, a head that moves 9 pixels away from
    // a gathered tail pulls point 6 by 6 pixels and point 7 by 4. Running the loop backward would
    // delay the motion by one step per point.
    for (code.Set(slot::i, 6.0); Real_Less(code.Real(slot::i), 120); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Cell_SetElement(code.Var(slot::XX), Element(i),
                        code.Call(fn::lerp, Tail(code, slot::XX, i), Tail(code, slot::XX, i - 1), amount).Real());
        Cell_SetElement(code.Var(slot::QM), Element(i),
                        code.Call(fn::lerp, Tail(code, slot::QM, i), Tail(code, slot::QM, i - 1), amount).Real());
    }
}

void ksl_Object_obj_snake_baby_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snake_baby_Alarm_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // Eight bullets of speed 0.25, 45 degrees apart. The spawn script runs in this instance and
    // leaves i alone; the trail spawns count with the same i, so using one here would upset the
    // loop.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 8); code.Set(slot::i, code.Real(slot::i) + 1))
        code.Run(ksl_Script_projectile_spawn, x, y, 0.25, code.Real(slot::i) / 8 * 360);
    code.Line(2);
    // Thirteen small bullets about 27.7 degrees apart. Their speed of 0.2 lets them fall behind
    // the first ring, and the spawn script gives them a life of 14 seconds.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 13); code.Set(slot::i, code.Real(slot::i) + 1))
        code.Run(ksl_Script_projectile_spawn_small, x, y, 0.2, code.Real(slot::i) / 13 * 360);
    code.Line(3);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_snake_baby_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snake_baby_Destroy_0");
    code.Line(1);
    if (!code.True(slot::spawn)) return;
    code.Line(2);
    // The check is on the sound itself, not on this baby, so several babies that burst together
    // give one rattle instead of a stack of them.
    if (!code.Call(fn::audio_is_playing, game_sound::snd_rattler5).True())
        code.Call(fn::audio_play_sound, game_sound::snd_rattler5, 20, false);
    code.Line(3);
    // The new bullet starts where the baby ended. Only its mode is set, so it keeps what its own
    // Create event gives it for the rest, unlike the carrier made in Create_0.
    const double seeker =
        code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_projectileSeeking).Real();
    Target_SetReal(seeker, slot::mode, 1.0);
}

void ksl_Object_obj_snake_baby_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snake_baby_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::player1Color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    // Starts at 6 because each line reaches back to point i - 1, and point 5 is the head. That
    // makes 114 lines.
    for (code.Set(slot::i, 6.0); Real_Less(code.Real(slot::i), 120); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_line, Tail(code, slot::XX, i - 1), Tail(code, slot::QM, i - 1), Tail(code, slot::XX, i),
                  Tail(code, slot::QM, i));
    }
    const double side = code.Real(slot::side_length);
    code.Line(3);
    code.Call(fn::draw_primitive_begin, kTriangleStrip);
    code.Call(fn::draw_vertex, code.Builtin(var::x), code.Builtin(var::y));
    HeadCorner(code, side, 150);
    HeadCorner(code, side, 210);
    code.Call(fn::draw_primitive_end);
    code.Line(4);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    // The outline's extra length is 0, so it runs exactly along the edge of the filled head.
    code.Set(slot::random_grow, 0.0);
    code.Call(fn::draw_vertex, code.Builtin(var::x), code.Builtin(var::y));
    HeadCorner(code, side + code.Real(slot::random_grow), 150);
    HeadCorner(code, side + code.Real(slot::random_grow), 210);
    // A line strip does not close by itself, so the tip is given again to draw the third side.
    code.Call(fn::draw_vertex, code.Builtin(var::x), code.Builtin(var::y));
    code.Call(fn::draw_primitive_end);
    code.Line(5);
    // Set after the baby's own drawing, so it acts on what is drawn next and not on this head and
    // tail.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
}
