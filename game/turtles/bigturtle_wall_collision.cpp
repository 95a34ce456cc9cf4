// The big turtle's wall avoidance: the controller walks the 28 border cells of its 8 x 8 block of
// grid cells and the check tests the active walls listed in one cell against its box moved 0.3
// pixels each way (the sideways probes against a square lifted by that step at the bottom).
#include <cmath>

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_code.h"

void ksl_Script_bigturtle_wall_collision_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t,
                                                    ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_bigturtle_wall_collision_controller");
    turtle_code::GridController(code, ksl_Script_bigturtle_wall_collisions_check);
}

void ksl_Script_bigturtle_wall_collisions_check(CInstance* self, CInstance* other, ScriptValue&, int32_t count,
                                                ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_bigturtle_wall_collisions_check");
    const double column = count > 0 ? std::trunc(Cell_Real(*arguments[0])) : 0.0;
    const double row = count > 1 ? std::trunc(Cell_Real(*arguments[1])) : 0.0;
    code.Line(1);
    code.Set(instance_slot::ms, 0.3);
    code.Line(2);
    turtle_code::CheckGridCell(code, column, row, turtle_code::kBigTurtleProbes);
}
