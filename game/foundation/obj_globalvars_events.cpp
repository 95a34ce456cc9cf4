// obj_globalvars, every event but create: the black overlay's fade (begin step and step), timed
// sounds, the button layout, the co-op check, the level title's fade, the palette merge (step),
// per-room set-up and clean-up (room start and end), the level title (draw), the overlay (draw
// GUI and alarm 5) and the alarms. The lines are the steps of each event in order.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace room = game_room;

constexpr int32_t kFontArial16 = 9;   // the title's font when no languages object exists
// Alarm 7 stores this in global_blend_mode, and the title drawing tests for it to choose its own
// colour and blend mode.
constexpr double kBlendSubtract = 3.0;
constexpr double kOsPs4 = 14.0;
constexpr double kOsPsVita = 12.0;

double GlobalReal(int32_t global) { return Global_Real(global); }
void SetGlobal(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }
bool RoomIs(GameCode& code, int32_t index) { return Real_Equal(code.BuiltinReal(var::room), index); }
// Takes the alarm number first and the steps second, the reverse of SetBuiltin. The engine counts
// an alarm down by one a step, and -1 switches it off.
void SetAlarm(GameCode& code, int32_t alarm, double steps) { code.SetBuiltin(var::alarm, steps, Element(alarm)); }

// bo_alpha moves toward 1 by `step` while it is below 1, else it is 1.
void RaiseOverlay(GameCode& code, double step)
{
    // The test comes before the addition, so the value can pass 1 for one call: 0.95 plus 0.1
    // gives 1.05, and the next call sets it to exactly 1.
    if (Real_Less(code.Real(slot::bo_alpha), 1.0)) code.Set(slot::bo_alpha, code.Real(slot::bo_alpha) + step);
    else code.Set(slot::bo_alpha, 1.0);
}

// bo_alpha moves toward 0 by `step` while it is above 0, else it is 0.
void LowerOverlay(GameCode& code, double step)
{
    // The value can likewise dip below 0 for one call: 0.05 less 0.2 gives -0.15, then 0.
    // DrawOverlay skips anything not above 0, so the dip is not drawn.
    if (Real_Above(code.Real(slot::bo_alpha), 0.0)) code.Set(slot::bo_alpha, code.Real(slot::bo_alpha) - step);
    else code.Set(slot::bo_alpha, 0.0);
}

// The full-screen black overlay at bo_alpha (draw GUI and alarm 5).
void DrawOverlay(GameCode& code)
{
    code.Line(1);
    // Leaving before any draw call keeps colour, alpha and blend mode as they were when there is
    // nothing to cover.
    if (!Real_Above(code.Real(slot::bo_alpha), 0.0)) return;
    code.Call(fn::draw_set_colour, 0);
    // Mode 0 is normal blending. In an additive or subtractive mode black changes nothing on
    // screen, so the overlay would be invisible.
    code.Call(fn::draw_set_blend_mode, 0);
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::bo_alpha));
    code.Line(3);
    code.Call(fn::draw_rectangle, 0, 0, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height),
              false);
    code.Line(4);
    // The blend mode goes back to the game's current one. Colour and alpha stay as set above, so
    // drawing that follows has to choose its own.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

// Step, part A: every timed sound counts one step; those whose count before this step reached
// their timer (or passed 100000) are stopped and taken out of the three lists, highest position
// first.
void AgeTimedSounds(GameCode& code)
{
    code.Line(1);
    // Positions left from an earlier step would now point at other sounds, so the cleaner starts
    // empty.
    code.Call(fn::ds_list_clear, code.Var(slot::sound_list_cleaner));
    code.Line(2);
    const double count = code.Call(fn::ds_list_size, code.Var(slot::sound_list)).Real();
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(4);
        code.Set(slot::_timer, code.Call(fn::ds_list_find_value, code.Var(slot::sound_list_timer), code.Var(slot::i)).value);
        code.Set(slot::_count, code.Call(fn::ds_list_find_value, code.Var(slot::sound_list_count), code.Var(slot::i)).value);
        code.Line(5);
        // The raised count goes into the list while _count keeps the old one for the test below. A
        // sound with timer 3 and count 0 is seen at 0, 1, 2 and 3, so it stops on its fourth step.
        code.Call(fn::ds_list_replace, code.Var(slot::sound_list_count), code.Var(slot::i), code.Real(slot::_count) + 1.0);
        code.Line(6);
        const double counted = code.Real(slot::_count);
        // The second condition caps long timers: a sound whose timer is above 100000 is still
        // stopped once its count passes that, about 28 minutes at 60 steps per second.
        if (!Real_Less(counted, code.Real(slot::_timer)) || Real_Above(counted, 100000.0)) {
            code.Set(slot::_sound, code.Call(fn::ds_list_find_value, code.Var(slot::sound_list), code.Var(slot::i)).value);
            code.Call(fn::audio_stop_sound, code.Var(slot::_sound));
            // Noted for later, not deleted now: a deletion here would move the following sounds
            // down one place and the loop would skip one.
            code.Call(fn::ds_list_add, code.Var(slot::sound_list_cleaner), code.Var(slot::i));
        }
    }
    code.Line(7);
    if (!Real_Above(code.Call(fn::ds_list_size, code.Var(slot::sound_list_cleaner)).Real(), 0.0)) return;
    code.Line(8);
    // false sorts in descending order. With positions 1 and 3 due, 3 goes first and 1 still points
    // at its own sound; the other way round, removing 1 would shift the second sound to 2.
    code.Call(fn::ds_list_sort, code.Var(slot::sound_list_cleaner), false);
    code.Line(9);
    for (code.Set(slot::i, 0.0);
         Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::sound_list_cleaner)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(10);
        code.Set(slot::val_pos, code.Call(fn::ds_list_find_value, code.Var(slot::sound_list_cleaner), code.Var(slot::i)).value);
        code.Line(11);
        // The same position leaves all three lists, or the remaining sounds would be paired with
        // the wrong timers and counts.
        for (int32_t list : {slot::sound_list, slot::sound_list_count, slot::sound_list_timer})
            code.Call(fn::ds_list_delete, code.Var(list), code.Var(slot::val_pos));
    }
}

// Step, part D: the overlay in this room.
void FadeOverlay(GameCode& code)
{
    // The cases are tried in order, so room_intro wins even when long_blackout is set. Begin step
    // has already moved bo_alpha by 0.1 this frame unless long_blackout is on, so an ordinary
    // blackout gains 0.3 a step and is full after about four.
    code.Line(14);
    const bool blackout = code.True(slot::blackout);
    if (blackout && RoomIs(code, room::room_intro)) {
        RaiseOverlay(code, 0.01);
    } else if (blackout && code.True(slot::long_blackout)) {
        code.Line(15);
        if (Real_Less(code.Real(slot::bo_alpha), 1.0)) {
            // Full cover takes five seconds, 1/300 a step at a room speed of 60. Begin step stays
            // out while long_blackout is set, so this is the one change to the fade in the frame.
            code.Set(slot::bo_alpha, code.Real(slot::bo_alpha) + 1.0 / (code.BuiltinReal(var::room_speed) * 5.0));
        } else {
            code.Set(slot::bo_alpha, 1.0);
            // room_goto does not end the event, so the lines after it still run. Clearing both
            // flags keeps the change from being requested again and lets the overlay lift.
            code.Call(fn::room_goto, room::room_softgame_chapter3);
            code.Set(slot::long_blackout, 0.0);
            code.Set(slot::blackout, 0.0);
        }
    } else if (blackout) {
        code.Line(16);
        RaiseOverlay(code, 0.2);
    } else {
        code.Line(17);
        LowerOverlay(code, 0.2);
    }
}

// Step, part E: the level title fades in over 0.2 s and out over 0.5 s.
void FadeTitle(GameCode& code)
{
    code.Line(18);
    if (!code.True(slot::draw_level_title)) return;
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (code.True(slot::alpha_title_fadein)) {
        // At 60 steps per second this adds 1/12 a step, twelve steps to full. The title then holds
        // until alarm 8 clears alpha_title_fadein.
        if (Real_Less(code.Real(slot::alpha_title), 1.0))
            code.Set(slot::alpha_title, code.Real(slot::alpha_title) + 1.0 / (roomSpeed * 0.2));
    } else if (Real_Above(code.Real(slot::alpha_title), 0.0)) {
        // At 60 steps per second this takes away 1/30 a step, so a full title is gone after about
        // thirty.
        code.Set(slot::alpha_title, code.Real(slot::alpha_title) - 1.0 / (roomSpeed * 0.5));
    } else {
        // Besides ending the drawing, this lets room start show a title again, since it waits for
        // the flag to be 0.
        code.Set(slot::draw_level_title, 0.0);
    }
}

// The titles of the chosen language, read from the languages object in this order: chapter 1,
// chapter 2, chapter 3 (levels 0 to 9, then level 100), the hard game; chapter 5 repeats the hard
// game's titles.
struct TitleRow {
    int32_t chapter;
    // Alarm 9 adds the level number to this slot, so a chapter's titles must lie in consecutive
    // slots of the languages object.
    int32_t firstSlot;
    int32_t count;
};
constexpr TitleRow kLanguageTitles[] = {
    {1, slot::chapter1_level_0, 15},
    {2, slot::chapter2_level_0, 11},
    {3, slot::chapter3_level_0, 10},
};

}  // namespace

void ksl_Object_obj_globalvars_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Step_1");
    code.Line(1);
    // A long blackout is timed by the step event alone; the 0.1 below would cut its five seconds
    // short.
    if (code.True(slot::long_blackout)) return;
    code.Line(2);
    if (code.True(slot::blackout)) RaiseOverlay(code, 0.1);
    else LowerOverlay(code, 0.1);
}

void ksl_Object_obj_globalvars_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Step_0");
    AgeTimedSounds(code);
    code.Line(12);
    // Checked anew in this event, so plugging in or pulling out pad 0 changes the layout at the
    // next step: 0 with a pad, 2 without.
    SetGlobal(global::button_layout, code.Call(fn::gamepad_is_connected, 0).True() ? 0.0 : 2.0);
    code.Line(13);
    // The list is measured only in co-op mode. Empty lives during active play set death_delay and
    // arm alarm 5; with death_delay set, later steps do not arm it again, until room start clears
    // it.
    if (Real_IsTrue(GlobalReal(global::coop_mode)) &&
        Real_Less(code.Call(fn::ds_list_size, Global_Cell(global::coop_lives)).Real(), 1.0)) {
        if (Cell_TextIs(Global_Cell(global::gameState), "active") && !code.True(slot::death_delay)) {
            code.Set(slot::death_delay, 1.0);
            SetAlarm(code, 5, 1.0);
        }
    }
    FadeOverlay(code);
    FadeTitle(code);
    code.Line(19);
    code.Run(ksl_Script_color_palette_merge);
}

void ksl_Object_obj_globalvars_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Other_4");
    code.Line(1);
    if (RoomIs(code, room::room_intro)) {
        // A chapter of -1 fails the above-zero tests here and in the draw event, so the intro
        // shows no level title.
        SetGlobal(global::current_chapter, -1.0);
        SetGlobal(global::current_level, -1.0);
    }
    code.Line(2);
    // In hard mode the block is skipped and player_return_counter keeps the value it had.
    if (!Real_IsTrue(GlobalReal(global::hard_mode))) {
        const double current = code.BuiltinReal(var::room);
        const bool tutorial = Real_Equal(current, room::room_paint_walls_tut) || Real_Equal(current, room::room_ghost_push_tut) ||
                              Real_Equal(current, room::room_turret_tut) || Real_Equal(current, room::room_pop_tut) ||
                              Real_Equal(current, room::room_kill_enemies) || Real_Equal(current, room::room_tut_halfway);
        SetGlobal(global::player_return_counter, tutorial ? 1.0 : 0.0);
    }
    code.Line(3);
    // The title appears on the first try of a level, not after a restart, and not while one is
    // still showing. The existence test comes before the read of num_of_restarts, so that read is
    // skipped when there is no controller.
    if (Real_Above(GlobalReal(global::current_chapter), 0.0) &&
        code.Call(fn::instance_exists, game_object::obj_level_controller).True() &&
        Real_IsZero(Target_Real(game_object::obj_level_controller, slot::num_of_restarts)) &&
        !code.True(slot::draw_level_title)) {
        code.Set(slot::draw_level_title, 1.0);
        code.Set(slot::alpha_title_fadein, 1.0);
        SetAlarm(code, 8, code.BuiltinReal(var::room_speed) * 4.0);
    }
    code.Line(4);
    if (!RoomIs(code, room::room_triangleprince) && code.Call(fn::audio_is_playing, game_sound::snd_music4).True())
        code.Call(fn::audio_sound_gain, game_sound::snd_music4, 0, 1000);
    code.Line(5);
    // A tenth of a second, 6 steps at 60, before alarm 9 clears the blackout and reloads the
    // titles. Until then the overlay keeps covering the new room.
    SetAlarm(code, 9, code.BuiltinReal(var::room_speed) * 0.1);
    code.Line(6);
    // Order matters here: alarms 8 and 9 above were worked out from the speed the room started
    // with, while alarm 3 below uses the speed after this line. room_brain_exploration_2 keeps its
    // own.
    if (!RoomIs(code, room::room_brain_exploration_2)) code.SetBuiltin(var::room_speed, 60.0);
    code.Line(7);
    code.Set(slot::draw_level_description, 1.0);
    SetAlarm(code, 3, code.BuiltinReal(var::room_speed) * 3.0);
    SetAlarm(code, 0, -1.0);
    SetAlarm(code, 4, 1.0);
    code.Line(8);
    SetGlobal(global::view_width, code.BuiltinReal(var::view_wview, Element(0)));
    SetGlobal(global::view_height, code.BuiltinReal(var::view_hview, Element(0)));
    code.Line(9);
    SetGlobal(global::coop_spawn, 0.0);
    code.Set(slot::death_delay, 0.0);
    SetGlobal(global::global_count, 0.0);
    code.Line(10);
    code.Run(ksl_Script_color_palettes);
}

void ksl_Object_obj_globalvars_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Other_5");
    code.Line(1);
    // A pending alarm 1 would otherwise carry over with this object and send the next room back to
    // the first one.
    SetAlarm(code, 1, -1.0);
    SetAlarm(code, 2, -1.0);
    SetGlobal(global::ghost_spawn_swap, 0.0);
    code.Call(fn::ds_list_clear, Global_Cell(global::coop_lives));
    code.Call(fn::ds_list_clear, Global_Cell(global::player_list));
}

void ksl_Object_obj_globalvars_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Draw_0");
    code.Line(1);
    if (!code.True(slot::draw_level_title)) return;
    // These rooms return before any draw state is touched. draw_level_title stays on, so the step
    // event still runs the fade to its end.
    for (int32_t hidden : {room::room_art, room::room_art2, room::room_art3, room::room_softgame_chapter3, room::rooster})
        if (RoomIs(code, hidden)) return;
    code.Line(2);
    const double blend = GlobalReal(global::global_blend_mode);
    code.Line(3);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha_title));
    code.Line(4);
    if (Real_Equal(blend, kBlendSubtract)) {
        // Under subtraction the palette colour would come out wrong, so the title gets a fixed
        // colour and normal blending. The engine packs red lowest: 206 + 36 * 256 + 86 * 65536 =
        // 5645518.
        code.Call(fn::draw_set_colour, code.Call(fn::make_colour_rgb, 206, 36, 86));
        code.Call(fn::draw_set_blend_mode, 0);
    } else {
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player1Color));
    }
    code.Line(5);
    if (code.Call(fn::instance_exists, game_object::obj_languages).True())
        code.Set(slot::font_42, Target_Get(game_object::obj_languages, slot::font_42).value);
    else
        code.Set(slot::font_42, double(kFontArial16));
    code.Line(6);
    code.Call(fn::draw_set_font, code.Var(slot::font_42));
    // 1 centres the text on its x, which is why the position below is the middle of the view.
    code.Call(fn::draw_set_halign, 1);
    code.Line(7);
    if (Real_Above(GlobalReal(global::current_chapter), 0.0)) {
        const double wview = code.BuiltinReal(var::view_wview, Element(0));
        const double hview = code.BuiltinReal(var::view_hview, Element(0));
        // Both globals are reals and lose their fraction before they become indices. Chapter 2,
        // level 5 reads row 2, column 5 of the titles.
        const ScriptValue& title = Cell_Element(
            code.Var(slot::level_description),
            Element2(Real_TruncateToInt32(GlobalReal(global::current_chapter)),
                     Real_TruncateToInt32(GlobalReal(global::current_level))));
        // Position and scale follow the view, so the title keeps its size in the window. A 640 by
        // 360 view in a 1280 by 720 window puts it 320 right of and 288 below the view's corner,
        // at half scale.
        code.Call(fn::draw_text_transformed, code.BuiltinReal(var::view_xview, Element(0)) + wview * 0.5,
                  code.BuiltinReal(var::view_yview, Element(0)) + hview * 0.8, title,
                  wview / GlobalReal(global::game_window_width), hview / GlobalReal(global::game_window_height), 0);
    }
    code.Line(8);
    if (Real_Equal(blend, kBlendSubtract)) code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

void ksl_Object_obj_globalvars_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Draw_64");
    DrawOverlay(code);
}

void ksl_Object_obj_globalvars_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_5");
    DrawOverlay(code);
}

void ksl_Object_obj_globalvars_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_1");
    code.Line(1);
    code.Set(slot::deadSwitch, 0.0);
    code.Line(2);
    code.Call(fn::room_goto, code.Builtin(var::room_first));
}

void ksl_Object_obj_globalvars_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_2");
    code.Line(1);
    // Sets itself again for one second, so once started it keeps firing until room end switches it
    // off.
    SetAlarm(code, 2, code.BuiltinReal(var::room_speed));
}

void ksl_Object_obj_globalvars_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_3");
    code.Line(1);
    code.Set(slot::draw_level_description, 0.0);
}

void ksl_Object_obj_globalvars_Alarm_6(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_6");
    code.Line(1);
    code.Call(fn::audio_stop_sound, Global_Cell(global::stop_sound));
}

void ksl_Object_obj_globalvars_Alarm_7(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_7");
    code.Line(1);
    // The global is changed along with the engine's mode; otherwise the next restore after an
    // overlay would bring the old mode back.
    SetGlobal(global::global_blend_mode, kBlendSubtract);
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, 3);
}

void ksl_Object_obj_globalvars_Alarm_8(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_8");
    code.Line(1);
    // Sends the title fade into its fade-out branch, four seconds' worth of steps after room start
    // armed this alarm.
    code.Set(slot::alpha_title_fadein, 0.0);
}

void ksl_Object_obj_globalvars_Alarm_9(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_9");
    code.Line(1);
    // Clears the flag on each live instance of the object, after which their step events lower the
    // overlay.
    for (WithBlock with(game_object::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::blackout, 0.0);
    code.Line(2);
    ScriptValue& titles = code.Var(slot::level_description);
    const auto copy = [&titles](int32_t chapter, int32_t level, int32_t languageSlot) {
        // Replaces the English start texts that the create event stored at the same indices, so
        // the title drawing needs no language test of its own.
        Cell_SetElement(titles, ArrayIndex_Pack(chapter, level), Target_Get(game_object::obj_languages, languageSlot).value);
    };
    for (const TitleRow& row : kLanguageTitles)
        for (int32_t level = 0; level < row.count; ++level) copy(row.chapter, level, row.firstSlot + level);
    // Level 100 lies outside the chapter's run of levels 0 to 9, so the table's loop cannot reach
    // it.
    copy(3, 100, slot::chapter3_level_100);
    for (int32_t level = 0; level < 25; ++level) {
        // Read once and stored twice, so rows 4 and 5 hold the same title for a level.
        const HeldValue title = Target_Get(game_object::obj_languages, slot::hardgame_level_0 + level);
        Cell_SetElement(titles, ArrayIndex_Pack(4, level), title.value);
        Cell_SetElement(titles, ArrayIndex_Pack(5, level), title.value);
    }
}

void ksl_Object_obj_globalvars_Alarm_10(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_globalvars_Alarm_10");
    code.Line(1);
    // A non-zero no_trophy skips both the console trophy and the Steam achievement.
    if (!Real_IsZero(GlobalReal(global::no_trophy))) return;
    code.Line(2);
    const double os = code.BuiltinReal(var::os_type);
    // The trophy call is limited to the two consoles, while the achievement script below runs
    // whatever the platform.
    if (Real_Equal(os, kOsPs4) || Real_Equal(os, kOsPsVita)) code.Call(fn::psn_unlock_trophy, 0, 3);
    code.Line(3);
    code.Run(ksl_Script_unlock_steam_achievement, "HG15");
}

// Alarms 0 and 4, game end, the asynchronous save and load event (obj_load_save handles the
// results), the keys 1 to 4 held and the keys 0, 5, 6, B, M and N pressed do nothing.
void ksl_Object_obj_globalvars_Alarm_0(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Alarm_4(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Other_3(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Other_72(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Keyboard_49(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Keyboard_50(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Keyboard_51(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_Keyboard_52(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_KeyPress_48(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_KeyPress_53(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_KeyPress_54(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_KeyPress_66(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_KeyPress_77(CInstance*, CInstance*) {}
void ksl_Object_obj_globalvars_KeyPress_78(CInstance*, CInstance*) {}
