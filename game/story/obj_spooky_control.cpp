// obj_spooky_control plays the opening of the new-age part in room_newage: three story lines fade
// in, then give way to the growing "NEW AGE" title, a thin frame and a faint title picture while a
// background sound rises; once the picture is in it hands over to obj_spooky_control_2, which
// blacks the screen out and leaves for the first new-age level. Two face-button presses within
// three seconds skip the scene.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_newage_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = newage_asset;
using story_code::Lerp;
using story_code::View;

constexpr double kGpFace1 = 32769;
constexpr double kGpFace3 = 32771;
constexpr double kWhite = 0xFFFFFF;
constexpr double kBmAdd = 1;
constexpr double kFaLeft = 0;
constexpr double kFaCenter = 1;
constexpr double kFaMiddle = 1;
constexpr double kNewAgeRoomType = 8;
// The language object's notification text 6: the skip notice.
constexpr int32_t kSkipNotice = slot::notification_text_0 + 6;

// Steps per second, used for both alarm lengths and fade rates.
double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

// Adds without a limit. Callers test the value first, so a fade can pass 1 by less than one step.
void Add(GameCode& code, int32_t slot, double amount) { code.Set(slot, code.Real(slot) + amount); }

// The check is true only on the step a button goes down, so holding it does not count as a second
// press. Either of the two buttons on pad 0 will do, and the two presses may be on different ones.
bool SkipPressed(GameCode& code)
{
    return code.Call(fn::gamepad_button_check_pressed, 0, kGpFace1).True() ||
           code.Call(fn::gamepad_button_check_pressed, 0, kGpFace3).True();
}

// The title phase: the story lines decay, the title and the picture rise; the second controller
// is asked for once the picture is in.
void TitlePhase(GameCode& code, double fadeStep)
{
    code.Line(5);
    // Each step keeps 95% of the line alphas: 0.9 becomes 0.855, and about 0.04 after 60 steps.
    // alpha5 is left out on purpose of the loop's list, so the frame keeps the strength it had
    // when this phase began, about 0.3.
    if (Real_Above(code.Real(slot::alpha2), 0)) {
        code.Set(slot::_lerp, 0.95);
        for (const int32_t line : {slot::alpha2, slot::alpha3, slot::alpha4})
            code.Set(line, Lerp(0, code.Real(line), code.Real(slot::_lerp)));
    }
    code.Line(6);
    // The title fades in over 30 seconds while its scale closes 0.05% of the gap to 1 per step,
    // from 0.8 to 0.8001 at first. Growth stops with the fade, so at 60 steps per second the title
    // ends near 0.92 and not at 1.
    if (Real_Less(code.Real(slot::alpha), 1)) {
        Add(code, slot::alpha, fadeStep);
        code.Set(slot::text_scale, Lerp(code.Real(slot::text_scale), 1, 0.0005));
    }
    code.Line(7);
    // alpha6 starts at -0.05, so the picture is full 31.5 seconds into this phase, a little after
    // the title.
    if (Real_Less(code.Real(slot::alpha6), 1)) {
        Add(code, slot::alpha6, fadeStep);
    } else if (!code.True(slot::alpha6_cue)) {
        // The cue makes this branch run once. Without it the controller would be asked for again
        // on every later step.
        code.Set(slot::alpha6_cue, 1.0);
        if (!code.Call(fn::instance_exists, asset::obj_spooky_control_2).True())
            code.Call(fn::instance_create, 0, 0, asset::obj_spooky_control_2);
    }
}

}  // namespace

void ksl_Object_obj_spooky_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Create_0");
    const double roomSpeed = RoomSpeed(code);
    code.Line(1);
    // Alarm 2 starts this sound again, so a copy still playing from before would be heard on top
    // of the new one.
    if (code.Call(fn::audio_is_playing, asset::snd_bg_1).True()) code.Call(fn::audio_stop_sound, asset::snd_bg_1);
    code.Line(2);
    // The room-end event fades the gain of the sound asset itself to 0, and that applies to later
    // plays of it too. Without this reset, a second visit would be silent.
    code.Call(fn::audio_sound_gain, asset::snd_bg_1, 1, 0);
    code.Line(3);
    // The instance's x is set to the middle of the view, and Draw centres its text on it.
    code.SetBuiltin(var::x, View(code, var::view_xview) + View(code, var::view_wview) * 0.5);
    code.Line(4);
    Cell_Set(Global_Cell(global::room_type), kNewAgeRoomType);
    code.Line(5);
    // The sound starts after 0.2 seconds and the story lines after 3. Alarm 3 is not armed here; a
    // first skip press arms it.
    code.SetBuiltin(var::alarm, roomSpeed * 0.2, Element(2));
    code.SetBuiltin(var::alarm, roomSpeed * 3, Element(0));
    code.SetBuiltin(var::alarm, roomSpeed * 18, Element(1));
    code.Line(6);
    code.Set(slot::alpha2_cue, 0.0);
    code.Set(slot::alpha_fade, 0.0);
    // The fades rise by 1 in 30 seconds, so steps of 0.2 put their starts 6 seconds apart: the
    // first line as soon as alarm 0 fires, the second 6 seconds later, the third after 12 and the
    // frame after 18.
    code.Set(slot::alpha2, 0.0);
    code.Set(slot::alpha3, -0.2);
    code.Set(slot::alpha4, -0.4);
    code.Set(slot::alpha5, -0.6);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alpha6, -0.05);
    code.Set(slot::alpha6_cue, 0.0);
    // The title starts at 80% of its size and grows in the title phase.
    code.Set(slot::text_scale, 0.8);
    code.Line(7);
    code.Set(slot::text_0, "The last bodies have reformed the Great Figures \r\nand reestablished their connection to the Five.");
    code.Set(slot::text_1, "Now is a time of wild energy -- a delayed metamorphosis\r\nnow speeding toward newness and immediacy.");
    code.Set(slot::text_2, "Great Bodies, bereft of doubt, are on the horizon. \r\nThey will lead us to a new age.");
    code.Set(slot::title_text, "NEW\r\nAGE");
    code.Line(8);
    code.Set(slot::warning, 0.0);
    code.Set(slot::warning_alpha, 1.0);
}

void ksl_Object_obj_spooky_control_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Alarm_0");
    code.Line(1);
    // Lets the story lines start rising; Step clears the cue again when the title phase begins.
    code.Set(slot::alpha2_cue, 1.0);
}

// Armed for 18 seconds; the event has nothing to do.
void ksl_Object_obj_spooky_control_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Alarm_1");
}

void ksl_Object_obj_spooky_control_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Alarm_2");
    code.Line(1);
    // The handle is kept so that the fade-in below acts on this playing sound, while Create and
    // the room end work on the gain of the asset.
    code.Set(slot::audio, code.Call(fn::audio_play_sound, asset::snd_bg_1, 1, false).value);
    code.Line(2);
    // Silent first, then up to full over 5000 milliseconds.
    code.Call(fn::audio_sound_gain, code.Var(slot::audio), 0, 0);
    code.Call(fn::audio_sound_gain, code.Var(slot::audio), 1, 5000);
}

void ksl_Object_obj_spooky_control_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Alarm_3");
    code.Line(1);
    // Three seconds without a second press withdraw the notice, and the next press counts as a
    // first one again.
    code.Set(slot::warning, 0.0);
}

void ksl_Object_obj_spooky_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Step_0");
    // A full fade takes 30 seconds: 1/1800 per step at 60 steps per second.
    const double fadeStep = 1 / (RoomSpeed(code) * 30);
    code.Line(1);
    if (SkipPressed(code)) {
        // The first press shows the notice and arms alarm 3; a press while the notice is up leaves
        // the scene.
        if (code.True(slot::warning)) {
            code.Call(fn::room_goto, asset::room_newage_level4);
        } else {
            code.Set(slot::warning, 1.0);
            code.SetBuiltin(var::alarm, RoomSpeed(code) * 3, Element(3));
        }
    }
    code.Line(3);
    // All four fades depend on alpha2 alone. They stop together when the cue is cleared, with
    // alpha3 near 0.7, alpha4 near 0.5 and alpha5 near 0.3.
    if (code.True(slot::alpha2_cue) && Real_Less(code.Real(slot::alpha2), 1))
        for (const int32_t fade : {slot::alpha2, slot::alpha3, slot::alpha4, slot::alpha5}) Add(code, fade, fadeStep);
    code.Line(4);
    if (code.True(slot::alpha_fade)) {
        TitlePhase(code, fadeStep);
    } else if (!Real_Less(code.Real(slot::alpha2), 0.9)) {
        code.Line(8);
        code.Set(slot::alpha_fade, 1.0);
        // The cue has to be cleared: alpha2 stays below 1 while it decays, so the rise above would
        // otherwise go on adding to it and work against the decay.
        code.Set(slot::alpha2_cue, 0.0);
    }
}

void ksl_Object_obj_spooky_control_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Other_5");
    code.Line(1);
    // Fading the asset and not the handle covers whatever copy of the sound is playing. The
    // 5-second fade carries on into the next room.
    code.Call(fn::audio_sound_gain, asset::snd_bg_1, 0, 5000);
}

void ksl_Object_obj_spooky_control_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_Draw_0");
    const double x = code.BuiltinReal(var::x);
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_22));
    code.Call(fn::draw_set_halign, kFaCenter);
    code.Call(fn::draw_set_valign, kFaMiddle);
    code.Line(2);
    // The three lines stand at a quarter, a half and three quarters of the view's height: 270, 540
    // and 810 for a view 1080 high.
    code.Set(slot::_y, View(code, var::view_hview));
    const double y = code.Real(slot::_y);
    code.Line(3);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Call(fn::draw_text, x, y * 0.25, code.Var(slot::text_0));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha3));
    code.Call(fn::draw_text, x, y * 0.5, code.Var(slot::text_1));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha4));
    code.Call(fn::draw_text, x, y * 0.75, code.Var(slot::text_2));
    code.Line(4);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha6));
    // The picture's alpha is 0.3 of its fade value, so it stays a faint background even when
    // alpha6 is full.
    code.Call(fn::draw_sprite_ext, asset::spr_titlebg, 0, 0, 0, 1, 1, 0, kWhite, code.Real(slot::alpha6) * 0.3);
    code.Line(5);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha5));
    code.Set(slot::_space, 100.0);
    // 0.5625 is 9 / 16, which keeps the frame in a 16:9 room's own proportions: insets of 100 at
    // the sides and 56.25 at top and bottom turn 1920 by 1080 into 1720 by 967.5.
    code.Set(slot::_ydim, 0.5625);
    const double space = code.Real(slot::_space);
    const double ydim = code.Real(slot::_ydim);
    code.Run(ksl_Script_draw_rectangle_width, space, space * ydim, code.BuiltinReal(var::room_width) - space,
             code.BuiltinReal(var::room_height) - space * ydim, 3);
    code.Line(6);
    code.Call(fn::draw_set_font, asset::font_patua196);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    // string_height measures in the current font, so the title font must be set before this.
    // Taking 80 off the height of one line pulls NEW and AGE closer together; 1280 is the width at
    // which the text would wrap.
    const double separation = code.Call(fn::string_height, "NEW").Real() - 80;
    code.Call(fn::draw_text_ext_transformed, x, y * 0.45, code.Var(slot::title_text), separation, 1280,
              code.Var(slot::text_scale), code.Var(slot::text_scale), 0);
    code.Line(7);
    // Leaving here is possible because the blend mode has not been changed yet. From the next line
    // on, the code must run through to the restoring call at the end.
    if (!code.True(slot::warning)) return;
    code.Call(fn::draw_set_blend_mode, kBmAdd);
    code.Call(fn::draw_set_halign, kFaLeft);
    code.Call(fn::draw_set_valign, kFaMiddle);
    code.Call(fn::draw_set_alpha, code.Var(slot::warning_alpha));
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_36));
    code.Call(fn::draw_set_colour, kWhite);
    code.Line(8);
    // The notice starts at 70% of the room's width and 90% of its height, (1344, 972) in a room of
    // 1920 by 1080, and runs to the right because the alignment is now left.
    code.Run(ksl_Script_draw_im_text, code.BuiltinReal(var::room_width) * 0.7, code.BuiltinReal(var::room_height) * 0.9,
             Target_Get(obj::obj_languages, kSkipNotice));
    code.Line(9);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
