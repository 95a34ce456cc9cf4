// The triangle editors' step event: while the editor is active, its keys (H marks the current
// group as a subgroup, F9 and F10 choose its master group, F3 shows or hides the grid) and then
// its mouse (the left button places, the right removes every triangle the pointer touches, each
// once until a button is released); F4 saves in every step, active or not.
#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

void Keys(GameCode& code)
{
    code.Line(2);
    // Group 0 can be marked only when there is more than one group: with a single group both
    // values are 0 and H does nothing, with four the second is 3.
    if (Pressed(code, 'H') &&
        (Real_IsTrue(Global_Real(global::editor_currentgroup)) || Real_IsTrue(Global_Real(global::editor_maxgroups) - 1.0))) {
        const Holder group(CurrentGroup(code));
        group.Set(slot::subgroup, Real_IsZero(group.Real(slot::subgroup)) ? 1.0 : 0.0);
    }
    code.Line(3);
    // Read after H is handled, so a group marked in this step already answers F9 and F10 below.
    const Holder group(CurrentGroup(code));
    code.Set(slot::current_subgroup_master, group.Real(slot::subgroup_master));
    // The editor's slot and the global follow the current group in each active step. F9 and F10
    // are handled later, so the global shows their change one step after.
    Cell_Set(Global_Cell(global::editor_current_subgroup), code.Real(slot::current_subgroup_master));
    code.Line(4);
    if (Real_Equal(group.Real(slot::subgroup), 1.0)) {
        if (Pressed(code, key::f9)) {
            code.Set(slot::current_subgroup_master, code.Real(slot::current_subgroup_master) - 1.0);
            group.Set(slot::subgroup_master, code.Real(slot::current_subgroup_master));
            // The step is taken first and then put back at the bound: from 0 it goes to -1 and
            // returns to 0.
            if (Real_Less(code.Real(slot::current_subgroup_master), 0.0)) {
                code.Set(slot::current_subgroup_master, 0.0);
                group.Set(slot::subgroup_master, 0.0);
            }
        }
        if (Pressed(code, key::f10)) {
            code.Set(slot::current_subgroup_master, code.Real(slot::current_subgroup_master) + 1.0);
            group.Set(slot::subgroup_master, code.Real(slot::current_subgroup_master));
            const double count = code.Real(slot::max_subgroup_master);
            // Masters run from 0 to count - 1: with a count of 4, going on from 3 gives 4, which
            // is set back to 3.
            if (!Real_Less(code.Real(slot::current_subgroup_master), count)) {
                code.Set(slot::current_subgroup_master, count - 1.0);
                group.Set(slot::subgroup_master, count - 1.0);
            }
        }
    }
    code.Line(5);
    if (Pressed(code, key::f3)) code.Set(slot::grid, code.True(slot::grid) ? 0.0 : 1.0);
}

// True when the pointer lies in the kind's hit triangle of the cell.
bool Hit(GameCode& code, const Kind& kind, const Holder& group, double column, double row)
{
    // The cell's point is the apex; the other corners lie side_length away at the hit angles. For
    // an up triangle at (100, 100) they are about (120.1, 140.2) and (79.9, 140.2).
    const double x = group.Cell(kind.xx, column, row), y = group.Cell(kind.qm, column, row);
    const double side = code.Real(slot::side_length);
    double corners[4];
    for (int corner = 0; corner < 2; ++corner) {
        corners[corner * 2] = x + kind.hitSign * code.Call(fn::lengthdir_x, side, kind.hitAngles[corner]).Real();
        corners[corner * 2 + 1] = y + kind.hitSign * code.Call(fn::lengthdir_y, side, kind.hitAngles[corner]).Real();
    }
    return code
        .Call(fn::point_in_triangle, code.BuiltinReal(var::mouse_x), code.BuiltinReal(var::mouse_y), x, y, corners[0], corners[1],
              corners[2], corners[3])
        .True();
}

// Places (placing true) or removes the kind's triangle of the cell under the pointer, once per press.
void Touch(GameCode& code, const Kind& kind, const Holder& group, double column, double row, bool placing)
{
    // The flags are tested before Hit, which makes several script calls, because this runs for
    // each cell while a button is held. The clicked test also keeps the two buttons apart: with
    // both held, a triangle just placed is not removed again in the same pass.
    if (group.CellTrue(kind.active, column, row) == placing || group.CellTrue(kind.clicked, column, row)) return;
    if (!Hit(code, kind, group, column, row)) return;
    group.SetCell(kind.active, column, row, placing ? 1.0 : 0.0);
    group.SetCell(kind.clicked, column, row, 1.0);
}

void Mouse(GameCode& code, const Twin& twin)
{
    const double rows = code.Real(slot::num_of_triangles_high), columns = code.Real(slot::num_of_triangles_wide);
    CountLoop(code, slot::k, code.Real(slot::max_layers), [&](double k) {
        // Returning only skips this value of k and the loop goes on, so cells are touched in the
        // current layer and group alone. A current number outside the range matches nothing, and
        // the mouse has no effect.
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        CountLoop(code, slot::g, code.Real(slot::max_groups), [&](double g) {
            if (!Real_Equal(g, Global_Real(global::editor_currentgroup))) return;
            const Holder group(GroupOf(code, k, g));
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    if (Held(code, mb_left)) {
                        Touch(code, twin.drawFirst, group, column, row, true);
                        Touch(code, twin.drawSecond, group, column, row, true);
                    }
                    if (Held(code, mb_right)) {
                        Touch(code, twin.drawFirst, group, column, row, false);
                        Touch(code, twin.drawSecond, group, column, row, false);
                    }
                    // Releasing either button clears the marks of both kinds, so the next press
                    // can change these cells again.
                    if (code.Call(fn::mouse_check_button_released, mb_left).True() ||
                        code.Call(fn::mouse_check_button_released, mb_right).True()) {
                        group.SetCell(twin.drawFirst.clicked, column, row, 0.0);
                        group.SetCell(twin.drawSecond.clicked, column, row, 0.0);
                    }
                });
            });
        });
    });
}

}  // namespace

void Step(GameCode& code, const Twin& twin)
{
    code.Line(1);
    if (code.True(slot::active)) {
        Keys(code);
        code.Line(6);
        Mouse(code, twin);
    }
    code.Line(7);
    // Comes after Keys and Mouse, so the file includes what was changed in this step.
    if (Pressed(code, key::f4)) Save(code, twin);
}

}  // namespace triangle_editor
