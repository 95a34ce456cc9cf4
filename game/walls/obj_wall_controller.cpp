// obj_wall_controller: the walls of one layer of a level, kept as lists instead of instances. The
// level reader creates it and fills its record lists in the same step; its create event makes the
// lists, the position grid of the current room and the arrays of its groups, and arms the alarm
// that builds the grid (four steps on) and the one that looks for the hard body (thirty steps on);
// its destroy event frees every list it made. Alarm 0 registers every wall in the grid cells
// around its own and counts the walls to paint, or removes a controller that received no walls.
// The controller is persistent: room end empties it and frees its grid, room start makes a new
// grid and resets the group settings. The numbers passed to Line are the events' steps.
#include "core/console.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_grid_filing.h"
#include "library/ds_list.h"
#include "library/ds_native.h"
#include "library/ds_pool.h"
#include "library/math_typed.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kGridSize = 32.0;
constexpr double kWallSize = 32.0;
constexpr double kHardBodyCheckSteps = 30.0;
constexpr double kGridBuildSteps = 4.0;
constexpr double kGridRebuildSteps = 3.0;
constexpr double kHardBodyRecheckSteps = 60.0;

// The wall record lists and the per-step contact lists, in the order they are made.
constexpr int32_t kLists[] = {slot::xx,        slot::qm,      slot::draw,  slot::painted, slot::collision,
                              slot::collision_type, slot::wall_type, slot::outline, slot::group,
                              slot::spawned,   slot::subgroup_bool};

// The group settings that start at 0, in the order they are set after a group's two lists.
constexpr int32_t kZeroedGroupArrays[] = {
    slot::group_master,       slot::group_active,      slot::group_anim_type,    slot::group_fade,
    slot::group_delay_time,   slot::group_delay_sound, slot::group_alpha,        slot::group_subgroup_bool,
    slot::group_leadup_sound, slot::group_leadup_time, slot::group_fade_trigger};

}  // namespace

namespace {

void MakeGrid(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::grid_width)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::grid_height));
             code.Set(slot::j, code.Real(slot::j) + 1.0)) {
            Cell_SetElement(code.Var(slot::grid_num), Element2(code.Real(slot::i), code.Real(slot::j)),
                            code.Call(fn::ds_list_create).value);
        }
    }
}

// A freed cell is marked as holding no list. The grid is freed at room end and made again at the
// next room start; a controller destroyed in between (by the next room's creation code, which runs
// first) would otherwise free the old numbers a second time, and by then the new room's instances
// hold lists under them (a body's drawing list, which left the body undrawn).
constexpr double kNoList = -1.0;

void FreeGrid(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::grid_width)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::grid_height));
             code.Set(slot::j, code.Real(slot::j) + 1.0)) {
            const int32_t cell = Element2(code.Real(slot::i), code.Real(slot::j));
            if (Real_Less(Cell_ElementReal(code.Var(slot::grid_num), cell), 0.0)) continue;
            code.Call(fn::ds_list_destroy, Cell_Element(code.Var(slot::grid_num), cell));
            Cell_SetElement(code.Var(slot::grid_num), cell, kNoList);
        }
    }
}

// The group settings of create step 12 and room start step 6, in that order (group_num first).
void ZeroGroupSettings(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_groups)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t group = Element(code.Real(slot::i));
        Cell_SetElement(code.Var(slot::group_num), group, 0.0);
        for (const int32_t array : kZeroedGroupArrays) Cell_SetElement(code.Var(array), group, 0.0);
    }
}

}  // namespace

void ksl_Object_obj_wall_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Create_0");
    code.Line(1);
    code.Set(slot::room_type, 0.0);
    code.Set(slot::spawn_cycle_complete, 0.0);
    code.Line(2);
    for (const int32_t list : kLists) code.Set(list, code.Call(fn::ds_list_create).value);
    code.Line(3);
    code.Set(slot::fade_in_increment, 1.0 / (code.BuiltinReal(var::room_speed) * 2.0));
    code.Line(4);
    code.Set(slot::state, "queue");
    code.Set(slot::active_walls, 0.0);
    code.Set(slot::cleared_collision, 0.0);
    code.Set(slot::spawn_count, 0.0);
    code.Line(5);
    code.Set(slot::hardmode, code.Call(fn::instance_exists, game_object::obj_gelShape_2).True() ? 1.0 : 0.0);
    code.Line(6);
    code.SetBuiltin(var::alarm, kHardBodyCheckSteps, Element(1));
    code.Line(7);
    code.Set(slot::size, kWallSize);
    code.Set(slot::num, 0.0);
    code.Set(slot::xxx, 0.0);
    code.Set(slot::qmy, 0.0);
    code.Line(8);
    code.Set(slot::grid_size, kGridSize);
    code.Set(slot::grid_width, code.Call(fn::ceil, code.BuiltinReal(var::room_width) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_height, code.Call(fn::ceil, code.BuiltinReal(var::room_height) / code.Real(slot::grid_size)).value);
    code.Line(9);
    MakeGrid(code);
    code.Line(10);
    code.SetBuiltin(var::alarm, kGridBuildSteps, Element(0));
    code.Line(11);
    // The number of groups a level can hold; the editor's current subgroup (0 until edited) is not.
    code.Set(slot::max_groups, Global_Cell(global_slot::editor_max_subgroups));
    code.Line(12);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_groups)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t group = Element(code.Real(slot::i));
        Cell_SetElement(code.Var(slot::group_num), group, 0.0);
        Cell_SetElement(code.Var(slot::group_container), group, code.Call(fn::ds_list_create).value);
        Cell_SetElement(code.Var(slot::group_sub), group, code.Call(fn::ds_list_create).value);
        for (const int32_t array : kZeroedGroupArrays) Cell_SetElement(code.Var(array), group, 0.0);
    }
}

void ksl_Object_obj_wall_controller_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Destroy_0");
    code.Line(1);
    FreeGrid(code);
    code.Line(2);
    for (const int32_t list : kLists) code.Call(fn::ds_list_destroy, code.Var(list));
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_groups)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Call(fn::ds_list_destroy, Cell_Element(code.Var(slot::group_container), Element(code.Real(slot::i))));
        code.Call(fn::ds_list_destroy, Cell_Element(code.Var(slot::group_sub), Element(code.Real(slot::i))));
    }
}

void ksl_Object_obj_wall_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Alarm_0");
    code.Line(1);
    if (Real_Less(code.Call(fn::ds_list_size, code.Var(slot::xx)).Real() - 1.0, 0.0)) {
        code.Call(fn::instance_destroy);
        return;
    }
    code.Line(2);
    const double columns = code.Real(slot::grid_width);
    const double rows = code.Real(slot::grid_height);
    // The variables read for every wall, each found once (a cell stays put while its instance
    // lives): a full level files a million walls.
    ScriptValue& i = code.Var(slot::i);
    ScriptValue& num = code.Var(slot::num);
    ScriptValue& xs = code.Var(slot::xx);
    ScriptValue& ys = code.Var(slot::qm);
    ScriptValue& types = code.Var(slot::wall_type);
    ScriptValue& gridSize = code.Var(slot::grid_size);
    ScriptValue& activeWalls = code.Var(slot::active_walls);
    WallGridFiling grid(code, code.Var(slot::grid_num), columns, rows);
    // Every cell's list is given room for all it receives before the first wall is filed; this
    // look ahead reads and reports nothing.
    if (const CDS_List* xList = DsList_Find(xs), *yList = DsList_Find(ys); xList != nullptr && yList != nullptr) {
        const double size = Cell_Real(gridSize);
        for (double wall = 0.0; Real_Less(wall, Cell_Real(num)) && wall < xList->GetLength(); wall += 1.0) {
            const ScriptValue* x = xList->GetItem(DS_RealToIndex(wall));
            const ScriptValue* y = yList->GetItem(DS_RealToIndex(wall));
            if (x == nullptr || y == nullptr || x->kindWord != ValueKind::Real || y->kindWord != ValueKind::Real) continue;
            grid.Count(Math_RoundToInt32(x->real / size), Math_RoundToInt32(y->real / size));
        }
        grid.ReserveCounted();
    }
    for (Cell_Set(i, 0.0); Real_Less(Cell_Real(i), Cell_Real(num)); Cell_Set(i, Cell_Real(i) + 1.0)) {
        const double wall = Cell_Real(i);
        const double x = code.ListReal(xs, wall);
        const double cx = Math_RoundToInt32(x / Cell_Real(gridSize));
        const double y = code.ListReal(ys, wall);
        const double cy = Math_RoundToInt32(y / Cell_Real(gridSize));
        // Off the grid: reading the grid there raised an array error that ended the game over a
        // hand-edited level file. The wall is not filed in any cell, and its count follows its type
        // as before, so that what the spawn and the stand-ins give back still balances.
        if (!WallGridFiling::OnGrid(cx, columns) || !WallGridFiling::OnGrid(cy, rows)) {
            ReleaseConsole.Output("obj_wall_controller: wall %.0f at (%g, %g) lies outside the room's grid; not filed\n",
                                  wall, x, y);
        } else {
            grid.File(cx, cy, wall);
        }
        if (Real_Less(code.ListReal(types, wall), 100.0)) Cell_Set(activeWalls, Cell_Real(activeWalls) + 1.0);
    }
}

void ksl_Object_obj_wall_controller_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Alarm_1");
    code.Line(1);
    code.Set(slot::hardmode, code.Call(fn::instance_exists, game_object::obj_gelShape_2).True() ? 1.0 : 0.0);
}

void ksl_Object_obj_wall_controller_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Other_4");
    code.Line(1);
    code.Set(slot::state, "queue");
    for (const int32_t zero : {slot::active_walls, slot::spawn_count, slot::num, slot::xxx, slot::qmy}) code.Set(zero, 0.0);
    code.Line(2);
    code.Set(slot::grid_size, kGridSize);
    code.Set(slot::grid_width, code.Call(fn::ceil, code.BuiltinReal(var::room_width) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_height, code.Call(fn::ceil, code.BuiltinReal(var::room_height) / code.Real(slot::grid_size)).value);
    code.Line(3);
    MakeGrid(code);
    code.Line(4);
    code.Set(slot::cleared_collision, 0.0);
    code.Line(5);
    code.SetBuiltin(var::alarm, kGridRebuildSteps, Element(0));
    code.Line(6);
    ZeroGroupSettings(code);
    code.Line(7);
    code.SetBuiltin(var::alarm, kHardBodyRecheckSteps, Element(1));
}

void ksl_Object_obj_wall_controller_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_controller_Other_5");
    code.Line(1);
    FreeGrid(code);
    code.Line(2);
    for (const int32_t list : kLists) code.Call(fn::ds_list_clear, code.Var(list));
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_groups)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Call(fn::ds_list_clear, Cell_Element(code.Var(slot::group_container), Element(code.Real(slot::i))));
        code.Call(fn::ds_list_clear, Cell_Element(code.Var(slot::group_sub), Element(code.Real(slot::i))));
    }
    code.Line(4);
    code.Set(slot::state, "queue");
    code.Set(slot::spawn_cycle_complete, 0.0);
}
