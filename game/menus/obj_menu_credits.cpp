// The menus' credits screen, obj_menu_credits, in room_menu_credits: the credits page scrolls the
// credits and a tail of dots over the fading title picture, with music from four seconds and a
// credits track chosen at thirty; then the history page scrolls a drawing and a short text at half
// the speed, stops, fades its text and returns to the title. Escape, face button 1 or Start leave
// at any time. Arriving from the hard game's end (its sound emitter present) shortens the run: no
// music change at four seconds, always the plain credits track, and no history page.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/credits_text.h"
#include "game/menus/menu_input.h"
#include "game/menus/menu_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace menu_input;

// Element 0 of the view variables is the first view, so every position worked out through this
// helper refers to that view alone.
double View(GameCode& code, const GameLinkName& variable) { return code.BuiltinReal(variable, Element(0)); }

// Asked afresh on each call. Create stores the answer in `skip_secret`, while the four-second
// alarm asks again.
bool EndingEmitterExists(GameCode& code)
{
    return code.Call(fn::instance_exists, menu_asset::obj_hardgame_ending_emitter).True();
}

// A template because callers pass either a sound index or the value held in `track`. Both fades
// are in milliseconds.
template <typename Track>
void ChangeMusic(GameCode& code, const Track& track, double fadeOut, double fadeIn, double volume)
{
    code.Run(ksl_Script_music_change_track, track, fadeOut, fadeIn, volume);
}

// GameMaker changes room once the current event is over, so the statements after a call still run.
void BackToTitle(GameCode& code) { code.Call(fn::room_goto, game_room::room_intro); }

bool OnPage(GameCode& code, const char* page) { return Cell_TextIs(code.Var(slot::state), page); }

}  // namespace

// Everything the alarms, Step and Draw read is set here. The page stands still at speed 0 until
// alarm 0 gives it `move_speed`; direction 90 is upwards, so `y` falls as it scrolls.
void ksl_Object_obj_menu_credits_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Create_0");
    code.Line(1);
    code.SetBuiltin(var::x, View(code, var::view_xview) + View(code, var::view_wview) * 0.5);
    // Draw subtracts the same half width and 0.6 height to place the title picture, so the factors
    // must stay equal in both places.
    code.SetBuiltin(var::y, View(code, var::view_yview) + View(code, var::view_hview) * 0.6);
    code.SetBuiltin(var::direction, 90);
    code.Set(slot::move_speed, 0.75);
    code.Set(slot::track, 0.0);
    code.SetBuiltin(var::speed, 0);
    code.Line(2);
    code.Set(slot::font_22, Target_Get(obj::obj_languages, slot::font_22).value);
    // This font must be current before `string_height` is called below, as that function measures
    // in the font last set.
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_60));
    code.Line(3);
    const double speed = RoomSpeed(code);
    // Alarms count steps: at a room speed of 60 these are 240, 480, 1800, 11580 and 21360. Alarm 1
    // may set alarm 2 again, but alarm 3 keeps its time from here.
    SetAlarm(code, 4, speed * 4.0);
    SetAlarm(code, 0, speed * 8.0);
    SetAlarm(code, 1, speed * 30.0);
    SetAlarm(code, 2, speed * 193.0);
    SetAlarm(code, 3, speed * 356.0);
    code.Line(4);
    code.Set(slot::fade_dots, 0.0);
    code.Set(slot::state, "credits");
    code.Line(5);
    ChangeMusic(code, snd::snd_optimism, 1, 1, 0);
    code.Line(6);
    // `b_alpha` is the black cover, `alpha` the title picture and logo, `alpha2` the credits text.
    // `alpha_fade` and `alpha2_cue` are 0 or 1 flags that steer the fades in Step.
    code.Set(slot::b_alpha, 1.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alpha2, 0.0);
    code.Set(slot::alpha_fade, 0.0);
    code.Set(slot::alpha2_cue, 0.0);
    code.Set(slot::skip_secret, 0.0);
    if (EndingEmitterExists(code)) code.Set(slot::skip_secret, 1.0);
    code.Line(7);
    code.Set(slot::text, Credits_Text().c_str());
    code.Set(slot::text_fill, Credits_DotTail().c_str());
    // Measured in font_60 but drawn in font_22, hence the 0.42: a measured 10000 becomes 4200. The
    // dot tail is left out, so this marks the end of the credits proper, where the logo is drawn.
    code.Set(slot::text_height, code.Call(fn::string_height, code.Var(slot::text)).Real() * 0.42);
    code.Set(slot::alpha_history, 1.0);
    code.Set(slot::text_history, Credits_HistoryText().c_str());
}

// Scrolling and the text's fade-in begin together. At 0.75 pixels a step and 60 steps a second the
// page climbs 45 pixels a second.
void ksl_Object_obj_menu_credits_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Alarm_0");
    code.Line(1);
    code.SetBuiltin(var::speed, code.Real(slot::move_speed));
    code.Line(2);
    code.Set(slot::alpha2_cue, 1.0);
}

// The credits music: the plain track faded in over 20 s, or by chance (30 in 101) one of two
// others at once, whose end then brings the history page.
void ksl_Object_obj_menu_credits_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Alarm_1");
    code.Line(1);
    code.Set(slot::rand, code.Call(fn::irandom, 100).value);
    code.Line(2);
    code.Set(slot::track, double(snd::snd_credits));
    code.Set(slot::fade_in_time, 20000.0);
    // The length is in seconds. It is taken here for the plain track and again below if another is
    // chosen, because alarm 5 is timed from it.
    code.Set(slot::_len, code.Call(fn::audio_sound_length, code.Var(slot::track)).value);
    code.Line(3);
    if (!code.True(slot::skip_secret) && Real_Above(code.Real(slot::rand), 70.0)) {
        code.Line(4);
        code.Set(slot::track, code.Call(fn::choose, snd::snd_hello, snd::snd_fastAss).value);
        code.Set(slot::fade_in_time, 1.0);
        code.Set(slot::_len, code.Call(fn::audio_sound_length, code.Var(slot::track)).value);
        code.Line(5);
        // Replaces the time set in Create. The alarm runs at 30 s, so a track of 100 s brings the
        // history page at 130 s instead of 193 s.
        SetAlarm(code, 2, RoomSpeed(code) * code.Real(slot::_len));
    }
    code.Line(6);
    // One second before the track ends, which is just the time Step needs to take `alpha2` from 1
    // to 0.
    SetAlarm(code, 5, RoomSpeed(code) * (code.Real(slot::_len) - 1.0));
    code.Line(7);
    ChangeMusic(code, code.Var(slot::track), 1, code.Real(slot::fade_in_time), 1);
}

// The history page. In the shortened run the room changes after this frame instead.
void ksl_Object_obj_menu_credits_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Alarm_2");
    code.Line(1);
    if (code.True(slot::skip_secret)) BackToTitle(code);
    code.Line(2);
    code.Call(fn::audio_stop_sound, snd::snd_credits);
    code.Line(3);
    code.Set(slot::state, "history");
    // Starts the page 25 pixels beyond the view's height, so that it scrolls in from below.
    code.SetBuiltin(var::y, View(code, var::view_hview) + 25.0);
    code.SetBuiltin(var::speed, code.Real(slot::move_speed) * 0.5);
    code.Line(4);
    ChangeMusic(code, snd::snd_music1, 5000, 1, 1);
    code.Line(5);
    code.Call(fn::audio_stop_sound, code.Var(slot::track));
}

// An upper limit on the whole run, counted from Create. Step leaves earlier if the history text
// has faded out by then.
void ksl_Object_obj_menu_credits_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Alarm_3");
    code.Line(1);
    code.Call(fn::audio_stop_sound, snd::snd_music1);
    code.Line(2);
    BackToTitle(code);
}

void ksl_Object_obj_menu_credits_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Alarm_4");
    code.Line(1);
    if (!EndingEmitterExists(code)) ChangeMusic(code, snd::snd_youdonegood, 1, 1, 1);
}

// Turns the text's fade round: Step stops raising `alpha2` and lowers it, dots and credits alike.
void ksl_Object_obj_menu_credits_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Alarm_5");
    code.Line(1);
    code.Set(slot::fade_dots, 1.0);
}

// Room end is an empty event of the object.
void ksl_Object_obj_menu_credits_Other_5(CInstance*, CInstance*) {}

void ksl_Object_obj_menu_credits_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Step_0");
    const double roomSpeed = RoomSpeed(code);
    code.Line(1);
    if (PadPressed(code, gp_face1) || PadPressed(code, gp_start) || KeyPressed(code, vk_escape)) BackToTitle(code);
    code.Line(2);
    // One second from 0 to 1. `fade_dots` is 0 here and set in the next test, so the two never
    // pull against each other.
    if (Integral(code, slot::alpha2_cue) && !code.True(slot::fade_dots) && Real_Less(code.Real(slot::alpha2), 1.0))
        code.Set(slot::alpha2, code.Real(slot::alpha2) + 1.0 / roomSpeed);
    code.Line(3);
    if (code.True(slot::fade_dots) && Real_Above(code.Real(slot::alpha2), 0.0))
        code.Set(slot::alpha2, code.Real(slot::alpha2) - 1.0 / roomSpeed);
    code.Line(4);
    // The picture takes 8 s to appear and 6 s to go. At 0 the shortened run leaves for the title,
    // while the full run waits for alarm 2.
    if (!code.True(slot::alpha_fade)) {
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (roomSpeed * 8.0));
    } else if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / (roomSpeed * 6.0));
    } else if (code.True(slot::skip_secret)) {
        BackToTitle(code);
    }
    code.Line(5);
    if (code.Call(fn::audio_is_playing, snd::snd_morerooster).True() &&
        Real_IsZero(code.Call(fn::audio_sound_get_gain, snd::snd_morerooster).Real())) {
        // The gain goes back to 1 at once, before the stop, so that the sound is not left silent
        // for its next playing.
        code.Call(fn::audio_sound_gain, snd::snd_morerooster, 1, 0);
        code.Call(fn::audio_stop_sound, snd::snd_morerooster);
    }
    code.Line(6);
    const double textEnd = code.BuiltinReal(var::y) + code.Real(slot::text_height);
    // The fade begins when the end of the credits passes the middle of the view. With a view 1080
    // high and a text height of 4200, that end starts at 4848 and must reach 540: 4308 pixels, or
    // 5744 steps at 0.75.
    if (Real_Less(textEnd, View(code, var::view_yview) + View(code, var::view_hview) * 0.5) && !code.True(slot::alpha_fade))
        code.Set(slot::alpha_fade, 1.0);
    code.Line(7);
    // Stopping holds `y` at or above the top limit of -830, so this branch runs again every step
    // and carries the 40 s fade through to the room change.
    if (OnPage(code, "history") && !Real_Above(code.BuiltinReal(var::y) + 830.0, 0.0)) {
        code.SetBuiltin(var::speed, 0);
        code.Set(slot::alpha_history, code.Real(slot::alpha_history) - 1.0 / (roomSpeed * 40.0));
        if (!Real_Above(code.Real(slot::alpha_history), 0.0)) BackToTitle(code);
    }
    code.Line(8);
    if (Real_Above(code.Real(slot::b_alpha), 0.0)) code.Set(slot::b_alpha, code.Real(slot::b_alpha) - 1.0 / roomSpeed);
}

// Draw settings outlast the event that makes them, so colour, opacity, font and alignment are all
// set before the first text.
void ksl_Object_obj_menu_credits_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_menu_credits_Draw_0");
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
    if (OnPage(code, "credits")) {
        HeldValue page(code.Var(slot::text));
        // Joined in a local value, since adding to the `text` slot itself would lengthen it on
        // every frame.
        page.value.AddAssign(code.Var(slot::text_fill));
        code.Call(fn::draw_text, x, y, page);
        code.Line(3);
        // With a view 1080 high `y` starts at 648, and 648 less 0.6 of 1080 puts the picture at 0.
        // From there it rises with the page.
        code.Call(fn::draw_sprite_ext, game_sprite::spr_title_test2, 1, x - View(code, var::view_wview) * 0.5,
                  y - View(code, var::view_hview) * 0.6, 1, 1, 0, c_white, code.Var(slot::alpha));
        code.Line(4);
        // Sits at the same height Step tests as `textEnd`, so it reaches the middle of the view as
        // its own fade-out starts.
        code.Call(fn::draw_sprite_ext, menu_asset::spr_incubator_logo, 0, x, y + code.Real(slot::text_height), 1, 1, 0, c_white,
                  code.Var(slot::alpha));
    }
    code.Line(5);
    if (OnPage(code, "history")) {
        // Drawn at full opacity throughout; `alpha_history` fades the text below it and leaves the
        // drawing as it is.
        code.Call(fn::draw_sprite_ext, menu_asset::spr_drawn_twoSnakes, 0, x, y, 1, 1, 0, c_white, 1);
        code.Line(6);
        code.Call(fn::draw_set_font, game_font::font_patua22);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha_history));
        code.Call(fn::draw_text, x, y + 800.0, code.Var(slot::text_history));
    }
    code.Line(7);
    // Comes last so that the black lies over either page while `b_alpha` runs down in the first
    // second.
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_set_alpha, code.Var(slot::b_alpha));
    code.Call(fn::draw_rectangle, 0, 0, View(code, var::view_wview), View(code, var::view_hview), false);
}
