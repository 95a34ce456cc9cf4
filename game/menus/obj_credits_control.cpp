// The credits roll, obj_credits_control, in room_credits: the title picture fades in, the credits
// fade in over it after eight seconds and scroll up with the picture and the logo below them; once
// the text's end passes the middle of the view the picture and logo fade out, and then one zoom
// camera takes over and leads on to the ending. Music left playing from before fades out and stops.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/credits_text.h"
#include "game/menus/menu_input.h"
#include "game/menus/menu_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;

double View(GameCode& code, const GameLinkName& variable) { return code.BuiltinReal(variable, Element(0)); }

}  // namespace

// Places the roll and holds it still while the picture fades in, then leaves the start of the
// scroll to Alarm 0. The text is measured once here; Step and Draw both rely on that stored
// height.
void ksl_Object_obj_credits_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_credits_control_Create_0");
    code.Line(1);
    code.SetBuiltin(var::x, View(code, var::view_xview) + View(code, var::view_wview) * 0.5);
    // The anchor is the top of the text, 60 % down the view: 648 in a view 1080 high that starts
    // at 0. Draw subtracts the same 0.6, so a change here must be made there too.
    code.SetBuiltin(var::y, View(code, var::view_yview) + View(code, var::view_hview) * 0.6);
    code.Line(2);
    // Direction 90 is straight up. With speed 0 nothing moves until Alarm 0 copies move_speed into
    // speed; from then on the engine lowers y by 0.75 each step.
    code.SetBuiltin(var::direction, 90);
    code.Set(slot::move_speed, 0.75);
    code.SetBuiltin(var::speed, 0);
    code.Line(3);
    code.Set(slot::font_22, Target_Get(obj::obj_languages, slot::font_22).value);
    // string_height measures in the current font, so this must come before the measurement at the
    // end of the event. Draw uses font_22 instead, and the 0.42 there scales the font_60 height
    // for it.
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_60));
    code.Line(4);
    SetAlarm(code, 0, RoomSpeed(code) * 8.0);
    code.Line(5);
    // The gain slides to 0 over 7000 milliseconds, one second less than the wait for Alarm 0; Step
    // watches for the zero and stops the sound.
    code.Call(fn::audio_sound_gain, game_sound::snd_morerooster, 0, 7000);
    code.Line(6);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alpha2, 0.0);
    code.Set(slot::alpha_fade, 0.0);
    code.Set(slot::alpha2_cue, 0.0);
    code.Line(7);
    code.Set(slot::text, Credits_Text().c_str());
    code.Set(slot::text_height, code.Call(fn::string_height, code.Var(slot::text)).Real() * 0.42);
}

// Starts the scroll and cues the text's fade-in in the same step, so the text is already moving as
// it appears.
void ksl_Object_obj_credits_control_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_credits_control_Alarm_0");
    code.Line(1);
    code.SetBuiltin(var::speed, code.Real(slot::move_speed));
    code.Line(2);
    code.Set(slot::alpha2_cue, 1.0);
}

// Alarm 1 and room end are empty events of the object.
void ksl_Object_obj_credits_control_Alarm_1(CInstance*, CInstance*) {}
void ksl_Object_obj_credits_control_Other_5(CInstance*, CInstance*) {}

void ksl_Object_obj_credits_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_credits_control_Step_0");
    code.Line(1);
    // The text takes one second to reach full alpha: at 60 steps per second it gains 1/60 per
    // step.
    if (code.True(slot::alpha2_cue) && Real_Less(code.Real(slot::alpha2), 1.0))
        code.Set(slot::alpha2, code.Real(slot::alpha2) + 1.0 / RoomSpeed(code));
    code.Line(2);
    // The picture and logo share this alpha: eight seconds up, then six seconds down once
    // alpha_fade is set. At 60 steps per second that is 1/480 and 1/360 per step.
    if (!code.True(slot::alpha_fade)) {
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (RoomSpeed(code) * 8.0));
    } else if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / (RoomSpeed(code) * 6.0));
    }
    code.Line(3);
    if (code.Call(fn::audio_is_playing, game_sound::snd_morerooster).True() &&
        Real_IsZero(code.Call(fn::audio_sound_get_gain, game_sound::snd_morerooster).Real())) {
        // The gain goes back to 1 before the stop because a gain set on a sound asset also applies
        // when it is played later; left at 0, the next play would be silent.
        code.Call(fn::audio_sound_gain, game_sound::snd_morerooster, 1, 0);
        code.Call(fn::audio_stop_sound, game_sound::snd_morerooster);
    }
    code.Line(4);
    // This is also where Draw puts the logo, so the fade begins as the logo's origin rises past
    // mid-view. With a text height of 3000 and a 1080 view at 0, the end travels from 3648 to 540:
    // 4144 steps at 0.75.
    const double textEnd = code.BuiltinReal(var::y) + code.Real(slot::text_height);
    if (Real_Less(textEnd, View(code, var::view_yview) + View(code, var::view_hview) * 0.5) && !code.True(slot::alpha_fade))
        code.Set(slot::alpha_fade, 1.0);
    code.Line(5);
    // Once the fade is over this holds in every later step, so the existence test is what keeps a
    // second camera from being created.
    if (Integral(code, slot::alpha_fade) && !Real_Above(code.Real(slot::alpha), 0.0) &&
        !code.Call(fn::instance_exists, obj::obj_camera_zoom).True())
        code.Call(fn::instance_create, 0, 0, obj::obj_camera_zoom);
}

void ksl_Object_obj_credits_control_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_credits_control_Draw_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_set_colour, c_white);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Call(fn::draw_set_font, code.Var(slot::font_22));
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_valign, fa_top);
    code.Line(2);
    code.Call(fn::draw_text, x, y, code.Var(slot::text));
    code.Line(3);
    // Takes back the offsets Create added to the anchor, so the picture starts flush with the
    // view's top left corner and then rises with the text.
    code.Call(fn::draw_sprite_ext, game_sprite::spr_title_test2, 1, x - View(code, var::view_wview) * 0.5,
              y - View(code, var::view_hview) * 0.6, 1, 1, 0, c_white, code.Var(slot::alpha));
    code.Line(4);
    // The logo is scaled from a 1920 by 1080 layout, each axis on its own: a 1280 by 720 window
    // gives 2/3 for both.
    code.Call(fn::draw_sprite_ext, menu_asset::spr_incubator_logo, 0, x, y + code.Real(slot::text_height),
              Global_Real(global::game_window_width) / 1920.0, Global_Real(global::game_window_height) / 1080.0, 0, c_white,
              code.Var(slot::alpha));
}
