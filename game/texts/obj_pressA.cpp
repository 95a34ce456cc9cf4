// The level-complete prompt's state: created when a level is complete, it fades its elements in on
// a fixed timeline while its ripple settles; the time display adds a two-voice string sound and
// a radial blur. Only a face button in room_longg fades it out.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace text_kit;

// The engine's own numbers for the bottom and left face buttons of a gamepad.
constexpr int32_t gp_face1 = 32769;
constexpr int32_t gp_face3 = 32771;

// Reads, adds and writes back without clamping, so each caller tests its own limit first, and a
// last addition may land slightly past it.
void AddTo(GameCode& code, int32_t variable, double amount) { code.Set(variable, code.Real(variable) + amount); }

}  // namespace

void ksl_Object_obj_pressA_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pressA_Create_0");
    code.Line(1);
    code.Set(slot::width, Global_Cell(global::game_window_width));
    code.Set(slot::height, Global_Cell(global::game_window_height));
    // The draw code treats x as the horizontal centre and y as the top edge, and places each
    // element at y plus a fraction of the height.
    code.SetBuiltin(var::x, code.Real(slot::width) / 2);
    code.SetBuiltin(var::y, 0);
    code.Line(2);
    // A negative start acts as a delay: at 0.01 a step, continue_alpha needs 25 steps to get from
    // -0.25 to 0, while music_alpha starts at 0 and shows at once when both are triggered.
    code.Set(slot::congrats_alpha, -0.25);
    code.Set(slot::continue_alpha, -0.25);
    code.Set(slot::music_alpha, 0.0);
    code.SetBuiltin(var::image_alpha, 0);
    code.Line(3);
    // This trigger is on from the start, so the first element fades in without waiting for alarm
    // 1, which sets the other two.
    code.Set(slot::congrats_trigger, 1.0);
    code.Set(slot::continue_trigger, 0.0);
    code.Set(slot::music_trigger, 0.0);
    code.Line(4);
    // Alarms count in steps, so multiplying by room_speed gives 1.4 seconds: 84 steps at a
    // room_speed of 60.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.4, Element(1));
    code.Line(5);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::text_color));
    code.Set(slot::alpha_minus, 0.0);
    code.Line(6);
    code.Set(slot::con, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y),
                                  game_object::obj_controller_ripple).value);
    code.Line(7);
    // Step eases the ripple towards these two goals. The speed starts between 50 and 60 and its
    // goal is negative, so it slows, passes zero and ends up running the other way.
    code.Set(slot::wave_amt_goal, code.Call(fn::random_range, 100, 145).value);
    code.Set(slot::wave_speed_goal, code.Call(fn::random_range, -3, -2).value);
    code.Line(8);
    double con = code.Real(slot::con);
    Target_Set(con, slot::var_wave_amount, code.Call(fn::random_range, 80, 120).value);
    Target_Set(con, slot::var_wave_distortion, code.Call(fn::random_range, 300, 400).value);
    Target_Set(con, slot::var_wave_speed, code.Call(fn::random_range, 50, 60).value);
    code.Line(9);
    // The share of the remaining gap covered in each step. With a speed of 55 and a goal of -2.5,
    // the first step takes off 57.5 * 0.025, about 1.44.
    code.Set(slot::lerp_amt, 0.025);
    code.Set(slot::text_active, 0.0);
    code.Set(slot::aud, 0.0);
    code.Set(slot::aud2, 0.0);
    code.Line(10);
    // The time display needs time mode, a chapter above 0 and a room other than room_altogether.
    // Otherwise text_active stays 0, the pictures are drawn and no sound starts.
    if (!Cell_True(Global_Cell(global::time_mode)) || !Real_Above(Global_Real(global::current_chapter), 0.0) ||
        Real_Equal(code.BuiltinReal(var::room), game_room::room_altogether))
        return;
    code.Line(11);
    code.Set(slot::text_active, 1.0);
    code.Line(12);
    con = code.Real(slot::con);
    // Replaces the stronger ripple set above. The two goals stay as drawn, so the amount now
    // climbs from 32-45 towards 100-145.
    Target_Set(con, slot::var_wave_amount, code.Call(fn::random_range, 32, 45).value);
    Target_Set(con, slot::var_wave_distortion, code.Call(fn::random_range, 30, 50).value);
    Target_Set(con, slot::var_wave_speed, code.Call(fn::random_range, 12, 20).value);
    code.Line(13);
    code.Call(fn::instance_create, Global_Real(global::game_window_width) * 0.5,
              Global_Real(global::game_window_height) * 0.5, game_object::obj_radial_blur_moving);
    code.Line(14);
    // Both handles are kept because the same sound plays twice, and each voice has to be pitched
    // and faded by itself.
    code.Set(slot::aud, code.Call(fn::audio_play_sound, game_sound::snd_long_strings, 0, false).value);
    code.Set(slot::aud2, code.Call(fn::audio_play_sound, game_sound::snd_long_strings, 0, false).value);
    code.Line(15);
    // A ratio of about 4/3 puts the second voice a perfect fourth above the first.
    code.Call(fn::audio_sound_pitch, code.Var(slot::aud2), 1.3333);
}

void ksl_Object_obj_pressA_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pressA_Alarm_1");
    code.Line(1);
    // Nothing in Step clears these, so one alarm is enough. From here music_alpha takes about 100
    // steps to reach 1 and continue_alpha about 125.
    code.Set(slot::continue_trigger, 1.0);
    code.Set(slot::music_trigger, 1.0);
}

void ksl_Object_obj_pressA_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pressA_Step_0");
    code.Line(1);
    // A blackout overrides the whole timeline: two alphas are held at 0, music_alpha falls from 1
    // to below 0 in five steps, and the return keeps the fades and the ripple from advancing.
    if (Target_Get(game_object::obj_globalvars, slot::blackout).True()) {
        code.Line(2);
        code.Set(slot::continue_alpha, 0.0);
        AddTo(code, slot::music_alpha, -0.21);
        code.Set(slot::congrats_alpha, 0.0);
        return;
    }
    code.Line(3);
    if (code.True(slot::congrats_trigger)) {
        // From -0.25 at 0.005 a step this takes 50 steps to become visible and about 250 to reach
        // full strength.
        if (Real_Less(code.Real(slot::congrats_alpha), 1.0)) AddTo(code, slot::congrats_alpha, 0.005);
        code.Line(4);
        const double con = code.Real(slot::con);
        Target_Set(con, slot::var_wave_amount,
                   code.Call(fn::lerp, Target_Get(con, slot::var_wave_amount), code.Var(slot::wave_amt_goal),
                             code.Var(slot::lerp_amt)).value);
        Target_Set(con, slot::var_wave_speed,
                   code.Call(fn::lerp, Target_Get(con, slot::var_wave_speed), code.Var(slot::wave_speed_goal),
                             code.Var(slot::lerp_amt)).value);
    }
    code.Line(5);
    if (code.True(slot::music_trigger) && Real_Less(code.Real(slot::music_alpha), 1.0)) AddTo(code, slot::music_alpha, 0.01);
    code.Line(6);
    if (code.True(slot::continue_trigger) && Real_Less(code.Real(slot::continue_alpha), 1.0))
        AddTo(code, slot::continue_alpha, 0.01);
    code.Line(7);
    const bool pressed = code.Call(fn::gamepad_button_check_pressed, 0, gp_face1).True() ||
                         code.Call(fn::gamepad_button_check_pressed, 0, gp_face3).True();
    // The press latches the fade-out; no later step has to see the button again.
    if (pressed && Real_Equal(code.BuiltinReal(var::room), game_room::room_longg)) code.Set(slot::alpha_minus, 1.0);
    code.Line(8);
    // The fade-ins above still run, so the net loss is about 0.03 a step for continue_alpha once
    // it is below 1. Its value alone gates all three subtractions, and it then hovers just under
    // -0.5, out of sight.
    if (code.True(slot::alpha_minus) && Real_Above(code.Real(slot::continue_alpha), -0.5)) {
        AddTo(code, slot::continue_alpha, -0.04);
        AddTo(code, slot::music_alpha, -0.04);
        AddTo(code, slot::congrats_alpha, -0.04);
    }
}

void ksl_Object_obj_pressA_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pressA_Other_5");
    code.Line(1);
    // At room end each voice that still plays is faded to silence over 1000 milliseconds. Without
    // the time display the slots hold the 0 from Create instead of a sound handle, hence the
    // text_active test.
    if (code.Call(fn::audio_is_playing, code.Var(slot::aud)).True() && code.True(slot::text_active))
        code.Call(fn::audio_sound_gain, code.Var(slot::aud), 0, 1000);
    code.Line(2);
    if (code.Call(fn::audio_is_playing, code.Var(slot::aud2)).True() && code.True(slot::text_active))
        code.Call(fn::audio_sound_gain, code.Var(slot::aud2), 0, 1000);
}
