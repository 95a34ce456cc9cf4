// obj_pawn_up: one of the triangle prince's twelve upward pawns. It stands where the prince puts
// it, is painted by the first touch of the player's body, and then glides as an outline into the
// prince while it fades.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/pawn_code.h"

void ksl_Object_obj_pawn_up_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_up_Create_0");
    pawn_code::Create(code);
}

void ksl_Object_obj_pawn_up_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_up_Alarm_0");
    pawn_code::Alarm0(code);
}

void ksl_Object_obj_pawn_up_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_up_Alarm_1");
    pawn_code::Alarm1(code);
}

void ksl_Object_obj_pawn_up_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_up_Step_0");
    pawn_code::Step(code);
}

void ksl_Object_obj_pawn_up_Collision_152(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_up_Collision_152");
    pawn_code::Paint(code);
}

void ksl_Object_obj_pawn_up_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pawn_up_Draw_0");
    pawn_code::Draw(code, instance_slot::angle_1, instance_slot::angle_2);
}
