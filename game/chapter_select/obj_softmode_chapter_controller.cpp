// The chapter hub, obj_softmode_chapter_controller: it makes the level selects of the three
// chapters and keeps them, moves the highlight over the unlocked chapters, hands the input to the
// highlighted chapter's select or back to the new-game menu, switches new game plus, slides its two
// strips in and out and fades the inversion of the whole picture.
#include "game/chapter_select/chapter1_marker.h"
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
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
using chapter_code::RunPalettes;

constexpr double kVkSpace = 32;
constexpr int32_t gp_face4 = 32772;
constexpr double os_windows = 0.0;

// The test is for exactly 1, so other nonzero values do not count as unlocked.
bool GlobalIsOne(int32_t global) { return Real_Equal(Global_Real(global), 1.0); }

// The level select drawing[index] names.
double Select(GameCode& code, double index) { return Cell_ElementReal(code.Var(slot::drawing), Element(index)); }

// A chapter counts only when every chapter before it counts too.
void CountUnlockedChapters(GameCode& code)
{
    // max_pos is a count, and the valid positions run from 0 to max_pos - 1. With chapters 1 and 3
    // unlocked but not 2, the second return leaves it at 1, and chapter 3 cannot be reached.
    if (!GlobalIsOne(global::chapter1_unlocked)) return;
    code.Set(slot::max_pos, 1.0);
    if (!GlobalIsOne(global::chapter2_unlocked)) return;
    code.Set(slot::max_pos, 2.0);
    if (GlobalIsOne(global::chapter3_unlocked)) code.Set(slot::max_pos, 3.0);
}

// The global is written first, so that the palettes run with the new chapter's room type already
// in place. current_pos must be valid before the call.
void ShowRoomTypeOfCurrentChapter(GameCode& code)
{
    Cell_Set(Global_Cell(global::room_type), Cell_Element(code.Var(slot::chap_room_type), Element(code.Real(slot::current_pos))));
    RunPalettes(code);
}

// step is 1 or -1, and the caller must have checked that the new position exists. Going from 0
// with step 1 sets chapter on drawing[1] and clears it on drawing[0], so the highlight stays on
// one select.
void MoveHighlight(GameCode& code, double step)
{
    // Restarting the counter begins the pause before the next move: ReadInput accepts none until
    // the counter has passed moved_stick again.
    code.Set(slot::counter, 0.0);
    code.Set(slot::current_pos, code.Real(slot::current_pos) + step);
    Target_SetReal(Select(code, code.Real(slot::current_pos)), slot::chapter, 1.0);
    Target_SetReal(Select(code, code.Real(slot::current_pos) - step), slot::chapter, 0.0);
    ShowRoomTypeOfCurrentChapter(code);
}

// Back to the new-game menu: the selectable chapters' selects go dormant and the hub with them.
void GoBack(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_pos)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        Target_SetReal(Select(code, code.Real(slot::i)), slot::active, 0.0);
        Target_SetReal(Select(code, code.Real(slot::i)), slot::chapter, 0.0);
    }
    // Inside the block, code stands for the title instance, so currentScreen is written there.
    // Step_0 reads it back and fades the inversion out once it is no longer "nothing".
    for (WithBlock with(obj::obj_title, code.self, code.other); with.Active(); with.Next()) code.Set(slot::currentScreen, "new game");
    Target_SetReal(obj::obj_newgame_select, slot::active, 1.0);
    for (WithBlock with(obj::obj_gelshape_title, code.self, code.other); with.Active(); with.Next()) code.Set(slot::fade_out, 0.0);
    // An alarm set to 1 fires on the next step, so the menu's alarm 4 follows almost at once.
    chapter_code::Target_SetBuiltinReal(obj::obj_newgame_select, var::alarm, 1.0, Element(4));
    // Switching active off ends the hub's own input. The room type returns to 0 before the
    // palettes run, so the highlighted chapter's colours do not stay behind in the menu.
    code.Set(slot::active, 0.0);
    Cell_Set(Global_Cell(global::room_type), 0.0);
    RunPalettes(code);
}

void ReadInput(GameCode& code)
{
    code.Line(10);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    // Keeps the counter from growing without end. It lands on moved_stick itself, so one more step
    // makes the hub ready again.
    if (Real_Above(code.Real(slot::counter), 1000.0)) code.Set(slot::counter, code.Var(slot::moved_stick));
    // The lambda reads the counter when it is called, not here. A move to the right sets it to 0,
    // so the left test in the same step is no longer ready and cannot undo the move.
    const auto ready = [&code] { return Real_Above(code.Real(slot::counter), code.Real(slot::moved_stick)); };
    code.Line(11);
    // Stick and pad count while they are held, keys only on the step they are pressed. A held
    // direction therefore repeats: with moved_stick at 15, the next move comes 16 steps after the
    // last.
    if (Real_Above(StickHorizontal(code), 0.3) || PadHeld(code, gp_padr) || KeyPressed(code, vk_right)) {
        // The highest position is max_pos - 1: with three chapters unlocked the highlight stops at
        // 2 and does not wrap round.
        if (ready() && Real_Less(code.Real(slot::current_pos), code.Real(slot::max_pos) - 1.0)) MoveHighlight(code, 1.0);
    }
    code.Line(12);
    if (Real_Less(StickHorizontal(code), -0.3) || PadHeld(code, gp_padl) || KeyPressed(code, vk_left)) {
        if (ready() && Real_Above(code.Real(slot::current_pos), 0.0)) MoveHighlight(code, -1.0);
    }
    code.Line(13);
    // The highlighted select is opened by Alarm_0 two steps later and not here. By then the press
    // is over and is not taken as a confirm inside the select too.
    if (PadPressed(code, gp_face1) || KeyPressed(code, vk_enter)) SetAlarm(code, 0, 2);
    code.Line(14);
    if (PadPressed(code, gp_face2) || KeyPressed(code, vk_escape)) GoBack(code);
    code.Line(15);
    // The switch needs at least two selectable chapters, since max_pos has to be above 1.
    if (Real_Above(code.Real(slot::max_pos), 1.0) && (PadPressed(code, gp_face4) || KeyPressed(code, kVkSpace)))
        code.Set(slot::ngp, code.True(slot::ngp) ? 0.0 : 1.0);
}

// value moves by step towards its bound each frame and rests on the bound once it is not short of it.
void Approach(GameCode& code, int32_t variable, double step, double bound)
{
    // The sign of step gives the direction. The bound is tested before the move, so the value can
    // pass it for one frame: 5 with step -12.8 gives -7.8, and the next frame sets it to 0.
    const double value = code.Real(variable);
    if (step < 0) code.Set(variable, Real_Above(value, bound) ? value + step : bound);
    else code.Set(variable, Real_Less(value, bound) ? value + step : bound);
}

}  // namespace

// Builds the hub in an order the later parts depend on: the selects first, then the unlocked count
// and the room types, then the return position, and last the palettes for the chapter finally
// highlighted.
void ksl_Object_obj_softmode_chapter_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softmode_chapter_controller_Create_0");
    code.Line(1);
    // The index in drawing is the chapter's position and matches chap_room_type, so both arrays
    // must be kept in the same order.
    Cell_SetElement(code.Var(slot::drawing), Element(0), code.Call(fn::instance_create, 0, 0, chapter_asset::obj_softgame_chapter1_select).value);
    Cell_SetElement(code.Var(slot::drawing), Element(1), code.Call(fn::instance_create, 0, 0, chapter_asset::obj_softgame_chapter2_select).value);
    Cell_SetElement(code.Var(slot::drawing), Element(2), code.Call(fn::instance_create, 0, 0, obj::obj_softgame_chapter3_select).value);
    Target_SetReal(Select(code, 0), slot::chapter, 1.0);
    code.Line(2);
    code.Set(slot::check_unlocks, 0.0);
    code.Set(slot::max_pos, 3.0);
    CountUnlockedChapters(code);
    code.Line(3);
    code.Set(slot::current_pos, 0.0);
    Cell_SetElement(code.Var(slot::chap_room_type), Element(0), 0.0);
    Cell_SetElement(code.Var(slot::chap_room_type), Element(1), 1.0);
    Cell_SetElement(code.Var(slot::chap_room_type), Element(2), 40.0);
    code.Set(slot::ngp, 0.0);
    code.Set(slot::moved_stick, 15.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::active, 1.0);
    code.Set(slot::grow_max, 192.0);
    // grow starts at its full value, and Step_0 brings it down to 0 while the hub is active. The
    // strips thus begin their movement as soon as the hub exists.
    code.Set(slot::grow, code.Var(slot::grow_max));
    code.Line(4);
    // The handle of the uniform is looked up once and kept, so drawing need not search for it by
    // name on every frame.
    code.Set(slot::uni_shader_strength, code.Call(fn::shader_get_uniform, chapter_asset::shd_invert, "strength").value);
    code.Set(slot::var_shader_strength, 0.0);
    code.Set(slot::surf, 0.0);
    code.Line(5);
    // On Windows view 0 is directed into a surface of the window's size, so that the whole picture
    // can be drawn through a shader. On other systems surf stays 0 and the view is left alone.
    if (Real_Equal(code.BuiltinReal(var::os_type), os_windows)) {
        code.Set(slot::surf, code.Call(fn::surface_create, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height)).value);
        code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
    }
    code.Line(6);
    // From here the hub returns to where the player last was. For values other than 1, 2 and 3 the
    // highlight stays on the first chapter, as set above.
    const double lastChapter = Global_Real(global::last_chapter);
    const double lastLevel = Global_Real(global::last_level);
    if (Real_Equal(lastChapter, 1.0)) {
        code.Set(slot::current_pos, 0.0);
        Target_SetReal(Select(code, 0), slot::chapter, 1.0);
        chapter1::PlaceMarker(code, Select(code, 0), lastLevel);
    } else if (Real_Equal(lastChapter, 2.0)) {
        Target_SetReal(Select(code, 0), slot::chapter, 0.0);
        code.Set(slot::current_pos, 1.0);
        Target_SetReal(Select(code, 1), slot::chapter, 1.0);
        // Steps the marker back by one when last_level is not below the completed count. With 4
        // completed, a last level of 4 places the marker on 3, while 2 stays 2.
        const bool pastCompleted = !Real_Less(lastLevel, Global_Real(global::softgame_chapter2_levels_complete));
        Target_SetReal(Select(code, 1), slot::current_marker_pos, pastCompleted ? lastLevel - 1.0 : lastLevel);
    } else if (Real_Equal(lastChapter, 3.0)) {
        Target_SetReal(Select(code, 0), slot::chapter, 0.0);
        code.Set(slot::current_pos, 2.0);
        Target_SetReal(Select(code, 2), slot::chapter, 1.0);
    }
    // The saved new game plus flag is taken over only on a return from one of the three chapters.
    // Otherwise the hub opens with ngp at 0.
    if ((Real_Equal(lastChapter, 1.0) || Real_Equal(lastChapter, 2.0) || Real_Equal(lastChapter, 3.0)) &&
        Cell_True(Global_Cell(global::ngp_active)))
        code.Set(slot::ngp, 1.0);
    code.Line(7);
    ShowRoomTypeOfCurrentChapter(code);
    code.Line(8);
    code.Set(slot::text, double(obj::obj_languages));
}

// A surface is not released together with the instance that made it, so it is freed by hand. The
// test comes first because the surface may already have been lost.
void ksl_Object_obj_softmode_chapter_controller_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softmode_chapter_controller_Destroy_0");
    code.Line(1);
    if (code.Call(fn::surface_exists, code.Var(slot::surf)).True()) code.Call(fn::surface_free, code.Var(slot::surf));
}

// Completes the confirm made in ReadInput by passing the input on: the highlighted select becomes
// active and the hub stops reading keys. Its chapter flag stays set, so the highlight is still
// there when the select closes.
void ksl_Object_obj_softmode_chapter_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softmode_chapter_controller_Alarm_0");
    code.Line(1);
    Target_SetReal(Select(code, code.Real(slot::current_pos)), slot::active, 1.0);
    code.Set(slot::active, 0.0);
}

void ksl_Object_obj_softmode_chapter_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softmode_chapter_controller_Step_0");
    code.Line(1);
    if (code.True(slot::active)) ReadInput(code);
    code.Line(2);
    // The flag is armed while the hub is inactive and used up on the first active step after that.
    // A chapter unlocked in the meantime is thus counted when the player comes back, without
    // reading the globals on every step.
    if (!code.True(slot::active) && !code.True(slot::check_unlocks)) code.Set(slot::check_unlocks, 1.0);
    code.Line(3);
    if (chapter_code::Whole(code.Real(slot::active)) && chapter_code::Whole(code.Real(slot::check_unlocks))) {
        code.Set(slot::check_unlocks, 0.0);
        CountUnlockedChapters(code);
    }
    code.Line(4);
    // The full way takes a quarter of a second: with grow_max at 192 and 60 steps a second, that
    // is 12.8 per step over 15 steps.
    const double stripStep = code.Real(slot::grow_max) / (RoomSpeed(code) * 0.25);
    if (code.True(slot::active)) Approach(code, slot::grow, -stripStep, 0.0);
    else Approach(code, slot::grow, stripStep, 192.0);
    code.Line(5);
    const double fadeStep = 1.0 / (RoomSpeed(code) * 0.5);
    const HeldValue screen = Target_Get(obj::obj_title, slot::currentScreen);
    // The inversion rises only while new game plus is on and the title's screen is "nothing"; in
    // all other cases it sinks back to 0. At 60 steps a second a full fade takes 30 steps, and a
    // change midway turns round from the strength reached.
    if (Real_TruncateToInt32(code.Real(slot::ngp)) > 0 && Cell_TextIs(screen.value, "nothing"))
        Approach(code, slot::var_shader_strength, fadeStep, 1.0);
    else
        Approach(code, slot::var_shader_strength, -fadeStep, 0.0);
}
