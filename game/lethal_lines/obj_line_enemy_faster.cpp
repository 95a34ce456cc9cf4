// obj_line_enemy_faster: a long lethal line through the room's centre, turning 0.5 degrees a step counter-clockwise.
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/line_variants.h"

void ksl_Object_obj_line_enemy_faster_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_faster_Create_0");
    // Heading 90 is straight up in GameMaker, so the line starts upright. At 0.5 a step it lies
    // level after 180 steps and covers its first position again after 360, since a line through
    // the centre looks the same after half a turn.
    line_variants::Create(code, {.rot = 0.5, .direction = 90.0, .centred = true});
}

void ksl_Object_obj_line_enemy_faster_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_faster_Step_0");
    // No factor is passed here as it is for the 540 lines: the sense of the turn rests on the sign
    // of the rot given in Create.
    line_variants::TurnAndFade(code);
}

void ksl_Object_obj_line_enemy_faster_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_faster_Collision_161");
    code.Line(1);
    hazard_code::HitHead(code);
}

void ksl_Object_obj_line_enemy_faster_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_faster_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

void ksl_Object_obj_line_enemy_faster_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_faster_Draw_0");
    line_variants::DrawLongLine(code);
}
