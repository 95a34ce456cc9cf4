// obj_obstacle_parent: the common end of the obstacles made its children. Told to "destroy" (by
// obj_destroy_obstacles), a child shrinks to nothing in three seconds and fades in half a second.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

}  // namespace

// The shrink is taken from the rad the child set before running this event.
void ksl_Object_obj_obstacle_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obstacle_parent_Create_0");
    code.Line(1);
    code.Set(slot::state, "active");
    code.Line(2);
    code.Set(slot::rad_shrink, code.Real(slot::rad) / (code.BuiltinReal(var::room_speed) * 3.0));
    code.Line(3);
    code.Set(slot::alpha_fade, 1.0 / (code.BuiltinReal(var::room_speed) * 0.5));
    code.Line(4);
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_obstacle_parent_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obstacle_parent_Step_0");
    code.Line(1);
    if (!Cell_TextIs(code.Var(slot::state), "destroy")) return;
    code.Line(2);
    code.Set(slot::rad, code.Real(slot::rad) - code.Real(slot::rad_shrink));
    code.Line(3);
    if (!Real_Above(code.Real(slot::rad), 0.0)) code.Call(fn::instance_destroy);
    code.Line(4);
    code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_fade));
}
