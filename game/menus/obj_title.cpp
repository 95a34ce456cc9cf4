// The title screen's controller, obj_title: the main menu (new game, options, quit) with its
// cursor and repeat limit, the hand-over to the new-game and options menus and the way back, the
// fade of the menu text and the frame of the background picture; the typed hidden code that opens
// the new-age mode, and the room keys R, N and B.
#include <cmath>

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
using namespace menu_input;

// Runs the title menu from a few shared slots: currentScreen names the screen showing, screenPos
// is 0 on the title itself, and posNum, currentPosition and selection mark the entry under the
// cursor. Each step advances count, which paces the background and the cursor repeat, then handles
// the typed code, the fades and, while controls is set, confirm, cancel and cursor in that order.
// A submenu opens when a delayed alarm sets the active flag on its instance, and closes when
// Cancel clears it. Create leaves currentScreen at a neutral word until alarm 9 starts the title.
constexpr const char* kHiddenCode = "739";
constexpr int32_t kCodeDigitKeys[] = {'7', '3', '9'};
constexpr int32_t kNewAgeTrack = 10;

// While this holds, Confirm accepts only quit and Cancel does nothing.
bool GameComplete() { return Cell_TextIs(Global_Cell(global::gameState), "complete"); }

// Create fills indices 0, 1 and 3 with title, new game and options, so the screen numbers are not
// consecutive.
const ScriptValue& Screen(GameCode& code, int32_t number) { return Cell_Element(code.Var(slot::screen), Element(number)); }

// The three menu entries, top to bottom.
void WritePositions(GameCode& code)
{
    // These words are keys for Confirm, not the text on screen, which comes from obj_languages.
    Cell_SetElement(code.Var(slot::position), Element(0), "new game");
    Cell_SetElement(code.Var(slot::position), Element(1), "options");
    Cell_SetElement(code.Var(slot::position), Element(2), "quit");
}

// Has to follow each change of posNum or of the position array, because Confirm looks at
// currentPosition and not at posNum.
void TakePositionUnderCursor(GameCode& code)
{
    code.Set(slot::currentPosition, Cell_Element(code.Var(slot::position), Element(code.Real(slot::posNum))));
}

// The typed digits are collected in front of what was typed before; the code is taken once.
void HiddenCode(GameCode& code)
{
    code.Line(3);
    for (int32_t key : kCodeDigitKeys)
        if (KeyPressed(code, key)) {
            const char digit[2] = {char(key), 0};
            // Each new digit goes in front, so the string reads backwards from the typing: 9, then
            // 3, then 7 gives "9", "39", "739".
            code.Set(slot::keyboard_inputs, code.Call(fn::string_insert, digit, code.Var(slot::keyboard_inputs), 0).value);
        }
    code.Line(4);
    if (Real_Equal(std::fmod(code.Real(slot::count), 60.0), 0.0) &&
        code.Call(fn::string_length, code.Var(slot::keyboard_inputs)).Real() > 1.0)
        code.Call(fn::string_delete, code.Var(slot::keyboard_inputs), 0, 1);
    code.Line(5);
    // spooky_secret stays 1 until the next Create, so the steps below don't repeat while the
    // string still matches.
    if (!Cell_TextIs(code.Var(slot::keyboard_inputs), kHiddenCode) || code.True(slot::spooky_secret)) return;
    code.Line(6);
    code.Set(slot::spooky_secret, 1.0);
    Cell_Set(Global_Cell(global::new_age), 1.0);
    code.Line(7);
    PlaySound(code, game_sound::snd_rattler4, 10);
    code.Line(8);
    SetAlarm(code, 5, RoomSpeed(code) * 5.0);
    code.Line(9);
    for (WithBlock with(obj::obj_gelshape_title, code.self, code.other); with.Active(); with.Next()) {
        code.Set(slot::b_alpha, 0.0);
        code.Set(slot::b_alpha_cue, 0.0);
        code.Set(slot::fade_from_black, 1.0);
    }
    code.Line(10);
    Target_SetReal(obj::obj_globalvars, slot::long_blackout, 1.0);
    code.Line(11);
    // With controls at 0 the Step event returns before Confirm, Cancel and Cursor, so no menu can
    // be opened in the five seconds before alarm 5 changes the room.
    Target_SetReal(obj::obj_title, slot::controls, 0.0);
    code.Line(12);
    code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global::music_track), Element(kNewAgeTrack)), 5000, 1, 0);
}

// The menu text fades out while another screen shows and back in on the title.
void FadeMenuText(GameCode& code)
{
    code.Line(13);
    if (!Real_IsZero(code.Real(slot::screenPos))) {
        // alpha runs between 0 and about -1.25, and drawing adds 1.25 to it. At 60 steps a second
        // each step moves it by 1/12, so a full fade takes about 15 steps, a quarter of a second.
        if (Real_Above(code.Real(slot::alpha), -1.25)) code.Set(slot::alpha, code.Real(slot::alpha) - 5.0 / RoomSpeed(code));
    } else {
        code.Line(14);
        if (Real_Less(code.Real(slot::alpha), 0.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 5.0 / RoomSpeed(code));
    }
}

// The background runs to frame 9 away from the menu screens and back to 0 on them, one frame
// every second step.
void AnimateBackground(GameCode& code)
{
    code.Line(15);
    const ScriptValue& current = code.Var(slot::currentScreen);
    // On the first launch currentScreen is "nothing" and the frame starts at 5, so it climbs to 9
    // in about eight steps; once alarm 9 brings up the title it runs back to 0.
    const bool onMenu = Cell_Equal(current, Screen(code, 0)) || Cell_Equal(current, Screen(code, 1)) ||
                        Cell_Equal(current, Screen(code, 3));
    const bool evenStep = Real_IsZero(std::fmod(code.Real(slot::count), 2.0));
    const double frame = code.Real(slot::anim_pos);
    if (!onMenu && !Real_Equal(frame, 9.0) && evenStep) code.Set(slot::anim_pos, frame + 1.0);
    code.Line(16);
    if (onMenu && !Real_Equal(frame, 0.0) && evenStep) code.Set(slot::anim_pos, frame - 1.0);
}

// Hands the title over to another screen: its alarm opens that screen's menu half a second later,
// and alarm 11 ends the wait that keeps input out meanwhile.
void OpenScreen(GameCode& code, double screenPos, int32_t screen, int32_t menuAlarm)
{
    code.Set(slot::screenPos, screenPos);
    code.Set(slot::currentScreen, Screen(code, screen));
    SetAlarm(code, menuAlarm, RoomSpeed(code) / 2.0);
    PlaySound(code, game_sound::snd_elecRattle, 0);
    // Both alarms run for the same time. Without wait, Cancel could clear the menu's active flag
    // before the alarm sets it, and the menu would then become active over the title.
    code.Set(slot::wait, 1.0);
    SetAlarm(code, 11, RoomSpeed(code) / 2.0);
}

void Confirm(GameCode& code)
{
    code.Line(17);
    const bool confirm = PadPressed(code, gp_start) || PadPressed(code, gp_face1) || KeyPressed(code, vk_enter);
    if (!confirm) return;
    code.Line(18);
    // OpenScreen changes currentScreen, so once new game is taken the tests below fail and one
    // press opens one screen.
    if (Cell_TextIs(code.Var(slot::currentScreen), "title") && !GameComplete() &&
        Cell_TextIs(code.Var(slot::currentPosition), "new game")) {
        code.Line(19);
        OpenScreen(code, 1.0, 1, 8);
    }
    code.Line(20);
    if (Cell_TextIs(code.Var(slot::currentScreen), "title") && !GameComplete() &&
        Cell_TextIs(code.Var(slot::currentPosition), "options")) {
        code.Line(21);
        OpenScreen(code, 4.0, 3, 7);
    }
    code.Line(22);
    if (Cell_TextIs(code.Var(slot::currentScreen), "title") && Cell_TextIs(code.Var(slot::currentPosition), "quit")) {
        code.Line(23);
        code.Call(fn::game_end);
    }
}

// Leaving the options screen saves the settings and applies a changed window size.
void ApplyOptions(GameCode& code)
{
    code.Line(26);
    for (WithBlock with(obj::obj_load_save, code.self, code.other); with.Active(); with.Next()) code.Set(slot::game_saving, 1.0);
    code.Line(27);
    for (WithBlock with(obj::obj_options_select, code.self, code.other); with.Active(); with.Next()) {
        // Inside this block the slots and the alarm belong to the options menu, not to the title.
        if (!code.True(slot::resolution_changed)) continue;
        const HeldValue w(Global_Cell(global::game_window_width));
        const HeldValue h(Global_Cell(global::game_window_height));
        code.Line(28);
        // Window, interface layer, view port 0 and application surface all take the same size, so
        // that the drawn picture fits the window.
        code.Call(fn::window_set_size, w, h);
        code.Call(fn::display_set_gui_size, w, h);
        Builtin_Set(code.self, var::view_wport, w.value, Element(0));
        Builtin_Set(code.self, var::view_hport, h.value, Element(0));
        code.Line(29);
        code.Call(fn::window_set_fullscreen, false);
        code.Call(fn::surface_resize, code.Builtin(var::application_surface), w, h);
        SetAlarm(code, 1, 1);
    }
}

void Cancel(GameCode& code)
{
    code.Line(24);
    const ScriptValue& current = code.Var(slot::currentScreen);
    // The back button is ignored on the title itself, during the wait after opening a screen, and
    // while the new-game menu has chapter_active set.
    if (GameComplete() || Cell_True(Target_Get(code.Real(slot::newgame_select), slot::chapter_active).value) ||
        code.True(slot::wait) || Cell_Equal(current, Screen(code, 0)))
        return;
    if (!(PadPressed(code, gp_face2) || KeyPressed(code, vk_escape))) return;
    const bool known = Cell_TextIs(current, "chapter select") || Cell_TextIs(current, "level select") ||
                       Cell_TextIs(current, "credits") || Cell_TextIs(current, "new game") || Cell_TextIs(current, "options");
    if (!known) return;
    code.Line(25);
    // Has to come before currentScreen is overwritten, as current refers to that slot.
    if (Cell_TextIs(current, "options")) ApplyOptions(code);
    code.Line(30);
    PlaySound(code, game_sound::snd_rattler6, 0);
    code.Set(slot::screenPos, 0.0);
    code.Set(slot::currentScreen, Screen(code, 0));
    code.Line(31);
    WritePositions(code);
    code.Line(32);
    Target_SetReal(code.Real(slot::options_select), slot::active, 0.0);
    Target_SetReal(code.Real(slot::newgame_select), slot::active, 0.0);
    code.Line(33);
    // posNum is left alone, so the cursor returns to the entry the screen was opened from. Setting
    // count to 0 then keeps Cursor, which runs next in this step, from moving at once.
    TakePositionUnderCursor(code);
    code.Set(slot::count, 0.0);
}

void MoveCursor(GameCode& code, bool down)
{
    // A count of 0 also fails the other ready tests of this step, so stick, pad and keys together
    // still move the cursor only once.
    code.Set(slot::count, 0.0);
    // The index of the last entry, not a count: 2, or 1 on PS4. Moving down from it goes to 0, and
    // moving up from 0 goes to it.
    const double last = Cell_ElementReal(code.Var(slot::maxPosNumScreen), Element(0));
    const double current = code.Real(slot::posNum);
    if (down)
        code.Set(slot::posNum, Real_Less(current, last) ? current + 1.0 : 0.0);
    else
        code.Set(slot::posNum, Real_Above(current, 0.0) ? current - 1.0 : last);
    TakePositionUnderCursor(code);
    // The loop includes last. Drawing takes each entry's colour from selection, so the old mark
    // has to go before the new one is set.
    for (int32_t entry = 0; !Real_Above(entry, last); ++entry) Cell_SetElement(code.Var(slot::selection), Element(entry), 0.0);
    Cell_SetElement(code.Var(slot::selection), Element(code.Real(slot::posNum)), 1.0);
    PlaySound(code, game_sound::snd_blipBlop2, 0);
}

void Cursor(GameCode& code)
{
    code.Line(34);
    if (!Real_IsZero(code.Real(slot::screenPos))) return;
    // A held stick or direction button repeats when count passes count_timer, at 60 steps a second
    // on every 13th step. The keyboard tests use presses, so a held key moves once, and a press
    // that comes too soon is dropped.
    const auto ready = [&code] { return Real_Above(code.Real(slot::count), code.Real(slot::count_timer)); };
    code.Line(35);
    if (Real_Above(StickVertical(code), 0.5) && ready()) MoveCursor(code, true);
    code.Line(36);
    if (Real_Less(StickVertical(code), -0.5) && ready()) MoveCursor(code, false);
    code.Line(37);
    if (PadHeld(code, gp_padd) && ready()) MoveCursor(code, true);
    code.Line(38);
    if (PadHeld(code, gp_padu) && ready()) MoveCursor(code, false);
    code.Line(39);
    if (KeyPressed(code, vk_down) && ready()) MoveCursor(code, true);
    code.Line(40);
    if (KeyPressed(code, vk_up) && ready()) MoveCursor(code, false);
}

}  // namespace

void ksl_Object_obj_title_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Create_0");
    code.Line(1);
    code.Set(slot::controls, 1.0);
    code.Set(slot::wait, 0.0);
    code.Set(slot::count, 0.0);
    code.Set(slot::count_timer, RoomSpeed(code) * 0.2);
    Cell_Set(Global_Cell(global::gameState), "pause");
    code.Set(slot::alpha, 0.0);
    Cell_SetElement(code.Var(slot::screen), Element(0), "title");
    Cell_SetElement(code.Var(slot::screen), Element(1), "new game");
    Cell_SetElement(code.Var(slot::screen), Element(3), "options");
    code.Set(slot::spooky_secret, 0.0);
    code.Set(slot::keyboard_inputs, "");
    code.Set(slot::anim_pos, 0.0);
    code.Set(slot::screenPos, 0.0);
    SetAlarm(code, 9, 1);
    code.Line(2);
    // Alarm 9 sets first_launch to 1, so later visits keep the wait of one step and start at frame
    // 0.
    if (Real_IsZero(Global_Real(global::first_launch))) {
        code.Set(slot::anim_pos, 5.0);
        SetAlarm(code, 9, 20);
    }
    code.Line(3);
    // Matches none of the names Confirm and Cancel test, so both do nothing until alarm 9 sets the
    // title.
    code.Set(slot::currentScreen, "nothing");
    WritePositions(code);
    code.Set(slot::posNum, 0.0);
    const double selection[] = {1, 0, 0, 0, 0};
    for (int32_t entry = 0; entry < 5; ++entry) Cell_SetElement(code.Var(slot::selection), Element(entry), selection[entry]);
    TakePositionUnderCursor(code);
    // Quit is left out on PS4, so the last index there is 1; the drawing skips the same entry.
    Cell_SetElement(code.Var(slot::maxPosNumScreen), Element(0), Real_Equal(code.BuiltinReal(var::os_type), os_ps4) ? 1.0 : 2.0);
    code.Line(4);
    code.Set(slot::title, code.Call(fn::instance_create, 0, 0, obj::obj_gelshape_title).value);
    // Both menus stand left of the room's middle, from its vertical middle down.
    const double menuX = code.BuiltinReal(var::room_width) / 2.0 - 200.0;
    const double menuY = code.BuiltinReal(var::room_height) / 2.0;
    code.Set(slot::newgame_select, code.Call(fn::instance_create, menuX, menuY, obj::obj_newgame_select).value);
    code.Set(slot::options_select, code.Call(fn::instance_create, menuX, menuY, obj::obj_options_select).value);
    code.Line(5);
    SetAlarm(code, 10, 1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    // Holds the object index itself, through which the draw event reads the entry texts.
    code.Set(slot::text, double(obj::obj_languages));
}

void ksl_Object_obj_title_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    // Going from 1002 to 102 drops 900, a multiple of 60 and of 2, so the remainders taken from
    // count elsewhere don't jump; 102 is also still above count_timer, which is 12 at 60 steps a
    // second.
    if (!Real_Less(code.Real(slot::count), 1002.0)) code.Set(slot::count, 102.0);
    HiddenCode(code);
    FadeMenuText(code);
    AnimateBackground(code);
    if (!code.True(slot::controls)) return;
    Confirm(code);
    Cancel(code);
    Cursor(code);
}

void ksl_Object_obj_title_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Alarm_5");
    code.Line(1);
    code.Call(fn::room_goto, game_room::room_newage);
}

void ksl_Object_obj_title_Alarm_7(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Alarm_7");
    code.Line(1);
    // Alarm 7 is started by OpenScreen for the options entry, so the menu becomes active half a
    // second after the press; alarm 8 does the same for new game.
    Target_SetReal(code.Real(slot::options_select), slot::active, 1.0);
}

void ksl_Object_obj_title_Alarm_8(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Alarm_8");
    code.Line(1);
    Target_SetReal(code.Real(slot::newgame_select), slot::active, 1.0);
}

void ksl_Object_obj_title_Alarm_9(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Alarm_9");
    code.Line(1);
    Cell_Set(Global_Cell(global::room_type), 0.0);
    code.Line(2);
    // The script runs with obj_globalvars as its instance, so the instance slots it uses are
    // looked up there.
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
    code.Line(3);
    code.Set(slot::currentScreen, Screen(code, 0));
    code.Line(4);
    Cell_Set(Global_Cell(global::first_launch), 1.0);
}

void ksl_Object_obj_title_Alarm_10(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Alarm_10");
    code.Line(1);
    code.Call(fn::instance_create, 0, 0, obj::obj_goto_levelselect);
}

void ksl_Object_obj_title_Alarm_11(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Alarm_11");
    code.Line(1);
    code.Set(slot::wait, 0.0);
}

void ksl_Object_obj_title_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Other_5");
    code.Line(1);
    // Event 5 of this group is Room End: the circles become visible and the display settings are
    // applied as the title room is left.
    for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 1.0);
    code.Line(2);
    code.Call(fn::display_reset, Global_Cell(global::anti_aliasing), Global_Cell(global::vertical_sync));
}

void ksl_Object_obj_title_KeyPress_82(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_KeyPress_82");
    code.Line(1);
    // The number in the event's name is the key code, 82 for R. Key events run apart from Step, so
    // controls doesn't hold them back.
    code.Call(fn::action_current_room);
}

void ksl_Object_obj_title_KeyPress_78(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_KeyPress_78");
    code.Line(1);
    // Asked first because going on from the last room is an error; there the key does nothing.
    if (code.Call(fn::action_if_next_room).True()) code.Call(fn::action_next_room);
}

void ksl_Object_obj_title_KeyPress_66(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_KeyPress_66");
    code.Line(1);
    if (code.Call(fn::action_if_previous_room).True()) code.Call(fn::action_previous_room);
}
