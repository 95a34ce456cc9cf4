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

// The cells a wall is registered in, around its own cell, in order. A step of +1 or +2 needs the
// column (row) to lie that far inside the grid's far edge, a step of -1 or -2 needs it above 0 or
// 1; the own cell has no guard.
struct CellStep {
    int dx, dy;
};
constexpr CellStep kBlock[] = {{0, 0},   {1, 0},   {0, 1},   {1, 1},   {-1, 0},  {0, -1},  {-1, -1}, {1, -1}, {-1, 1},
                               {-2, -2}, {-1, -2}, {0, -2},  {1, -2},  {2, -2},  {-2, -1}, {-2, 0},  {-2, 1}, {2, -1},
                               {2, 0},   {2, 1},   {-2, 2},  {-1, 2},  {0, 2},   {1, 2},   {2, 2}};

// A level file can place a wall anywhere (a hand-edited or shared file, a room smaller than the
// editor's); only a cell inside the grid can be filed.
bool CellOnGrid(double cell, double cells) { return cell >= 0.0 && cell < cells; }

bool StepFits(int step, double cell, double cells)
{
    if (step > 0) return Real_Less(cell, cells - double(step));
    if (step < 0) return Real_Above(cell - double(-step - 1), 0.0);
    return true;
}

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

void FreeGrid(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::grid_width)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::grid_height));
             code.Set(slot::j, code.Real(slot::j) + 1.0)) {
            code.Call(fn::ds_list_destroy, Cell_Element(code.Var(slot::grid_num), Element2(code.Real(slot::i), code.Real(slot::j))));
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
    ScriptValue& grid = code.Var(slot::grid_num);
    ScriptValue& activeWalls = code.Var(slot::active_walls);
    for (Cell_Set(i, 0.0); Real_Less(Cell_Real(i), Cell_Real(num)); Cell_Set(i, Cell_Real(i) + 1.0)) {
        const double wall = Cell_Real(i);
        const double x = code.Call(fn::ds_list_find_value, xs, wall).Real();
        const double cx = code.Call(fn::round, x / Cell_Real(gridSize)).Real();
        const double y = code.Call(fn::ds_list_find_value, ys, wall).Real();
        const double cy = code.Call(fn::round, y / Cell_Real(gridSize)).Real();
        // Off the grid: the wall is not filed in any cell, and its count follows its type as
        // before, so that what the spawn and the stand-ins give back still balances.
        if (!CellOnGrid(cx, columns) || !CellOnGrid(cy, rows)) {
            ReleaseConsole.Output("obj_wall_controller: wall %.0f at (%g, %g) lies outside the room's grid; not filed\n",
                                  wall, x, y);
        } else {
            for (const CellStep step : kBlock) {
                if (!StepFits(step.dx, cx, columns) || !StepFits(step.dy, cy, rows)) continue;
                code.Call(fn::ds_list_add, Cell_Element(grid, Element2(cx + step.dx, cy + step.dy)), wall);
            }
        }
        if (Real_Less(code.Call(fn::ds_list_find_value, types, wall).Real(), 100.0))
            Cell_Set(activeWalls, Cell_Real(activeWalls) + 1.0);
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
