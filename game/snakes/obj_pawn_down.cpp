// obj_pawn_down: one of the triangle prince's ten downward pawns. It stands where the prince puts
// it, is painted by the first touch of the player's body, and then glides as an outline into the
// prince while it fades; its flying outline points up whichever way the pawn points.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/pawn_code.h"

void ksl_Object_obj_pawn_down_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_down_Create_0");
    pawn_code::Create(code);
    code.Line(2);
    code.Set(instance_slot::side_pos, 0.0);
    code.Set(instance_slot::paint_angle_1, 240.0);
    code.Set(instance_slot::paint_angle_2, 300.0);
}

void ksl_Object_obj_pawn_down_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_down_Alarm_0");
    pawn_code::Alarm0(code);
}

void ksl_Object_obj_pawn_down_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_down_Alarm_1");
    pawn_code::Alarm1(code);
}

void ksl_Object_obj_pawn_down_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_down_Step_0");
    pawn_code::Step(code);
}

void ksl_Object_obj_pawn_down_Collision_152(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_down_Collision_152");
    pawn_code::Paint(code);
}

void ksl_Object_obj_pawn_down_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_down_Draw_0");
    pawn_code::Draw(code, instance_slot::paint_angle_1, instance_slot::paint_angle_2);
}
