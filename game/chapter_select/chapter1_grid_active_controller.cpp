// chapter1_grid_active_controller: loads the preview of the level under the marker from the text
// of "chapter1.ini" that the set-up object keeps. Each preview cell is stored as its column and
// row times the cell size; a missing entry reads 0 and a missing level has no cells.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

#include <string>

namespace {

namespace fn = game_function;
namespace slot = instance_slot;

// No level has more preview cells than the grid of 35 × 18 has cells: a count beyond it in the
// file is not followed.
constexpr double kGridCells = 35.0 * 18.0;

}  // namespace

void ksl_Script_chapter1_grid_active_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_chapter1_grid_active_controller");
    code.Line(1);
    code.Call(fn::ds_list_clear, code.Var(slot::grid_active_x));
    code.Call(fn::ds_list_clear, code.Var(slot::grid_active_y));
    code.Line(2);
    code.Call(fn::ini_open_from_string, Target_Get(game_object::obj_globalvars, slot::chap1_temp_ini));
    code.Line(3);
    const std::string level = Game_NumberText(code.Real(slot::current_marker_pos));
    const std::string cellSection = level + ",0 active";
    code.Line(4);
    code.Set(slot::max_wall, code.Call(fn::ini_read_real, "max wall", ("max wall " + level + ",0").c_str(), 0).value);
    code.Line(5);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_wall)) && Real_Less(code.Real(slot::i), kGridCells);
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const std::string key = Game_NumberText(code.Real(slot::i));
        code.Set(slot::xx, code.Call(fn::ini_read_real, ("width wall " + cellSection).c_str(), key.c_str(), 0).value);
        code.Set(slot::qm, code.Call(fn::ini_read_real, ("height wall " + cellSection).c_str(), key.c_str(), 0).value);
        code.Call(fn::ds_list_add, code.Var(slot::grid_active_x), code.Real(slot::xx) * code.Real(slot::grid_size));
        code.Call(fn::ds_list_add, code.Var(slot::grid_active_y), code.Real(slot::qm) * code.Real(slot::grid_size));
        code.Set(slot::grid_alpha, 0.0);
    }
    code.Line(6);
    code.Call(fn::ini_close);
}
