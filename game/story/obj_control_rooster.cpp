// obj_control_rooster runs the rooster room: it scatters the markers that hatch the enemies over
// view 0, holds the game on "pause" for a second, cues one marker a second after its opening
// delay, runs the level timer, reacts once to a death (shake and notice; a button restarts), and
// completes when no enemy is left: the zoom-out camera with thunder and rain in the normal
// variant, the jazz and the completion script in every step in the 100 variant. After completion
// a confirm press blacks out and leaves for the title room.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using namespace story_code;

constexpr double kGpFace1 = 32769;
constexpr double kGpFace2 = 32770;
constexpr double kGpFace3 = 32771;
constexpr double kVkEnter = 13;
constexpr double kBmNormal = 0;
constexpr double kBmSubtract = 3;
// Colours are packed with red in the lowest byte, so 255 is full red and not a shade of grey.
constexpr double kRed = 255;
constexpr double kBlack = 0;
constexpr double kWhite = 0xFFFFFF;
constexpr double kFaLeft = 0;
constexpr double kFaMiddle = 1;
constexpr double kOsPs4 = 14;
constexpr double kOsPsVita = 12;
// The markers that hatch a turtle instead of the default enemy.
constexpr int kTurtleMarkers[] = {10, 25, 51, 70};

// The state is one global word shared with the rest of the room. This object writes "pause",
// "active" and "complete", but only reads "dead", so the spelling has to match wherever that word
// is set.
bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

bool OnPlayStation(GameCode& code)
{
    const double os = code.BuiltinReal(var::os_type);
    return Real_Equal(os, kOsPs4) || Real_Equal(os, kOsPsVita);
}

void Unlock(GameCode& code, const char* achievement) { code.Run(ksl_Script_unlock_steam_achievement, achievement); }

void DestroyAll(GameCode& code, int32_t object)
{
    // instance_destroy gets no argument because it acts on the current self, which the block
    // switches to each instance in turn. With no instances the body does not run.
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.Call(fn::instance_destroy);
}

// g := a screen shake at the controller, 10 strong, 20 steps long.
void Shake(GameCode& code)
{
    code.Set(slot::g, Create(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_screenShake));
    Target_SetReal(code.Real(slot::g), slot::shakeAmt, 10);
    SetBuiltinOn(code.Real(slot::g), var::alarm, 20, Element(0));
}

// A weather sound started silent and brought to full gain over 4 s.
HeldValue FadeInWeather(GameCode& code, int32_t sound)
{
    HeldValue voice = code.Call(fn::audio_play_sound, sound, 0, false);
    // The zero-time call has to come first: it drops the voice to silence at once, and the 4000 ms
    // ramp then climbs from there. Without it the sound would begin at its own gain.
    code.Call(fn::audio_sound_gain, voice, 0, 0);
    code.Call(fn::audio_sound_gain, voice, 1, 4000);
    return voice;
}

// Runs in every step while the state is "dead". The restart buttons are polled each time, while
// the dead flag keeps the shake and the notice to a single showing.
void Die(GameCode& code)
{
    code.Line(2);
    Target_SetReal(obj::obj_rooster_death_control, slot::dead, 1);
    code.Line(3);
    // The pad test asks whether the button is held, so one already down at the moment of death
    // restarts at once; Enter needs a fresh press. A room change waits for the end of the step, so
    // the lines below still run.
    if (code.Call(fn::gamepad_button_check, 0, kGpFace1).True() || code.Call(fn::keyboard_check_pressed, kVkEnter).True()) {
        DestroyAll(code, obj::obj_projectile);
        code.Call(fn::room_restart);
    }
    code.Line(4);
    if (code.Call(fn::gamepad_button_check, 0, kGpFace2).True()) {
        DestroyAll(code, obj::obj_projectile);
        code.Call(fn::room_restart);
    }
    code.Line(5);
    if (!code.True(slot::dead)) {
        Shake(code);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_youDied);
        code.Set(slot::dead, 1.0);
    }
}

// Reached from Step once the enemy total is no longer above 0. The normal branch blocks its own
// return by setting dead, while the 100 branch leaves dead alone and comes back in every step.
void Complete(GameCode& code)
{
    code.Line(8);
    code.Set(slot::timer_active, 0.0);
    if (Cell_True(Global_Cell(global::rooster100))) {
        code.Line(9);
        // Because this branch repeats, the state word serves as its latch: the jazz and the track
        // change start only on the first pass, before "complete" is written below.
        if (!StateIs("complete")) {
            code.Set(slot::bottles, code.Call(fn::audio_play_sound, game_sound::snd_acapella_jazz, 10, false).value);
            code.Call(fn::audio_sound_gain, code.Var(slot::bottles), 0, 0);
            code.Call(fn::audio_sound_gain, code.Var(slot::bottles), 1, 10000);
            code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 3), 8000, 1, 0);
        }
        Cell_Set(Global_Cell(global::gameState), "complete");
    } else {
        code.Line(10);
        // No death is meant here. Step refuses to call Complete while dead is set, so this makes
        // the whole branch, with its camera, weather and unlocks, happen once.
        code.Set(slot::dead, 1.0);
        if (code.Call(fn::instance_exists, obj::obj_projectile_controller).True())
            Target_SetReal(obj::obj_projectile_controller, slot::active, 0);
        if (code.Call(fn::instance_exists, obj::obj_projectileParent).True()) DestroyAll(code, obj::obj_projectileParent);
        code.Line(11);
        // Time mode writes "complete" now, so AfterCompletion already runs later in this same
        // step. The other path leaves the state as it is, and AfterCompletion waits until the word
        // changes.
        if (Cell_True(Global_Cell(global::time_mode))) {
            code.Call(fn::instance_create, 0, 0, obj::obj_pressA);
            Cell_Set(Global_Cell(global::gameState), "complete");
        } else {
            code.Call(fn::instance_create, 0, 0, obj::obj_camera_rooster_1280to1920);
            code.Set(slot::audio, FadeInWeather(code, story_asset::snd_thunder).value);
            code.Set(slot::audio2, FadeInWeather(code, story_asset::snd_rain).value);
        }
        code.Line(12);
        const bool trophies = Real_IsZero(Global_Real(global::no_trophy));
        if (OnPlayStation(code) && trophies) code.Call(fn::psn_unlock_trophy, 0, 2);
        Unlock(code, "SOFTGAME");
        if (Real_IsZero(Global_Real(global::dmg))) {
            if (trophies) Unlock(code, "SOFTGAME");
            if (OnPlayStation(code)) code.Call(fn::psn_unlock_trophy, 0, 7);
            Unlock(code, "CIRCLE");
            // Alarm 1 repeats the two calls above ten steps later.
            code.SetBuiltin(var::alarm, 10, Element(1));
        }
    }
    code.Line(13);
    code.Run(ksl_Script_level_controller_complete_controller);
}

void AfterCompletion(GameCode& code)
{
    code.Line(14);
    // shake is a latch: AfterCompletion runs in every step, but the screen should jolt once.
    if (Real_IsZero(code.Real(slot::shake))) {
        Shake(code);
        code.Set(slot::shake, 1.0);
    }
    code.Line(15);
    if (!code.True(slot::next_stage) && (code.Call(fn::gamepad_button_check_pressed, 0, kGpFace3).True() ||
                                         code.Call(fn::keyboard_check_pressed, kVkEnter).True() ||
                                         code.Call(fn::gamepad_button_check_pressed, 0, kGpFace1).True())) {
        // Alarm 2 also ended the opening pause. Its handler tells the two uses apart by the state,
        // which is "complete" by now, so this time it leaves the room. At 60 steps a second the
        // wait is 12 steps.
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.2, Element(2));
        // Inside the loop Set writes to obj_globalvars, not to this controller. next_stage is
        // therefore set after the loop, where self is the controller again, and it keeps later
        // presses from rearming the alarm.
        for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
            code.Set(slot::blackout, 1.0);
        code.Set(slot::next_stage, 1.0);
    }
    code.Line(16);
    if (Cell_True(Global_Cell(global::time_mode)) && code.Call(fn::gamepad_button_check_pressed, 0, kGpFace3).True())
        code.Call(fn::room_restart);
}

}  // namespace

void ksl_Object_obj_control_rooster_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Create_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, kBmSubtract);
    code.Line(2);
    code.Set(slot::bottles, 0.0);
    code.Set(slot::current_level_timer, 0.0);
    code.Set(slot::timer_active, 1.0);
    code.Set(slot::next_stage, 0.0);
    code.Line(3);
    Cell_Set(Global_Cell(global::gameState), "pause");
    // One second from now Alarm 2 finds the state "pause" and turns it to "active".
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(2));
    code.Line(4);
    code.SetBuiltin(var::background_color, kRed);
    code.Line(5);
    code.Set(slot::dead, 0.0);
    code.Set(slot::shake, 0.0);
    code.Line(6);
    code.Set(slot::enemyMax, 50.0);
    if (Cell_True(Global_Cell(global::rooster100))) {
        code.Set(slot::enemyMax, 100.0);
        Cell_Set(Global_Cell(global::current_chapter), 0.0);
        Cell_Set(Global_Cell(global::current_level), 0.0);
    }
    // This test must stay last because it overrides both earlier values: 50 becomes 40, and so
    // does the 100 of the other variant.
    if (Real_Equal(Global_Real(global::dmg), 0)) code.Set(slot::enemyMax, 40.0);
    code.Line(7);
    code.Set(slot::enemyCount, 0.0);
    // Step takes a total that is not above 0 as a win, so it has to start at the number of markers
    // before the first Step runs.
    code.Set(slot::total_rooster_enemies, code.Real(slot::enemyMax));
    code.Line(8);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::enemyMax));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        // The range is the area view 0 shows at this moment: with its top at 200 and a height of
        // 1080, y falls between 200 and 1280.
        const double top = View(code, var::view_yview);
        const double y = Random(code, top, top + View(code, var::view_hview));
        const double left = View(code, var::view_xview);
        const double x = Random(code, left, left + View(code, var::view_wview));
        const double marker = Create(code, x, y, obj::obj_circleEnemy);
        Put(code, slot::enemies, code.Real(slot::i), marker);
        // An index at or beyond enemyMax never comes up, so with 40 or 50 markers only 10 and 25
        // match; 51 and 70 need the 100 variant.
        for (const int turtle : kTurtleMarkers) {
            if (!Real_Equal(code.Real(slot::i), turtle)) continue;
            // The choice comes from the marker's own enemy array, element 2, so the marker must
            // exist before this runs.
            const HeldValue enemy = Target_Get(marker, slot::enemy);
            Target_Set(marker, slot::enemyChoice, Cell_Element(const_cast<ScriptValue&>(enemy.value), Element(2)));
        }
    }
    code.Line(9);
    // Time mode cues the first marker after one step, while the state is still "pause"; otherwise
    // it waits five seconds.
    code.SetBuiltin(var::alarm, Cell_True(Global_Cell(global::time_mode)) ? 1 : code.BuiltinReal(var::room_speed) * 5,
                    Element(0));
    code.Line(10);
    for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 0);
}

void ksl_Object_obj_control_rooster_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Alarm_0");
    code.Line(1);
    // enemyCount is the index of the next marker, not the number alive. The alarm keeps rearming
    // after the last marker, and this test stops it from reading past the end of the array.
    if (Real_Less(code.Real(slot::enemyCount), code.Real(slot::enemyMax))) {
        const double marker = At(code, slot::enemies, code.Real(slot::enemyCount));
        Target_SetReal(marker, slot::cued, 1);
        // Each marker gets its own five-second alarm. Outside time mode marker 0 is cued at 5 s
        // and its alarm fires at 10 s; marker 49 follows at 54 s and 59 s.
        SetBuiltinOn(marker, var::alarm, code.BuiltinReal(var::room_speed) * 5, Element(0));
    }
    code.Line(2);
    code.Set(slot::enemyCount, code.Real(slot::enemyCount) + 1);
    code.Line(3);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1, Element(0));
}

void ksl_Object_obj_control_rooster_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Alarm_1");
    code.Line(1);
    if (OnPlayStation(code)) code.Call(fn::psn_unlock_trophy, 0, 7);
    Unlock(code, "CIRCLE");
}

void ksl_Object_obj_control_rooster_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Alarm_2");
    code.Line(1);
    // The return matters: without it the end of the opening pause would fall through to the room
    // change.
    if (StateIs("pause")) {
        Cell_Set(Global_Cell(global::gameState), "active");
        return;
    }
    code.Line(2);
    code.Call(fn::room_goto, game_room::room_intro);
}

void ksl_Object_obj_control_rooster_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Step_0");
    code.Line(1);
    if (StateIs("dead")) Die(code);
    code.Line(6);
    // The timer advances before the completion test below, so the step that ends the level still
    // counts. Complete then clears timer_active, which stops it.
    if (StateIs("active") && Real_TruncateToInt32(code.Real(slot::timer_active)) > 0) {
        const double roomSpeed = code.BuiltinReal(var::room_speed);
        // The limit is tested before adding, so the final value can pass it by one increment. At
        // 60 steps a second it is 72000, shown by the Draw event as 1200.
        if (Real_Less(code.Real(slot::current_level_timer), roomSpeed * 60 * 20))
            code.Set(slot::current_level_timer,
                     code.Real(slot::current_level_timer) + roomSpeed * Global_Real(global::dt_steady));
    }
    code.Line(7);
    // Both death tests are needed: the state covers the current step, and the flag keeps a death
    // final even if the state word changes afterwards.
    if (!Real_Above(code.Real(slot::total_rooster_enemies), 0) && !StateIs("pause") && !StateIs("dead") &&
        !code.True(slot::dead))
        Complete(code);
    if (StateIs("complete")) AfterCompletion(code);
}

void ksl_Object_obj_control_rooster_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Other_5");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 1);
    code.Line(3);
    // bottles is 0 until Complete starts the jazz, so the fade is asked for only while that sound
    // plays. It runs for five seconds, on into the next room.
    if (code.Call(fn::audio_is_playing, game_sound::snd_acapella_jazz).True())
        code.Call(fn::audio_sound_gain, code.Var(slot::bottles), 0, 5000);
}

void ksl_Object_obj_control_rooster_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_rooster_Draw_64");
    code.Line(1);
    if (!Cell_True(Global_Cell(global::time_mode))) return;
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_22));
    code.Line(2);
    const double w = Global_Real(global::game_window_width);
    const double h = Global_Real(global::game_window_height);
    const double tx = w * 0.1;
    const double ty = h * 0.1;
    code.Line(3);
    const HeldValue text = code.Call(fn::string, code.Real(slot::current_level_timer) / 60);
    // The font has to be set before this, since string_width measures with the current one.
    // Measuring a fixed text keeps the box the same width while the digits change.
    const double tw = code.Call(fn::string_width, "2000").Real();
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, kBmNormal);
    code.Call(fn::draw_set_alpha, 0.4);
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_rectangle, 0, ty - 20, tx + tw + 50, ty + 20, false);
    code.Line(5);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_halign, kFaLeft);
    code.Call(fn::draw_set_valign, kFaMiddle);
    code.Line(6);
    // Only the windowed text is scaled, against a 1920 by 1080 layout: a 960 by 540 window draws
    // it at half size. The box keeps its fixed 20-pixel margins either way.
    if (Cell_True(Global_Cell(global::fullscreen_mode)))
        code.Call(fn::draw_text, tx, ty, text);
    else
        code.Call(fn::draw_text_transformed, tx, ty, text, w / 1920, h / 1080, 0);
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
