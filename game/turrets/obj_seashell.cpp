// obj_seashell: the seashell turret. A body within 500 pixels turns its spiral of 30 points
// towards it; for two seconds it marks the points one by one to a falling hum, then shoots from
// every point but the first back at its own centre. Its body is a slowly turning square outline.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/shell_code.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

// One turn inwards from `length` along `direction`: points 0 and 1 at `length`, point i at
// length x (max − i + 1) / max; `len` is the working radius.
void LaySpiral(GameCode& code)
{
    // The inputs are read once, so the whole spiral is laid from one direction and one length.
    // Callers set direction first.
    const double max = code.Real(slot::max_projectile);
    const double length = code.Real(slot::length);
    const double direction = code.BuiltinReal(var::direction);
    // xx and qm are parallel arrays: the same index in both gives one point's horizontal and
    // vertical position.
    SetElementAt(code, slot::xx, 0, MuzzleX(code, length, direction));
    SetElementAt(code, slot::qm, 0, MuzzleY(code, length, direction));
    code.Set(slot::len, length);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), max); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        const double angle = direction + 360 * (i / max);
        SetElementAt(code, slot::xx, i, MuzzleX(code, code.Real(slot::len), angle));
        SetElementAt(code, slot::qm, i, MuzzleY(code, code.Real(slot::len), angle));
        // Lowered after point i is placed, so the new radius applies to point i + 1. With length
        // 500 and max 30, point 1 lies at 500 and 12 degrees on, point 2 at 483.3 and 24 degrees,
        // and point 29 at 33.3 and 348 degrees.
        code.Set(slot::len, length * (max - i) / max);
    }
}

}  // namespace

void ksl_Object_obj_seashell_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_seashell_Create_0");
    code.Line(1);
    code.Set(slot::max_projectile, 30.0);
    code.Set(slot::length, 500.0);
    code.Line(2);
    // The count is written out here and must match max_projectile above, since Draw reads drawn up
    // to that limit.
    for (int32_t n = 0; n < 30; ++n) SetElementAt(code, slot::drawn, n, 0);
    code.Set(slot::num, 0.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::fire, 0.0);
    code.Set(slot::time_between_draw_start, 4.0);
    code.Set(slot::time_between_draw, 4.0);
    code.Set(slot::reload_timer, RoomSpeed(code) * 2);
    code.Set(slot::warning_timer, RoomSpeed(code) * 2.4);
    code.Set(slot::fire_alpha, 0.05);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::rad, 32.0);
    // The distance from the centre to a corner of a square with side rad: sqrt(16 * 16 * 2) is
    // about 22.6 for a side of 32. Draw uses it as the radius of the corners.
    code.Set(slot::square_length, code.Call(fn::sqrt, code.Call(fn::sqr, code.Real(slot::rad) / 2).Real() * 2).value);
    code.Set(slot::rot, 0.0);
    code.Set(slot::range, 500.0);
    code.Set(slot::player, double(obj::obj_player));
    code.Set(slot::active, 0.0);
    code.Set(slot::sound_file, double(game_sound::snd_hum_2));
    code.Set(slot::pitch_start, 0.6);
    code.Set(slot::pitch, code.Var(slot::pitch_start));
    ShellWarningTone(code);
    code.Line(3);
    code.SetBuiltin(var::direction, code.Call(fn::random, 360).Real());
    // Needs max_projectile, length and direction, all set above. It gives Draw a full set of
    // points before any volley has started.
    LaySpiral(code);
    code.Line(4);
    // Alarm 0 sets active to 1 half a second from now.
    SetAlarm(code, 0, RoomSpeed(code) * 0.5);
}

void ksl_Object_obj_seashell_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_seashell_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

// Armed at every volley's start; it does nothing.
void ksl_Object_obj_seashell_Alarm_1(CInstance*, CInstance*) {}

// Every point but the first shoots at speed 1 towards the centre.
void ksl_Object_obj_seashell_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_seashell_Alarm_2");
    code.Line(1);
    ResetVolley(code, 0.05);
    // The loop below starts at 1, so the mark of point 0 is cleared separately; otherwise it would
    // still be drawn in the next volley.
    SetElementAt(code, slot::drawn, 0, 0);
    code.Line(2);
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_projectile));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        SetElementAt(code, slot::drawn, i, 0);
        // These are the points laid when the volley began, so the shots leave from where the marks
        // were shown, wherever the body is now. Point 29 is 33.3 pixels from the centre and point
        // 1 is 500, so at equal speed the shots reach it one after another.
        const double px = ElementAt(code, slot::xx, i), py = ElementAt(code, slot::qm, i);
        code.Run(ksl_Script_projectile_spawn, px, py, 1, code.Call(fn::point_direction, px, py, x, y));
    }
}

void ksl_Object_obj_seashell_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_seashell_Step_0");
    code.Line(1);
    code.Run(ksl_Script_nearest_player);
    code.Line(2);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    // The test is for equality, which works because counter grows by exactly 1 from 0: at a room
    // speed of 60 it goes back to 0 on reaching 300.
    if (Real_Equal(code.Real(slot::counter), RoomSpeed(code) * 5)) code.Set(slot::counter, 0.0);
    code.Line(4);
    if (VolleyDue(code)) {
        code.Line(5);
        StartVolley(code);
        // Aimed once, at the volley's start. LaySpiral reads direction, so it has to come after;
        // the points then stay put while the body moves on.
        code.SetBuiltin(var::direction, DirectionTo(code, code.Real(slot::player)));
        LaySpiral(code);
    }
    code.Line(9);
    if (Real_Equal(code.Real(slot::fire), 1)) {
        // Spreads a rise of 0.5 over reload_timer steps: from 0.05, the marks reach 0.55 by the
        // end of two seconds.
        code.Set(slot::fire_alpha, code.Real(slot::fire_alpha) + 0.5 / code.Real(slot::reload_timer));
        code.Line(10);
        if (MarkDue(code)) {
            code.Line(11);
            // num is the index of the next point to mark. It is raised only at the end of this
            // block, so marks appear from the outer end of the spiral inwards.
            SetElementAt(code, slot::drawn, code.Real(slot::num), 1);
            // Each mark lowers the pitch by 0.2 to 0.3 divided by 30, about 0.007 to 0.01. Thirty
            // marks take it from 0.6 down to between 0.3 and 0.4.
            code.Set(slot::pitch, code.Real(slot::pitch) - code.Call(fn::random_range, 0.2, 0.3).Real() /
                                                                 code.Real(slot::max_projectile));
            code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::sound_file), 3, false).value);
            // Gain and pitch are set on the handle of the sound just started, so hums already
            // playing keep their own pitch.
            code.Call(fn::audio_sound_gain, code.Var(slot::audio), 0.3, 1);
            code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Var(slot::pitch));
            code.Set(slot::num, code.Real(slot::num) + 1);
        }
    }
    code.Line(18);
    WarningSlide(code);
}

void ksl_Object_obj_seashell_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_seashell_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const double corner = code.Real(slot::square_length);
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, 16777215);
    code.Line(2);
    code.Call(fn::draw_primitive_begin, 3);
    for (double turn : {0.0, 90.0, 180.0, 270.0, 90.0}) {
        const double angle = code.Real(slot::rot) + turn;
        code.Call(fn::draw_vertex, MuzzleX(code, corner, angle), MuzzleY(code, corner, angle));
    }
    code.Line(3);
    // Turned per draw: at 0.1 degrees, a full turn takes 3600 draws. The two wraps keep rot
    // between -360 and 360 for either direction of turn.
    code.Set(slot::rot, code.Real(slot::rot) + 0.1);
    if (!Real_Less(code.Real(slot::rot), 360)) code.Set(slot::rot, code.Real(slot::rot) - 360);
    if (!Real_Above(code.Real(slot::rot), -360)) code.Set(slot::rot, code.Real(slot::rot) + 360);
    code.Call(fn::draw_primitive_end);
    code.Line(4);
    code.Call(fn::draw_set_alpha, code.Var(slot::fire_alpha));
    // With a precision of 4, draw_circle gives a four-sided outline, so the point markers are
    // small squares and not circles.
    code.Call(fn::draw_set_circle_precision, 4);
    const double max = code.Real(slot::max_projectile);
    code.Line(5);
    // A local counter, so drawing leaves the instance variable i alone.
    for (double i = 0; Real_Less(i, max); ++i) {
        if (!Real_Equal(ElementAt(code, slot::drawn, i), 1)) continue;
        const double px = ElementAt(code, slot::xx, i), py = ElementAt(code, slot::qm, i);
        code.Call(fn::draw_line, x, y, px, py);
        code.Call(fn::draw_circle, px, py, 4, true);
    }
    code.Line(9);
    code.Call(fn::draw_set_alpha, 0.3);
    // Between volleys the whole spiral is shown faintly; during one, only the marked points with
    // their lines to the centre are.
    if (Real_Equal(code.Real(slot::fire), 0))
        for (double i = 0; Real_Less(i, max); ++i)
            code.Call(fn::draw_circle, ElementAt(code, slot::xx, i), ElementAt(code, slot::qm, i), 4, true);
    code.Line(12);
    // Precision is shared draw state: left at 4, circles drawn afterwards would be four-sided too.
    code.Call(fn::draw_set_circle_precision, 64);
}
