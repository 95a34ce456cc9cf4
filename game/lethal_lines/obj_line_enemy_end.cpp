// obj_line_enemy_end: a lethal bar turning about one of its ends; the pivot creeps after the head.
// An optional hastening circle about the pivot speeds the turn up while the head is inside it.
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/turning_bars.h"

void ksl_Object_obj_line_enemy_end_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_end_Create_0");
    turning_bars::CreateBar(code);
}

void ksl_Object_obj_line_enemy_end_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_end_Step_0");
    turning_bars::StepBar(code);
}

void ksl_Object_obj_line_enemy_end_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_end_Collision_161");
    code.Line(1);
    hazard_code::HitHead(code);
}

void ksl_Object_obj_line_enemy_end_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_end_Collision_162");
    code.Line(1);
    hazard_code::HitSecondBodies(code, true);
}

void ksl_Object_obj_line_enemy_end_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_end_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

void ksl_Object_obj_line_enemy_end_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_end_Draw_0");
    turning_bars::DrawBar(code, turning_bars::Shape::FromEnd);
}
