// obj_enemy_editor_grid's step event. While the editor is active: K switches between the mobile
// and the turret row (selecting the row's first kind), O and P select the next and the previous
// kind (wrapping within the row), F3 switches the grid flag, then the left button places the
// selected kind in the cell under the pointer and the right button empties it, in the current
// group of the current layer only. A pointer outside the grid places and empties nothing. F4 saves
// the level file in every step, active or not.
#include <cmath>

#include "game/editor/editor_holders.h"
#include "game/editor/enemy_editor.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

constexpr int32_t kSwitchRow = 'K', kNextKind = 'O', kPreviousKind = 'P';

void SelectRow(GameCode& code, double selector, double first, double end)
{
    code.Set(slot::turret_mobile_selector, selector);
    code.Set(slot::current_id, first);
    code.Set(slot::current_max_id, end);
    code.Set(slot::current_min_id, first);
}

void Keys(GameCode& code)
{
    code.Line(2);
    if (Pressed(code, kSwitchRow)) {
        if (Real_Equal(code.Real(slot::turret_mobile_selector), 0.0))
            SelectRow(code, 1.0, code.Real(slot::min_id_turret), code.Real(slot::max_id_turret));
        else
            SelectRow(code, 0.0, code.Real(slot::min_id_mobile), code.Real(slot::max_id_mobile));
    }
    code.Line(3);
    if (Pressed(code, kNextKind)) {
        code.Set(slot::current_id, code.Real(slot::current_id) + 1.0);
        if (!Real_Less(code.Real(slot::current_id), code.Real(slot::current_max_id)))
            code.Set(slot::current_id, code.Real(slot::current_min_id));
    }
    code.Line(4);
    if (Pressed(code, kPreviousKind)) {
        code.Set(slot::current_id, code.Real(slot::current_id) - 1.0);
        if (Real_Less(code.Real(slot::current_id), code.Real(slot::current_min_id)))
            code.Set(slot::current_id, code.Real(slot::current_max_id) - 1.0);
    }
    code.Line(5);
    if (Pressed(code, key::f3)) code.Set(slot::grid, code.True(slot::grid) ? 0.0 : 1.0);
}

// The cell under the pointer: its column and row as real quotients; false when the pointer lies
// outside the grid.
bool PointedCell(GameCode& code, double& column, double& row)
{
    const double side = code.Real(slot::side_length);
    column = code.BuiltinReal(var::mouse_x) / side;
    row = code.BuiltinReal(var::mouse_y) / side;
    return enemy_editor::InGrid(code, column, row);
}

void Mouse(GameCode& code)
{
    CountLoop(code, slot::k, code.Real(slot::max_layers), [&](double k) {
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        CountLoop(code, slot::g, code.Real(slot::max_groups), [&](double g) {
            if (!Real_Equal(g, Global_Real(global::editor_currentgroup))) return;
            const Holder group(GroupOf(code, k, g));
            const double selector = code.Real(slot::turret_mobile_selector);
            double column = 0.0, row = 0.0;
            if (Held(code, mb_left) && PointedCell(code, column, row)) {
                group.SetCell(slot::enemy_active, column, row, 1.0);
                group.SetCell(slot::enemy_type, column, row,
                              Cell_ElementReal(code.Var(slot::enemy_id), Element2(selector, code.Real(slot::current_id))));
                group.SetCell(slot::enemy_draw_image, column, row, selector);
            }
            if (Held(code, mb_right) && PointedCell(code, column, row)) {
                group.SetCell(slot::enemy_active, column, row, 0.0);
                group.SetCell(slot::enemy_type, column, row, 0.0);
                group.SetCell(slot::enemy_draw_image, column, row, selector);
            }
        });
    });
}

}  // namespace

void ksl_Object_obj_enemy_editor_grid_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_enemy_editor_grid_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        Keys(code);
        code.Line(6);
        Mouse(code);
    }
    code.Line(7);
    if (Pressed(code, key::f4)) enemy_editor::Save(code);
}
