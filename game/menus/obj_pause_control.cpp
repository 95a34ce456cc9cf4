// The pause control, obj_pause_control: the pause key freezes any room but the title room (every
// instance but a few is deactivated, every sound but the music paused), the pause menu runs while
// the game stands still, and the chosen line resumes, restarts the level, or leaves for the level
// select or the title menu. unpause_game ends every pause. The paused screen's drawing is here too.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using namespace menu_input;

// Each step turns the pause key into a freeze or a release and then runs the menu; the global vita
// is 1 during a pause and 0 otherwise. Freezing fills two parallel arrays, pos with fixed English
// words and text with their translations, and sets max_pos to the number of lines in use. The menu
// moves current_pos over them and compares the word under it, while drawing reads text. Every way
// out runs ksl_Script_unpause_game first, because sleeping instances can't be reached until it
// wakes them.
constexpr const char* kResume = "Resume";
constexpr const char* kRestart = "Restart";
constexpr const char* kLevelSelect = "Level Select";
constexpr const char* kExitToMenu = "Exit to Menu";

// Writes one line into both arrays under the same index. Chosen compares the English word in pos,
// so the choice works in whatever language obj_languages supplies.
void SetLine(GameCode& code, int32_t line, const char* word, int32_t textSlot)
{
    Cell_SetElement(code.Var(slot::pos), Element(line), word);
    Cell_SetElement(code.Var(slot::text), Element(line), Target_Get(obj::obj_languages, textSlot).value);
}

void TakeTexts(GameCode& code)
{
    code.Set(slot::font_36, Target_Get(obj::obj_languages, slot::font_36).value);
    for (int32_t line = 0; line < 4; ++line)
        Cell_SetElement(code.Var(slot::text), Element(line), Target_Get(obj::obj_languages, slot::pause_text_0 + line).value);
}

// Sets the emitter each obj_path_multi instance keeps in s_emit: gain 0 on pausing, 1 on resuming.
// A with block doesn't reach deactivated instances, so this runs before the deactivation in Pause
// and after the activation in ksl_Script_unpause_game.
void SetPathEnemyGain(GameCode& code, double gain)
{
    if (!code.Call(fn::instance_exists, obj::obj_path_multi).True()) return;
    for (WithBlock with(obj::obj_path_multi, code.self, code.other); with.Active(); with.Next())
        code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), gain);
}

bool PauseKey(GameCode& code)
{
    return PadPressed(code, gp_start) || PadPressed(code, gp_select) || KeyPressed(code, vk_escape);
}

bool RoomIs(GameCode& code, int32_t room) { return Real_Equal(code.BuiltinReal(var::room), room); }

void Pause(GameCode& code)
{
    code.Line(3);
    code.Set(slot::_level, 0.0);
    // Asked before the deactivation, since instance_exists doesn't count deactivated instances;
    // asked later, a level would look like a room without a controller.
    if (code.Call(fn::instance_exists, obj::obj_level_controller).True()) code.Set(slot::_level, 1.0);
    code.Line(4);
    TakeTexts(code);
    code.Line(5);
    SetPathEnemyGain(code, 0);
    code.Line(6);
    // The argument true spares the calling instance, so this control keeps running. Of the objects
    // woken next, obj_languages is needed by SetLine below.
    code.Call(fn::instance_deactivate_all, true);
    code.Line(7);
    code.Call(fn::instance_activate_object, obj::obj_bgCircles);
    code.Call(fn::instance_activate_object, obj::obj_languages);
    code.Call(fn::instance_activate_object, obj::obj_load_save);
    code.Line(8);
    code.Call(fn::gamepad_set_vibration, 0, 0, 0);
    code.Line(9);
    // Woken only to be destroyed: the with block reaches active instances alone, and a blur left
    // asleep would come back on resuming.
    code.Call(fn::instance_activate_object, obj::obj_radial_blur);
    if (code.Call(fn::instance_exists, obj::obj_radial_blur).True())
        for (WithBlock with(obj::obj_radial_blur, code.self, code.other); with.Active(); with.Next()) code.Call(fn::instance_destroy);
    code.Line(10);
    code.Call(fn::audio_pause_all);
    // Must follow audio_pause_all, which pauses the music as well.
    code.Call(fn::audio_resume_sound, Global_Cell(global::music_current_track));
    code.Line(11);
    Cell_Set(Global_Cell(global::vita), 1.0);
    code.Line(12);
    // In chapter 0 there is no Level Select line, so Exit to Menu moves up to index 2, though its
    // text still comes from offset 3.
    if (Real_IsZero(Global_Real(global::current_chapter))) {
        code.Set(slot::max_pos, 3.0);
        SetLine(code, 0, kResume, slot::pause_text_0);
        SetLine(code, 1, kRestart, slot::pause_text_0 + 1);
        SetLine(code, 2, kExitToMenu, slot::pause_text_0 + 3);
    } else {
        code.Line(13);
        code.Set(slot::max_pos, 4.0);
        SetLine(code, 0, kResume, slot::pause_text_0);
        SetLine(code, 1, kRestart, slot::pause_text_0 + 1);
        SetLine(code, 2, kLevelSelect, slot::pause_text_0 + 2);
        SetLine(code, 3, kExitToMenu, slot::pause_text_0 + 3);
    }
    code.Line(14);
    // Comes last so that it overrides the list chosen above. Entries past max_pos keep their old
    // words, but drawing stops at max_pos and the cursor is wrapped by it.
    if (Real_IsZero(code.Real(slot::_level)) && !RoomIs(code, room::room_shmupsnake) && !RoomIs(code, room::rooster)) {
        code.Set(slot::max_pos, 2.0);
        SetLine(code, 0, kResume, slot::pause_text_0);
        SetLine(code, 1, kExitToMenu, slot::pause_text_0 + 3);
    }
}

void Move(GameCode& code, bool down)
{
    // Makes a held stick wait out counter_time before it moves the cursor again.
    code.Set(slot::counter, 0.0);
    code.Set(slot::current_pos, Wrapped(code.Real(slot::current_pos), down ? 1.0 : -1.0, code.Real(slot::max_pos)));
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop5, 0, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 0.8);
}

// Comparing words instead of line numbers lets Exit to Menu sit at index 1, 2 or 3, depending on
// the list Pause built.
bool Chosen(GameCode& code, const char* word)
{
    const bool choose = PadPressed(code, gp_face1) || KeyPressed(code, vk_enter);
    return choose && Cell_TextIs(Cell_Element(code.Var(slot::pos), Element(code.Real(slot::current_pos))), word);
}

void Restart(GameCode& code)
{
    // Has to come first: the level controller sleeps during the pause, so the instance_exists test
    // and the with block below would miss it.
    code.Run(ksl_Script_unpause_game);
    code.Line(28);
    // Once the state is complete the level number is put back before the restart: by one in
    // general, say from 6 to 5, or to a fixed level and chapter in the rooms named here.
    if (Cell_TextIs(Global_Cell(global::gameState), "complete")) {
        if (RoomIs(code, room::room_big) || RoomIs(code, room::room_shmupsnake)) {
            Cell_Set(Global_Cell(global::current_level), 14.0);
            Cell_Set(Global_Cell(global::current_chapter), 1.0);
        } else if (RoomIs(code, room::room_altogether)) {
            Cell_Set(Global_Cell(global::current_level), 9.0);
            Cell_Set(Global_Cell(global::current_chapter), 0.0);
        } else {
            Cell_Set(Global_Cell(global::current_level), Global_Real(global::current_level) - 1.0);
        }
    }
    code.Line(29);
    // Applies whatever the game state is, and overwrites the numbers set just above.
    if (RoomIs(code, room::room_triangleprince)) {
        Cell_Set(Global_Cell(global::current_level), 10.0);
        Cell_Set(Global_Cell(global::current_chapter), 2.0);
    }
    code.Line(30);
    if (code.Call(fn::instance_exists, obj::obj_level_controller).True()) {
        for (WithBlock with(obj::obj_level_controller, code.self, code.other); with.Active(); with.Next()) {
            code.Line(31);
            if (!Real_Equal(code.Real(slot::num_of_restarts), code.Real(slot::opera_secret_restart_num)))
                code.Set(slot::num_of_restarts, 99.0);
            code.Line(32);
            code.Run(ksl_Script_level_controller_gamestate_dead);
        }
    } else {
        code.Line(33);
        code.Call(fn::room_restart);
    }
}

// Level Select and Exit to Menu: back to the title room, with the save file written.
void LeaveForTitle(GameCode& code, bool toLevelSelect)
{
    code.Run(ksl_Script_unpause_game);
    code.Line(35);
    if (toLevelSelect) Cell_Set(Global_Cell(global::goto_levelselect), 1.0);
    code.Line(36);
    // room_goto takes effect only when the event has ended, so the save request below still
    // reaches obj_load_save in this room.
    code.Call(fn::room_goto, room::room_intro);
    code.Line(37);
    for (WithBlock with(obj::obj_load_save, code.self, code.other); with.Active(); with.Next()) code.Set(slot::game_saving, 1.0);
}

// Also runs in the step that pauses or resumes. Outside a pause it only holds alpha at 0, so the
// next fade starts from nothing.
void Menu(GameCode& code)
{
    code.Line(15);
    if (Real_IsZero(Global_Real(global::vita))) {
        code.Set(slot::alpha, 0.0);
        return;
    }
    code.Line(16);
    if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (RoomSpeed(code) * 0.5));
    code.Line(17);
    if (!Cell_TextIs(code.Var(slot::state), "paused")) return;
    code.Line(18);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    // Keeps the counter from growing without end. At counter_time it is not yet above the limit,
    // so a stick pushed in that step waits one more.
    if (Real_Above(code.Real(slot::counter), 1000.0)) code.Set(slot::counter, code.Var(slot::counter_time));
    const auto ready = [&code] { return Real_Above(code.Real(slot::counter), code.Real(slot::counter_time)); };
    code.Line(19);
    if (Real_Above(StickVertical(code), 0.5) && ready()) Move(code, true);
    code.Line(20);
    if (Real_Less(StickVertical(code), -0.5) && ready()) Move(code, false);
    code.Line(21);
    if (PadPressed(code, gp_padd) || KeyPressed(code, vk_down)) Move(code, true);
    code.Line(22);
    if (PadPressed(code, gp_padu) || KeyPressed(code, vk_up)) Move(code, false);
    code.Line(23);
    // Each choice runs the unpause script, which puts current_pos back to 0, on Resume. The later
    // tests in this step then don't match, so one press does one thing; Resume has to stay the
    // first test for this.
    if (Chosen(code, kResume)) code.Run(ksl_Script_unpause_game);
    code.Line(27);
    if (Chosen(code, kRestart)) Restart(code);
    code.Line(34);
    if (Chosen(code, kLevelSelect)) LeaveForTitle(code, true);
    code.Line(38);
    if (Chosen(code, kExitToMenu)) LeaveForTitle(code, false);
}

}  // namespace

void ksl_Object_obj_pause_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pause_control_Create_0");
    code.Line(1);
    Cell_Set(Global_Cell(global::vita), 0.0);
    code.Line(2);
    code.Set(slot::font_36, Target_Get(obj::obj_languages, slot::font_36).value);
    code.Line(3);
    SetLine(code, 0, kResume, slot::pause_text_0);
    SetLine(code, 1, kRestart, slot::pause_text_0 + 1);
    SetLine(code, 2, kLevelSelect, slot::pause_text_0 + 2);
    SetLine(code, 3, kExitToMenu, slot::pause_text_0 + 3);
    code.Line(4);
    code.Set(slot::max_pos, 4.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::current_pos, 0.0);
    // A sixth of a second: at 60 steps a second about 10, so a held stick moves the cursor again
    // on the eleventh step.
    code.Set(slot::counter_time, RoomSpeed(code) * 0.166666666666667);
    // Set during play too; vita, not state, tells whether the game stands still.
    code.Set(slot::state, "paused");
    code.Set(slot::counter, 0.0);
}

void ksl_Object_obj_pause_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pause_control_Step_0");
    code.Line(1);
    if (PauseKey(code)) {
        code.Line(2);
        // A second press resumes. In the title room the key never pauses; it runs the unpause
        // script, which leaves vita at 0.
        if (Real_Equal(Global_Real(global::vita), 1.0) || RoomIs(code, room::room_intro))
            code.Run(ksl_Script_unpause_game);
        else
            Pause(code);
    }
    Menu(code);
}

void ksl_Script_unpause_game(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_unpause_game");
    code.Line(1);
    code.Call(fn::instance_activate_all);
    code.Line(2);
    Cell_Set(Global_Cell(global::vita), 0.0);
    // The next pause then opens with the cursor on Resume. alpha isn't touched here; Menu clears
    // it once vita is 0.
    code.Set(slot::counter, 0.0);
    code.Set(slot::current_pos, 0.0);
    code.Set(slot::state, "paused");
    code.Line(3);
    code.Call(fn::audio_resume_all);
    code.Line(4);
    SetPathEnemyGain(code, 1);
}

void ksl_Object_obj_pause_control_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pause_control_Draw_0");
    code.Line(1);
    if (Real_IsZero(Global_Real(global::vita))) return;
    const double vx = code.BuiltinReal(var::view_xview, Element(0));
    const double vy = code.BuiltinReal(var::view_yview, Element(0));
    const double vw = code.BuiltinReal(var::view_wview, Element(0));
    const double vh = code.BuiltinReal(var::view_hview, Element(0));
    code.Line(2);
    // The draw alpha also holds for the text below, so the black cover and the lines fade in
    // together; the sprite takes its own fixed 0.2.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_rectangle, vx, vy, vx + vw, vy + vh, false);
    code.Line(3);
    if (!Cell_TextIs(code.Var(slot::state), "paused")) return;
    code.Line(4);
    code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, vx, vy, vw / 1920.0, vh / 1080.0, 0, c_white, 0.2);
    code.Line(5);
    code.Call(fn::draw_set_font, code.Var(slot::font_36));
    code.Call(fn::draw_set_halign, fa_center);
    // Lines stand at 0.3, 0.42, 0.54 and 0.66 of the view's height, as many of them as max_pos
    // allows.
    double heightFraction = 0.3;
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_pos)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(7);
        if (Real_Equal(code.Real(slot::i), code.Real(slot::current_pos)))
            code.Call(fn::draw_set_colour, c_white);
        else
            code.Call(fn::draw_set_colour, code.Call(fn::make_colour_rgb, 100, 100, 100));
        code.Line(8);
        code.Call(fn::draw_text_transformed, vx + vw * 0.5, vy + vh * heightFraction,
                  Cell_Element(code.Var(slot::text), Element(code.Real(slot::i))), vw / 1920.0, vh / 1080.0, 0);
        code.Line(9);
        heightFraction += 0.12;
    }
}
