// The level select of chapter 1, obj_softgame_chapter1_select: a grid of 35 × 18 cells with the
// chapter's fifteen level markers joined by one trail, done up to the first level not yet
// complete. While it has the input the marker moves over the reached levels (each move fades the
// preview of the level out and loads the next one), a confirm starts the level 1.5 seconds later
// and back hands the input to the hub again.
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/level_select_input.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;
using chapter_code::Whole;

// A place on the grid, counted from 0. Create turns it into room coordinates as grid_start + 48 ×
// cell, so {4, 9} stands at 144 + 192 = 336 across and 144 + 432 = 576 down.
struct Cell {
    int column, row;
};

// The trail's 41 points, as grid cells, from level 0's marker to level 14's.
constexpr Cell kTrail[] = {
    {4, 9},   {7, 9},   {7, 5},   {9, 5},   {9, 7},   {12, 7},  {12, 4},  {13, 4},  {13, 5},  {14, 5},  {14, 4},
    {15, 4},  {15, 5},  {17, 5},  {17, 9},  {16, 9},  {16, 8},  {17, 8},  {19, 8},  {19, 7},  {21, 7},  {21, 10},
    {20, 10}, {20, 3},  {22, 3},  {22, 6},  {23, 6},  {23, 4},  {24, 4},  {24, 5},  {25, 5},  {25, 4},  {26, 4},
    {26, 5},  {27, 5},  {27, 8},  {25, 8},  {25, 6},  {26, 6},  {26, 7},  {29, 7},
};
// kLevelTrail holds indices into this table, up to 40, so a point added or removed here shifts the
// entries there.
static_assert(std::size(kTrail) == 41);

// The cells of the fifteen level markers.
constexpr Cell kMarkers[] = {{4, 9},  {7, 9},  {7, 5},  {9, 5},  {9, 7},  {12, 7}, {12, 4}, {17, 5},
                             {17, 8}, {19, 7}, {20, 10}, {20, 3}, {22, 6}, {25, 6}, {29, 7}};
static_assert(std::size(kMarkers) == 15);

// The trail point the done part reaches with n levels complete (n = 0 to 16).
constexpr double kLevelTrail[] = {0, 1, 2, 3, 4, 5, 6, 13, 17, 19, 22, 23, 25, 37, 40, 40, 40};

// Level n is room 21 + n, up to room 35 for level 14, so the chapter's rooms must stay consecutive
// and in level order.
constexpr int32_t kFirstRoom = 21;
constexpr int kLevels = 15;

// Takes the progress over from the global count and looks up how far the done trail reaches. With
// 7 levels complete the list gives point 13, cell {17, 5}, which is the marker of level 7, the
// next one to beat.
void ReadCompletion(GameCode& code)
{
    code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter1_levels_complete));
    code.Set(slot::completion_trail, code.Call(fn::ds_list_find_value, code.Var(slot::level_trail), code.Var(slot::levels_completed)).value);
}

// Moves the marker by one and starts the change of preview: the old cells fade out while alarm 1
// runs, and only then are the new ones loaded. The caller has already checked the range.
void Move(GameCode& code, double step)
{
    code.Set(slot::current_marker_pos, code.Real(slot::current_marker_pos) + step);
    // Restarts the wait between moves, so a held direction repeats only once the counter has
    // passed moved_stick again.
    code.Set(slot::counter, 0.0);
    code.Set(slot::fade_out, 1.0);
    // With moved_stick at 10 the alarm is 9 steps, which matches the fade of 1/9 a step in Step
    // and ends before the next move is allowed.
    SetAlarm(code, 1, code.Real(slot::moved_stick) - 1.0);
    // Comes after the new position is stored, since the pitch is worked out from it: marker 4 of
    // 15 plays at 2 × 5 / 15, about 0.67.
    level_select::PlayMoveBlip(code);
}

// One step of input, run only while the select is active and its controls are on. The counter is
// advanced first, because both directions are tested against it.
void ReadInput(GameCode& code)
{
    code.Line(10);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(11);
    if (Real_IsZero(code.Real(slot::check_levels))) {
        level_select::CopyTitles(code, slot::chapter1_level_0, kLevels);
        code.Set(slot::check_levels, 1.0);
    }
    code.Line(12);
    // Keeps the counter bounded. It falls back to exactly moved_stick, which ready() does not yet
    // accept, so moves are possible again from the following step.
    if (Real_Above(code.Real(slot::counter), 1000.0)) code.Set(slot::counter, code.Var(slot::moved_stick));
    const auto ready = [&code] { return Real_Above(code.Real(slot::counter), code.Real(slot::moved_stick)); };
    const double marker = code.Real(slot::current_marker_pos);
    code.Line(13);
    // A step right needs the marked level to be beaten: with 3 levels complete the marker can go
    // from 2 to 3 but not on to 4. The second limit stops it at 14 even when the count is higher.
    if (level_select::RightHeld(code) && ready() && !Real_Less(code.Real(slot::levels_completed), marker + 1.0) &&
        Real_Less(marker, code.Real(slot::max_marker) - 1.0))
        Move(code, 1.0);
    code.Line(14);
    // The position is read afresh and not taken from `marker`, which may be out of date by now. If
    // the marker has just gone right, the counter is 0 and ready() fails, so both directions held
    // do not cancel out.
    if (level_select::LeftHeld(code) && ready() && Real_Above(code.Real(slot::current_marker_pos), 0.0)) Move(code, -1.0);
    code.Line(15);
    // Confirm turns the controls off, so ReadInput does not run again and the marker stays on the
    // chosen level until alarm 0 reads it. Alarm 3 comes first, after 0.8 seconds.
    if (PadPressed(code, gp_face1) || KeyPressed(code, vk_enter)) level_select::Confirm(code, 3);
    code.Line(16);
    if (PadPressed(code, gp_face2) || KeyPressed(code, vk_escape)) {
        code.Set(slot::active, 0.0);
        // The hub becomes active two steps after this select has given up the input.
        SetAlarm(code, 2, 2);
    }
}

}  // namespace

// Builds everything Step and the alarms rely on. The order matters: the grid's size and start come
// before the positions worked out from them, and the lists and marker before the preview is
// loaded.
void ksl_Object_obj_softgame_chapter1_select_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Set(slot::chapter, 0.0);
    code.Set(slot::check_unlocks, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Line(2);
    code.Set(slot::grid_size, 48.0);
    code.Set(slot::grid_width, 35.0);
    code.Set(slot::grid_height, 18.0);
    code.Set(slot::grid_start, code.Real(slot::grid_size) * 3.0);
    code.Line(3);
    code.Set(slot::controls, 1.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::check_levels, 0.0);
    code.Set(slot::moved_stick, 10.0);
    code.Line(4);
    const double start = code.Real(slot::grid_start);
    const double size = code.Real(slot::grid_size);
    // Columns run from 144 to 144 + 34 × 48 = 1776, the rows below from 144 to 960.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::grid_width)); code.Set(slot::i, code.Real(slot::i) + 1.0))
        Cell_SetElement(code.Var(slot::grid_x), Element(code.Real(slot::i)), start + code.Real(slot::i) * size);
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::grid_height)); code.Set(slot::j, code.Real(slot::j) + 1.0))
        Cell_SetElement(code.Var(slot::grid_y), Element(code.Real(slot::j)), start + code.Real(slot::j) * size);
    code.Line(5);
    code.Set(slot::current_marker_pos, 0.0);
    code.Set(slot::grid_active_x, code.Call(fn::ds_list_create).value);
    code.Set(slot::grid_active_y, code.Call(fn::ds_list_create).value);
    code.Line(6);
    code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter1_levels_complete));
    code.Set(slot::level_trail, code.Call(fn::ds_list_create).value);
    for (const double point : kLevelTrail) code.Call(fn::ds_list_add, code.Var(slot::level_trail), point);
    // The number of levels complete is the index into this list, so kLevelTrail must never
    // decrease: sorting would otherwise move a point to another count.
    code.Call(fn::ds_list_sort, code.Var(slot::level_trail), true);
    code.Set(slot::completion_trail, code.Call(fn::ds_list_find_value, code.Var(slot::level_trail), code.Var(slot::levels_completed)).value);
    code.Line(7);
    code.Set(slot::max_pos, double(std::size(kTrail)));
    for (size_t point = 0; point < std::size(kTrail); ++point) {
        Cell_SetElement(code.Var(slot::posx), Element(point), start + size * kTrail[point].column);
        Cell_SetElement(code.Var(slot::posy), Element(point), start + size * kTrail[point].row);
    }
    code.Set(slot::max_marker, double(kLevels));
    for (int marker = 0; marker < kLevels; ++marker) {
        Cell_SetElement(code.Var(slot::markerx), Element(marker), start + size * kMarkers[marker].column);
        Cell_SetElement(code.Var(slot::markery), Element(marker), start + size * kMarkers[marker].row);
    }
    for (int level = 0; level < kLevels; ++level) Cell_SetElement(code.Var(slot::level), Element(level), double(kFirstRoom + level));
    code.Line(8);
    level_select::CopyTitles(code, slot::chapter1_level_0, kLevels);
    code.Line(9);
    code.Set(slot::fade_out, 0.0);
    code.Set(slot::grid_alpha, 0.0);
    code.Line(10);
    // Must stay after the lists, grid_size and current_marker_pos are set, as the script clears
    // the lists and reads the other two. With fade_out at 0, Step then fades the first preview in.
    code.Run(ksl_Script_chapter1_grid_active_controller);
}

// Runs the input and then the fades. Two flags make work happen once per change: check_levels has
// the titles copied when the input is gained and again when it is lost, and check_unlocks has the
// progress read again when the select becomes active.
void ksl_Object_obj_softgame_chapter1_select_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Step_0");
    code.Line(1);
    if (Whole(code.Real(slot::active)) && Whole(code.Real(slot::controls))) {
        ReadInput(code);
    } else if (Real_Equal(code.Real(slot::check_levels), 1.0)) {
        code.Line(2);
        level_select::CopyTitles(code, slot::chapter1_level_0, kLevels);
        code.Set(slot::check_levels, 0.0);
    }
    code.Line(3);
    // Armed while the select is inactive and used up by the next test on the first active step, so
    // levels beaten in the meantime are counted without reading the progress every step.
    if (Real_IsZero(code.Real(slot::active)) && Real_IsZero(code.Real(slot::check_unlocks))) code.Set(slot::check_unlocks, 1.0);
    code.Line(4);
    if (Real_Equal(code.Real(slot::active), 1.0) && Real_Equal(code.Real(slot::check_unlocks), 1.0)) {
        ReadCompletion(code);
        code.Set(slot::check_unlocks, 0.0);
    }
    code.Line(5);
    level_select::FadePage(code);
    code.Line(6);
    if (Real_Equal(code.Real(slot::fade_out), 1.0)) {
        if (Real_Above(code.Real(slot::grid_alpha), 0.0))
            code.Set(slot::grid_alpha, code.Real(slot::grid_alpha) - 1.0 / (code.Real(slot::moved_stick) - 1.0));
    } else if (Real_Less(code.Real(slot::grid_alpha), 1.0)) {
        // Fading in takes half a second: at 60 steps a second each one adds 1/30.
        code.Set(slot::grid_alpha, code.Real(slot::grid_alpha) + 1.0 / (RoomSpeed(code) * 0.5));
    }
}

void ksl_Object_obj_softgame_chapter1_select_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Alarm_0");
    code.Line(1);
    level_select::StartLevel(code, 1.0);
}

// The end of the fade-out. The script reads the marker's position now, so the cells loaded are
// those of the level it stands on at this moment; clearing fade_out lets Step bring them in.
void ksl_Object_obj_softgame_chapter1_select_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Alarm_1");
    code.Line(1);
    code.Run(ksl_Script_chapter1_grid_active_controller);
    code.Line(2);
    code.Set(slot::fade_out, 0.0);
}

void ksl_Object_obj_softgame_chapter1_select_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Alarm_2");
    code.Line(1);
    level_select::GiveInputBackToHub(code);
}

void ksl_Object_obj_softgame_chapter1_select_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Alarm_3");
    code.Line(1);
    level_select::ConsoleBlackout(code);
}

// Room start: the select has nothing to do when a room starts.
void ksl_Object_obj_softgame_chapter1_select_Other_4(CInstance*, CInstance*) {}

// Room end. Data structure lists are not freed with the instance that made them, so the three from
// Create are destroyed here; nothing may use them afterwards.
void ksl_Object_obj_softgame_chapter1_select_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Other_5");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::grid_active_x));
    code.Call(fn::ds_list_destroy, code.Var(slot::grid_active_y));
    code.Call(fn::ds_list_destroy, code.Var(slot::level_trail));
    // The hub has no room end of its own and its destroy event does not run when the room ends:
    // its view surface is freed here, by the select it made and that ends with it, so that each
    // visit's new hub does not leave the last one's surface behind.
    code.Line(2);
    const HeldValue surface = Target_Get(obj::obj_softmode_chapter_controller, slot::surf);
    // A surface can be lost while its number is still stored, so its existence is checked as well
    // as the hub's.
    if (code.Call(fn::instance_exists, obj::obj_softmode_chapter_controller).True() &&
        code.Call(fn::surface_exists, surface).True())
        code.Call(fn::surface_free, surface);
}
