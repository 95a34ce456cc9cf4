// obj_line_end_2: a lethal bar turning about one end whose circle works in reverse: while the head
// is inside it the turn is driven down to -1.5 a step (the bar slows and turns back), and outside it
// climbs back to 1.0. Entering and leaving play a blip each. The pivot creeps after the head, holds
// still while `follows` is set (until the head first enters), or rides on the instance `followID`.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/turning_bars.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace hazard_code;

// The pitch is applied through the handle kept in aud, so the sound must be started first. A later
// blip overwrites the handle. The circle uses pitch 4.0 on entry and 3.0 on leaving.
void Blip(GameCode& code, double pitch)
{
    code.Set(slot::aud, code.Call(fn::audio_play_sound, snd::snd_blipBlop1, 0, 0).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::aud), pitch);
}

// Moves rot by 0.1 a step between two limits whose names run against their values: rot_max is the
// low end, -1.5, and rot_min the high end, 1.0. The comparisons below rely on that order. The
// caller makes sure the head exists.
void ReversingCircle(GameCode& code)
{
    code.Line(7);
    if (Real_Less(DistanceTo(code, obj::obj_player), code.Real(slot::quick_circ_rad))) {
        code.Line(8);
        // Releases a pivot that was holding still. Step reads follows further down, so the pivot
        // gets its speed in this same step.
        code.Set(slot::follows, 0.0);
        code.Line(9);
        code.Set(slot::hasten_active, 1.0);
        code.Line(10);
        code.Set(slot::circ_width, 3.0);
        code.Line(11);
        // sound_entered remembers which side the head was on, so the blip sounds once per crossing
        // and not on every step inside.
        if (!code.True(slot::sound_entered)) {
            code.Line(12);
            Blip(code, 4.0);
            code.Line(13);
            code.Set(slot::sound_entered, 1.0);
        }
        code.Line(15);
        // From 1.0 the turn stops after about 10 steps and reaches -1.5 after about 25. Once at or
        // past the limit, rot is set to it exactly, which removes any rounding left by the 0.1
        // steps.
        if (Real_Above(code.Real(slot::rot), code.Real(slot::rot_max)))
            code.Set(slot::rot, code.Real(slot::rot) - 0.1);
        else
            code.Set(slot::rot, code.Var(slot::rot_max));
    } else {
        code.Line(19);
        code.Set(slot::hasten_active, 0.0);
        code.Line(20);
        code.Set(slot::circ_width, 1.5);
        code.Line(21);
        if (code.True(slot::sound_entered)) {
            code.Line(22);
            Blip(code, 3.0);
            code.Line(23);
            code.Set(slot::sound_entered, 0.0);
        }
        code.Line(25);
        // The mirror of the branch above: from the starting 0.3 it takes about 7 steps to reach
        // 1.0, and from -1.5 about 25.
        if (Real_Less(code.Real(slot::rot), code.Real(slot::rot_min)))
            code.Set(slot::rot, code.Real(slot::rot) + 0.1);
        else
            code.Set(slot::rot, code.Var(slot::rot_min));
    }
}

}  // namespace

// The circle starts switched off, since rot_hasten_circ is 0, so its radius, limits and widths
// have no effect until that is set from elsewhere. With followID at 0 the pivot moves by its own
// speed.
void ksl_Object_obj_line_end_2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_end_2_Create_0");
    code.Line(1);
    code.Set(slot::count, 0.0);
    code.Line(2);
    code.Set(slot::active, 1.0);
    code.Line(3);
    code.Set(slot::rot, 0.3);
    code.Line(4);
    // Aimed from where the instance was made, before it moves to the centre.
    if (Exists(code, obj::obj_player)) code.SetBuiltin(var::direction, DirectionTo(code, obj::obj_player));
    code.Line(5);
    code.Set(slot::dir, 270.0);
    code.Line(6);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) / 2.0);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) / 2.0);
    code.Line(7);
    code.Set(slot::length, code.BuiltinReal(var::room_width));
    code.Line(8);
    code.Set(slot::alpha, 0.0);
    code.Line(9);
    code.Set(slot::player, double(obj::obj_player));
    code.Line(10);
    code.Set(slot::rot_hasten_circ, 0.0);
    code.Line(11);
    code.Set(slot::quick_circ_rad, 128.0);
    code.Line(12);
    code.Set(slot::rot_max, -1.5);
    code.Line(13);
    code.Set(slot::rot_min, 1.0);
    code.Line(14);
    code.Set(slot::hasten_active, 0.0);
    code.Line(15);
    code.Set(slot::move_speed, 0.5);
    code.Line(16);
    code.Set(slot::circ_width, 1.5);
    code.Line(17);
    code.Set(slot::sound_entered, 0.0);
    code.Line(18);
    code.Set(slot::followID, 0.0);
    code.Line(19);
    code.Set(slot::follows, 0.0);
}

// The circle changes rot before Turn runs, so a new rate counts in the same step. The pivot is
// moved last, by one of two ways that exclude each other: its own speed, or a copy of another
// instance's position.
void ksl_Object_obj_line_end_2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_end_2_Step_0");
    turning_bars::InitialAim(code);
    code.Line(5);
    if (code.True(slot::active)) {
        code.Line(6);
        if (code.True(slot::rot_hasten_circ) && Exists(code, obj::obj_player)) ReversingCircle(code);
        code.Line(29);
        turning_bars::Turn(code);
    } else {
        code.Line(33);
        turning_bars::WaitForLevelTimer(code);
    }
    code.Line(35);
    Fade(code);
    code.Line(36);
    // A followID of 0 stands for no followed instance.
    if (Real_IsZero(code.Real(slot::followID))) {
        code.Line(37);
        code.SetBuiltin(var::speed, code.True(slot::follows) ? 0.0 : code.Real(slot::move_speed));
        code.Line(38);
        // Without the head the pivot keeps its heading and goes on at the speed set above.
        if (Exists(code, obj::obj_player))
            code.Run(ksl_Script_turn_towards_direction, DirectionTo(code, obj::obj_player), 10);
        // Keeps the code below from treating the 0 as an instance to follow.
        return;
    }
    code.Line(40);
    // A followed instance that is gone leaves the pivot where it last was.
    const double followed = code.Real(slot::followID);
    // The existence test takes a whole number, so the id is truncated for it, while the reads
    // below use the stored value.
    if (!Exists(code, Real_TruncateToInt32(followed))) return;
    code.SetBuiltin(var::x, Target_GetBuiltin(followed, var::x).Real());
    code.Line(41);
    code.SetBuiltin(var::y, Target_GetBuiltin(followed, var::y).Real());
}

void ksl_Object_obj_line_end_2_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_end_2_Collision_161");
    code.Line(1);
    HitHead(code);
}

void ksl_Object_obj_line_end_2_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_end_2_Collision_162");
    code.Line(1);
    HitSecondBodies(code, true);
}

void ksl_Object_obj_line_end_2_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_end_2_Collision_163");
    code.Line(1);
    HitHardBody(code);
}

void ksl_Object_obj_line_end_2_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_end_2_Draw_0");
    turning_bars::DrawColourAndBar(code, turning_bars::Shape::FromEnd);
    code.Line(3);
    if (code.True(slot::rot_hasten_circ)) {
        code.Line(4);
        // Set after the bar is drawn, so it dims the circle and not the bar. With the head
        // outside, the circle has a fifth of the alpha: 0.5 becomes 0.1.
        code.Call(fn::draw_set_alpha, code.True(slot::hasten_active) ? code.Real(slot::alpha) : code.Real(slot::alpha) * 0.2);
        code.Line(5);
        code.Run(ksl_Script_draw_circle_width, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                 code.Real(slot::quick_circ_rad), code.Real(slot::circ_width), 64);
        code.Line(6);
        // The tick straddles the circle by 4 pixels either way, from 132 down to 124 at the
        // starting radius.
        turning_bars::DrawTick(code, code.Real(slot::quick_circ_rad) + 4.0, code.Real(slot::quick_circ_rad) - 4.0);
    } else {
        code.Line(8);
        // With the circle switched off, a ring at the pivot is drawn in its place.
        turning_bars::DrawPivotRing(code);
    }
}
