// The options menu's state, obj_options_select: its items on PC and on consoles, the offered
// resolutions, anti-aliasing levels and languages, all taken from the game globals at creation
// and again 40 steps later; alarm 1 finishes a display change and reloads the texts, alarm 2
// leaves for the credits.
#include <iterator>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/window_width.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;

// The order is the cursor's order. The drawing and the step find an item by these exact texts, so
// a key renamed here must be renamed in both, or its row no longer highlights or reacts.
constexpr const char* kPcItems[] = {"res",   "fullscreen", "aa",   "left_dz",  "right_dz", "music",
                                    "effects", "difficulty", "timer", "language", "unlock",   "credits"};
// These keys are a subset of the PC ones, so the same step code serves both lists.
constexpr const char* kConsoleItems[] = {"difficulty", "timer", "language", "credits"};
// Widths and heights pair up by index: entry 4 is 1280 by 720. An entry added to one table needs
// its partner in the other, and the count of 11 in InitialiseMenu raised.
constexpr double kResolutionWidths[] = {320, 480, 640, 960, 1280, 1376, 1440, 1600, 1680, 1920, 2560};
static_assert(kResolutionWidths[std::size(kResolutionWidths) - 1] == kWidestOfferedWindowWidth,
              "a saved width the options offer is kept");
constexpr double kResolutionHeights[] = {180, 270, 360, 540, 720, 774, 810, 900, 945, 1080, 1440};
// The level itself is stored in the game global, while the menu keeps its index: level 4 is index
// 2.
constexpr double kAntiAliasing[] = {0, 2, 4, 8};
constexpr const char* kLanguages[] = {"english", "spanish", "italian", "french", "german",
                                      "dutch",   "brazport", "polish", "russian"};
constexpr double os_windows = 0.0;

// The menu initialisation the create event and alarm 0 share.
void InitialiseMenu(GameCode& code)
{
    code.Line(10);
    // The menu starts inactive and fully transparent. Since alarm 0 runs this too, a menu made
    // active earlier is switched off again at that point.
    code.Set(slot::active, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Line(11);
    code.Set(slot::current_pos, 0.0);
    code.Set(slot::max_pos, 12.0);
    // The PC list is always written first. On another system the four console keys then replace
    // its start, and max_pos of 4 keeps the cursor off the PC keys left in entries 4 to 11.
    for (int32_t item = 0; item < 12; ++item) Cell_SetElement(code.Var(slot::pos), Element(item), kPcItems[item]);
    code.Set(slot::os_pc, 1.0);
    code.Line(12);
    if (!Real_Equal(code.BuiltinReal(var::os_type), os_windows)) {
        code.Set(slot::max_pos, 4.0);
        for (int32_t item = 0; item < 4; ++item) Cell_SetElement(code.Var(slot::pos), Element(item), kConsoleItems[item]);
        code.Set(slot::os_pc, 0.0);
    }
    code.Line(13);
    code.Set(slot::width, Global_Cell(global::game_window_width));
    code.Set(slot::height, Global_Cell(global::game_window_height));
    code.Line(14);
    // Taken from the window's actual state, not from the fullscreen_mode global.
    code.Set(slot::fullscreen, code.Call(fn::window_get_fullscreen).value);
    code.Line(15);
    const double level = Global_Real(global::anti_aliasing);
    // A saved level that is not in the table falls back to index 0, no anti-aliasing.
    double levelIndex = 0.0;
    for (int32_t index = 0; index < 4; ++index)
        if (Real_Equal(level, kAntiAliasing[index])) levelIndex = index;
    code.Set(slot::aa_current, levelIndex);
    code.Line(16);
    code.Set(slot::controls, 1.0);
    code.Set(slot::aa_max, 4.0);
    for (int32_t index = 0; index < 4; ++index) Cell_SetElement(code.Var(slot::aa), Element(index), kAntiAliasing[index]);
    code.Line(17);
    code.Set(slot::deadzone_left_current, Global_Cell(global::left_stick_deadzone));
    code.Set(slot::deadzone_right_current, Global_Cell(global::right_stick_deadzone));
    code.Line(18);
    for (int32_t index = 0; index < 11; ++index) {
        Cell_SetElement(code.Var(slot::res_w), Element(index), kResolutionWidths[index]);
        Cell_SetElement(code.Var(slot::res_h), Element(index), kResolutionHeights[index]);
    }
    code.Set(slot::max_res, 11.0);
    code.Line(19);
    // Only the width is compared, so a width of 1280 selects index 4 whatever the height. Without
    // a match current_res keeps its earlier value, which is why the create event sets it
    // beforehand.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_res)); code.Set(slot::i, code.Real(slot::i) + 1.0))
        if (Real_Equal(code.Real(slot::width), Cell_ElementReal(code.Var(slot::res_w), Element(code.Real(slot::i)))))
            code.Set(slot::current_res, code.Var(slot::i));
    code.Line(20);
    for (int32_t index = 0; index < 9; ++index) Cell_SetElement(code.Var(slot::languages), Element(index), kLanguages[index]);
    code.Set(slot::max_languages, 9.0);
    code.Set(slot::g_lan, Global_Cell(global::language));
    code.Line(21);
    // The same search for the language, by text. An unknown language leaves current_language as it
    // was.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_languages));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const ScriptValue& language = Cell_Element(code.Var(slot::languages), Element(code.Real(slot::i)));
        if (Cell_Equal(language, code.Var(slot::g_lan))) code.Set(slot::current_language, code.Var(slot::i));
    }
    code.Line(22);
    code.Set(slot::counter, 0.0);
    // A sixth of a second in steps, about 10 at a room speed of 60. It is the shortest wait
    // between two timed moves in the step event.
    code.Set(slot::counter_time, RoomSpeed(code) * 0.166666666666667);
    code.Line(23);
    // Zero means the latch is open, so the first one-shot change is accepted at once.
    code.Set(slot::moved_stick, 0.0);
}

}  // namespace

void ksl_Object_obj_options_select_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_options_select_Create_0");
    code.Line(1);
    // These two flags are set here and not in InitialiseMenu, so the repeat in alarm 0 does not
    // drop a pending display change or a fade in progress.
    code.Set(slot::resolution_changed, 0.0);
    code.Set(slot::blacking_out, 0.0);
    // A window width or language outside the tables keeps the first entry rather than no value.
    code.Set(slot::current_res, 0.0);
    code.Set(slot::current_language, 0.0);
    InitialiseMenu(code);
    code.Line(2);
    // Alarm 0 reads the globals again, and alarm 1 refreshes the texts after the same delay.
    SetAlarm(code, 0, 40);
    SetAlarm(code, 1, 40);
    code.Line(3);
    // Applies the stored effects volume at once, without waiting for the player to touch its row.
    code.Call(fn::audio_master_gain, Global_Cell(global::effects_volume));
}

void ksl_Object_obj_options_select_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_options_select_Alarm_0");
    InitialiseMenu(code);
}

void ksl_Object_obj_options_select_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_options_select_Alarm_1");
    code.Line(1);
    // The step event raises this flag when the resolution or fullscreen changes. Clearing it keeps
    // a later run of this alarm from setting the window mode again for nothing.
    if (Real_Equal(code.Real(slot::resolution_changed), 1.0)) {
        code.Line(2);
        code.Call(fn::window_set_fullscreen, Global_Cell(global::fullscreen_mode));
        code.Set(slot::resolution_changed, 0.0);
    }
    code.Line(3);
    // The refresh runs as each obj_languages instance, not as the menu; with none in the room
    // nothing happens.
    for (WithBlock with(obj::obj_languages, code.self, code.other); with.Active(); with.Next()) code.Run(ksl_Script_language_refresh);
}

void ksl_Object_obj_options_select_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_options_select_Alarm_2");
    code.Line(1);
    // LeaveForCredits starts this alarm at one and a half seconds, which leaves time for the fade.
    code.Call(fn::room_goto, game_room::room_menu_credits);
}
