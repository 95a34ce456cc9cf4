// obj_big_shmupsnake_controller runs the two-snake fight that closes chapter one: it sets room
// type 3, lets two snakes in from the left and top edges a moment later, and waits for none to be
// left. The victory (once) records the level's best time, opens chapter two, clears the bullets
// and turrets and hands over to the story (or, in time mode, to the prompt to go on). A death
// outside time mode shakes the screen and shows the death notice once; a button restarts the
// fight in room_shmupsnake.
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
constexpr double kGpFace3 = 32771;
constexpr double kVkEnter = 13;

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

bool Exists(GameCode& code, int32_t object) { return code.Call(fn::instance_exists, object).True(); }

void DestroyAll(GameCode& code, int32_t object)
{
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.Call(fn::instance_destroy);
}

// Run with a level controller as self: its chapter and level follow the globals, and its time
// goes into the best-time table when the entry is empty or the time is better.
void RecordBestTime(GameCode& code)
{
    code.Set(slot::g_current_chapter, Global_Real(global::current_chapter));
    code.Set(slot::g_current_level, Global_Real(global::current_level));
    const double time = code.Real(slot::current_level_timer) / 60;
    ScriptValue& table = Global_Cell(Cell_True(Global_Cell(global::hard_mode)) ? global::best_time_ngp : global::best_time);
    const int32_t entry = Element2(code.Real(slot::g_current_chapter), code.Real(slot::g_current_level));
    const double best = Cell_ElementReal(table, entry);
    if (Real_IsZero(best) || Real_Less(time, best)) Cell_SetElement(table, entry, time);
}

void Victory(GameCode& code)
{
    code.Line(3);
    if (Exists(code, obj::obj_level_controller))
        for (WithBlock with(obj::obj_level_controller, code.self, code.other); with.Active(); with.Next())
            RecordBestTime(code);
    code.Line(4);
    code.Set(slot::whoami, 1.0);
    code.Line(5);
    Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
    Cell_Set(Global_Cell(global::current_chapter), 2.0);
    Cell_Set(Global_Cell(global::current_level), 1.0);
    code.Line(6);
    if (Exists(code, obj::obj_projectile_controller))
        for (WithBlock with(obj::obj_projectile_controller, code.self, code.other); with.Active(); with.Next())
            code.Set(slot::active, 0.0);
    code.Line(7);
    DestroyAll(code, obj::obj_projectile);
    code.Line(8);
    Cell_Set(Global_Cell(global::last_chapter), Global_Real(global::current_chapter));
    Cell_Set(Global_Cell(global::last_level), Global_Real(global::current_level));
    code.Line(9);
    if (Cell_True(Global_Cell(global::time_mode))) {
        Cell_Set(Global_Cell(global::gameState), "complete");
        code.Call(fn::instance_create, 0, 0, obj::obj_pressA);
    } else {
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), story_asset::obj_control_whoami);
    }
    code.Line(10);
    DestroyAll(code, obj::obj_turret_parent);
    code.Line(11);
    if (Real_IsZero(Global_Real(global::no_trophy))) code.Run(ksl_Script_unlock_steam_achievement, "CHAPTER1");
}

// One rattle at each pitch, the asset's pitch left at 1 for later voices.
void Rattle(GameCode& code)
{
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 0.5);
    code.Call(fn::audio_play_sound, game_sound::snd_elecRattle, 20, false);
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 2);
    code.Call(fn::audio_play_sound, game_sound::snd_elecRattle, 20, false);
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 1);
}

void Death(GameCode& code)
{
    code.Line(13);
    // A held face button restarts as soon as the death is seen; Enter needs a fresh press.
    if (code.Call(fn::gamepad_button_check, 0, kGpFace1).True() || code.Call(fn::keyboard_check_pressed, kVkEnter).True() ||
        code.Call(fn::gamepad_button_check_pressed, 0, kGpFace3).True()) {
        DestroyAll(code, obj::obj_projectile);
        code.Call(fn::instance_activate_all);
        code.Call(fn::room_goto, game_room::room_shmupsnake);
    }
    code.Line(14);
    if (!code.True(slot::dead)) {
        const double x = code.BuiltinReal(var::x);
        const double y = code.BuiltinReal(var::y);
        code.Set(slot::g, Create(code, x, y, obj::obj_screenShake));
        Target_SetReal(code.Real(slot::g), slot::shakeAmt, 10);
        SetBuiltinOn(code.Real(slot::g), var::alarm, 20, Element(0));
        code.Line(15);
        code.Call(fn::instance_create, x, y, obj::obj_youDied);
        code.Set(slot::dead, 1.0);
        code.Line(16);
        Rattle(code);
    }
}

}  // namespace

void ksl_Object_obj_big_shmupsnake_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_big_shmupsnake_controller_Create_0");
    code.Line(1);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, story_asset::snd_growl_1, 50, false).value);
    code.Line(2);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.4, Element(0));
    code.Line(3);
    code.Set(slot::spawned, 0.0);
    code.Set(slot::whoami, 0.0);
    code.Line(4);
    Cell_Set(Global_Cell(global::gameState), "active");
    code.Line(5);
    code.Set(slot::dead, 0.0);
    code.Line(6);
    Cell_Set(Global_Cell(global::room_type), 3.0);
    code.Line(7);
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
}

void ksl_Object_obj_big_shmupsnake_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_big_shmupsnake_controller_Alarm_0");
    code.Line(1);
    const double roomWidth = code.BuiltinReal(var::room_width);
    const double roomHeight = code.BuiltinReal(var::room_height);
    code.Set(slot::a, Create(code, -100, roomHeight * Random(code, 0.25, 0.75), story_asset::obj_shmupsnake));
    code.Line(2);
    Target_SetReal(code.Real(slot::a), slot::bodylength, 30);
    Target_SetReal(code.Real(slot::a), slot::line_width, 1);
    Target_SetReal(code.Real(slot::a), slot::stepdelay, 10);
    code.Line(3);
    code.Set(slot::b, Create(code, roomWidth * Random(code, 0.25, 0.75), -100, story_asset::obj_shmupsnake));
    code.Line(4);
    code.Set(slot::spawned, 1.0);
    code.Line(5);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, story_asset::snd_growl_3, 50, false).value);
}

void ksl_Object_obj_big_shmupsnake_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_big_shmupsnake_controller_Step_0");
    code.Line(1);
    if (code.True(slot::spawned) && !Exists(code, story_asset::obj_shmupsnake) && !code.True(slot::whoami)) Victory(code);
    code.Line(12);
    if (StateIs("dead") && !Cell_True(Global_Cell(global::time_mode))) Death(code);
}
