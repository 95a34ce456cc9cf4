// The layered-room turtle's wall avoidance: the controller walks the twelve border cells of the
// turtle's 4 x 4 block of grid cells and the check tests the active walls listed in one cell
// against the turtle's box moved one small step each way, turning and pushing it back on a touch.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_code.h"

namespace {

namespace slot = instance_slot;

}  // namespace

void ksl_Script_turtle_wall_collision_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_turtle_wall_collision_controller");
    turtle_code::GridController(code, ksl_Script_turtle_wall_collisions_check);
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
