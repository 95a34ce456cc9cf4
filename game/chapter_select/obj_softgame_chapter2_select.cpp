// The level select of chapter 2, obj_softgame_chapter2_select: the chapter's eleven levels on a
// lattice of triangles below the room's centre, joined in play order by a trail of 48 points, done
// up to the first open level. While it has the input the marker moves over the reached levels, a
// confirm starts the level 1.5 seconds later and back hands the input to the hub again.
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
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;
using chapter_code::Whole;

// A lattice point: A half-steps to the left of the origin, B rows up.
struct LatticePoint {
    // Both may be fractions in principle, but the tables use whole numbers; a negative a lies to
    // the right of the origin.
    double a, b;
};

// The order is the path the trail is drawn in, and points can repeat where it crosses or retraces
// itself: {9, 11} is both point 17 and point 20. Inserting or removing a point shifts the indices
// that kLevelTrail refers to.
constexpr LatticePoint kTrail[] = {
    {10, 8},  {9, 7},   {10, 6},  {8, 6},   {7, 5},   {5, 5},   {4, 4},   {2, 6},   {1, 5},   {3, 5},   {1, 7},   {2, 8},
    {4, 6},   {5, 7},   {4, 8},   {8, 8},   {10, 10}, {9, 11},  {7, 11},  {8, 10},  {9, 11},  {8, 12},  {9, 13},  {10, 12},
    {4, 12},  {3, 11},  {5, 9},   {6, 10},  {5, 11},  {3, 11},  {4, 10},  {6, 10},  {5, 9},   {3, 9},   {1, 11},  {0, 10},
    {2, 10},  {1, 11},  {-1, 11}, {-1, 11}, {1, 9},   {0, 8},   {-2, 8},  {-4, 10}, {-5, 9},  {-7, 9},  {-8, 8},  {-10, 10},
};
static_assert(std::size(kTrail) == 48);

// One point per level in play order. Marker 4 at {2, 8}, for example, sits on trail point 11.
constexpr LatticePoint kMarkers[] = {{10, 8}, {10, 6}, {7, 5},  {4, 4},   {2, 8},   {5, 7},
                                     {7, 11}, {10, 12}, {1, 11}, {-4, 10}, {-10, 10}};
static_assert(std::size(kMarkers) == 11);

// For each level, the index in kTrail up to which the trail is done when that level is the first
// open one. The values must ascend, because the list made from them is sorted and then looked up
// by level number.
constexpr double kLevelTrail[] = {0, 2, 4, 6, 11, 13, 18, 23, 34, 43, 46};
// Level i starts room 39 + i, so the eleven rooms need consecutive indices, 39 to 49.
constexpr int32_t kFirstRoom = 39;
constexpr int kLevels = 11;

// Turns lattice points into room positions. It reads xx, qm, lenn, base_lenn and ang1 from the
// instance, so Create must set them first, and base_lenn must still be the half-step of 17.9.
void PlaceOnLattice(GameCode& code, int32_t xs, int32_t ys, const LatticePoint* points, size_t count)
{
    const double xx = code.Real(slot::xx), qm = code.Real(slot::qm);
    // Direction 180 points left, so x is xx - 17.9 * a. In a room 1920 wide, a = 10 gives 960 -
    // 179 = 781.
    for (size_t i = 0; i < count; ++i)
        Cell_SetElement(code.Var(xs), Element(i), xx + code.Call(fn::lengthdir_x, code.Real(slot::base_lenn) * points[i].a, 180).Real());
    // Only the vertical part of the slanted edge is used: 40 * sin(116.56) is about 35.8 per row,
    // and lengthdir_y is negative for upward directions. In a room 1080 high, b = 8 gives about
    // 756 - 286 = 470.
    for (size_t i = 0; i < count; ++i)
        Cell_SetElement(code.Var(ys), Element(i),
                        qm + code.Call(fn::lengthdir_y, code.Real(slot::lenn) * points[i].b, code.Var(slot::ang1)).Real());
}

// Does no range check of its own; the callers make sure the target marker exists and is reached.
// Clearing the counter starts the wait before the next move.
void Move(GameCode& code, double step)
{
    code.Set(slot::current_marker_pos, code.Real(slot::current_marker_pos) + step);
    code.Set(slot::counter, 0.0);
    level_select::PlayMoveBlip(code);
}

void ReadInput(GameCode& code)
{
    code.Line(3);
    // check_levels makes this happen once each time the input arrives; the Step event clears it
    // again when the input is gone.
    if (!code.True(slot::check_levels)) {
        level_select::CopyTitles(code, slot::chapter2_level_0, kLevels);
        code.Set(slot::check_levels, 1.0);
    }
    code.Line(4);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    // Keeps the counter from growing without end. It falls back to moved_stick, which is not yet
    // above the limit, so moving is possible again one step later.
    if (Real_Above(code.Real(slot::counter), 1000.0)) code.Set(slot::counter, code.Var(slot::moved_stick));
    // The counter is read afresh at each call. A move to the right in this step therefore also
    // blocks the left check below, and with moved_stick at 10 a held direction moves once every 11
    // steps.
    const auto ready = [&code] { return Real_Above(code.Real(slot::counter), code.Real(slot::moved_stick)); };
    const double marker = code.Real(slot::current_marker_pos);
    code.Line(5);
    // The next level must be reached and must exist. With 3 levels completed, marker 2 may go to 3
    // but 3 may not go to 4; with all 11 completed, marker 10 stops at the second limit.
    if (level_select::RightHeld(code) && ready() && !Real_Less(code.Real(slot::levels_completed), marker + 1.0) &&
        Real_Less(marker, code.Real(slot::max_marker) - 1.0))
        Move(code, 1.0);
    code.Line(6);
    if (level_select::LeftHeld(code) && ready() && Real_Above(code.Real(slot::current_marker_pos), 0.0)) Move(code, -1.0);
    code.Line(7);
    if (PadPressed(code, gp_face1) || KeyPressed(code, vk_enter)) level_select::Confirm(code, 3);
    code.Line(8);
    if (PadPressed(code, gp_face2) || KeyPressed(code, vk_escape)) {
        // Input stops at once, while the hand-back waits two steps for Alarm 2, so the hub does
        // not get the input in the step of this press.
        code.Set(slot::active, 0.0);
        SetAlarm(code, 2, 2);
    }
}

}  // namespace

void ksl_Object_obj_softgame_chapter2_select_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Set(slot::chapter, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::controls, 1.0);
    code.Set(slot::check_unlocks, 0.0);
    code.Set(slot::check_levels, 0.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::moved_stick, 10.0);
    code.Line(2);
    // A negative current_level is raised to 0 before anything can use it as a level index.
    if (Real_Less(Global_Real(global::current_level), 0.0)) Cell_Set(Global_Cell(global::current_level), 0.0);
    code.Line(3);
    code.Set(slot::current_marker_pos, 0.0);
    code.Line(4);
    code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter2_levels_complete));
    code.Line(5);
    code.Set(slot::level_trail, code.Call(fn::ds_list_create).value);
    for (const double point : kLevelTrail) code.Call(fn::ds_list_add, code.Var(slot::level_trail), point);
    code.Call(fn::ds_list_sort, code.Var(slot::level_trail), true);
    code.Line(6);
    // With 4 levels completed this is trail point 11. With all 11 completed the index lies past
    // the end of the list and the result is undefined, which the Draw event relies on to show the
    // whole trail as done.
    code.Set(slot::completion_trail, code.Call(fn::ds_list_find_value, code.Var(slot::level_trail), code.Var(slot::levels_completed)).value);
    code.Line(7);
    code.Set(slot::xx, code.BuiltinReal(var::room_width) * 0.5);
    code.Set(slot::qm, code.BuiltinReal(var::room_height) * 0.7);
    code.Line(8);
    // The two angles add up to 180, so they are the mirrored left and right edges of one upright,
    // symmetrical triangle.
    code.Set(slot::ang1, 116.56);
    code.Set(slot::ang2, 63.44);
    code.Set(slot::lenn, 40.0);
    // Half a triangle's width, about 40 * cos(63.44), as needed by the two placements below.
    code.Set(slot::base_lenn, 17.9);
    code.Line(9);
    code.Set(slot::max_pos, double(std::size(kTrail)));
    code.Line(10);
    PlaceOnLattice(code, slot::posx, slot::posy, kTrail, std::size(kTrail));
    code.Line(11);
    code.Set(slot::max_marker, double(kLevels));
    code.Line(12);
    PlaceOnLattice(code, slot::markerx, slot::markery, kMarkers, std::size(kMarkers));
    code.Line(13);
    for (int level = 0; level < kLevels; ++level) Cell_SetElement(code.Var(slot::level), Element(level), double(kFirstRoom + level));
    code.Line(14);
    level_select::CopyTitles(code, slot::chapter2_level_0, kLevels);
    code.Line(15);
    // Switches from the half-step to the full triangle width for the Draw event, which uses it as
    // the distance between neighbours in a row. Moving this above the placements would spread the
    // trail and the markers twice as wide.
    code.Set(slot::base_lenn, 35.8);
    code.Line(16);
    code.Set(slot::text, double(obj::obj_languages));
}

void ksl_Object_obj_softgame_chapter2_select_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Step_0");
    code.Line(1);
    if (Real_Less(code.Real(slot::current_marker_pos), 0.0)) code.Set(slot::current_marker_pos, 0.0);
    code.Line(2);
    if (Whole(code.Real(slot::active)) && Whole(code.Real(slot::controls))) {
        ReadInput(code);
    } else if (code.True(slot::check_levels)) {
        // Runs once after the input has gone, because check_levels was set by ReadInput and is
        // cleared here.
        code.Line(9);
        level_select::CopyTitles(code, slot::chapter2_level_0, kLevels);
        code.Set(slot::check_levels, 0.0);
    }
    code.Line(10);
    // Armed while the select is idle and spent below on the first active step, so the completed
    // count is read again each time the input comes back.
    if (!code.True(slot::active) && !code.True(slot::check_unlocks)) code.Set(slot::check_unlocks, 1.0);
    code.Line(11);
    if (Whole(code.Real(slot::active)) && Whole(code.Real(slot::check_unlocks))) {
        code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter2_levels_complete));
        code.Set(slot::check_unlocks, 0.0);
    }
    code.Line(12);
    level_select::FadePage(code);
}

void ksl_Object_obj_softgame_chapter2_select_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Alarm_0");
    code.Line(1);
    level_select::StartLevel(code, 2.0);
    code.Line(2);
    // Comes after StartLevel so that the value left behind for the next room is not negative.
    if (Real_Less(Global_Real(global::current_level), 0.0)) Cell_Set(Global_Cell(global::current_level), 0.0);
}

void ksl_Object_obj_softgame_chapter2_select_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Alarm_2");
    code.Line(1);
    level_select::GiveInputBackToHub(code);
}

void ksl_Object_obj_softgame_chapter2_select_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Alarm_3");
    code.Line(1);
    level_select::ConsoleBlackout(code);
}

void ksl_Object_obj_softgame_chapter2_select_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Other_5");
    code.Line(1);
    // Data structures do not go away with their instance, so the list made in Create has to be
    // destroyed when the room ends.
    code.Call(fn::ds_list_destroy, code.Var(slot::level_trail));
}
