// obj_turret_parent: the frame every turret shares. It keeps the `draw` flag (inside view 0 with a
// 32-pixel margin) and gives the family one object the player's bodies step back out of. Beside it,
// the separate mask object the layered turtles bounce off, and the circular colliders that make
// another enemy solid for the bodies by standing on its position.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

void ColliderCreate(GameCode& code)
{
    code.Line(1);
    code.Set(slot::ID, 0.0);
    code.Line(2);
    code.SetBuiltin(var::alarm, 1, Element(0));
    code.Line(3);
    code.Set(slot::active, 0.0);
    code.Line(4);
    code.SetBuiltin(var::image_speed, 0);
}

}  // namespace

void ksl_Object_obj_turret_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_parent_Create_0");
    code.Line(1);
    code.Set(slot::draw, 1.0);
}

void ksl_Object_obj_turret_parent_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_parent_Step_0");
    code.Line(1);
    code.Run(ksl_Script_draw_check_boundaries);
}

void ksl_Object_obj_turret_collisionmask_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_collisionmask_multi_Create_0");
    code.Line(1);
    code.Set(slot::layerID, 0.0);
}

void ksl_Object_obj_collider_circ128_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_collider_circ128_Create_0");
    ColliderCreate(code);
}

void ksl_Object_obj_collider_circ128_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_collider_circ128_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_collider_circ128_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_collider_circ128_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    if (!code.Call(fn::instance_exists, code.Var(slot::ID)).True()) {
        code.Line(3);
        code.Call(fn::instance_destroy);
        return;
    }
    code.Line(5);
    code.SetBuiltin(var::x, Target_GetBuiltin(code.Real(slot::ID), var::x).Real());
    code.Line(6);
    code.SetBuiltin(var::y, Target_GetBuiltin(code.Real(slot::ID), var::y).Real());
}

// The small collider replaces the frame's Create yet runs its Step, which reads `draw` first: it is
// given the frame's value so that its first step has one.
void ksl_Object_obj_collider_circ32_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_collider_circ32_Create_0");
    ColliderCreate(code);
    code.Line(5);
    code.Set(slot::draw, 1.0);
}
