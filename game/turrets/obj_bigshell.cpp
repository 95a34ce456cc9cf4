// obj_bigshell: the big shell turret. Half a second after its creation it watches; a body within
// 500 pixels starts a volley: a flash ring at its range, a ring of 120 ticks laid through two
// turns, a cross spinning two turns while a tone glides down, then every tick shoots towards the
// centre, the later ticks faster.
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

// Ticks lie 720 / 120 = 6 degrees apart, so tick 60 falls on tick 0 and the second turn covers the
// first. Sixty ticks show the whole ring; this number must change if the spacing does.
constexpr int32_t kDrawnTicks = 60;

// `xx` and `qm` hold a tick's outer end, at 500 pixels, and `xx2` and `qm2` its inner end, at 490.
// The draw event joins the two, and the bullets start from the outer one.
void PlaceTick(GameCode& code, double i, double angle)
{
    SetElementAt(code, slot::xx, i, MuzzleX(code, code.Real(slot::length), angle));
    SetElementAt(code, slot::qm, i, MuzzleY(code, code.Real(slot::length), angle));
    SetElementAt(code, slot::xx2, i, MuzzleX(code, code.Real(slot::length2), angle));
    SetElementAt(code, slot::qm2, i, MuzzleY(code, code.Real(slot::length2), angle));
}

void Tick(GameCode& code, double i, bool wide)
{
    const double args[4] = {ElementAt(code, slot::xx2, i), ElementAt(code, slot::qm2, i), ElementAt(code, slot::xx, i),
                             ElementAt(code, slot::qm, i)};
    if (wide)
        code.Call(fn::draw_line_width, args[0], args[1], args[2], args[3], 5);
    else
        code.Call(fn::draw_line, args[0], args[1], args[2], args[3]);
}

}  // namespace

void ksl_Object_obj_bigshell_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigshell_Create_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::max_projectile, 120.0);
    code.Set(slot::length, 500.0);
    code.Set(slot::length2, 490.0);
    // 120 x 6 = 720 degrees, two full turns. The ring's layout, the cross's spin and the drawing
    // interval are all worked out from it.
    code.Set(slot::rotation_degrees, code.Real(slot::max_projectile) * 6);
    code.Line(2);
    // The draw event reads these arrays before any volley has laid the ring. With both ends at the
    // centre, the ticks have no length until then. The 120 must match `max_projectile`.
    for (int32_t n = 0; n < 120; ++n) {
        SetElementAt(code, slot::xx, n, x);
        SetElementAt(code, slot::qm, n, y);
        SetElementAt(code, slot::xx2, n, x);
        SetElementAt(code, slot::qm2, n, y);
        SetElementAt(code, slot::drawn, n, 0);
    }
    code.Line(3);
    code.Set(slot::num, 0.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::fire, 0.0);
    // 2 x (720 / 360) = 4. The start value is kept apart from the working copy so that it can be
    // restored.
    code.Set(slot::time_between_draw_start, 2 * (code.Real(slot::rotation_degrees) / 360));
    code.Set(slot::time_between_draw, code.Var(slot::time_between_draw_start));
    code.Set(slot::reload_timer, RoomSpeed(code) * 2);
    code.Set(slot::warning_timer, RoomSpeed(code) * 1.2);
    code.Set(slot::fire_alpha_start, 0.2);
    code.Set(slot::fire_alpha, 0.2);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::color_1, 16777215.0);
    code.Set(slot::rad, 32.0);
    code.Set(slot::range, 500.0);
    // This is the object's index, not an instance's number. The step event has a body chosen
    // before it aims at `player`.
    code.Set(slot::player, double(obj::obj_player));
    code.Set(slot::active, 0.0);
    code.Set(slot::sound_file, double(game_sound::snd_highG));
    code.Set(slot::audio, 0.0);
    code.Set(slot::pitch_start, 1.0);
    code.Set(slot::pitch, code.Var(slot::pitch_start));
    code.SetBuiltin(var::direction, 0);
    ShellWarningTone(code);
    code.Line(4);
    // Until this alarm sets `active`, the step event returns at once: no counting, no search for a
    // body and no volley.
    SetAlarm(code, 0, RoomSpeed(code) * 0.5);
}

void ksl_Object_obj_bigshell_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigshell_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

// Armed at every volley's start; it does nothing.
void ksl_Object_obj_bigshell_Alarm_1(CInstance*, CInstance*) {}

// Every tick shoots towards the centre at 1 + 2.5 x its share of the ring.
void ksl_Object_obj_bigshell_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigshell_Alarm_2");
    code.Line(1);
    ResetVolley(code, code.Real(slot::fire_alpha_start));
    code.Line(2);
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const double max = code.Real(slot::max_projectile);
    // Speed rises with the index: tick 0 gives 1, tick 60 gives 2.25 and tick 119 about 3.48.
    // Since ticks 60 apart share a spot, two bullets leave each one, the second faster by 1.25.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), max); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // The marks are wiped so that the next volley starts with a ring that has none.
        SetElementAt(code, slot::drawn, i, 0);
        const double px = ElementAt(code, slot::xx, i), py = ElementAt(code, slot::qm, i);
        // The start points were fixed when the volley began, so a body that has moved since does
        // not change where the bullets come from.
        code.Run(ksl_Script_projectile_spawn, px, py, 1 + 2.5 * (i / max), code.Call(fn::point_direction, px, py, x, y));
    }
}

void ksl_Object_obj_bigshell_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigshell_Alarm_3");
    code.Line(1);
    // The same formulas as in the create, so a change to one must be made in both. The degrees
    // come first because the interval below is computed from them.
    code.Set(slot::rotation_degrees, code.Real(slot::max_projectile) * 6);
    code.Line(2);
    code.Set(slot::time_between_draw_start, 2 * (code.Real(slot::rotation_degrees) / 360));
    code.Line(3);
    code.Set(slot::time_between_draw, code.Var(slot::time_between_draw_start));
}

void ksl_Object_obj_bigshell_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigshell_Step_0");
    code.Line(1);
    if (!Real_Equal(code.Real(slot::active), 1)) return;
    code.Line(2);
    code.Run(ksl_Script_nearest_player);
    code.Line(3);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    // At 60 steps a second the counter climbs to 900 and then drops to 300, not to 0, so it stays
    // bounded without returning to its first five seconds.
    if (!Real_Less(code.Real(slot::counter), RoomSpeed(code) * 15)) code.Set(slot::counter, RoomSpeed(code) * 5);
    code.Line(5);
    if (VolleyDue(code)) {
        code.Line(6);
        StartVolley(code);
        code.Line(7);
        // The aim is taken once, at the volley's start. The ring is laid from it, and the cross
        // then spins on from the same direction.
        code.SetBuiltin(var::direction, DirectionTo(code, code.Real(slot::player)));
        code.Line(8);
        code.Set(slot::b, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    obj::obj_flashCircle)
                              .value);
        // Colour, size and outline are written after the circle's own create event, so they
        // replace any values set there. The size is `range`, which shows how near a body must
        // come.
        Target_Set(code.Real(slot::b), slot::color, code.Var(slot::color_1));
        Target_Set(code.Real(slot::b), slot::size, code.Var(slot::range));
        Target_SetReal(code.Real(slot::b), slot::outline, 1.0);
        code.Line(9);
        const double direction = code.BuiltinReal(var::direction);
        const double sweep = code.Real(slot::rotation_degrees);
        const double max = code.Real(slot::max_projectile);
        // Two whole turns back is the same bearing as the aim itself. The loop goes on from there
        // clockwise, 6 degrees a tick: tick 30 lies 180 degrees on, opposite the body.
        PlaceTick(code, 0, direction - sweep);
        for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), max); code.Set(slot::i, code.Real(slot::i) + 1))
            PlaceTick(code, code.Real(slot::i), direction - sweep * (code.Real(slot::i) / max));
        code.Line(14);
        // `audio` keeps the number of this one playing sound, so the gain here and the falling
        // pitch below leave other plays of the same sound alone.
        code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::sound_file), 3, false).value);
        code.Call(fn::audio_sound_gain, code.Var(slot::audio), 0.5, 1);
    }
    code.Line(16);
    if (Real_Equal(code.Real(slot::fire), 1)) {
        const double reload = code.Real(slot::reload_timer);
        code.Line(17);
        // Each step takes its share of the whole, so the result over `reload_timer` steps does not
        // depend on the room speed. At 60 steps a second that is 120 steps of 6 degrees; over them
        // `fire_alpha` gains 0.1 and `pitch` loses 0.5.
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) - code.Real(slot::rotation_degrees) / reload);
        code.Line(18);
        code.Set(slot::fire_alpha, code.Real(slot::fire_alpha) + 0.1 / reload);
        code.Line(19);
        code.Set(slot::pitch, code.Real(slot::pitch) - 0.5 / reload);
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Var(slot::pitch));
        code.Line(20);
        if (MarkDue(code)) {
            // `num` is the next tick to mark, so it is used as the index first and raised
            // afterwards.
            SetElementAt(code, slot::drawn, code.Real(slot::num), 1);
            code.Set(slot::num, code.Real(slot::num) + 1);
        }
    }
    code.Line(24);
    // Outside the check of `fire`, so it runs in every active step, volley or not.
    WarningSlide(code);
}

// Only the first 60 ticks, one full turn, are drawn.
void ksl_Object_obj_bigshell_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigshell_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color_1));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_circle, x, y, code.Var(slot::rad), true);
    code.Line(2);
    // With `rad` at 32 the arms reach 48 pixels, 16 beyond the circle. Each line runs through the
    // centre to the opposite side, so two of them, 90 degrees apart, make the cross.
    const double arm = code.Real(slot::rad) * 1.5;
    const double direction = code.BuiltinReal(var::direction);
    for (double turn : {0.0, 90.0})
        code.Call(fn::draw_line, MuzzleX(code, arm, direction + turn), MuzzleY(code, arm, direction + turn),
                  MuzzleX(code, arm, direction + turn + 180), MuzzleY(code, arm, direction + turn + 180));
    code.Line(4);
    code.Call(fn::draw_set_alpha, code.Var(slot::fire_alpha));
    // Two passes: the whole ring faintly at `fire_alpha`, then the marked ticks again at full
    // strength over it.
    for (int32_t i = 0; i < kDrawnTicks; ++i) Tick(code, i, false);
    code.Line(6);
    code.Call(fn::draw_set_alpha, 1);
    for (int32_t i = 0; i < kDrawnTicks; ++i)
        if (Real_Equal(ElementAt(code, slot::drawn, i), 1)) Tick(code, i, false);
    code.Line(9);
    code.Call(fn::draw_set_colour, 255);
    // The wide tick shows the one to be marked next. From 60 on, in the second turn, none is drawn
    // wide.
    if (Real_Less(code.Real(slot::num), kDrawnTicks)) Tick(code, code.Real(slot::num), true);
}
