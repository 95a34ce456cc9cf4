// obj_line_enemy_540_clockwise: the twin of obj_line_enemy_540 that subtracts its rot, so it turns counter-clockwise on screen whatever its name says.
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/line_540.h"

// Both twins start from this same Create, so they begin with equal values and the sense of the
// turn comes from the factor passed in Step.
void ksl_Object_obj_line_enemy_540_clockwise_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_clockwise_Create_0");
    line_540::Create(code);
}

void ksl_Object_obj_line_enemy_540_clockwise_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_clockwise_Step_0");
    // The factor -1.0 reverses the shared rot of -0.5: a heading of 90 goes to 90.5, and a full
    // turn takes 720 steps.
    line_540::Step(code, -1.0);
}

void ksl_Object_obj_line_enemy_540_clockwise_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_clockwise_Collision_161");
    code.Line(1);
    // Leaves slot::player as it stands, where the twin's event writes it again first; an object
    // that inherits this event has to fill that slot itself.
    hazard_code::HitHead(code);
}

void ksl_Object_obj_line_enemy_540_clockwise_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_clockwise_Collision_162");
    code.Line(1);
    hazard_code::HitSecondBodies(code, false);
}

void ksl_Object_obj_line_enemy_540_clockwise_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_clockwise_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

void ksl_Object_obj_line_enemy_540_clockwise_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_clockwise_Draw_0");
    line_540::Draw(code);
}
