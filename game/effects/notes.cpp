// The musical notes: a square outline that sounds once, trembles for a second and then swells
// faster and faster while it fades (the growing note, and the ding note with four fixed pitches);
// the note that waits for its wall to be painted; the controller that holds ding_end short; and
// the drawing of the turning music piece, whose corners are its shadow outline.
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;

constexpr double kTriangleStrip = 5;

// Both note objects share this setup; fixedPitches only decides how the pitch is drawn. It arms
// the two alarms that drive the rest: alarm 1 leads to SoundAndShift, alarm 0 to StartGrowing, and
// StepNote reads the flag that StartGrowing sets.
void CreateNote(GameCode& code, bool fixedPitches)
{
    code.Line(1);
    // These two rates work as speed and acceleration. StepNote adds grow_rate to grow and then
    // grower_rate to grow_rate, so the growing steps add 0.025, 0.175, 0.325 and so on.
    code.Set(slot::grow_rate, 0.025);
    code.Set(slot::grower_rate, 0.15);
    code.Set(slot::growing, 0.0);
    code.Set(slot::size, 16.0);
    code.Set(slot::grow, 0.0);
    // Together these set the note's lifetime once it grows: 0.5 / 0.005 gives about 100 steps
    // before alpha passes zero. By then grow has gained about 100 * 0.025 + 0.15 * 4950 = 745
    // pixels.
    code.Set(slot::alpha, 0.5);
    code.Set(slot::alpha_fade, 0.005);
    code.Line(2);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::player1Color));
    code.Set(slot::shape, "rect");
    code.Line(3);
    // The fixed set spans two octaves, from half to double the recorded pitch; the other branch
    // takes any value from 0.5 to 1, so it never sounds above the recording.
    if (fixedPitches)
        code.Set(slot::pitch, code.Call(fn::choose, 0.5, 1, 1.5, 2).value);
    else
        code.Set(slot::pitch, Random(code, 0.5, 1));
    code.Line(4);
    // Alarms count steps, so room_speed steps make one second at any room speed.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
    // The sound waits one step instead of playing here, so pitch, sound_activated and jitter can
    // still be changed on the new instance before SoundAndShift reads them.
    code.SetBuiltin(var::alarm, 1, Element(1));
    code.Line(5);
    code.Set(slot::sound_activated, 1.0);
    code.Set(slot::jitter, 0.0);
}

// Runs once per note, since nothing here sets alarm 1 again.
void SoundAndShift(GameCode& code)
{
    code.Line(1);
    if (code.True(slot::sound_activated)) {
        code.Line(2);
        const HeldValue sound = code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, 10, false);
        // The pitch goes to the handle of this one playback, not to the sound asset, so notes that
        // overlap keep their own pitches.
        code.Call(fn::audio_sound_pitch, sound, code.Var(slot::pitch));
    }
    code.Line(3);
    // A single displacement of up to 2 pixels on each axis. It moves the instance itself, so
    // DrawNote and the growth are centred on the new place from then on.
    if (code.True(slot::jitter)) {
        code.Line(4);
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + Random(code, -2, 2));
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) + Random(code, -2, 2));
    }
}

void StartGrowing(GameCode& code)
{
    code.Line(1);
    code.Set(slot::growing, 1.0);
}

// Two phases split by growing. Alarm events run before Step, so the step in which alarm 0 fires
// already takes the growing branch.
void StepNote(GameCode& code)
{
    code.Line(1);
    // The increment is random but never negative, so the outline swells unevenly and does not
    // shrink. At 30 steps a second the waiting phase adds roughly 15 pixels.
    if (!code.True(slot::growing)) code.Set(slot::grow, code.Real(slot::grow) + Random(code, 0.025, 1));
    code.Line(2);
    if (!code.True(slot::growing)) return;
    code.Line(3);
    // grow uses the current rate before that rate is raised; swapping these two lines would make
    // the first growing step add 0.175 instead of 0.025.
    code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::grow_rate));
    code.Set(slot::grow_rate, code.Real(slot::grow_rate) + code.Real(slot::grower_rate));
    code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_fade));
    code.Line(4);
    // The note removes itself here, and only in the growing phase, because alpha does not change
    // before it.
    if (Real_Less(code.Real(slot::alpha), 0.0)) code.Call(fn::instance_destroy);
}

void DrawNote(GameCode& code)
{
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(2);
    // Any other shape text draws nothing, though the note still sounds, grows and ends as usual.
    if (!Cell_TextIs(code.Var(slot::shape), "rect")) return;
    // Half the side, so a fresh note with size 16 and grow 0 is 32 pixels across.
    const double half = code.Real(slot::grow) + code.Real(slot::size);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(3);
    code.Call(fn::draw_rectangle, x - half, y - half, x + half, y + half, true);
}

}  // namespace

void ksl_Object_obj_growing_note_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_note_Create_0");
    CreateNote(code, false);
}

void ksl_Object_obj_growing_note_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_note_Alarm_1");
    SoundAndShift(code);
}

void ksl_Object_obj_growing_note_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_note_Alarm_0");
    StartGrowing(code);
}

void ksl_Object_obj_growing_note_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_note_Step_0");
    StepNote(code);
}

void ksl_Object_obj_growing_note_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_note_Draw_0");
    DrawNote(code);
}

void ksl_Object_obj_ding_note_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_note_Create_0");
    CreateNote(code, true);
}

void ksl_Object_obj_ding_note_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_note_Alarm_1");
    SoundAndShift(code);
}

void ksl_Object_obj_ding_note_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_note_Alarm_0");
    StartGrowing(code);
}

void ksl_Object_obj_ding_note_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_note_Step_0");
    StepNote(code);
}

void ksl_Object_obj_ding_note_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_note_Draw_0");
    DrawNote(code);
}

void ksl_Object_obj_note_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_note_Create_0");
    code.Line(1);
    code.Set(slot::ID, 0.0);
}

void ksl_Object_obj_note_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_note_Step_0");
    code.Line(1);
    // ID names the target whose painted value is polled at each step; until that is true the note
    // does nothing.
    if (!Target_Get(code.Real(slot::ID), slot::painted).True()) return;
    code.Line(2);
    // The replacement takes this note's position, and the destroy that follows keeps the next step
    // from creating another one.
    code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_growing_note);
    code.Line(3);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_ding_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_control_Create_0");
    code.Line(1);
    // At a room speed of 60 this gives 2, while the Destroy and Other_5 events put back 1800.
    Cell_Set(Global_Cell(global::ding_end), code.BuiltinReal(var::room_speed) / 30.0);
}

void ksl_Object_obj_ding_control_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_control_Destroy_0");
    code.Line(1);
    Cell_Set(Global_Cell(global::ding_end), code.BuiltinReal(var::room_speed) * 30.0);
}

// Other_5 is the Room End event. Leaving a room does not run Destroy, so the long value has to be
// restored here as well.
void ksl_Object_obj_ding_control_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ding_control_Other_5");
    code.Line(1);
    Cell_Set(Global_Cell(global::ding_end), code.BuiltinReal(var::room_speed) * 30.0);
}

void ksl_Script_music_piece_draw(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_music_piece_draw");
    code.Line(1);
    // The angle advances by one degree per draw, not per step, so drawing the piece twice in a
    // frame turns it twice as fast. 361 wraps to 1, while exactly 360 is kept.
    code.Set(slot::rot, code.Real(slot::rot) + 1.0);
    if (Real_Above(code.Real(slot::rot), 360.0)) code.Set(slot::rot, code.Real(slot::rot) - 360.0);
    code.Line(2);
    code.Call(fn::draw_primitive_begin, kTriangleStrip);
    code.Line(3);
    code.Call(fn::draw_set_colour, code.Call(fn::make_colour_rgb, 70, 70, 70));
    code.Call(fn::draw_set_alpha, 1);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::cast_points));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // Corners sit 90 degrees apart, 8 pixels from the centre: with rot 10 they lie at 10, 100,
        // 190 and 280 degrees.
        const double angle = code.Real(slot::i) * 90.0 + code.Real(slot::rot);
        const int32_t corner = Element(code.Real(slot::i));
        code.Line(5);
        // cast_x and cast_y hold offsets from the position, not room coordinates, because the
        // shadow code in lights.cpp adds the caster's x and y itself. Shadows therefore use the
        // outline of the latest draw.
        Cell_SetElement(code.Var(slot::cast_x), corner, code.Call(fn::lengthdir_x, 8, angle).value);
        Cell_SetElement(code.Var(slot::cast_y), corner, code.Call(fn::lengthdir_y, 8, angle).value);
        code.Line(6);
        code.Call(fn::draw_vertex, x + Cell_ElementReal(code.Var(slot::cast_x), corner),
                  y + Cell_ElementReal(code.Var(slot::cast_y), corner));
    }
    code.Line(7);
    // Corner 0 again completes the fill. With four corners the strip 0, 1, 2, 3 covers only
    // triangles 012 and 123, leaving a gap at the edge from 3 to 0; the fifth vertex adds 230 and
    // closes it.
    code.Call(fn::draw_vertex, x + Cell_ElementReal(code.Var(slot::cast_x), Element(0)),
              y + Cell_ElementReal(code.Var(slot::cast_y), Element(0)));
    code.Line(8);
    code.Call(fn::draw_primitive_end);
}
