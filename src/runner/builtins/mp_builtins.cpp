// The motion-planning built-ins: straight-line and potential-field steps of the calling instance,
// the same walks recorded into a path, and the mp_grid family. The planners and grids live in
// runner/motion_planning.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "runner/builtins/motion_builtins.h"
#include "runner/builtins/instance_targets.h"
#include "runner/instances/motion_grid.h"
#include "runner/instances/motion_planner.h"
#include "draw/path_table.h"

namespace {

using Args = ScriptValue*;

// Reported by the handlers that record into a path, before any planning starts.
constexpr const char* kMissingPathMessage = "Trying to assign to a non-existing path.";

// Used by the handlers that move or plan for the calling instance. The grid handlers work on a
// grid index instead and test only the argument count.
bool Ready(CInstance* self, int32_t argc, int32_t needed) { return self != nullptr && argc >= needed; }

// The path named by the argument, or null after the non-fatal report.
CMotionPath* ExistingPath(const ScriptValue* arguments, int index)
{
    // The lookup is by the script's path index; callers must have checked the argument count
    // first, as the argument is read here without a test.
    CMotionPath* path = Path_Get(Arg_GetInt32(arguments, index));
    // The report is non-fatal, so control comes back here and the caller has to test for null
    // itself.
    if (path == nullptr)
        Error_ReportRuntime(kMissingPathMessage, false);
    return path;
}

// Script truth values are reals, so a planner's bool is stored as 1 or 0.
void SetTruth(ScriptValue& result, bool truth) { result.SetReal(truth ? 1.0 : 0.0); }

// The plain forms avoid every instance (solid ones only unless checkall); the _object forms
// avoid the given object or instance.
template <bool ObjectForm>
void TargetOf(const ScriptValue* arguments, int index, int32_t& target, bool& checkAll)
{
    // One argument slot has two meanings: an object or instance number in the _object forms, the
    // checkall flag in the plain ones. ObjectForm is fixed per row, so a row never switches
    // between them at run time.
    if (ObjectForm) {
        target = Arg_GetInt32(arguments, index);
        // A named target is avoided whether it is solid or not, so the solid-only filter is
        // switched off.
        checkAll = true;
    } else {
        target = kTargetAll;
        // With the flag false the planner gets every instance as target but considers the solid
        // ones only.
        checkAll = Arg_GetBool(arguments, index);
    }
}

// Moves the instance by one straight step through Motion_LinearStep and hands its answer to the
// script. The arguments are goal x, goal y, step size and the target or checkall slot.
template <bool ObjectForm>
void mp_linear_step(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 4))
        return;
    int32_t target = kTargetAll;
    bool checkAll = false;
    // These two outputs are filled from slot 3, the last of the four arguments. In the path forms
    // the slot sits later, since the path comes first.
    TargetOf<ObjectForm>(args, 3, target, checkAll);
    SetTruth(result, Motion_LinearStep(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                       target, checkAll));
}

// Takes the same arguments as the linear step and differs only in the planner it calls, so a
// change to the argument layout of one belongs in the other too.
template <bool ObjectForm>
void mp_potential_step(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 4))
        return;
    int32_t target = kTargetAll;
    bool checkAll = false;
    TargetOf<ObjectForm>(args, 3, target, checkAll);
    SetTruth(result, Motion_PotentialStep(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                          Arg_GetFloat(args, 2), target, checkAll));
}

// Needs no instance: the four values go to the planner itself, not to the caller, so self is not
// tested here.
void mp_potential_settings(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 4)
        Motion_PotentialSettings(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                 Arg_GetBool(args, 3));
}

// Works like the linear step but passes a path for the walk. The path takes slot 0 and moves the
// goal to 1 and 2, the step size to 3 and the target or checkall slot to 4.
template <bool ObjectForm>
void mp_linear_path(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 5))
        return;
    // The path is looked up before planning; if it is missing, the result keeps the value it had
    // on entry.
    CMotionPath* path = ExistingPath(args, 0);
    if (path == nullptr)
        return;
    int32_t target = kTargetAll;
    bool checkAll = false;
    TargetOf<ObjectForm>(args, 4, target, checkAll);
    SetTruth(result, Motion_LinearPath(*self, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                       Arg_GetFloat(args, 3), target, checkAll));
}

// Takes one argument more than the linear path, in slot 4, which pushes the target or checkall
// slot to 5 and the required count to 6.
template <bool ObjectForm>
void mp_potential_path(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 6))
        return;
    CMotionPath* path = ExistingPath(args, 0);
    if (path == nullptr)
        return;
    int32_t target = kTargetAll;
    bool checkAll = false;
    TargetOf<ObjectForm>(args, 5, target, checkAll);
    SetTruth(result, Motion_PotentialPath(*self, path, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                          Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), target, checkAll));
}

// Returns the new grid's number, the handle that the other mp_grid handlers take as their first
// argument.
void mp_grid_create(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 6)
        result.SetReal(Motion_Grid_Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                          Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}

void mp_grid_destroy(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1)
        Motion_Grid_Destroy(Arg_GetInt32(args, 0));
}

void mp_grid_clear_all(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1)
        Motion_Grid_ClearAll(Arg_GetInt32(args, 0));
}

// Adapts a grid operation to the handler signature. The operation is a template argument, so each
// row gets its own handler with the call fixed: grid, then two cell numbers.
template <void (*Operation)(int32_t, int32_t, int32_t)>
void GridCell(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 3)
        Operation(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

// The five-number counterpart of GridCell: the grid followed by the four numbers of the rectangle.
template <void (*Operation)(int32_t, int32_t, int32_t, int32_t, int32_t)>
void GridRectangle(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 5)
        Operation(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                  Arg_GetInt32(args, 4));
}

// Kept apart from GridCell because this operation returns a value that has to reach the result.
void mp_grid_get_cell(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 3)
        result.SetReal(Motion_Grid_GetCell(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

void mp_grid_add_instances(ScriptValue&, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    if (argc < 3)
        return;
    const int32_t grid = Arg_GetInt32(args, 0);
    const int32_t target = Arg_GetInt32(args, 1);
    const bool precise = Arg_GetBool(args, 2);
    // An unknown grid ends the call before the instances are walked.
    if (Motion_Grid_Get(grid) == nullptr)
        return;
    // self and other are passed along because a target number can refer to them. The callback gets
    // the grid by number, so the instance is added through the same lookup as in the other grid
    // calls.
    ForEachTargetInstance(self, other, target,
                          [&](CInstance& instance) { Motion_Grid_AddInstance(grid, instance, precise); });
}

// The grid is argument 0 and the path argument 1, the reverse of the weight the path has in the
// mp_*_path handlers, where it comes first.
void mp_grid_path(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 7)
        return;
    // Only the path is checked here; the grid number goes to Motion_Grid_Path as it is.
    CMotionPath* path = ExistingPath(args, 1);
    if (path == nullptr)
        return;
    SetTruth(result, Motion_Grid_Path(Arg_GetInt32(args, 0), path, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                                      Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetBool(args, 6)));
}

void mp_grid_draw(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1)
        Motion_Grid_Draw(Arg_GetInt32(args, 0));
}

// Registered with one argument but reads two; with fewer it does nothing.
void mp_grid_to_ds_grid(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 2)
        Motion_Grid_ToDsGrid(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

}  // namespace

void MotionPlanningBuiltins_Register()
{
    // Plain and _object rows use the same template with false and true, and have equal argument
    // counts because the last slot is reinterpreted, not added.
    static constexpr BuiltinRow kRows[] = {
        {"mp_linear_step", mp_linear_step<false>, 4},
        {"mp_linear_path", mp_linear_path<false>, 5},
        {"mp_linear_step_object", mp_linear_step<true>, 4},
        {"mp_linear_path_object", mp_linear_path<true>, 5},
        {"mp_potential_settings", mp_potential_settings, 4},
        {"mp_potential_step", mp_potential_step<false>, 4},
        {"mp_potential_path", mp_potential_path<false>, 6},
        {"mp_potential_step_object", mp_potential_step<true>, 4},
        {"mp_potential_path_object", mp_potential_path<true>, 6},
        {"mp_grid_create", mp_grid_create, 6},
        {"mp_grid_destroy", mp_grid_destroy, 1},
        {"mp_grid_clear_all", mp_grid_clear_all, 1},
        {"mp_grid_clear_cell", GridCell<Motion_Grid_ClearCell>, 3},
        {"mp_grid_clear_rectangle", GridRectangle<Motion_Grid_ClearRectangle>, 5},
        {"mp_grid_add_cell", GridCell<Motion_Grid_AddCell>, 3},
        {"mp_grid_get_cell", mp_grid_get_cell, 3},
        {"mp_grid_add_rectangle", GridRectangle<Motion_Grid_AddRectangle>, 5},
        {"mp_grid_add_instances", mp_grid_add_instances, 3},
        {"mp_grid_path", mp_grid_path, 7},
        {"mp_grid_draw", mp_grid_draw, 1},
        {"mp_grid_to_ds_grid", mp_grid_to_ds_grid, 1},
    };
    Code_Function_RegisterRows(kRows);
}
