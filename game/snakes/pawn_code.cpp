/*
 * Runs a triangular pawn that belongs to a prince, from its first placing to its fading once
 * painted. Step moves the pawn to the place held in xx and qm, and Paint marks it once, reports
 * that to the prince and starts two alarms. The alarms change how Draw moves the painted outline
 * towards the prince: slowly, then faster, then fixed to it. The prince's id is shared by Paint
 * and Draw through one slot, and Draw removes the pawn when that prince no longer exists.
 */
#include "game/snakes/pawn_code.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace pawn_code {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

// These are GameMaker's primitive kinds for draw_primitive_begin: a line strip gives an outline, a
// triangle strip a filled shape.
constexpr double kLineStrip = 3;
constexpr double kTriangleStrip = 5;

// The slot totalObjects holds the instance id of the pawn's prince, not a count. Create leaves 0
// in it, so a real id has to be stored before Paint can use it.
double Prince(GameCode& code) { return code.Real(slot::totalObjects); }

// Adds a corner at a distance and an angle in degrees from (x, y). As y grows downwards, length 10
// at angle 90 gives (x, y - 10).
void Vertex(GameCode& code, double x, double y, double length, double angle)
{
    code.Call(fn::draw_vertex, x + code.Call(fn::lengthdir_x, length, angle).Real(),
              y + code.Call(fn::lengthdir_y, length, angle).Real());
}

}  // namespace

void Create(GameCode& code)
{
    code.Line(1);
    code.Set(slot::xx, 0.0);
    code.Set(slot::qm, 0.0);
    code.Set(slot::xx_painted, 0.0);
    code.Set(slot::qm_painted, 0.0);
    code.Set(slot::length, 0.0);
    code.Set(slot::side_length, 0.0);
    code.Set(slot::angle_1, 0.0);
    code.Set(slot::angle_2, 0.0);
    code.Set(slot::totalObjects, 0.0);
    code.Set(slot::painted, 0.0);
    code.Set(slot::morphed, 0.0);
    code.Set(slot::lerp_amt, 0.01);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::rot, 0.0);
}

void Step(GameCode& code)
{
    code.Line(1);
    code.SetBuiltin(var::x, code.Real(slot::xx));
    code.SetBuiltin(var::y, code.Real(slot::qm));
    code.Line(2);
    // Until the pawn is painted, the painted position follows the real one. Painting stops the
    // copying, so Draw starts its glide from where the pawn was at that moment.
    if (!code.True(slot::painted)) {
        code.Set(slot::xx_painted, code.Var(slot::xx));
        code.Set(slot::qm_painted, code.Var(slot::qm));
    }
}

void Paint(GameCode& code)
{
    code.Line(1);
    // Without this guard a second call would lower the prince's counter again for the same pawn
    // and restart both alarms.
    if (code.True(slot::painted)) return;
    const double prince = Prince(code);
    code.Line(2);
    // collision_mask serves as a counter on the prince, and each pawn takes one off when it is
    // painted.
    Target_SetReal(prince, slot::collision_mask, Target_Real(prince, slot::collision_mask) - 1);
    code.Set(slot::painted, 1.0);
    code.Line(3);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_hum_2, 5, false).value);
    code.Line(4);
    // The pitch is kept on the prince and adds up over its pawns, so each newly painted one hums
    // 0.02 to 0.1 higher than the last. It is raised before it is applied to this sound.
    Target_SetReal(prince, slot::pitch, Target_Real(prince, slot::pitch) + code.Call(fn::random_range, 0.02, 0.1).Real());
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), Target_Real(prince, slot::pitch));
    code.Line(5);
    const double x = code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) / 2;
    const double y = code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) / 2;
    for (int n = 0; n < 8; ++n) code.Call(fn::instance_create, x, y, obj::obj_wallParticles);
    code.Line(6);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // Alarm 1 fires first, after two seconds, and speeds up the glide. Alarm 0 ends it a second
    // later by setting morphed.
    code.SetBuiltin(var::alarm, roomSpeed * 3, Element(0));
    code.SetBuiltin(var::alarm, roomSpeed * 2, Element(1));
}

void Alarm0(GameCode& code)
{
    code.Line(1);
    code.Set(slot::morphed, 1.0);
}

void Alarm1(GameCode& code)
{
    code.Line(1);
    code.Set(slot::lerp_amt, 0.03);
}

// The two parameters name the slots from which the painted outline reads its corner angles, so the
// caller chooses them. The shape at the pawn's own place uses angle_1 and angle_2 instead.
void Draw(GameCode& code, int32_t cornerSlot1, int32_t cornerSlot2)
{
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    // A pawn whose own prince is gone goes as it does when no prince is left at all: the prince's
    // place and state can no longer be read.
    const double prince = Prince(code);
    if (!code.Call(fn::instance_exists, obj::obj_triangle_prince_multi).True() ||
        !code.Call(fn::instance_exists, prince).True()) {
        code.Call(fn::instance_destroy);
        return;
    }
    const bool painted = code.True(slot::painted);
    code.Line(3);
    code.Call(fn::draw_set_colour, enemy_code::Colour(palette::player1Color));
    code.Call(fn::draw_primitive_begin, painted ? kLineStrip : kTriangleStrip);
    code.Line(4);
    if (Cell_TextIs(Target_Get(prince, slot::state).value, "active")) {
        // rot is in radians while the corner angles are in degrees, so it is converted before
        // being added.
        const double a = code.Call(fn::radtodeg, code.Var(slot::rot)).Real();
        const double x = code.Real(slot::xx);
        const double y = code.Real(slot::qm);
        const double side = code.Real(slot::side_length);
        code.Call(fn::draw_vertex, x, y);
        Vertex(code, x, y, side, code.Real(slot::angle_1) + a);
        Vertex(code, x, y, side, code.Real(slot::angle_2) + a);
        // A line strip does not close itself, so the outline needs its first point again. The
        // filled triangle is complete with three.
        if (painted) code.Call(fn::draw_vertex, x, y);
        code.Call(fn::draw_primitive_end);
    }
    code.Line(5);
    if (painted) {
        const double tx = Target_GetBuiltin(prince, var::x).Real();
        // The target lies two thirds of s_emit above the prince's y: with s_emit at 30, it is 20
        // pixels higher.
        const double ty = Target_GetBuiltin(prince, var::y).Real() - Target_Real(prince, slot::s_emit) * 0.666666666666667;
        if (code.True(slot::morphed)) {
            code.Set(slot::xx_painted, tx);
            code.Set(slot::qm_painted, ty);
        } else {
            // Each draw covers a fixed share of what remains: from 100 pixels away, 0.01 leaves 99
            // and 0.03 leaves 97. The steps keep shrinking, so the outline nears the target
            // without landing on it until morphed places it there.
            code.Set(slot::xx_painted, code.Call(fn::lerp, code.Var(slot::xx_painted), tx, code.Var(slot::lerp_amt)).value);
            code.Set(slot::qm_painted, code.Call(fn::lerp, code.Var(slot::qm_painted), ty, code.Var(slot::lerp_amt)).value);
        }
        const double x = code.Real(slot::xx_painted);
        const double y = code.Real(slot::qm_painted);
        const double side = code.Real(slot::side_length);
        code.Call(fn::draw_primitive_begin, kLineStrip);
        code.Call(fn::draw_vertex, x, y);
        Vertex(code, x, y, side, code.Real(cornerSlot1));
        Vertex(code, x, y, side, code.Real(cornerSlot2));
        code.Call(fn::draw_vertex, x, y);
        code.Call(fn::draw_primitive_end);
    }
    code.Line(6);
    // A painted pawn loses 1 / room_speed of its alpha per draw, about a second from full to
    // nothing. The new value takes effect on the next draw, since alpha is set at the top.
    if (Real_TruncateToInt32(code.Real(slot::painted)) > 0 && Real_Above(code.Real(slot::alpha), 0))
        code.Set(slot::alpha, code.Real(slot::alpha) - 1 / code.BuiltinReal(var::room_speed));
}

}  // namespace pawn_code
