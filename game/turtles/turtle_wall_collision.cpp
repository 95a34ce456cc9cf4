// The layered-room turtle's wall avoidance: the controller walks the twelve border cells of the
// turtle's 4 x 4 block of grid cells and the check tests the active walls listed in one cell
// against the turtle's box moved one small step each way, turning and pushing it back on a touch.
#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/level_layers.h"
#include "game/turtles/turtle_code.h"
#include "game/turtles/turtle_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

}  // namespace

void ksl_Script_turtle_wall_collision_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_turtle_wall_collision_controller");
    code.Line(1);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_grid));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        code.Line(2);
        const double size = code.Real(slot::grid_size);
        code.Set(slot::grid_x, code.Call(fn::round, code.BuiltinReal(var::x) / size).Real() +
                                   turtle_code::ElementOf(code, slot::grid_x_mod, code.Real(slot::i)));
        code.Line(3);
        code.Set(slot::grid_y, code.Call(fn::round, code.BuiltinReal(var::y) / size).Real() +
                                   turtle_code::ElementOf(code, slot::grid_y_mod, code.Real(slot::i)));
        code.Line(4);
        const double gx = code.Real(slot::grid_x);
        const double gy = code.Real(slot::grid_y);
        if (Real_Above(gx + 1, 0) && Real_Less(gx + 1, code.Real(slot::grid_width)) && Real_Above(gy + 1, 0) &&
            Real_Less(gy + 1, code.Real(slot::grid_height)))
            code.Run(ksl_Script_turtle_wall_collisions_check, gx, gy);
    }
}

void ksl_Script_turtle_wall_collisions_check(CInstance* self, CInstance* other, ScriptValue&, int32_t count,
                                             ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_turtle_wall_collisions_check");
    const double column = count > 0 ? Cell_Real(*arguments[0]) : 0.0;
    const double row = count > 1 ? Cell_Real(*arguments[1]) : 0.0;
    code.Line(1);
    code.Set(slot::ms, code.True(slot::panic) ? 1.0 : 0.3);
    code.Line(2);
    turtle_code::CheckGridCell(code, column, row, turtle_code::kSmallTurtleProbes);
}
