// obj_opera_scene1 runs the opera cut scene: a black veil lifting from the white room, three
// sounds, the props arriving on their alarms, and the turn about a minute in, when the background
// goes black and the black hole and the triangle fade away. After 90 seconds it goes on to the
// next chapter-three level, or to the room held in the global `scale`. Its image_alpha is only
// the scene's phase clock; its sprite is never drawn.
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
namespace asset = story_asset;

// The veil's alpha, in the slot the chapter selects numbered `fade_alpha` (other story headers
// name it too; this file includes none of them).
constexpr int32_t kFadeAlpha = 2839;

constexpr double kBlack = 0;
constexpr double kOsPs4 = 14;
constexpr double kOsPsVita = 12;

// Alarms count down in steps, so multiplying this by a number of seconds gives the alarm's length.
// Dividing 1 by the same product gives the per-step change of a fade lasting that long.
double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

// Priority 10, not looped.
void PlayOnce(GameCode& code, int32_t sound) { code.Call(fn::audio_play_sound, sound, 10, false); }

// Covers the whole room, not just the view, at the current value of the veil slot. It changes
// nothing in that slot; Draw_0 lowers it.
void Veil(GameCode& code)
{
    code.Call(fn::draw_set_alpha, code.Var(kFadeAlpha));
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_rectangle, 0, 0, code.BuiltinReal(var::room_width), code.BuiltinReal(var::room_height), false);
}

// Inside the with-block the current instance is the target, so this writes the target's own
// fade_out and not the scene's slot of the same name. If the object has no instance, the loop body
// does not run.
void StartFadingAway(GameCode& code, int32_t object)
{
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.Set(slot::fade_out, 1.0);
}

}  // namespace

void ksl_Object_obj_opera_scene1_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Create_0");
    code.Line(1);
    // The phase clock starts at zero and stands still until alarm 0 sets active. It then gains 1
    // in 60 seconds, so it passes 1 about 61 seconds into the scene.
    code.SetBuiltin(var::image_alpha, 0);
    code.SetBuiltin(var::alarm, RoomSpeed(code), Element(0));
    code.Set(slot::active, 0.0);
    // Starting above 1 holds the black before it lifts. Draw_0 takes off 1 per 5 seconds, so with
    // one draw per step the veil stays full for 2.5 seconds and is gone after 7.5.
    code.Set(kFadeAlpha, 1.5);
    code.Set(slot::fade_out, 0.0);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 5, Element(1));
    code.Line(2);
    const double os = code.BuiltinReal(var::os_type);
    // The trophy call belongs to the PlayStation platforms, so it is made only when the game runs
    // on a PS4 or a Vita.
    if (Real_Equal(os, kOsPs4) || Real_Equal(os, kOsPsVita)) code.Call(fn::psn_unlock_trophy, 0, 6);
    code.Line(3);
    code.Run(ksl_Script_unlock_steam_achievement, "OPERA");
    code.Line(4);
    // The alarm numbers do not follow the order of time. In seconds: 1 starts the clock, 5 the
    // first sound, 10 the black hole, 20 the stars and the triangle, 50 the second sound, 55 the
    // third, 60 obj_chand and 90 the exit. Moving the black hole or the triangle past the turn at
    // about 61 seconds would make them miss their fade-out signal at its first step.
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 50, Element(2));
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 55, Element(6));
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 10, Element(3));
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 20, Element(4));
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 60, Element(5));
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 90, Element(7));
    code.Line(5);
    Cell_Set(Global_Cell(global::audio_pitch), 0.2);
}

void ksl_Object_obj_opera_scene1_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_opera_scene1_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_1");
    code.Line(1);
    PlayOnce(code, asset::snd_opera0);
}

void ksl_Object_obj_opera_scene1_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_2");
    code.Line(1);
    PlayOnce(code, asset::snd_opera1);
}

void ksl_Object_obj_opera_scene1_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_3");
    code.Line(1);
    // Eighteen pixels left of the middle and a third of the way down: (942, 360) in a room of 1920
    // by 1080.
    code.Call(fn::instance_create, code.BuiltinReal(var::room_width) / 2 - 18, code.BuiltinReal(var::room_height) / 3,
              asset::obj_blackhole_new);
}

void ksl_Object_obj_opera_scene1_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_4");
    code.Line(1);
    code.Call(fn::instance_create, 0, 0, asset::obj_stars);
    code.Line(2);
    code.Call(fn::instance_create, 0, 0, asset::obj_tri);
}

void ksl_Object_obj_opera_scene1_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_5");
    code.Line(1);
    code.Call(fn::instance_create, 0, 0, asset::obj_chand);
}

void ksl_Object_obj_opera_scene1_Alarm_6(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_6");
    code.Line(1);
    PlayOnce(code, asset::snd_opera2);
}

void ksl_Object_obj_opera_scene1_Alarm_7(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Alarm_7");
    code.Line(1);
    // The chapter is read when the alarm fires, not when the scene starts, so the destination
    // depends on the globals as they stand after 90 seconds.
    if (Real_Equal(Global_Real(global::current_chapter), 3))
        code.Run(ksl_Script_chapter3_next_level);
    else
        code.Call(fn::room_goto, Global_Cell(global::scale));
}

void ksl_Object_obj_opera_scene1_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        const double alpha = code.BuiltinReal(var::image_alpha);
        // The clock runs down six times as fast as it runs up: 10 seconds for a whole unit against
        // 60. fade_out is never cleared after Create, so the direction changes once.
        if (code.True(slot::fade_out))
            code.SetBuiltin(var::image_alpha, alpha - 1 / (RoomSpeed(code) * 10));
        else
            code.SetBuiltin(var::image_alpha, alpha + 1 / (RoomSpeed(code) * 60));
    }
    code.Line(2);
    // Once the clock falls it never climbs past 1 again, so the turn happens once.
    if (Real_Above(code.BuiltinReal(var::image_alpha), 1)) {
        // The clock has already been moved in this step, so the fall begins with the next one. At
        // 60 steps per second a step up is 1/3600 and a step down 1/600, which brings the clock
        // back below 1 at once.
        code.Set(slot::fade_out, 1.0);
        StartFadingAway(code, asset::obj_blackhole_new);
        StartFadingAway(code, asset::obj_tri);
        code.SetBuiltin(var::background_color, kBlack);
    }
    code.Line(3);
    Veil(code);
}

// The room-end event, which runs however the room is left. Sounds outlive the room they were
// started in, so those still playing are stopped here.
void ksl_Object_obj_opera_scene1_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Other_5");
    code.Line(1);
    for (const int32_t sound : {asset::snd_opera2, asset::snd_opera1, asset::snd_opera0})
        if (code.Call(fn::audio_is_playing, sound).True()) code.Call(fn::audio_stop_sound, sound);
}

void ksl_Object_obj_opera_scene1_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_scene1_Draw_0");
    code.Line(1);
    // The veil is lowered before it is drawn, and the test ends the countdown at the first value
    // that is zero or below.
    if (Real_Above(code.Real(kFadeAlpha), 0))
        code.Set(kFadeAlpha, code.Real(kFadeAlpha) - 1 / (RoomSpeed(code) * 5));
    code.Line(2);
    Veil(code);
}
