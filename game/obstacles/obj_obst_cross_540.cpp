// obj_obst_cross_540: the turning cross of two 540-pixel lines (counter-clockwise on screen, wall type 114).
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/obstacles/rotating_cross.h"

void ksl_Object_obj_obst_cross_540_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_cross_540_Create_0");
    rotating_cross::Create(code, -0.3);
}

void ksl_Object_obj_obst_cross_540_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_cross_540_Alarm_1");
    rotating_cross::StartTurning(code);
}

void ksl_Object_obj_obst_cross_540_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_cross_540_Step_0");
    rotating_cross::Step(code);
}

// Empty on purpose: it takes the place of the wall parent's handling, so the head passes through.
void ksl_Object_obj_obst_cross_540_Collision_161(CInstance*, CInstance*) {}

void ksl_Object_obj_obst_cross_540_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_cross_540_Collision_162");
    code.Line(1);
    hazard_code::HitSecondBodies(code, false);
}

void ksl_Object_obj_obst_cross_540_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_cross_540_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

void ksl_Object_obj_obst_cross_540_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_cross_540_Draw_0");
    rotating_cross::Draw(code);
}
