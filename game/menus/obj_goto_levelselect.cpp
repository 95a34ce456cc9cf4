// The passage into level select, obj_goto_levelselect: three frames after the title screen is
// built afresh it reads the "Level Select" request the pause menu left and drives the new screens,
// by setting their variables, to the level select of the chapter played last: the chapter hub with
// the select of chapter 1, 2 or 3, or the hard-game select. Without the request it removes itself.
#include <cmath>

#include "game/chapter_select/chapter1_marker.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;

// The script runs with obj_globalvars as its self. If no such instance exists the loop body is
// never entered and the palettes stay as they are.
void RunPalettes(GameCode& code)
{
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
}

// The new-game menu open on the title's "new game" page.
void OpenNewGamePage()
{
    Target_SetReal(obj::obj_newgame_select, slot::active, 1.0);
    Target_SetReal(obj::obj_title, slot::screenPos, 1.0);
    HeldValue screens = Target_Get(obj::obj_title, slot::screen);
    // Reads back the screenPos just written, so the page name comes from entry 1 of the title's
    // own screen list and stays in step with it.
    const HeldValue page(Cell_Element(screens.value, Element(Target_Real(obj::obj_title, slot::screenPos))));
    Target_Set(obj::obj_title, slot::currentScreen, page.value);
}

// Marks the new-game menu as covered by a chapter screen and gives the title a page name passed in
// by the caller: "nothing" for the chapter hub, "nothing2" for the hard game.
void ScreenOverNewGame(GameCode& code, const char* titleScreen)
{
    Target_SetReal(obj::obj_newgame_select, slot::chapter_active, 1.0);
    for (WithBlock with(obj::obj_title, code.self, code.other); with.Active(); with.Next()) code.Set(slot::currentScreen, titleScreen);
}

// The level select that drawing[index] of the hub (self) names.
double Select(GameCode& code, double index) { return Cell_ElementReal(code.Var(slot::drawing), Element(index)); }

// Works in two passes: first the hub is woken or created, then its position, its selects and their
// markers are set. The caller passes 1, 2 or 3; the last branch takes whatever is not 1 or 2 as
// chapter 3.
void ChapterHub(GameCode& code, int32_t chapter)
{
    code.Line(9);
    if (code.Call(fn::instance_exists, obj::obj_softmode_chapter_controller).True()) {
        for (WithBlock with(obj::obj_softmode_chapter_controller, code.self, code.other); with.Active(); with.Next()) {
            code.Line(10);
            code.Set(slot::active, 1.0);
            code.Line(11);
            Target_SetReal(Select(code, code.Real(slot::current_pos)), slot::chapter, 1.0);
            Cell_Set(Global_Cell(global::room_type),
                     Cell_ElementReal(code.Var(slot::chap_room_type), Element(code.Real(slot::current_pos))));
            code.Line(12);
            RunPalettes(code);
        }
    } else {
        code.Line(13);
        // The Create event runs before instance_create returns, so the block below finds the new
        // hub already set up.
        code.Call(fn::instance_create, 0, 0, obj::obj_softmode_chapter_controller);
    }
    code.Line(14);
    if (chapter == 1 || chapter == 2) ScreenOverNewGame(code, "nothing");
    for (WithBlock with(obj::obj_softmode_chapter_controller, code.self, code.other); with.Active(); with.Next()) {
        const double lastLevel = Global_Real(global::last_level);
        if (chapter == 1) {
            code.Line(15);
            code.Set(slot::current_pos, 0.0);
            Target_SetReal(Select(code, 0), slot::chapter, 1.0);
            chapter1::PlaceMarker(code, Select(code, 0), lastLevel);
        } else if (chapter == 2) {
            code.Line(16);
            Target_SetReal(Select(code, 0), slot::chapter, 0.0);
            code.Set(slot::current_pos, 1.0);
            Target_SetReal(Select(code, 1), slot::chapter, 1.0);
            code.Line(17);
            // A last level at or past the completed count puts the marker one lower: with 6 levels
            // complete, 6 gives 5, while 4 stays 4.
            const bool pastCompleted = !Real_Less(lastLevel, Global_Real(global::softgame_chapter2_levels_complete));
            Target_SetReal(Select(code, 1), slot::current_marker_pos, pastCompleted ? lastLevel - 1.0 : lastLevel);
            code.Line(18);
            // Has to follow the write above, which it overrides: a last level of -3 ends with the
            // marker at 0.
            if (Real_Less(lastLevel, 0.0)) Target_SetReal(Select(code, 1), slot::current_marker_pos, 0.0);
        } else {
            code.Line(19);
            Target_SetReal(Select(code, 0), slot::chapter, 0.0);
            // Chapter 3 sets the hub's position and the chapter flags but no marker, so its select
            // keeps the one it has.
            code.Set(slot::current_pos, 2.0);
            Target_SetReal(Select(code, 2), slot::chapter, 1.0);
        }
        code.Line(20);
        if (Cell_True(Global_Cell(global::ngp_active))) code.Set(slot::ngp, 1.0);
        code.Line(21);
        // Must come after the branches, since they choose current_pos: for chapter 2 it is 1, so
        // drawing[1] becomes active. The hub itself then goes inactive, leaving the select in
        // charge.
        Target_SetReal(Select(code, code.Real(slot::current_pos)), slot::active, 1.0);
        code.Set(slot::active, 0.0);
    }
    code.Line(22);
    if (chapter == 3) ScreenOverNewGame(code, "nothing");
    code.Line(23);
    // Undoes the activation from OpenNewGamePage, so the new-game menu does not stay active
    // beneath the select.
    Target_SetReal(obj::obj_newgame_select, slot::active, 0.0);
}

// Serves chapters 4 and 5 alike, without being told which. A newly created select works out its
// mode and entry from last_chapter and last_level in its own Create event; one that already exists
// keeps its cursor and mode.
void HardGameSelect(GameCode& code)
{
    code.Line(24);
    if (code.Call(fn::instance_exists, obj::obj_hardgame_select).True()) {
        for (WithBlock with(obj::obj_hardgame_select, code.self, code.other); with.Active(); with.Next()) {
            code.Line(25);
            code.Set(slot::active, 1.0);
            // 9 is the room type of new game plus and 8 that of the normal hard game, taken from
            // the select's own flag. It is written before the palettes run, the same order the
            // select uses when it toggles.
            Cell_Set(Global_Cell(global::room_type), code.True(slot::ngp) ? 9.0 : 8.0);
            code.Line(26);
            RunPalettes(code);
        }
    } else {
        code.Line(27);
        code.Call(fn::instance_create, 0, 0, obj::obj_hardgame_select);
    }
    code.Line(28);
    ScreenOverNewGame(code, "nothing2");
    code.Line(29);
    Target_SetReal(obj::obj_newgame_select, slot::active, 0.0);
}

}  // namespace

// The work waits for an alarm because it writes into other objects and reads the title's screen
// list, so their Create events must have run first.
void ksl_Object_obj_goto_levelselect_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_goto_levelselect_Create_0");
    code.Line(1);
    SetAlarm(code, 0, 3);
}

// Opens the new-game page in every case, then lets the last chapter put a select over it. The
// alarm is not set again, so this happens once per instance.
void ksl_Object_obj_goto_levelselect_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_goto_levelselect_Alarm_0");
    code.Line(1);
    if (!Cell_True(Global_Cell(global::goto_levelselect))) {
        code.Line(2);
        code.Call(fn::instance_destroy);
        // instance_destroy does not end the running event; without the return, the code below
        // would still drive the menus.
        return;
    }
    code.Line(3);
    // Cleared before the screens are driven, so the request is used up and the next title screen
    // opens normally.
    Cell_Set(Global_Cell(global::goto_levelselect), 0.0);
    code.Line(4);
    OpenNewGamePage();
    code.Line(5);
    // The picture's own Step event does the fading, over half a second, once this flag is set.
    for (WithBlock with(obj::obj_gelshape_title, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::fade_out, 1.0);
    code.Line(6);
    // Truncated as a double: a hand-edited save file may hold a chapter far outside any whole
    // number's range.
    const double chapter = std::trunc(Global_Real(global::last_chapter));
    // A fraction is cut off, so 2.9 opens chapter 2. Values such as -1, 7 or NaN match no branch
    // and leave the plain new-game page open.
    if (chapter == 0.0) {
        code.Line(7);
        OpenNewGamePage();
    } else if (chapter >= 1.0 && chapter <= 3.0) {
        // The range test above comes first because converting a double that does not fit an
        // int32_t is undefined; here it can only be 1, 2 or 3.
        ChapterHub(code, int32_t(chapter));
    } else if (chapter == 4.0 || chapter == 5.0) {
        HardGameSelect(code);
    }
}
